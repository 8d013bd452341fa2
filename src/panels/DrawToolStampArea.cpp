#include "panels/DrawToolStampArea.h"

#include "canvas/DrawToolViewController.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "model/ImageData.h"
#include "model/StampLibrary.h"
#include "panels/CustomPhotosPickerViewController.h"
#include "panels/ScrollVC.h"
#include "panels/StampsItemView.h"
#include "platform/SpecGeometry.h"

#include <QWidget>

#include <algorithm>

const QString DrawToolStampArea::kShapesStampName = QStringLiteral("Shapes");

namespace {

// Keeps the list's container and the picker's view over the whole area.
class StampContentView : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (onResize)
            onResize();
    }
};

}  // namespace

DrawToolStampArea::DrawToolStampArea(DrawToolViewController* tool, StampLibrary* stamps,
                                     CustomPhotoGalleryDataModel* gallery)
    : QObject(tool)
    , m_tool(tool)
    , m_stamps(stamps)
    , m_gallery(gallery)
{
    auto* area = new StampContentView;
    area->setObjectName(QStringLiteral("stampContentView"));
    // Opaque: the drawing under the box would show through the tiles and their titles otherwise.
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#stampContentView { background: rgb(40, 44, 52); }"));
    m_stampContentView = area;
    m_stampsVC = new ScrollVC(this);
    m_stampsVC->view()->setParent(area);
    m_photoPicker = new CustomPhotosPickerViewController(stamps, gallery, area);
    m_photoPicker->setParent(this);
    m_photoPicker->setDelegate(this);
    m_photoPicker->view()->hide();
    area->onResize = [this] {
        // The list's container is 20 points wider than the area: its scroll bar lies outside.
        const QSize size = m_stampContentView->size();
        m_stampsVC->view()->setGeometry(0, 0, size.width() + 20, size.height());
        m_photoPicker->view()->setGeometry(0, 0, size.width(), size.height());
    };
    tool->setStampContentView(area);
    connect(tool, &DrawToolViewController::stampsRequested, this, &DrawToolStampArea::updateStamps);
}

DrawToolStampArea::~DrawToolStampArea()
{
    // The rows went with the area when the box's view was deleted.
    if (m_stampContentView) {
        for (StampsItemView* row : m_stampsItem)
            row->setDelegate(nullptr);
    }
    m_photoPicker->setDelegate(nullptr);
}

void DrawToolStampArea::updateStamps()
{
    m_stampsVC->view()->show();
    m_photoPicker->view()->hide();
    for (StampsItemView* row : std::exchange(m_stampsItem, {})) {
        row->setDelegate(nullptr);
        row->hide();
        row->deleteLater();
    }
    // The picture library first, then the stamp sets in the library's order.
    struct Row {
        QImage poster;
        QString title;
        int type;
    };
    QList<Row> rows;
    rows.append({m_gallery && m_gallery->photosCount() > 0 ? m_gallery->posterImageWithIndex(0) : QImage(),
                 tr("My Pictures"), kLibraryRowType});
    if (m_stamps) {
        for (const QString& name : m_stamps->stamps())
            rows.append({ImageData::imageWithContentsOfFile(m_stamps->posterImagePathWithStampName(name)), name, 0});
    }
    const qreal height = std::max(qreal(rows.size() * kRowHeight), qreal(m_stampContentView->height()));
    m_stampsVC->setContentSize(QSizeF(0, height));
    const qreal contentHeight = m_stampsVC->contentView()->height();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new StampsItemView(rows[i].poster, rows[i].title, true, m_stampsVC->contentView());
        row->setType(rows[i].type);
        const QRectF frame(0, contentHeight - (i + 1) * kRowHeight, row->width(), kRowHeight);
        row->move(SpecGeometry::toQt(frame, contentHeight).topLeft().toPoint());
        row->setDelegate(this);
        row->show();
        m_stampsItem.append(row);
    }
}

void DrawToolStampArea::stampsItemViewDidSelect(StampsItemView* row)
{
    if (!m_stampsItem.contains(row))
        return;
    m_stampsVC->view()->hide();
    // Shown first: the grid and an empty library's message are laid out for the size the picker has on screen.
    m_photoPicker->view()->show();
    m_photoPicker->setStampName(row->type() == kLibraryRowType ? QString() : row->title());
}

void DrawToolStampArea::customPhotosPickerViewControllerDidSelectedImage(CustomPhotosPickerViewController* picker,
                                                                         const QImage& image)
{
    if (m_tool)
        m_tool->customPhotosPickerViewControllerDidSelectedImage(image, picker->stampName() == kShapesStampName);
}

void DrawToolStampArea::customPhotosPickerViewControllerDidCancel(CustomPhotosPickerViewController*)
{
    if (m_tool)
        m_tool->setDrawToolState(DrawToolStateEmpty);
}
