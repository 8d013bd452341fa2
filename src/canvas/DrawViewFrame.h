#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>

class OpenGLDrawViewDelegate;
class QWidget;

// A drawing view's frame in y-up numbers of its container, and the frame change both canvases make: the
// delegate may refuse it, and a change asked for while one runs (a delegate answering a change with
// another) is dropped. Without a container the view's own height stands in for the container's.
//
// The container's content may also be turned about the container's centre: the view then paints through
// turnTransform() and takes pointer positions back through its inverse, so that what is drawn lands under
// the pointer. Panning and zooming keep working on the unturned frame.
class DrawViewFrame {
public:
    explicit DrawViewFrame(QWidget* view)
        : m_view(view)
    {
    }

    QRectF frame() const;
    // Asks the delegate, then places the view, runs `placed` and reports the frame to the delegate.
    void setFrame(const QRectF& frame, OpenGLDrawViewDelegate* delegate, const std::function<void()>& placed = {});
    // Moves the view's bottom-left corner to the origin, keeping its size.
    void setOrigin(QPointF origin);
    // A frame change is running.
    bool isChanging() const { return m_changing; }

    // Degrees, anticlockwise on screen; 0 is upright.
    qreal turn() const { return m_turn; }
    void setTurn(qreal degrees) { m_turn = degrees; }
    bool isTurned() const;
    // From the view's unturned widget points to where they show, for the view's present place.
    QTransform turnTransform() const;
    // A widget position under the pointer as the unturned view's widget position.
    QPointF unturned(QPointF widgetPosition) const;

private:
    QWidget* m_view;
    bool m_changing = false;
    qreal m_turn = 0;
};
