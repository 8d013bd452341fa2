#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>

class OpenGLDrawViewDelegate;
class QWidget;

// A drawing view's frame in y-up numbers of its container, and the frame change both canvases make: the
// delegate may refuse it, and a change asked for while one runs (a delegate answering a change with
// another) is dropped. Without a container the view's own height stands in for the container's.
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

private:
    QWidget* m_view;
    bool m_changing = false;
};
