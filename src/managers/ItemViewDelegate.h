#pragma once

#include <QRectF>

#include <optional>

class ItemView;

// A combine tile's owner. Every message is optional: the frame questions answer nothing to keep the tile's
// own frame (y-up, in the tile), and a tile may always be deleted.
class ItemViewDelegate {
public:
    virtual ~ItemViewDelegate() = default;

    virtual std::optional<QRectF> itemViewShouldResizeWithCloseButtonFrame(ItemView*, const QRectF&) { return {}; }
    virtual std::optional<QRectF> itemViewShouldResizeWithContentViewFrame(ItemView*, const QRectF&) { return {}; }
    virtual std::optional<QRectF> itemViewShouldResizeWithTitleFrame(ItemView*, const QRectF&) { return {}; }
    // Before the delete confirmation; false cancels it.
    virtual bool itemViewShouldDelete(ItemView*) { return true; }
    // OK was pressed in the confirmation.
    virtual void itemViewDidDelete(ItemView*) {}
};
