#pragma once

#include "canvas/DrawViewFrame.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>

class CanvasPreferences;
class PTZoomViewDelegate;

// The transparent overlay that lies over the layer canvas while the zoom tool is on. It draws nothing: it
// shows the zoom cursor, turns a click into one zoom step about the clicked point and a drag into a pan,
// and leaves every limit and every change of the canvas to its delegate. The owner keeps its frame equal to
// the canvas's, so its points are the canvas's view points. Keys, the wheel and touches over it are
// swallowed. Main thread only.
//
// The zoom tool's state (0 off, 1 zoom out, 2 zoom in) and the window's zoom come from the preferences it
// shares with the canvas. While the tool is on, Alt held means zoom out.
class PTZoomView : public QWidget {
    Q_OBJECT

public:
    // `frame` is y-up in the parent.
    PTZoomView(const QRectF& frame, QWidget* parent, std::shared_ptr<CanvasPreferences> preferences);

    PTZoomViewDelegate* delegate() const { return m_delegate; }
    // Not owned; null means nothing moves or zooms.
    void setDelegate(PTZoomViewDelegate* delegate) { m_delegate = delegate; }

    // y-up in the parent, as the canvas's frame.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    void setFrameOrigin(QPointF origin);

    // The turn of the canvas under it (degrees, anticlockwise on screen): clicks zoom about the point of
    // the canvas under the pointer and drags pan the way the pointer goes.
    void setTurn(qreal degrees) { m_placement.setTurn(degrees); }
    qreal turn() const { return m_placement.turn(); }

    // Shows the cursor of the preferences' zoom state when it differs from the one shown.
    void updateState();
    // Back to the arrow; the preferences are not touched.
    void resetState();
    // Takes the overlay out of sight (it stays its container's child) and shows the arrow.
    void removeFromSuperview();

    int state() const { return m_state; }
    QPointF oldPoint() const { return m_oldPoint; }
    bool isMoved() const { return m_isMoved; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void prepare();
    // The zoom direction follows Alt while the tool is on.
    void followModifiers(Qt::KeyboardModifiers modifiers);
    void showZoomCursor(int state);
    QPointF viewPoint(const QMouseEvent* event) const;
    // One pan step from oldPoint to `point`, as the delegate allows it; answers the delta applied.
    QSizeF panTo(QPointF point);

    std::shared_ptr<CanvasPreferences> m_preferences;
    PTZoomViewDelegate* m_delegate = nullptr;
    // Only for the turn: the overlay places itself by its own frame.
    DrawViewFrame m_placement{this};
    QPointF m_oldPoint;
    bool m_isMoved = false;
    int m_state = 0;
};
