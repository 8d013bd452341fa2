#pragma once

// Input for the widget tests: each event goes to the deepest widget under the point, as the window system
// would deliver it, and travels up the parents from there when that widget does not take it.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace PanelTestEvents {

inline QWidget* target(QWidget* top, QPointF position)
{
    QWidget* child = top->childAt(position.toPoint());
    return child ? child : top;
}

inline void mouse(QWidget* receiver, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, receiver->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

// Press and release at the same point of `top`.
inline void click(QWidget* top, QPointF position)
{
    QWidget* receiver = target(top, position);
    const QPointF local = receiver->mapFrom(top, position);
    mouse(receiver, QEvent::MouseButtonPress, local, Qt::LeftButton);
    mouse(receiver, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

inline void wheel(QWidget* receiver, QPoint angleDelta)
{
    QWheelEvent event(QPointF(5, 5), receiver->mapToGlobal(QPointF(5, 5)), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(receiver, &event);
}

}  // namespace PanelTestEvents
