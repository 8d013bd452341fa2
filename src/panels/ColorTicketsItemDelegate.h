#pragma once

class ColorTicketsItem;

// The palette list, as its rows see it.
class ColorTicketsItemDelegate {
public:
    virtual ~ColorTicketsItemDelegate() = default;

    // May the row's palette be deleted; false vetoes.
    virtual bool colorTicketsShouldClear(ColorTicketsItem* item) = 0;
    // The row was emptied.
    virtual void colorTicketsDidClear(ColorTicketsItem* item) = 0;
    // The row's preview was pressed.
    virtual void colorTicketsDidSelected(ColorTicketsItem* item) = 0;
};
