/*
 * Helpers that build Qt mouse, tablet and key events and deliver them at once with
 * QApplication::sendEvent, so a test can check the widget right after each call. The mouse and
 * tablet helpers derive the changing button from the event type. The caller, or the tablet helper
 * itself, gives the buttons held. press, drag, release and hover are thin wrappers that fix the
 * type and the held buttons.
 */
#pragma once

// Input for the canvas view tests: events are sent straight to the widget, as the window system
// would deliver them.

#include "support/WaitUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

namespace CanvasTestEvents {

inline void mouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move reports no changing button, while press and release report the left one.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, m);
}

inline void drag(QWidget* w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseMove, p, Qt::LeftButton, m);
}

inline void release(QWidget* w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // After a release no button is still held.
    mouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton, m);
}

// A move with no button held.
inline void hover(QWidget* w, QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseMove, p, Qt::NoButton, m);
}

// Owned by the application, so that it goes before the application does.
inline const QPointingDevice* stylus()
{
    // A function-local static is created once, on first use. It declares position and pressure so
    // tablet events can carry pressure.
    static const QPointingDevice* device = new QPointingDevice(
        QStringLiteral("test stylus"), 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2, QString(),
        QPointingDeviceUniqueId(), qApp);
    return device;
}

inline void tablet(QWidget* widget, QEvent::Type type, QPointF position, qreal pressure)
{
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    // A release reports no held button, while press and move report the left one held.
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, stylus(), position, widget->mapToGlobal(position), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, buttons);
    QApplication::sendEvent(widget, &event);
}

// Always sends Space with a " " text. It returns whether the widget accepted the event, so a test
// can tell whether the canvas took the key. autoRepeat marks a key that is held down.
inline bool key(QWidget* widget, QEvent::Type type, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    QKeyEvent event(type, Qt::Key_Space, modifiers, QStringLiteral(" "), autoRepeat);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

}  // namespace CanvasTestEvents

