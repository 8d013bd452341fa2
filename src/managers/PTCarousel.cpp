/*
 * A left click that ends no drag also taps the centred project card at the click's point, flipped
 * to the card's y-up frame; the carousel still handles every release.
 */
#include "managers/PTCarousel.h"

#include "managers/PTProjectView.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>

void PTCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !isDragging()) {
        if (auto* card = qobject_cast<PTProjectView*>(currentItemView())) {
            const QPointF inCard = card->mapFrom(this, event->position());
            card->tapAction(SpecGeometry::fromQt(inCard, card->height()));
        }
    }
    Carousel::mouseReleaseEvent(event);
}
