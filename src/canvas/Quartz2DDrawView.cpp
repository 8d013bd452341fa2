/*
 * Shows the canvas layer, scaled or turned to the view's frame, and turns the widget's mouse and
 * tablet events into strokes, fills and space-bar pans and zooms. Each event becomes a Pointer
 * that carries the unturned view point, the shown point, the local point, the canvas point, the
 * modifiers and the pressure. mouseDown, mouseDragged and mouseUp then send the press to the
 * pan-zoom while the space bar holds it, to a fill at its release, or to a stroke on the canvas,
 * and repaint only the view rectangle the canvas reports as changed. A PressHold ends a press
 * whose release will not come by replaying mouseUp at the last pointer. Images may arrive as
 * futures, and every call that reads or changes the image first finishes the read still awaited.
 */
#include "canvas/Quartz2DDrawView.h"

#include "canvas/BrushTraits.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PenPressure.h"
#include "canvas/PressHold.h"
#include "canvas/PTCursor.h"
#include "canvas/Quartz2DDrawViewDelegate.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QTabletEvent>

#include <cmath>

namespace {

// Set when a stroke press begins and cleared at its release or when the pan takes over. There is
// one flag for every view, not one per view, and canvasMouseDown() reads it.
bool g_canvasMouseDown = false;

// Seconds between a draw-tool stroke's release and telling the draw-tool delegate that the touches
// ended.
constexpr double kTouchesEndDelay = 0.2;
// The ring is sized against a 1920-point-wide view.
constexpr qreal kRingReferenceWidth = 1920;
// A hidden ring is also moved to this point, off the view.
constexpr int kHiddenRingOrigin = -1000;
constexpr Qt::KeyboardModifiers kHoldModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// Held alone or with a modifier the space bar holds the canvas, and the hold takes the keys that make it; a
// tap of it alone goes to the owner's tap handler (the desk's play key).
constexpr SpacePanZoom::Keys kSpaceKeys{Qt::NoModifier, true,
                                        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, kHoldModifiers};

}  // namespace

// m_preferences takes its copy of the argument before m_canvas takes the moved argument. That
// order holds only because members are initialised in declaration order, so m_preferences must be
// declared before m_canvas.
Quartz2DDrawView::Quartz2DDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent,
                                   BrushEngine::MaskLoader maskLoader)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_canvas(std::move(preferences), std::move(maskLoader))
    , m_frame(this)
    , m_panZoom(this, kSpaceKeys, [this](QPointF viewPoint, double step) { zoomWithPoint(viewPoint, step); })
{
    // With tracking on, moves with no button pressed reach mouseMoved, so the ring can follow the
    // pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking);
    m_markContentView = new QWidget(this);
    // The ring's container and label let presses through to the canvas under them.
    m_markContentView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markView = new QLabel(m_markContentView);
    m_markView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ring starts hidden, with opacity 0.
    setMarkViewHidden(true);
    // Whichever read reports, only the one still awaited is taken.
    connect(&m_loadWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
        if (m_loading && m_loading->isFinished())
            finishLoading();
    });
    // Each finished canvas change goes to the delegate, if one is set by the time it finishes.
    m_canvas.setFinishHandler([this](const FinishedChange& change) {
        if (m_delegate)
            m_delegate->drawViewFinishChanging(change);
    });
    // A child of the view that goes with it. Its ending replays the release at the last pointer.
    m_hold = new PressHold(this, [this] { endTakenPress(); });
    // The pan-zoom reads whether a press is held through this callback.
    m_panZoom.setPressHeld([this] { return m_hold->isHeld(); });
}

Quartz2DDrawView::~Quartz2DDrawView() = default;

void Quartz2DDrawView::setDelegate(OpenGLDrawViewDelegate* delegate)
{
    m_delegate = delegate;
    // The pan-zoom reports to the same delegate as the view.
    m_panZoom.setDelegate(delegate);
}

bool Quartz2DDrawView::canvasMouseDown()
{
    return g_canvasMouseDown;
}

void Quartz2DDrawView::setImage(const QImage& image)
{
    // The pending read is dropped first, so that a finish arriving later cannot replace this
    // image; the check on m_loading at the finished signal then fails.
    dropLoading();
    m_canvas.setImage(image);
    update();
}

void Quartz2DDrawView::setImage(const QImage& image, const QRectF& rect)
{
    dropLoading();
    m_canvas.setImage(image, rect, !m_frame.isChanging());
    update();
}

void Quartz2DDrawView::setImage(QFuture<QImage> image)
{
    dropLoading();
    // Only this future is awaited. The watcher may still report an earlier one, which the check on
    // m_loading turns away.
    m_loading = image;
    m_loadWatcher.setFuture(image);
}

void Quartz2DDrawView::finishLoading()
{
    if (!m_loading)
        return;
    // result() waits for the read when this is called before the watcher reports.
    const QImage image = m_loading->result();
    // Reset before the image is set, so a second call does nothing.
    m_loading.reset();
    m_canvas.setImage(image);
    update();
}

void Quartz2DDrawView::dropLoading()
{
    if (!m_loading)
        return;
    m_loading->cancel();
    m_loading.reset();
}

void Quartz2DDrawView::pasteImage(const QImage& image)
{
    // The awaited image is set first, so the paste lands on it instead of being overwritten when
    // the read finishes.
    finishLoading();
    m_canvas.pasteImage(image);
    update();
}

void Quartz2DDrawView::pasteImage(const QImage& image, const QRectF& rect)
{
    finishLoading();
    m_canvas.pasteImage(image, rect);
    update();
}

void Quartz2DDrawView::clear()
{
    finishLoading();
    m_canvas.clear();
    update();
}

QImage Quartz2DDrawView::image()
{
    finishLoading();
    return m_canvas.image();
}

QImage Quartz2DDrawView::currentImage()
{
    finishLoading();
    return m_canvas.currentImage();
}

void Quartz2DDrawView::setBrushType(BrushType brushType)
{
    m_canvas.setBrushType(brushType);
    // The ring is not redrawn for the fill brush.
    if (brushType != BrushTypeFill)
        updateMarkView();
}

void Quartz2DDrawView::setBrushColor(const QColor& color)
{
    m_canvas.setBrushColor(color);
}

void Quartz2DDrawView::setBrushAlpha(float alpha)
{
    m_canvas.setBrushAlpha(alpha);
    updateMarkView();
}

void Quartz2DDrawView::setBrushSize(qint64 size)
{
    m_canvas.setBrushSize(size);
    updateMarkView();
}

void Quartz2DDrawView::setDrawTool(bool drawTool)
{
    m_drawTool = drawTool;
    // Choosing the draw tool stops the pan-zoom's watching.
    if (drawTool)
        m_panZoom.stopWatching();
}

// The delegate may change the degree. The proposed frame is computed from the current frame, the
// point, the degree and the zoom preference, and only handed to the delegate; this view does not
// set it. The result is always true.
bool Quartz2DDrawView::zoomWithPoint(QPointF viewPoint, double degree)
{
    if (m_delegate)
        degree = m_delegate->zoomViewShouldZoom(this, degree);
    const QRectF proposed =
        CanvasGeometry::clickZoomFrame(frame(), viewPoint, degree, m_preferences->zoomDegree());
    if (m_delegate)
        m_delegate->zoomViewDidZoom(this, proposed);
    return true;
}

void Quartz2DDrawView::setTurn(qreal degrees)
{
    m_frame.setTurn(degrees);
    update();
}

QRectF Quartz2DDrawView::frame() const
{
    return m_frame.frame();
}

void Quartz2DDrawView::setFrame(const QRectF& frame)
{
    // The callback runs only if the frame actually changes.
    m_frame.setFrame(frame, m_delegate, [this] {
        // The ring shows the brush at the canvas's scale, so a zoom resizes a ring that is showing.
        if (!markViewHidden())
            updateMarkView();
    });
}

void Quartz2DDrawView::setFrameOrigin(QPointF origin)
{
    m_frame.setOrigin(origin);
    if (m_delegate)
        m_delegate->drawViewDidSetFrameOrigin(origin);
}

void Quartz2DDrawView::setMarkViewHidden(bool hidden)
{
    // An opacity of 0 tells updateMarkViewWithPoint that the ring is hidden, so it skips making
    // the ring image.
    m_ringOpacity = hidden ? 0.0 : brushAlpha();
    m_markContentView->setHidden(hidden);
    if (hidden)
        m_markContentView->move(kHiddenRingOrigin, kHiddenRingOrigin);
}

bool Quartz2DDrawView::markViewHidden() const
{
    return m_markContentView->isHidden();
}

QPointF Quartz2DDrawView::viewCenterOfMarkContent() const
{
    // The container's centre in widget coordinates, turned into view coordinates with the view's
    // height.
    return SpecGeometry::fromQt(QRectF(m_markContentView->geometry()).center(), height());
}

void Quartz2DDrawView::updateMarkView()
{
    updateMarkViewWithPoint(viewCenterOfMarkContent());
}

void Quartz2DDrawView::updateMarkViewWithPoint(QPointF viewPoint)
{
    // A ring that is showing takes the current brush alpha; a hidden one stays at 0.
    if (m_ringOpacity > 0)
        m_ringOpacity = brushAlpha();
    // For example, with a ringFactor of 1, a brush size of 40 and a view 960 wide, the diameter is
    // 40 × 0.5 = 20. std::max keeps the side at least 1 pixel.
    const qreal diameter =
        BrushTraits::of(brushType()).ringFactor * static_cast<qreal>(brushSize()) * (width() / kRingReferenceWidth);
    const int side = std::max(1, static_cast<int>(std::lround(diameter)));
    // A hidden ring is not drawn, and its brush's masks need not be made for it.
    const QImage ring = m_ringOpacity > 0 ? m_canvas.engine().ringImage() : QImage();
    QPixmap pixmap;
    if (!ring.isNull()) {
        QImage shown(side, side, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(m_ringOpacity);
        painter.drawImage(QRectF(0, 0, side, side), ring);
        painter.end();
        pixmap = QPixmap::fromImage(shown);
    }
    m_markView->setPixmap(pixmap);
    // The container is one pixel larger than the ring on each side, and the label sits at (1, 1).
    const int container = side + 2;
    m_markContentView->resize(container, container);
    m_markView->setGeometry((container - side) / 2, (container - side) / 2, side, side);
    // The container is shown even when the pixmap is empty.
    m_markContentView->setHidden(false);
    setMarkViewCenter(viewPoint);
}

void Quartz2DDrawView::setMarkViewCenter(QPointF viewPoint)
{
    // The container is placed so that its centre lands on the point. For example, a container 22
    // wide centred at x 100 is moved to x 89.
    const QPointF centre = SpecGeometry::toQt(viewPoint, height());
    m_markContentView->move(qRound(centre.x() - m_markContentView->width() / 2.0),
                            qRound(centre.y() - m_markContentView->height() / 2.0));
}

void Quartz2DDrawView::paintEvent(QPaintEvent* event)
{
    const QImage& layer = m_canvas.layer();
    QPainter painter(this);
    // A turned frame is drawn by paintTurned, which draws the dirty rectangles through the turn.
    if (m_frame.isTurned()) {
        paintTurned(painter, event->region());
        return;
    }
    // At any size but the drawing size, the cached scaled copy is drawn whole. Without one, each
    // dirty rectangle is scaled smoothly. At the drawing size the rectangles are copied unscaled.
    if (size() != CanvasGeometry::kDrawingSize) {
        const QImage& scaled = m_scaledLayer.copyFor(layer, size(), devicePixelRatioF());
        if (!scaled.isNull()) {
            painter.drawImage(QPointF(0, 0), scaled);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    for (const QRect& target : event->region()) {
        const QRectF shown(target);
        painter.drawImage(shown, layer, CanvasGeometry::layerRectShownInViewRect(shown, QSizeF(size())));
    }
}

void Quartz2DDrawView::paintTurned(QPainter& painter, const QRegion& region)
{
    // Each dirty rectangle shows a turned part of the view: only that part of the layer is drawn.
    const QTransform turn = m_frame.turnTransform();
    const QTransform back = turn.inverted();
    const QSizeF viewSize(size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRect& target : region) {
        // The dirty rectangle is mapped back into unturned view coordinates and kept within the
        // view.
        const QRectF shown = back.mapRect(QRectF(target)).intersected(QRectF(rect()));
        if (shown.isEmpty())
            continue;
        // The clip is set before the transform, so it stays in widget coordinates and keeps the
        // turned bounding rectangle from painting outside the dirty part.
        painter.setClipRect(target);
        painter.setTransform(turn);
        painter.drawImage(shown, m_canvas.layer(), CanvasGeometry::layerRectShownInViewRect(shown, viewSize));
        // The transform is reset, so the next clip rectangle is again in widget coordinates.
        painter.resetTransform();
    }
}

Quartz2DDrawView::Pointer Quartz2DDrawView::pointerFrom(const QPointerEvent* event, QPointF localPosition) const
{
    // Strokes use the unturned point through canvasPoint, while the ring follows shownPoint, where
    // the pointer appears.
    const QPointF viewPoint = SpecGeometry::fromQt(m_frame.unturned(localPosition), height());
    return {viewPoint, SpecGeometry::fromQt(localPosition, height()), localPosition, canvasPoint(viewPoint),
            event->modifiers(), PenPressure::of(event)};
}

QPointF Quartz2DDrawView::canvasPoint(QPointF viewPoint) const
{
    return CanvasGeometry::canvasPointFromViewPoint(viewPoint, QSizeF(size()));
}

bool Quartz2DDrawView::isFillTool() const
{
    return m_canvas.drawType() == DrawTypeFill && brushType() == BrushTypeFill;
}

void Quartz2DDrawView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button presses, drags and releases the canvas.
    if (event->button() == Qt::LeftButton)
        mouseDown(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with the left button held is a drag; any other move only moves the ring.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(pointerFrom(event, event->position()));
    else
        mouseMoved(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::tabletEvent(QTabletEvent* event)
{
    // Taken here rather than through the mouse events Qt would make of it, which carry no pressure.
    const Pointer pointer = pointerFrom(event, event->position());
    switch (event->type()) {
    case QEvent::TabletPress:
        if (event->button() == Qt::LeftButton)
            mouseDown(pointer);
        break;
    case QEvent::TabletMove:
        if (event->buttons() & Qt::LeftButton)
            mouseDragged(pointer);
        else
            mouseMoved(pointer);
        break;
    case QEvent::TabletRelease:
        if (event->button() == Qt::LeftButton)
            mouseUp(pointer);
        break;
    default:
        break;
    }
    // The event is accepted, so Qt makes no mouse events of it.
    event->accept();
}

void Quartz2DDrawView::leaveEvent(QEvent* event)
{
    m_panZoom.leave();
    // The ring is hidden whenever the pointer leaves the view.
    setMarkViewHidden(true);
    QWidget::leaveEvent(event);
}

void Quartz2DDrawView::ringUpdate(QPointF viewPoint)
{
    // With the draw tool, a ring already showing, or a zoom state other than 0, the ring is only
    // moved. Otherwise a non-empty cursor gives way to the ring, except for the fill tool.
    if (m_drawTool || !markViewHidden() || m_preferences->zoomState() != 0) {
        setMarkViewCenter(viewPoint);
        return;
    }
    PTCursor& cursor = PTCursor::sharedCursor();
    if (!cursor.isEmptyCursor() && !isFillTool()) {
        cursor.clearCursor();
        setMarkViewHidden(false);
        updateMarkViewWithPoint(viewPoint);
    }
}

void Quartz2DDrawView::refreshCanvasRect(const QRectF& canvasRect)
{
    const QRect view = CanvasGeometry::viewRectFromCanvasRect(canvasRect, QSizeF(size()));
    // An empty rectangle is a change outside the view. The update rectangle is turned with the
    // frame and cut to the widget.
    if (view.isEmpty())
        return;
    const QRectF widgetRect = SpecGeometry::toQt(QRectF(view), height());
    update(m_frame.turnTransform().mapRect(widgetRect).toAlignedRect() & rect());
}

void Quartz2DDrawView::mouseDown(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    // Kept so that endTakenPress can release the press where the pointer last was.
    m_lastPointer = pointer;
    finishLoading();
    // A view with the draw tool marks it in the shared preferences. Any other view refuses the
    // press while that mark is set.
    if (m_drawTool)
        m_preferences->setDrawTool(true);
    else if (m_preferences->drawTool())
        return;
    ringUpdate(pointer.shownPoint);
    // The press keeps the tool it began with, whatever is chosen before it ends.
    m_pressFills = isFillTool();
    // While the space bar holds the canvas, the press goes to the pan-zoom and no stroke begins.
    if (m_panZoom.isHeld()) {
        m_panZoom.press(pointer.viewPoint);
        return;
    }
    // A fill does nothing until its release.
    if (m_pressFills)
        return;
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    g_canvasMouseDown = true;
    m_canvas.beginStroke(pointer.canvasPoint, pointer.pressure);
}

void Quartz2DDrawView::mouseDragged(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    // The space bar came in the middle of a stroke, and would pan the canvas under it: the stroke ends where
    // it was drawn, as its release would, and the rest of the press neither draws nor pans.
    if (m_panZoom.isHeld() && strokeUnderWay()) {
        // take() replays mouseUp with m_lastPointer, which this drag has not yet updated, so the
        // stroke ends at the previous point. The hold then keeps the rest of the press from the
        // view.
        m_hold->take();
        return;
    }
    m_lastPointer = pointer;
    finishLoading();
    if (!m_drawTool && m_preferences->drawTool())
        return;
    ringUpdate(pointer.shownPoint);
    if (m_panZoom.isHeld()) {
        // A pan is not a stroke, so strokeUnderWay() turns false.
        g_canvasMouseDown = false;
        m_panZoom.drag(pointer.viewPoint, pointer.modifiers);
        return;
    }
    if (m_pressFills)
        return;
    // A drag with no stroke begun starts one at the drag point. This happens, for example, after a
    // press taken by the space bar once the space bar is let go.
    if (!g_canvasMouseDown)
        mouseDown(pointer);
    refreshCanvasRect(m_canvas.continueStroke(pointer.canvasPoint, pointer.pressure));
}

void Quartz2DDrawView::mouseUp(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    finishLoading();
    if (!m_drawTool && m_preferences->drawTool()) {
        // The release of a press refused by another view's draw tool clears that mark and does
        // nothing more.
        m_preferences->setDrawTool(false);
        return;
    }
    ringUpdate(pointer.shownPoint);
    // A stroke that the space bar came in the middle of ends as any other.
    if (m_panZoom.isHeld() && !strokeUnderWay()) {
        m_panZoom.release(pointer.viewPoint, pointer.modifiers);
        g_canvasMouseDown = false;
        return;
    }
    if (m_pressFills) {
        // A fill happens at the release point, not at the press.
        refreshCanvasRect(m_canvas.fillAt(pointer.canvasPoint));
        return;
    }
    // A release with no stroke begun makes a one-point stroke.
    if (!g_canvasMouseDown)
        mouseDown(pointer);
    refreshCanvasRect(m_canvas.endStroke(pointer.canvasPoint));
    g_canvasMouseDown = false;
    // A draw-tool stroke clears the mark. The delegate is checked again when the timer fires,
    // since it may have been cleared by then.
    if (m_preferences->drawTool()) {
        m_preferences->setDrawTool(false);
        if (m_drawToolDelegate) {
            MainThread::runAfter(kTouchesEndDelay, this, [this] {
                if (m_drawToolDelegate)
                    m_drawToolDelegate->drawViewTouchesEnd(this);
            });
        }
    }
    if (QWidget* container = parentWidget()) {
        // A release outside the parent's rectangle resets the shared cursor.
        if (!container->rect().contains(mapToParent(pointer.localPoint).toPoint()))
            PTCursor::sharedCursor().resetCursor();
    }
}

bool Quartz2DDrawView::strokeUnderWay() const
{
    // A stroke is under way only while this flag and the canvas both say so.
    return g_canvasMouseDown && m_canvas.isDrawing();
}

void Quartz2DDrawView::endTakenPress()
{
    // Released where the pointer last was, without the keys: a zoom click needs a click. A press that neither
    // drew nor panned (the fill's, which fills at its release, or one refused while the clip tool draws) ends
    // with nothing done.
    Pointer last = m_lastPointer;
    last.modifiers = Qt::NoModifier;
    // Anything else, a fill or a refused press, ends with nothing done.
    if (m_panZoom.isHeld() || strokeUnderWay())
        mouseUp(last);
}

void Quartz2DDrawView::mouseMoved(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    PTCursor& cursor = PTCursor::sharedCursor();
    if (m_panZoom.isHeld()) {
        // The pan-zoom decides from the modifiers whether the ring hides.
        if (m_panZoom.move(pointer.modifiers))
            setMarkViewHidden(true);
        return;
    }
    // With a zoom state other than 0 the ring is not moved.
    if (m_preferences->zoomState() != 0)
        return;
    if (!cursor.isEmptyCursor() && !isFillTool()) {
        cursor.clearCursor();
        // The ring's opacity follows whether clearCursor left the cursor empty;
        // updateMarkViewWithPoint then shows the container.
        setMarkViewHidden(!cursor.isEmptyCursor());
        updateMarkViewWithPoint(pointer.shownPoint);
    }
    // The ring follows the pointer on every move, even when nothing else changed.
    setMarkViewCenter(pointer.shownPoint);
}
