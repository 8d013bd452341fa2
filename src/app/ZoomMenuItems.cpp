/*
 * Maps a zoom range to menu titles in tenths, and maps a chosen title back to a zoom degree. A
 * title from titles reads back as its own degree only when degreeForTitle is given the same
 * limits.
 */
#include "app/ZoomMenuItems.h"

#include "platform/LocalizedString.h"

#include <algorithm>

namespace {

int tenths(float degree)
{
    return static_cast<int>(degree * 10.0f);
}

}  // namespace

QStringList ZoomMenuItems::titles(float zoomMin, float zoomMax)
{
    const int minI = tenths(zoomMin);
    const int maxI = tenths(zoomMax);
    if (minI == maxI)
        return {};
    QStringList items{LocalizedString(QStringLiteral("Normal"))};
    // For limits 1.0 and 1.5 the tenths are 10 and 15, giving "Normal", "110%", "120%", "130%",
    // "140%" and "Max".
    for (int o = 1; minI + o < maxI; ++o)
        items << QStringLiteral("%1%").arg((minI + o) * 10);
    items << LocalizedString(QStringLiteral("Max"));
    return items;
}

float ZoomMenuItems::degreeForTitle(const QString& title, float zoomMin, float zoomMax)
{
    float degree = 0.0f;
    if (title == LocalizedString(QStringLiteral("Normal"))) {
        degree = zoomMin;
    } else if (title == LocalizedString(QStringLiteral("Max"))) {
        degree = zoomMax;
    } else {
        qsizetype digits = 0;
        while (digits < title.size() && title.at(digits).isDigit())
            ++digits;
        // "130%" reads as 130 and gives 1.3. A title with no leading digits gives 0, which the
        // clamp then raises to zoomMin.
        degree = static_cast<float>(title.left(digits).toInt()) / 100.0f;
    }
    return std::max(zoomMin, std::min(degree, zoomMax));
}
