/*
 * Builds the preview shown over the page slider: two labels stacked on the same rectangle, with
 * the background icon under the page icon, and a number label below them, all drawn over a dark
 * backdrop with a one-pixel light frame. setPage looks up the current project's picture paths for
 * the page and reads both pictures on the calling thread. resizeEvent lays out the labels.
 * paintEvent fills white paper under the picture area, so blank or transparent icons show paper.
 * The labels pass mouse events through to the preview itself.
 */
#include "media/PTPreView.h"

#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// Height of the number strip under the pictures; resizeEvent subtracts it from the inner height.
constexpr int kLabelHeight = 18;
// The border around the pictures and the label.
constexpr int kBorder = 3;
// kBackdrop fills the whole widget; kEdge is used for both the frame and the number's text.
const QColor kBackdrop(40, 34, 28);
const QColor kEdge(250, 240, 222);
// A page without a picture is blank paper, as on the canvas.
const QColor kPaper(Qt::white);

// Icons: one larger than a page is not read (ImageData::pagePictureWithContentsOfFile).
QPixmap pictureAt(const QString& path)
{
    // An empty path gives a null pixmap without touching the disk, which leaves the label blank so
    // the paper fill shows.
    return path.isEmpty() ? QPixmap() : QPixmap::fromImage(ImageData::pagePictureWithContentsOfFile(path));
}

// Scaled contents stretch any icon size to the label's geometry, so both pictures always fill the
// same area.
QLabel* makeImageView(QWidget* parent)
{
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

} // namespace

PTPreView::PTPreView(QWidget* parent)
    : QWidget(parent)
    , m_bgImageView(makeImageView(this))
    , m_pageImageView(makeImageView(this))
    , m_pageLbl(new QLabel(this))
{
    m_pageLbl->setAlignment(Qt::AlignCenter);
    m_pageLbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette text = m_pageLbl->palette();
    text.setColor(QPalette::WindowText, kEdge);
    m_pageLbl->setPalette(text);
    // Initial size: for example, with kBorder 3 and kLabelHeight 18 the widget is 6 pixels wider
    // and 24 taller than kPageIconSize.
    resize(kPageIconSize.width() + 2 * kBorder, kPageIconSize.height() + kLabelHeight + 2 * kBorder);
}

void PTPreView::setPage(qint64 page)
{
    m_page = page;
    const std::shared_ptr<ProjectDataModel> model = PTDataModel::sharedModel().currentProjectDataModel();
    QString bgPath;
    QString pagePath;
    if (model) {
        // Only the pictures use the clamped page; the label keeps the page as given, so page 12 in
        // a project with imageCount 10 shows page 10's icons labelled "12".
        const qint64 shown = std::clamp<qint64>(page, 0, model->imageCount());
        const int type = model->backgroundType();
        // Background types 3 to 6 take a per-page icon from the background library; every other
        // type uses one icon for the project.
        if (type >= 3 && type <= 6) {
            const QString name = model->curBackgroundName().value_or(QString());
            const BackgroundLibrary& library = PTDataModel::sharedModel().backgroundLibrary();
            // Without a background name the path stays empty and the background picture is
            // cleared.
            if (!name.isEmpty())
                bgPath = library.dynamicBackgroundIconFullPathWithBackgroundName(name, shown);
        } else {
            bgPath = model->backgroundIconFullPath();
        }
        pagePath = model->iconFullPathAtPage(shown, false);
    }
    m_bgImageView->setPixmap(pictureAt(bgPath));
    m_pageImageView->setPixmap(pictureAt(pagePath));
    m_pageLbl->setText(QString::number(page));
}

void PTPreView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackdrop);
    painter.setPen(QPen(kEdge, 1));
    // The half-pixel inset puts the one-pixel line on the outermost pixels instead of straddling
    // the edge and being half clipped.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Uses the picture label's geometry so the paper always matches the picture area set in
    // resizeEvent.
    painter.fillRect(m_bgImageView->geometry(), kPaper);
}

void PTPreView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    const QRect pictures(inside.topLeft(), QSize(inside.width(), std::max(0, inside.height() - kLabelHeight)));
    m_bgImageView->setGeometry(pictures);
    m_pageImageView->setGeometry(pictures);
    // The label takes the rest of the inner height. In a 100×100 widget, inside is 94×94 at (3,3),
    // pictures are 94×76 ending at y 78, and the label sits at y 79 with height 18.
    m_pageLbl->setGeometry(inside.left(), pictures.bottom() + 1, inside.width(), inside.height() - pictures.height());
}
