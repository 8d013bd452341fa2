/*
 * Runs the clip box. It keeps the box's state, frame, rotation and control band. It turns pointer
 * events from its view into move, scale and rotate gestures, into lasso paths in the clip view, or
 * into rubbing strokes in the draw view. It copies, cuts, imports and stamps pictures through the
 * data source, the delegate and ClipContent, and announces each visible change through changed().
 * A press is settled in mouseDown, and mouseDragged and mouseUp then follow what it began: a
 * pressed control, a stroke flagged by the preferences' drawTool, or a gesture. setDrawToolState
 * applies each state's look and drops any lasso path, so code that needs the path reads it before
 * changing state.
 */
#include "canvas/DrawToolViewController.h"

#include "canvas/CanvasPreferences.h"
#include "canvas/ClipBoxGeometry.h"
#include "canvas/ClipContent.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewControllerDataSource.h"
#include "canvas/DrawToolViewControllerDelegate.h"
#include "canvas/PTCursor.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "model/ImageData.h"

#include <QFileDialog>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

// What each state shows, enables and fades.
struct StateLook {
    // The field order is the order of the values in lookOf's brace lists, so moving a field
    // silently hands every state another field's value.
    bool operatorItems;  // duplicate, cut, import, stamps and lasso
    bool editItems;  // stamp, clear and rubbing
    bool moveView;
    bool drawView;
    bool stampContent;
    bool clipView;
    qreal pictureOpacity;
    bool operatorsEnabled;  // duplicate, cut and import
    qreal operatorsOpacity;
    bool lassoEnabled;
    qreal lassoOpacity;
    bool shapeEnabled;
    qreal shapeOpacity;
    bool stampEnabled;
    qreal stampOpacity;
};

// Gives each state its look. For example, Holding shows the edit items and the move view, dims
// duplicate, cut and import to 0.5 and disables them, and enables stamp at full opacity.
StateLook lookOf(DrawToolState state)
{
    switch (state) {
    case DrawToolStateEmpty:
        return {true, false, true, false, false, false, 1.0, true, 1.0, true, 1.0, true, 1.0, false, 0.5};
    case DrawToolStateHolding:
        return {false, true, true, false, false, false, 1.0, false, 0.5, true, 1.0, false, 0.5, true, 1.0};
    case DrawToolStateLasso:
        return {true, false, false, false, false, true, 1.0, true, 1.0, true, 1.0, false, 0.5, false, 0.5};
    case DrawToolStateRubbing:
        return {false, true, false, true, false, false, 0.6, false, 0.5, true, 1.0, false, 0.5, false, 0.5};
    case DrawToolStateStamps:
        return {true, false, false, false, true, false, 1.0, false, 0.5, false, 0.5, true, 1.0, false, 0.5};
    }
    // A value outside the listed states, such as the unused 4, gets the empty look.
    return lookOf(DrawToolStateEmpty);
}

// Space between neighbouring controls in the band; controlFrame takes half of it from each side of
// a slot.
constexpr qreal kControlGap = 4;

}  // namespace

// The draw view is built from the shared preferences and the mask loader before the body runs, so
// it is ready when the view and the first state are set up.
DrawToolViewController::DrawToolViewController(std::shared_ptr<CanvasPreferences> preferences,
                                               CustomPhotoGalleryDataModel* gallery, QWidget* host,
                                               BrushEngine::MaskLoader maskLoader)
    : m_preferences(std::move(preferences))
    , m_gallery(gallery)
    , m_drawView(m_preferences, std::move(maskLoader))
{
    // The view connects to changed() in its own constructor, so it already follows this controller
    // when the first state is applied below.
    m_view = new DrawToolView(this, host);
    // Edits to the lasso path reach the view as changes of the controller.
    connect(&m_clipView, &ArbitraryPathClipView::changed, this, &DrawToolViewController::changed);
    connect(&m_clipView, &ArbitraryPathClipView::didFinishPath, this,
            &DrawToolViewController::clipViewDidFinishedPath);
    // Replaceable source of a picture path; album() treats an empty path as a cancelled choice.
    m_pictureChooser = [this] {
        return QFileDialog::getOpenFileName(m_view ? m_view->window() : nullptr, tr("Choose a Picture"), QString(),
                                            tr("Pictures (*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)"));
    };
    // Fills every control's shown, enabled and opacity values and sends the first changed().
    setDrawToolState(DrawToolStateEmpty);
}

DrawToolViewController::~DrawToolViewController()
{
    delete m_view.data();
}

// Applies the whole look of the state in one pass and sends a single changed(). It applies the
// look even when the state is unchanged, and it always returns true.
bool DrawToolViewController::setDrawToolState(DrawToolState state)
{
    m_state = state;
    const StateLook look = lookOf(state);
    for (Control c : {DupControl, CutControl, AlbumControl, ShapeControl, LassoControl})
        m_controls[c].shown = look.operatorItems;
    for (Control c : {StampControl, ClearControl, RubbingControl})
        m_controls[c].shown = look.editItems;
    // The close control looks the same in every state; controlFrame places it apart from the
    // others.
    m_controls[CloseControl] = {true, true, 1.0, false};
    m_moveViewShown = look.moveView;
    m_drawViewShown = look.drawView;
    m_stampContentShown = look.stampContent;
    // Every state change drops the lasso path. This includes lasso to holding in takePicture and
    // clipViewDidFinishedPath, which is why both read the path first.
    m_clipView.clear();
    m_clipViewShown = look.clipView;
    m_pictureOpacity = look.pictureOpacity;
    for (Control c : {DupControl, CutControl, AlbumControl}) {
        m_controls[c].enabled = look.operatorsEnabled;
        m_controls[c].opacity = look.operatorsOpacity;
    }
    m_controls[LassoControl].enabled = look.lassoEnabled;
    m_controls[LassoControl].opacity = look.lassoOpacity;
    m_controls[ShapeControl].enabled = look.shapeEnabled;
    m_controls[ShapeControl].opacity = look.shapeOpacity;
    m_controls[StampControl].enabled = look.stampEnabled;
    m_controls[StampControl].opacity = look.stampOpacity;
    // Clear and rubbing are never disabled: being shown is what governs them.
    m_controls[ClearControl].enabled = m_controls[RubbingControl].enabled = true;
    m_controls[ClearControl].opacity = m_controls[RubbingControl].opacity = 1.0;
    // Marks the toggle controls whose mode is the current state.
    m_controls[ShapeControl].active = state == DrawToolStateStamps;
    m_controls[LassoControl].active = state == DrawToolStateLasso;
    m_controls[RubbingControl].active = state == DrawToolStateRubbing;
    resizeClipView();
    Q_EMIT changed();
    return true;
}

// Each frame change resizes the clip view to the new content area and then notifies once.
void DrawToolViewController::setFrame(const QRectF& frame)
{
    m_frame = frame;
    resizeClipView();
    Q_EMIT changed();
}

void DrawToolViewController::resizeClipView()
{
    // Told by the caller's own notice, once: a view that follows the controller at most once a display frame
    // would otherwise take the second notice of one change for another change.
    const QSignalBlocker quiet(&m_clipView);
    m_clipView.setSize(contentRect().size());
}

// Only the angle changes; the stored frame stays axis-aligned and the turn is applied when mapping
// points.
void DrawToolViewController::setFrameCenterRotation(qreal degrees)
{
    m_rotation = degrees;
    Q_EMIT changed();
}

// Records the pivots that rotation uses: the frame's centre and its lower-left corner. moveToPoint
// shifts both, and scaleWithPoint replaces only the corner because it keeps the centre.
void DrawToolViewController::updateMarkPoint()
{
    m_centerPoint = m_frame.center();
    m_leftBottomPoint = m_frame.topLeft();  // y-up: the rectangle's "top" is its lowest y
}

// Without a data source the box falls back to an empty rect. The rotation is zeroed without a
// notice of its own, since setFrame's notice covers it.
void DrawToolViewController::resetFrame()
{
    const QRectF base = m_dataSource ? m_dataSource->drawToolViewControllerRequestBaseFrame(this) : QRectF();
    m_rotation = 0;
    setFrame(base);
    updateMarkPoint();
}

QRectF DrawToolViewController::contentRect() const
{
    return ClipBoxGeometry::contentRect(m_frame.size());
}

// Close sits in its own inset square. The other shown controls split the band's width minus both
// insets evenly. Example: three shown controls and a width minus insets of 300 give 100-wide
// slots, so the second control starts at inset + 102 and is 96 wide and inset - 4 high.
QRectF DrawToolViewController::controlFrame(Control control) const
{
    const qreal inset = ClipBoxGeometry::kInset;
    if (control == CloseControl)
        return {0, m_frame.height() - inset, inset, inset};
    // A hidden control has an empty frame, so nothing can hit it.
    if (!m_controls[control].shown)
        return {};
    // The shown controls share the band above the content area, in their order.
    int count = 0;
    int position = 0;
    // Close is left out of the count because the loop stops before it.
    for (int c = 0; c < CloseControl; ++c) {
        if (!m_controls[c].shown)
            continue;
        if (c == control)
            position = count;
        ++count;
    }
    // count is at least 1 here, because the asked-for control is shown and is not close, so the
    // division is defined.
    const qreal width = (m_frame.width() - 2 * inset) / count;
    return {inset + position * width + kControlGap / 2, m_frame.height() - inset + kControlGap / 2,
            width - kControlGap, inset - kControlGap};
}

// The rotate handle is the inset square at the box's origin corner.
QRectF DrawToolViewController::rotateHandleFrame() const
{
    return {0, 0, ClipBoxGeometry::kInset, ClipBoxGeometry::kInset};
}

// The scale handle is the inset square at the far end of the same edge as the rotate handle.
QRectF DrawToolViewController::scaleHandleFrame() const
{
    const qreal inset = ClipBoxGeometry::kInset;
    return {m_frame.width() - inset, 0, inset, inset};
}

// In the stamps state the box keeps the base frame unturned, so its handle squares act as plain
// box area and start a move.
bool DrawToolViewController::isRotateWithPoint(QPointF point) const
{
    return m_state != DrawToolStateStamps
        && rotateHandleFrame().contains(ClipBoxGeometry::windowToBox(point, m_frame, m_rotation));
}

bool DrawToolViewController::isScaleWithPoint(QPointF point) const
{
    return m_state != DrawToolStateStamps
        && scaleHandleFrame().contains(ClipBoxGeometry::windowToBox(point, m_frame, m_rotation));
}

// Does nothing while started() holds, so a gesture under way is not replaced by a second press.
void DrawToolViewController::beginRotateWithPoint(QPointF point)
{
    if (started())
        return;
    m_isRotate = true;
    m_originPoint = point;
}

// The angle comes from the centre pivot, the lower-left mark and the pointer; the origin point is
// not used.
void DrawToolViewController::rotateWithPoint(QPointF point)
{
    setFrameCenterRotation(ClipBoxGeometry::rotationTowards(m_centerPoint, m_leftBottomPoint, point));
}

void DrawToolViewController::endRotateWithPoint(QPointF)
{
    m_originPoint = {};
    m_isRotate = false;
    // The view, which covers more than the box while it turns, takes the pointer only over the box again.
    Q_EMIT changed();
}

// Clears the rotate flag, so mouseDragged and mouseUp route the gesture to scaling.
void DrawToolViewController::beginScaleWithPoint(QPointF point)
{
    if (started())
        return;
    m_isScale = true;
    m_isRotate = false;
    m_originPoint = point;
}

// Works in box coordinates so that the turn does not matter. The new size comes from the centre
// and the pointer, and the frame is laid around the unchanged centre.
void DrawToolViewController::scaleWithPoint(QPointF point)
{
    const QPointF c = ClipBoxGeometry::windowToBox(m_centerPoint, m_frame, m_rotation);
    const QPointF q = ClipBoxGeometry::windowToBox(point, m_frame, m_rotation);
    const QSizeF size = ClipBoxGeometry::scaledSize(c, q);
    // Centres the size on c. Example: c = (100, 80) with a size of 120 by 90 gives the corner (40,
    // 35).
    const QPointF corner((2 * c.x() - size.width()) / 2, (2 * c.y() - size.height()) / 2);
    // Maps the corner back with no turn, because the stored frame is kept unturned.
    m_leftBottomPoint = ClipBoxGeometry::boxToWindow(m_frame, 0).map(corner);
    setFrame({m_leftBottomPoint, size});
}

void DrawToolViewController::endScaleWithPoint(QPointF)
{
    m_originPoint = {};
    m_isScale = false;
    // The picture, stretched while the box was scaled, is shown exactly again.
    Q_EMIT changed();
}

// A move has no flag of its own: it is what mouseDragged and mouseUp do when neither rotate nor
// scale is set.
void DrawToolViewController::beginMoveWithPoint(QPointF point)
{
    if (started())
        return;
    m_isRotate = false;
    m_originPoint = point;
}

// The delegate may change the wanted rect. The origin and pivots then advance by the move actually
// applied, so a held-back box catches up later. Example: origin x 0 and pointer x 10, with the
// delegate allowing 6: the origin becomes 6, and a pointer at 12 next asks for 6 more.
void DrawToolViewController::moveToPoint(QPointF point)
{
    if (point == m_originPoint)
        return;
    const QRectF from = m_frame;
    QRectF to = from.translated(point - m_originPoint);
    if (m_delegate) {
        if (const std::optional<QRectF> answer = m_delegate->drawToolViewControllerShouldMoveFromRect(this, from, to))
            to = *answer;
    }
    if (to == from)
        return;
    const QPointF applied = to.topLeft() - from.topLeft();
    // QSizeF compares sizes fuzzily, so a size that differs only by rounding is replaced by the
    // exact old one; repeated moves cannot drift the size.
    setFrame(to.size() == from.size() ? QRectF(to.topLeft(), from.size()) : to);
    m_originPoint += applied;
    m_centerPoint += applied;
    m_leftBottomPoint += applied;
    if (m_delegate)
        m_delegate->drawToolViewControllerDidMoveFromRect(this, from, to);
}

// Makes a last move to the release point when a gesture was started, then forgets the origin.
void DrawToolViewController::endMoveWithPoint(QPointF point)
{
    if (started())
        moveToPoint(point);
    m_originPoint = {};
}

// Turns a window point into box coordinates and makes it relative to the content area's corner;
// this is the lasso's coordinate space.
QPointF DrawToolViewController::contentPoint(QPointF windowPoint) const
{
    return ClipBoxGeometry::windowToBox(windowPoint, m_frame, m_rotation) - contentRect().topLeft();
}

// Scales a content point to layer pixels. Example: with a content width of 200 and a layer width
// of 2048, x = 50 becomes 512.
QPointF DrawToolViewController::canvasPoint(QPointF windowPoint) const
{
    const QPointF p = contentPoint(windowPoint);
    const QSizeF content = contentRect().size();
    return {p.x() * kLayerSize.width() / content.width(), p.y() * kLayerSize.height() / content.height()};
}

bool DrawToolViewController::inContent(QPointF windowPoint) const
{
    return contentRect().contains(ClipBoxGeometry::windowToBox(windowPoint, m_frame, m_rotation));
}

// Returns the first shown control, in enum order, whose frame holds the point; close is included.
std::optional<DrawToolViewController::Control> DrawToolViewController::controlAt(QPointF windowPoint) const
{
    const QPointF p = ClipBoxGeometry::windowToBox(windowPoint, m_frame, m_rotation);
    for (int c = 0; c < ControlCount; ++c) {
        if (m_controls[c].shown && controlFrame(Control(c)).contains(p))
            return Control(c);
    }
    return {};
}

// Ignored during a stroke or while closing. Precedence runs: a control, a lasso or rubbing stroke
// inside the content, the rotate handle, the scale handle, and otherwise a move.
void DrawToolViewController::mouseDown(QPointF point)
{
    if (m_preferences->drawTool() || isClosing())
        return;
    // A control acts only on release, in mouseUp, so pressing here only records it.
    m_pressedControl = controlAt(point);
    if (m_pressedControl)
        return;
    if (m_state == DrawToolStateLasso && inContent(point)) {
        // The drawTool flag marks a stroke in progress; mouseDragged and mouseUp route by it
        // rather than by gesture flags.
        m_preferences->setDrawTool(true);
        m_clipView.mouseDown(contentPoint(point));
    } else if (m_state == DrawToolStateRubbing && inContent(point)) {
        m_preferences->setDrawTool(true);
        m_drawView.beginStroke(canvasPoint(point), 1);
    } else if (isRotateWithPoint(point)) {
        beginRotateWithPoint(point);
    } else if (isScaleWithPoint(point)) {
        beginScaleWithPoint(point);
    } else {
        beginMoveWithPoint(point);
    }
}

// A drag that follows a pressed control does nothing, and a drag with no gesture begun starts one
// as a press would.
void DrawToolViewController::mouseDragged(QPointF point)
{
    if (m_pressedControl || isClosing())
        return;
    if (m_preferences->drawTool()) {
        if (m_state == DrawToolStateLasso) {
            m_clipView.mouseDragged(contentPoint(point));
        } else if (m_state == DrawToolStateRubbing && m_drawView.isDrawing()) {
            // Repaints only when the stroke added something.
            if (!m_drawView.continueStroke(canvasPoint(point), 1).isEmpty())
                Q_EMIT changed();
        }
        return;
    }
    if (!started())
        mouseDown(point);
    else if (m_isRotate)
        rotateWithPoint(point);
    else if (m_isScale)
        scaleWithPoint(point);
    else
        moveToPoint(point);
}

// Called by the view's press-and-hold. A pressed control is forgotten so that its release does
// nothing; otherwise the gesture or stroke ends here as at a release.
void DrawToolViewController::pressTaken(QPointF point)
{
    if (std::exchange(m_pressedControl, std::nullopt))
        return;
    mouseUp(point);
}

void DrawToolViewController::mouseUp(QPointF point)
{
    // The control fires only when the release is over the same control and that control is
    // enabled.
    if (const std::optional<Control> pressed = std::exchange(m_pressedControl, std::nullopt)) {
        if (controlAt(point) == pressed && m_controls[*pressed].enabled)
            pressControl(*pressed);
        return;
    }
    // Read before the reset, because the reset ends the stroke whatever happens next.
    const bool drawing = m_preferences->drawTool();
    m_preferences->setDrawTool(false);
    if (!drawing) {
        if (m_isRotate)
            endRotateWithPoint(point);
        else if (m_isScale)
            endScaleWithPoint(point);
        else
            endMoveWithPoint(point);
        return;
    }
    if (m_state == DrawToolStateLasso) {
        m_clipView.mouseUp(contentPoint(point));
    } else if (m_state == DrawToolStateRubbing && m_drawView.isDrawing()) {
        m_drawView.endStroke(canvasPoint(point));
        Q_EMIT changed();
        // The rubbed mask is stamped after a delay. drawViewTouchesEnd checks the state again,
        // since it may have left rubbing by then.
        QTimer::singleShot(kRubbingDelayMs, this, &DrawToolViewController::drawViewTouchesEnd);
    }
}

// The cursor lock is 5 seconds deep inside the box and 0.1 second within 10 units of its edge.
// Example: a 200 by 100 frame has its long lock in 180 by 80 from (10, 10).
void DrawToolViewController::mouseMoved(QPointF point)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    if (cursor.isEmptyCursor())
        cursor.resetCursor();
    const QRectF inner = QRectF(QPointF(0, 0), m_frame.size()).adjusted(10, 10, -10, -10);
    cursor.lockForTimeSeconds(inner.contains(ClipBoxGeometry::windowToBox(point, m_frame, m_rotation)) ? 5 : 0.1);
}

// ControlCount is only the array size and does nothing.
void DrawToolViewController::pressControl(Control control)
{
    switch (control) {
    case DupControl:
        dupContext();
        break;
    case CutControl:
        cutContext();
        break;
    case AlbumControl:
        album();
        break;
    case ShapeControl:
        selectShape();
        break;
    case LassoControl:
        changeLasso();
        break;
    case StampControl:
        stampWithMask();
        break;
    case ClearControl:
        clear();
        break;
    case RubbingControl:
        changeRubbing();
        break;
    case CloseControl:
        hiddenTool();
        break;
    case ControlCount:
        break;
    }
}

QRectF DrawToolViewController::requestDrawViewFrame()
{
    return m_dataSource ? m_dataSource->drawToolViewControllerRequestDrawViewFrame(this) : QRectF();
}

// The data source takes a non-const controller, hence the cast. The picture-to-layer map combines
// the box frame and rotation, the canvas frame, the layer size and the canvas's turn back.
QTransform DrawToolViewController::pictureToLayer(QSize pictureSize) const
{
    auto* self = const_cast<DrawToolViewController*>(this);
    const QRectF canvasFrame = m_dataSource ? m_dataSource->drawToolViewControllerRequestDrawViewFrame(self) : QRectF();
    const QTransform turnBack = m_dataSource ? m_dataSource->drawToolViewControllerRequestCanvasTurnBack(self)
                                             : QTransform();
    return ClipBoxGeometry::pictureToLayer(pictureSize, m_frame, m_rotation, canvasFrame, kLayerSize, turnBack);
}

// In the lasso state with a path, the region is the path; otherwise it is the whole picture rect.
// Either way it is mapped into the layer.
QPolygonF DrawToolViewController::layerRegion(QSize pictureSize) const
{
    const QTransform toLayer = pictureToLayer(pictureSize);
    if (isLassoState()) {
        if (const std::optional<QPainterPath> path = m_clipView.pathInPicture(pictureSize))
            return toLayer.map(path->toFillPolygon());
    }
    return toLayer.map(QPolygonF(QRectF(QPointF(0, 0), pictureSize)));
}

// The copy has the content area's size in layer pixels, so nothing is done for an empty size or a
// missing data source. The picture is already masked here, so takePicture is told not to cut it
// again.
void DrawToolViewController::dupContext()
{
    const QSize size = ClipBoxGeometry::contentPixels(m_frame.size(), requestDrawViewFrame(), kLayerSize);
    if (size.isEmpty() || !m_dataSource)
        return;
    const QImage layer = m_dataSource->drawToolViewControllerRequestOriginImage(this);
    QImage copy;
    if (isLassoState() && m_clipView.enableClipImage()) {
        const QImage mask = ClipContent::regionMask(layerRegion(size), kLayerSize);
        copy = ClipContent::copy(ClipContent::keepInside(layer, mask), pictureToLayer(size), size);
    } else {
        copy = ClipContent::copy(layer, pictureToLayer(size), size);
    }
    takePicture(copy, false);
}

// The layer is left unchanged unless all three images were made.
void DrawToolViewController::cutContext()
{
    const QSize size = ClipBoxGeometry::contentPixels(m_frame.size(), requestDrawViewFrame(), kLayerSize);
    if (size.isEmpty() || !m_dataSource)
        return;
    const QImage layer = m_dataSource->drawToolViewControllerRequestOriginImage(this);
    // One region, rasterised once, decides both what leaves the layer and what the box receives.
    const QImage mask = ClipContent::regionMask(layerRegion(size), kLayerSize);
    const QImage remaining = ClipContent::removeInside(layer, mask);
    const QImage copy = ClipContent::copy(ClipContent::keepInside(layer, mask), pictureToLayer(size), size);
    if (mask.isNull() || remaining.isNull() || copy.isNull())
        return;
    // A cut that takes nothing leaves the layer alone rather than adding an empty undo step.
    if (m_delegate && !ClipContent::isBlank(copy))
        m_delegate->drawToolViewControllerCut(this, remaining);
    takePicture(copy, false);
}

// The path is read before the state change, which drops it. A lasso without clipping keeps the
// picture but stays in lasso, and so skips the gallery. Any other case ends in holding and adds
// the picture to the gallery.
void DrawToolViewController::takePicture(const QImage& picture, bool cutOutAlongLasso)
{
    if (picture.isNull())
        return;
    m_picture = picture;
    if (isLassoState() && m_clipView.enableClipImage()) {
        if (cutOutAlongLasso) {
            const std::optional<QPainterPath> path = m_clipView.pathInPicture(picture.size());
            m_picture = ClipContent::keepInside(
                picture, ClipContent::regionMask(path ? path->toFillPolygon() : QPolygonF(), picture.size()));
        }
        setDrawToolState(DrawToolStateHolding);
    } else if (!isLassoState()) {
        setDrawToolState(DrawToolStateHolding);
    }
    Q_EMIT changed();
    if (!isLassoState())
        addToGallery();
}

void DrawToolViewController::addToGallery()
{
    // A picture without a visible pixel (a click-only lasso, an empty part of the layer) is not kept.
    if (m_gallery && !ClipContent::isBlank(m_picture))
        m_gallery->addImage(m_picture);
}

void DrawToolViewController::album()
{
    const QString path = m_pictureChooser ? m_pictureChooser() : QString();
    if (path.isEmpty())
        return;
    // Read and checked whole, never waited for (a FIFO or device is refused), turned as the camera held it.
    QString why;
    const std::optional<ImageData::Picture> picture = ImageData::pictureWithContentsOfFile(path, &why, true);
    if (!picture) {
        if (m_delegate)
            m_delegate->drawToolViewControllerDidFail(this, tr("The picture could not be opened: %1").arg(why));
        return;
    }
    // A picture from a file is not yet masked, so takePicture may cut it along the lasso.
    takePicture(picture->image.convertToFormat(QImage::Format_ARGB32_Premultiplied), true);
}

// Acts only while a picture is held and the canvas frame has a positive size; a null stamp is not
// sent.
void DrawToolViewController::stampWithMask(const QImage& mask)
{
    if (!holdsPicture())
        return;
    const QRectF canvasFrame = requestDrawViewFrame();
    if (canvasFrame.width() <= 0 || canvasFrame.height() <= 0)
        return;
    // The stamp is made at the layer's own resolution, whatever the zoom.
    const QImage stamp = ClipContent::stamp(m_picture, mask, pictureToLayer(m_picture.size()), kLayerSize);
    if (!stamp.isNull() && m_delegate)
        m_delegate->drawToolViewControllerStamp(this, stamp);
}

// Drops the picture and any rubbing strokes before going back to the empty state.
void DrawToolViewController::clear()
{
    m_picture = QImage();
    m_drawView.clear();
    setDrawToolState(DrawToolStateEmpty);
}

// Without a delegate value, the size is 128, the alpha is 1 and the colour is the given default.
// The size is truncated toward zero, so 12.9 becomes 12.
void DrawToolViewController::applyBrush(std::optional<float> size, std::optional<float> alpha,
                                        std::optional<QColor> color, const QColor& defaultColor)
{
    m_drawView.setBrushSize(size ? qint64(std::trunc(*size)) : 128);
    m_drawView.setBrushAlpha(alpha.value_or(1.0f));
    m_drawView.setBrushColor(color.value_or(defaultColor));
}

// Toggles the mode. Leaving the lasso goes to empty but keeps any held picture; entering it sets
// the lasso brush, red by default.
void DrawToolViewController::changeLasso()
{
    if (isLassoState()) {
        m_drawView.clear();
        setDrawToolState(DrawToolStateEmpty);
        return;
    }
    DrawToolViewControllerDelegate* d = m_delegate;
    applyBrush(d ? d->drawToolViewControllerRequestBrushSizeForLasso(this) : std::nullopt,
               d ? d->drawToolViewControllerRequestBrushAlphaForLasso(this) : std::nullopt,
               d ? d->drawToolViewControllerRequestBrushColorForLasso(this) : std::nullopt, QColor(255, 0, 0));
    setDrawToolState(DrawToolStateLasso);
}

// Toggles the mode. Leaving rubbing goes back to holding; entering it sets the rubbing brush,
// black by default.
void DrawToolViewController::changeRubbing()
{
    if (isRubbingState()) {
        setDrawToolState(DrawToolStateHolding);
        return;
    }
    DrawToolViewControllerDelegate* d = m_delegate;
    applyBrush(d ? d->drawToolViewControllerRequestBrushSizeForRubbing(this) : std::nullopt,
               d ? d->drawToolViewControllerRequestBrushAlphaForRubbing(this) : std::nullopt,
               d ? d->drawToolViewControllerRequestBrushColorForRubbing(this) : std::nullopt, QColor(0, 0, 0));
    setDrawToolState(DrawToolStateRubbing);
}

// Entering the stamps state resets the box to the base frame, unturned, before the stamp area is
// asked for.
void DrawToolViewController::selectShape()
{
    if (m_state == DrawToolStateStamps) {
        setDrawToolState(DrawToolStateEmpty);
        return;
    }
    resetFrame();
    setDrawToolState(DrawToolStateStamps);
    Q_EMIT stampsRequested();
}

// The stamp area becomes a child of the view, which places it and shows or hides it on each
// update.
void DrawToolViewController::setStampContentView(QWidget* view)
{
    m_stampContentView = view;
    if (view)
        view->setParent(m_view);
    Q_EMIT changed();
}

QRectF DrawToolViewController::stampContentRect() const
{
    // Below the controls, over nearly the whole box: room for three columns of tiles and a scroll bar.
    constexpr qreal margin = 10;
    // Example: a 300 by 400 frame gives (10, 10) with size 280 by 390 minus the inset.
    return {margin, margin, m_frame.width() - 2 * margin, m_frame.height() - ClipBoxGeometry::kInset - margin};
}

// A tinted choice needs the data source's colour, and without one the old picture stays. The state
// becomes holding in every case.
void DrawToolViewController::customPhotosPickerViewControllerDidSelectedImage(const QImage& image, bool tint)
{
    if (!tint) {
        m_picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else if (m_dataSource) {
        const std::optional<QColor> color = m_dataSource->drawToolViewControllerRequestSelectColor(this);
        const float alpha = m_dataSource->drawToolViewControllerRequestSelectAlpha(this).value_or(1.0f);
        if (color && !image.isNull())
            m_picture = ClipContent::tint(image, *color, alpha);
    }
    setDrawToolState(DrawToolStateHolding);
}

// Stamps the rubbed mask only if the state is still rubbing, then always clears the strokes.
void DrawToolViewController::drawViewTouchesEnd()
{
    if (isRubbingState())
        stampWithMask(m_drawView.image());
    m_drawView.clear();
    Q_EMIT changed();
}

// Cuts the held picture along the finished path and then adds the cut result to the gallery; it
// does nothing without a picture or clipping.
void DrawToolViewController::clipViewDidFinishedPath()
{
    if (!holdsPicture() || !m_clipView.enableClipImage())
        return;
    const std::optional<QPainterPath> path = m_clipView.pathInPicture(m_picture.size());
    const QImage cut = ClipContent::keepInside(
        m_picture, ClipContent::regionMask(path ? path->toFillPolygon() : QPolygonF(), m_picture.size()));
    m_clipView.clear();
    m_picture = cut;
    setDrawToolState(DrawToolStateHolding);
    addToGallery();
}

// A second request while closing does nothing. The box shrinks toward the delegate's target, or
// the origin without one, over 250 ms; each step notifies, and the end hides the view.
bool DrawToolViewController::hiddenTool()
{
    if (isClosing())
        return true;
    m_closingTarget = m_delegate ? m_delegate->drawToolViewControllerShouldClose(this).value_or(QPointF())
                                 : QPointF();
    m_closing = new QVariantAnimation(this);
    m_closing->setStartValue(0.0);
    m_closing->setEndValue(1.0);
    m_closing->setDuration(250);
    connect(m_closing, &QVariantAnimation::valueChanged, this, &DrawToolViewController::changed);
    connect(m_closing, &QVariantAnimation::finished, this, &DrawToolViewController::finishClosing);
    m_closing->start();
    PTCursor::sharedCursor().lockForTimeSeconds(0.01);
    return true;
}

// 0 until a close begins, then the animation's value from 0 to 1.
qreal DrawToolViewController::closingProgress() const
{
    return m_closing ? m_closing->currentValue().toReal() : 0;
}

// Runs when the closing animation ends: hides the view and then tells the delegate.
void DrawToolViewController::finishClosing()
{
    if (m_view)
        m_view->hide();
    if (m_delegate)
        m_delegate->drawToolViewControllerDidClose(this);
}
