#pragma once

#include <QRectF>
#include <QSizeF>

// Where the project strip stands on a screen: 243 wide, at the left edge of the screen when shown; tucked
// away it slides 218 further left, so that only its right 25 stay on the screen to pull it back. It hangs
// below the navigator's place (182 high, 25 from the top) and is at most 423 high.
class FileStripLayout {
public:
    static constexpr double kWidth = 243;
    static constexpr double kTuckedAway = 218;

    // The strip's frame, y-up inside the screen (origin at the screen's bottom-left).
    static QRectF frame(const QSizeF& screen, bool expanded);
};
