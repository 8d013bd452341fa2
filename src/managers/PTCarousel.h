#pragma once

#include "managers/Carousel.h"

// The project manager's carousel: a click that is not the end of a drag is also a tap on the centred
// project card, which plays, stops or asks for deletion when the click falls on its buttons' places.
class PTCarousel : public Carousel {
    Q_OBJECT
public:
    using Carousel::Carousel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
