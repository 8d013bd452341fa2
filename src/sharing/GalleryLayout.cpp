/*
 * Computes where the gallery's scroll documents, their tiles and its windows go. rows, strip and
 * stack each return a Rows: the document's rectangle inside the scroll view and one y-up origin
 * per tile, measured from the document's bottom-left. rows and stack share the document helper, so
 * a short list still fills the view. The two window functions stand apart from these: one keeps a
 * dragged window off the screen's top edge, and one centres a window clear of a given rectangle.
 */
#include "sharing/GalleryLayout.h"

#include <QSize>

#include <algorithm>
#include <cmath>

namespace GalleryLayout {

namespace {

// The height is never less than the scroll height less 10. For example, scroll height 300 with
// content 164 gives height 290 at y 10, and content 500 gives height 500 at y -200.
QRectF document(double contentHeight, double scrollHeight, double width)
{
    const double height = std::trunc(std::max(scrollHeight - 10, contentHeight));
    return {0, scrollHeight - height, width, height};
}

}  // namespace

Rows rows(int count, const Grid& grid, double scrollHeight, double documentWidth)
{
    Rows result;
    // This rounds up to whole rows: 5 tiles in 4 columns take 2 rows.
    const int rowCount = (count + grid.columns - 1) / grid.columns;
    result.document = document(rowCount * grid.rowHeight, scrollHeight, documentWidth);
    const double height = result.document.height();
    for (int k = 0; k < count; ++k)
        result.origins.append({(k % grid.columns) * grid.columnWidth, height - (k / grid.columns + 1) * grid.rowHeight});
    return result;
}

Rows strip(int count)
{
    Rows result;
    result.document = {0, 0, count * kStripTileWidth, kStripHeight};
    for (int i = 0; i < count; ++i)
        result.origins.append({i * kStripTileWidth, 0});
    return result;
}

Rows stack(const QList<double>& heights, double scrollHeight, double documentWidth)
{
    double total = 0;
    // total stays a whole number, so for non-negative heights each step adds the truncated height,
    // the same amount the origins below step down by.
    for (const double height : heights)
        total = std::trunc(total + height);
    Rows result;
    result.document = document(total, scrollHeight, documentWidth);
    double y = result.document.height();
    for (const double height : heights) {
        // The step is taken before appending, so each origin is its row's bottom and the first row
        // touches the document's top.
        y -= std::trunc(height);
        result.origins.append({0, y});
    }
    return result;
}

QPoint draggedWindowOrigin(const QRect& frame, const QPoint& offset, const QRect& screen)
{
    QPoint origin = frame.topLeft() + offset;
    // Only the top is held back; x and the bottom edge are left as dragged.
    origin.setY(std::max(origin.y(), screen.top() + kScreenTopMargin));
    return origin;
}

QPoint centredWindowOrigin(const QSize& size, const QRect& screen, const QRect& keepClear)
{
    const QPoint centred(screen.x() + (screen.width() - size.width()) / 2,
                         screen.y() + (screen.height() - size.height()) / 2);
    if (!QRect(centred, size).intersects(keepClear))
        return centred;
    // QRect's bottom() is inclusive, so the first free row is bottom() + 1.
    const int under = keepClear.bottom() + 1;
    if (under + size.height() <= screen.bottom() + 1)
        return {centred.x(), under};
    const int over = keepClear.top() - size.height();
    if (over >= screen.top())
        return {centred.x(), over};
    // When the window fits neither under nor over, it is aligned to the screen's bottom, but never
    // above the screen's top.
    return {centred.x(), std::max(screen.top(), screen.bottom() + 1 - size.height())};
}

}  // namespace GalleryLayout
