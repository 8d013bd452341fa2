/*
 * Only tablet press, move and release events carry a pressure; every other pointer event counts as
 * full pressure 1.
 */
#include "canvas/PenPressure.h"

#include <QTabletEvent>

float PenPressure::of(const QPointerEvent* event)
{
    if (event->type() == QEvent::TabletPress || event->type() == QEvent::TabletMove ||
        event->type() == QEvent::TabletRelease)
        return static_cast<float>(static_cast<const QTabletEvent*>(event)->pressure());
    return 1.0f;
}
