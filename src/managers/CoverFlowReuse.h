#pragma once

#include <QList>

// Which item views a scrolled cover flow can hand back for reuse and which items need a view, without
// widgets: the items that stay in view keep their views.
class CoverFlowReuse {
public:
    struct Plan {
        QList<int> recycle;  // items whose views leave the screen, in the order shown
        QList<int> load;     // items that come into view, in the order wanted
    };

    static Plan plan(const QList<int>& shown, const QList<int>& wanted);
};
