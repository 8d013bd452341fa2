#pragma once

#include <QString>
#include <QStringList>

// The Window menu's zoom items, one per tenth between the window's smallest and largest zoom: "Normal",
// "110%", ..., "Max". The tenths are the limits times ten in single precision, truncated.
class ZoomMenuItems {
public:
    // The titles in menu order; none when both limits fall in the same tenth.
    static QStringList titles(float zoomMin, float zoomMax);
    // The zoom degree an item stands for: "Normal" the minimum, "Max" the maximum, otherwise the title's
    // leading digits / 100, always within the limits.
    static float degreeForTitle(const QString& title, float zoomMin, float zoomMax);
};
