/*
 * Builds one stamp-set row from child views laid out in y-up numbers and forwards the row's click
 * to a delegate. The constructor creates the children before any setter runs, because every setter
 * and getter goes straight to a child view. The name, the poster and the directory flag live in
 * those children, not in fields of the row.
 */
#include "panels/StampsItemView.h"

#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/StampsItemViewDelegate.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

StampsItemView::StampsItemView(const QImage& posterImage, const QString& title, bool isDirectory, QWidget* parent)
    : QWidget(parent)
{
    // Sized first, so the layout run at the end of loadView places the children at 230 x 57.
    resize(kSize);
    loadView();
    setPosterImage(posterImage);
    setTitle(title);
    setIsDirectory(isDirectory);
}

void StampsItemView::loadView()
{
    m_backgroundIV = new ImageView(this);
    m_backgroundIV->setImage(Resources::image(QStringLiteral("stamp_library_bar.png")));
    m_posterIV = new ImageView(this);
    m_titleTF = new QLabel(this);
    QFont font = m_titleTF->font();
    font.setPixelSize(15);
    m_titleTF->setFont(font);
    QPalette palette = m_titleTF->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_titleTF->setPalette(palette);
    m_isDirectoryIV = new ImageView(this);
    m_isDirectoryIV->setImage(Resources::image(QStringLiteral("stamp_library_open.png")));
    // An untitled button over everything: the whole row is one click target.
    m_button = new ImageButton(this);
    m_button->setObjectName(QStringLiteral("stampsItemButton"));
    connect(m_button, &QAbstractButton::clicked, this, &StampsItemView::selected);
    // Lays out the new children now; no resize event is needed for that.
    resizeEvent(nullptr);
}

void StampsItemView::resizeEvent(QResizeEvent*)
{
    // Laid out y-up inside the row as the row's numbers are written.
    const qreal w = width();
    const qreal h = height();
    // Converts each y-up rectangle into Qt's y-down geometry inside a row of height h.
    const auto place = [h](QWidget* view, const QRectF& yUp) { view->setGeometry(SpecGeometry::toQt(yUp, h).toRect()); };
    place(m_backgroundIV, {0, 0, w, h});
    // At the default height of 57, the poster is a 47 x 47 square, 10 from the left and 5 from the
    // bottom.
    place(m_posterIV, {10, 5, h - 10, h - 10});
    place(m_titleTF, {h + 5, (h - 20) / 2, w - h - 40, 20});
    // The folder mark keeps its 43 x 35 size against the right edge, centred vertically.
    place(m_isDirectoryIV, {w - 45, (h - 35) / 2, 43, 35});
    // Created last and covering the whole row, the button stacks above the other children and
    // takes every click.
    place(m_button, {0, 0, w, h});
}

void StampsItemView::setPosterImage(const QImage& image)
{
    m_posterIV->setImage(image);
}

QImage StampsItemView::posterImage() const
{
    return m_posterIV->image();
}

void StampsItemView::setTitle(const QString& title)
{
    m_titleTF->setText(title);
}

QString StampsItemView::title() const
{
    return m_titleTF->text();
}

void StampsItemView::setIsDirectory(bool isDirectory)
{
    m_isDirectoryIV->setVisible(isDirectory);
}

bool StampsItemView::isDirectory() const
{
    // isHidden reports the flag that was set, even when the row itself is not shown; isVisible
    // would not.
    return !m_isDirectoryIV->isHidden();
}

void StampsItemView::selected()
{
    // With no delegate set, the click is dropped.
    if (m_delegate)
        m_delegate->stampsItemViewDidSelect(this);
}
