#pragma once

class Carousel;

// Hears which item the user chose in a carousel.
class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;

    // A click on an item; the carousel glides to it as well.
    virtual void carouselDidSelectItemAtIndex(Carousel* carousel, int index) = 0;
};
