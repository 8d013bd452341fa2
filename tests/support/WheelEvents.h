#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// A wheel turned over a point of `receiver`, as the window system delivers it: Qt carries a wheel event up the
// parents only when it came from the window system, so the event is marked as such and handed to the
// application directly (sending it would take the mark off). `angle` is in eighths of a degree (120 a notch);
// `pixels`, when not null, is a touchpad's move.
inline void windowSystemWheel(QWidget* receiver, QPoint angle, QPoint pixels = QPoint(), QPointF at = QPointF(5, 5))
{
    QWheelEvent event(at, receiver->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(receiver, &event);
}
