#pragma once

#include <QImage>

class ItemView;

// Supplies a combine tile's content image while the tile builds its parts.
class ItemViewDataSource {
public:
    virtual ~ItemViewDataSource() = default;

    // A null image leaves the content empty.
    virtual QImage itemViewShouldLoadContentImage(ItemView*) { return QImage(); }
};
