#pragma once

#include <QVariant>
#include <QVariantMap>

// The stored size and opacity of one tool ("ExtenDataBrushsArrayKey" entry).
struct BrushInfo {
    static constexpr int kDefaultSize = 32;
    static constexpr double kDefaultOpacity = 1.0;

    int size = kDefaultSize;          // "BrushSizeKey"
    double opacity = kDefaultOpacity;  // "BrushOpacityKey"
    QVariantMap extra;             // kept as read, written back unchanged

    // A record that is not a dictionary reads as the default slot; a missing or non-numeric field takes its
    // default, so a damaged file never yields a zero-sized or invisible brush by accident.
    static BrushInfo fromPlist(const QVariant& value);
    QVariantMap toPlist() const;

    bool operator==(const BrushInfo&) const = default;
};
