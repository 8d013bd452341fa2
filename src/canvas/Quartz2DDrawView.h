#pragma once

#include "canvas/BrushEngine.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/DrawViewFrame.h"
#include "canvas/LayerCanvas.h"
#include "canvas/ScaledImageCopy.h"
#include "canvas/SpacePanZoom.h"
#include "platform/Resources.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class OpenGLDrawViewDelegate;
class PressHold;
class QLabel;
class QPointerEvent;
class Quartz2DDrawViewDelegate;

// The view on which the user draws one layer: a thin widget over LayerCanvas. It turns mouse and tablet
// input into strokes and fills, shows the layer scaled to its frame (repainting only what a stroke
// touched), pans and click-zooms while Shift (or Ctrl, Alt, Meta) + Space is held, and replaces the system
// cursor with a ring of the brush's size and shape.
//
// The layout numbers are y-up, as the zoom and pan rules are written: view points from the bottom-left of
// this view, frames from the bottom-left of its container. Qt positions are converted here, once.
class Quartz2DDrawView : public QWidget {
    Q_OBJECT

public:
    explicit Quartz2DDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent = nullptr,
                              BrushEngine::MaskLoader maskLoader = Resources::image);
    ~Quartz2DDrawView() override;

    // The canvas model (layer, images, brush state) behind the view.
    LayerCanvas& canvas() { return m_canvas; }
    const LayerCanvas& canvas() const { return m_canvas; }

    // Owner operations; each repaints the whole view and ends the change (setImage with a rectangle not
    // while the frame is changing).
    void setImage(const QImage& image);
    void setImage(const QImage& image, const QRectF& rect);
    void pasteImage(const QImage& image);
    void pasteImage(const QImage& image, const QRectF& rect);
    void clear();
    QImage image();
    QImage currentImage();
    // A layer still being read: the view shows what it showed until the picture arrives, and whatever
    // draws, reads or changes the layer before then waits for it first, so nothing is drawn into the picture
    // it replaces. A later setImage drops it (unread, when its read has not begun).
    void setImage(QFuture<QImage> image);
    bool isLoading() const { return m_loading.has_value(); }
    bool isEdit() const { return m_canvas.isEdit(); }
    void setIsEdit(bool edit) { m_canvas.setIsEdit(edit); }

    void setBrushType(BrushType brushType);
    BrushType brushType() const { return m_canvas.brushType(); }
    void setBrushColor(const QColor& color);
    QColor brushColor() const { return m_canvas.brushColor(); }
    void setBrushAlpha(float alpha);
    double brushAlpha() const { return m_canvas.brushAlpha(); }
    void setBrushSize(qint64 size);
    qint64 brushSize() const { return m_canvas.brushSize(); }

    // Whether input is handled. Separate from QWidget's own enabled state: a canvas that does not take
    // input still resets the cursor when the pointer leaves it.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    bool isDrawing() const { return m_canvas.isDrawing(); }
    // The clip tool's own canvas: it sets the shared drawing flag while it draws, and neither pans nor
    // zooms.
    void setDrawTool(bool drawTool);
    bool drawTool() const { return m_drawTool; }
    void setDelegate(OpenGLDrawViewDelegate* delegate);
    OpenGLDrawViewDelegate* delegate() const { return m_delegate; }
    void setDrawToolDelegate(Quartz2DDrawViewDelegate* delegate) { m_drawToolDelegate = delegate; }
    // The space bar is held (alone, or with Shift, Ctrl, Alt or Meta): the pointer pans and click-zooms
    // instead of drawing.
    bool holdSpace() const { return m_panZoom.isHeld(); }
    // Which space keys the canvas watches (all without a filter), and who hears a tap of the space bar alone
    // (without a handler a tap is a short hold).
    void setSpaceKeyFilter(SpacePanZoom::KeyFilter filter) { m_panZoom.setKeyFilter(std::move(filter)); }
    void setSpaceTapHandler(std::function<void()> tapped) { m_panZoom.setTapHandler(std::move(tapped)); }
    // Shared by every canvas: a stroke has started and not ended.
    static bool canvasMouseDown();

    // One click-zoom step about a view point; the delegate applies the proposed frame.
    bool zoomWithPoint(QPointF viewPoint, double degree);
    // The container's content turned about its centre (degrees, anticlockwise on screen): the layer shows
    // turned and strokes land under the pointer; panning and zooming work on the unturned frame.
    void setTurn(qreal degrees);
    qreal turn() const { return m_frame.turn(); }
    // From the view's unturned widget points to where they show (identity while upright).
    QTransform turnTransform() const { return m_frame.turnTransform(); }
    // The view's frame, y-up in its container; changes go through the delegate.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    void setFrameOrigin(QPointF origin);

    // The brush ring.
    void setMarkViewHidden(bool hidden);
    bool markViewHidden() const;
    void updateMarkView();
    void updateMarkViewWithPoint(QPointF viewPoint);
    void setMarkViewCenter(QPointF viewPoint);
    QLabel* markView() const { return m_markView; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Pointer {
        QPointF viewPoint;  // y-up, on the unturned view: where the canvas works
        QPointF shownPoint;  // y-up, where the pointer shows: where the ring goes
        QPointF localPoint;  // Qt, y-down, where the pointer shows
        // Where the canvas works, fixed at the event: a press ended later ends where it was drawn, however
        // the view was laid out since.
        QPointF canvasPoint;
        Qt::KeyboardModifiers modifiers;
        float pressure = 1;
    };

    Pointer pointerFrom(const QPointerEvent* event, QPointF localPosition) const;
    QPointF canvasPoint(QPointF viewPoint) const;
    QPointF viewCenterOfMarkContent() const;
    void mouseDown(const Pointer& pointer);
    void mouseDragged(const Pointer& pointer);
    void mouseUp(const Pointer& pointer);
    void mouseMoved(const Pointer& pointer);
    // A press of this view draws and has not ended.
    bool strokeUnderWay() const;
    // The press was taken from the view before its release (an alert showed, the view was hidden, what it
    // draws on is about to change): the stroke ends as the release would have ended it, where it was drawn.
    void endTakenPress();
    void ringUpdate(QPointF viewPoint);
    void refreshCanvasRect(const QRectF& canvasRect);
    void paintTurned(QPainter& painter, const QRegion& region);
    bool isFillTool() const;
    // Takes the layer being read, waiting for it when it has not arrived.
    void finishLoading();
    void dropLoading();

    std::shared_ptr<CanvasPreferences> m_preferences;
    LayerCanvas m_canvas;
    // The layer at the view's size while it is not drawn on, for repaints of the whole view under a clip box.
    ScaledImageCopy m_scaledLayer{ScaledImageCopy::Making::WhenSteady};
    OpenGLDrawViewDelegate* m_delegate = nullptr;
    Quartz2DDrawViewDelegate* m_drawToolDelegate = nullptr;
    QWidget* m_markContentView = nullptr;
    QLabel* m_markView = nullptr;
    DrawViewFrame m_frame;
    SpacePanZoom m_panZoom;
    qreal m_ringOpacity = 0;
    bool m_enabled = true;
    std::optional<QFuture<QImage>> m_loading;
    QFutureWatcher<QImage> m_loadWatcher;
    bool m_drawTool = false;
    // Where the pointer was at the last press or drag.
    Pointer m_lastPointer;
    // The press under way began with the fill tool: its release fills, and its moves draw nothing.
    bool m_pressFills = false;
    PressHold* m_hold = nullptr;
};
