#pragma once

#include "model/ColorInfo.h"

#include <QList>
#include <QVariant>

#include <optional>

// A saved palette: ten colours in colour-tag order.
struct ColorTicket {
    static constexpr int kColorCount = 10;

    QList<ColorInfo> colors;  // always kColorCount entries

    // The ten default swatch colours.
    static ColorTicket defaultColors();
    // Empty when the value is not an array. A short or damaged array is repaired entry by entry from the
    // default colours, and entries past the tenth are dropped, so a palette always has ten colours. Each
    // colour comes with a wheel point that gives it back (ColorInfo::placedOnWheel), whichever version wrote it.
    static std::optional<ColorTicket> fromPlist(const QVariant& value);
    QVariantList toPlist() const;

    bool operator==(const ColorTicket&) const = default;
};
