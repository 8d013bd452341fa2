#include "editor/DrawToolHost.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/PressHold.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/ViewAlpha.h"
#include "panels/AlertView.h"
#include "panels/DrawToolStampArea.h"
#include "panels/ImageButton.h"
#include "panels/PopUpEscape.h"
#include "platform/SpecGeometry.h"

#include <QPointer>

#include <algorithm>

namespace {

constexpr qreal kBaseSide = 300;

// Where a box of `side` starting at `start` along one axis stands inside [low, high): moved as little as
// it takes, centred when it is longer than the room.
qreal keptWithin(qreal start, qreal side, qreal low, qreal high)
{
    if (high - low < side)
        return (low + high - side) * 0.5;
    return std::clamp(start, low, high - side);
}

}  // namespace

DrawToolHost::DrawToolHost(QWidget* deskView, QWidget* paper, Quartz2DDrawView* drawView,
                           std::shared_ptr<CanvasPreferences> preferences, StampLibrary* stamps,
                           CustomPhotoGalleryDataModel* gallery, ImageButton* drawToolButton, QObject* parent)
    : QObject(parent)
    , m_deskView(deskView)
    , m_paper(paper)
    , m_drawView(drawView)
    , m_preferences(std::move(preferences))
    , m_stamps(stamps)
    , m_gallery(gallery)
    , m_drawToolButton(drawToolButton)
{
}

DrawToolHost::~DrawToolHost() = default;

void DrawToolHost::drawToolButtonPressed()
{
    if (!m_drawTool) {
        // The box takes the layer as it is: a press held on the canvas ends first, as its release would.
        PressHold::takeWithin(m_drawView);
        m_drawTool = std::make_unique<DrawToolViewController>(m_preferences, m_gallery, m_deskView);
        m_drawTool->setDataSource(this);
        m_drawTool->setDelegate(this);
        m_drawTool->setFullScreen(m_fullScreen);
        new DrawToolStampArea(m_drawTool.get(), m_stamps, m_gallery);
        // Escape closes the box's stamp list as the list's own button does, and with no list open the box as
        // its close button does.
        PopUpEscape::add(m_drawTool->view(), [tool = QPointer<DrawToolViewController>(m_drawTool.get())] {
            if (tool)
                tool->pressControl(tool->state() == DrawToolStateStamps ? DrawToolViewController::ShapeControl
                                                                        : DrawToolViewController::CloseControl);
        });
        m_drawTool->setFrame(drawToolViewControllerRequestBaseFrame(m_drawTool.get()));
        m_drawTool->updateMarkPoint();
        m_drawTool->view()->show();
        m_drawTool->view()->raise();
    }
    enableDrawToolButton(false);
}

void DrawToolHost::enableDrawToolButton(bool enabled)
{
    m_drawToolButton->setEnabled(enabled);
    ViewAlpha::setAlpha(m_drawToolButton, enabled ? 1.0 : 0.5);
    Q_EMIT toolOpenChanged(!enabled);
}

void DrawToolHost::closeTool()
{
    if (m_drawTool)
        m_drawTool->hiddenTool();
}

void DrawToolHost::setSize(float size)
{
    if (m_drawTool)
        m_drawTool->drawView().setBrushSize(static_cast<qint64>(size));
}

void DrawToolHost::setOpacity(float opacity)
{
    if (m_drawTool)
        m_drawTool->drawView().setBrushAlpha(opacity);
}

QRectF DrawToolHost::drawToolViewControllerRequestDrawViewFrame(DrawToolViewController*)
{
    const QRectF inDesk(m_drawView->mapTo(m_deskView, QPoint(0, 0)), QSizeF(m_drawView->size()));
    return SpecGeometry::fromQt(inDesk, m_deskView->height());
}

QImage DrawToolHost::drawToolViewControllerRequestOriginImage(DrawToolViewController*)
{
    return m_drawView->image();
}

QRectF DrawToolHost::drawToolViewControllerRequestBaseFrame(DrawToolViewController*)
{
    // Centred in the desk, where the paper lies on a desk designed round it; a desk that leaves the paper
    // off centre must not open the tool over its controls.
    const QRectF paper = SpecGeometry::fromQt(QRectF(m_paper->mapTo(m_deskView, QPoint(0, 0)), QSizeF(m_paper->size())),
                                              m_deskView->height());
    const qreal x = keptWithin((m_deskView->width() - kBaseSide) * 0.5, kBaseSide, paper.left(), paper.right());
    const qreal y = keptWithin((m_deskView->height() - kBaseSide) * 0.5, kBaseSide, paper.top(), paper.bottom());
    return {x, y, kBaseSide, kBaseSide};
}

QTransform DrawToolHost::drawToolViewControllerRequestCanvasTurnBack(DrawToolViewController*)
{
    const QTransform shown = m_drawView->turnTransform();
    if (shown.isIdentity())
        return {};
    // The canvas's own turn, so that the box takes and gives exactly what the canvas shows under it: from
    // the desk's y-up numbers into the view's widget numbers, back through the turn, and out again.
    const QPointF origin(m_drawView->mapTo(m_deskView, QPoint(0, 0)));
    const QTransform intoView = SpecGeometry::flip(m_deskView->height()) * QTransform::fromTranslate(-origin.x(), -origin.y());
    return intoView * shown.inverted() * intoView.inverted();
}

std::optional<QColor> DrawToolHost::drawToolViewControllerRequestSelectColor(DrawToolViewController*)
{
    return m_drawView->brushColor();
}

std::optional<float> DrawToolHost::drawToolViewControllerRequestSelectAlpha(DrawToolViewController*)
{
    return static_cast<float>(m_drawView->brushAlpha());
}

void DrawToolHost::drawToolViewControllerStamp(DrawToolViewController*, const QImage& image)
{
    if (!image.isNull())
        m_drawView->pasteImage(image);
}

void DrawToolHost::drawToolViewControllerCut(DrawToolViewController*, const QImage& image)
{
    if (!image.isNull())
        m_drawView->setImage(image, QRectF(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize)));
}

std::optional<QRectF> DrawToolHost::drawToolViewControllerShouldMoveFromRect(DrawToolViewController*, const QRectF&,
                                                                             const QRectF& to)
{
    return to;
}

std::optional<QPointF> DrawToolHost::drawToolViewControllerShouldClose(DrawToolViewController*)
{
    const QRectF button(m_drawToolButton->mapTo(m_deskView, QPoint(0, 0)), QSizeF(m_drawToolButton->size()));
    return SpecGeometry::fromQt(button, m_deskView->height()).center();
}

void DrawToolHost::drawToolViewControllerDidClose(DrawToolViewController*)
{
    enableDrawToolButton(true);
    // The tool is still inside its closing animation's notice: it goes once that has returned.
    if (DrawToolViewController* closed = m_drawTool.release())
        closed->deleteLater();
}

std::optional<float> DrawToolHost::drawToolViewControllerRequestBrushSizeForRubbing(DrawToolViewController*)
{
    return static_cast<float>(m_drawView->brushSize());
}

std::optional<float> DrawToolHost::drawToolViewControllerRequestBrushAlphaForRubbing(DrawToolViewController*)
{
    return static_cast<float>(m_drawView->brushAlpha());
}

void DrawToolHost::drawToolViewControllerDidFail(DrawToolViewController*, const QString& message)
{
    AlertView::alertViewWithTitle(tr("Picture"), message, tr("OK"), QString(), nullptr, {})
        ->showOverWindow(m_deskView->window());
}
