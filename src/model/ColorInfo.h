#pragma once

#include <QColor>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>

// One swatch colour with where the colour panel showed it ("ExtenDataColorsArrayKey" entry, and each entry
// of a palette). Every value is stored as a real.
struct ColorInfo {
    double alpha = 1;   // "PTColorAlphaValueKey"
    double red = 0;     // "PTColorRedValueKey"
    double green = 0;   // "PTColorGreenValueKey"
    double blue = 0;    // "PTColorBlueValueKey"
    double panelSlideValue = 0;  // "PTColorPanelSlideValueKey"
    QPointF panelColorPosition;  // "PTColorPanelColorPositionXKey", "PTColorPanelColorPositionYKey"
    QVariantMap extra;       // kept as read, written back unchanged

    // The built-in swatch colour of a tag (0 to 9): what a fresh install shows and what repairs a damaged
    // record. Opaque black for any other tag.
    static ColorInfo defaultForTag(int tag);
    // Fields missing from the record, or stored as something other than a number, come from `fallback`;
    // a record that is not a dictionary is `fallback` whole.
    static ColorInfo fromPlist(const QVariant& value, const ColorInfo& fallback);
    QVariantMap toPlist() const;

    QColor color() const;
    void setColor(const QColor& color);

    // The record with a colour-panel point and brightness that give its colour back on the panel's wheel:
    // unchanged when its own do, else those of the colour's place on the wheel. A point stands for the
    // colour it was picked as: one picked on an earlier picture of the wheel, or one the panel cannot take
    // (beyond its pick radius), is moved to where the colour is now. The colour itself never changes.
    ColorInfo placedOnWheel() const;

    bool operator==(const ColorInfo&) const = default;
};
