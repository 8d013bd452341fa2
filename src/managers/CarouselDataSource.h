#pragma once

class Carousel;
class QWidget;

// What a carousel shows: the number of items and a view for each item on screen.
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;

    virtual int numberOfItemsInCarousel(Carousel* carousel) = 0;
    // A view for the item: `reusingView`, when not null, is a view of an item that left the screen and may
    // be refilled and handed back. The carousel takes ownership of the view it gets.
    virtual QWidget* carouselViewForItemAtIndex(Carousel* carousel, int index, QWidget* reusingView) = 0;
};
