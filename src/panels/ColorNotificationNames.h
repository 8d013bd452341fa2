#pragma once

#include <QString>

// The notifications that keep every swatch bar, and every swatch, showing the same colours.

// A swatch's colour was edited through the colour panel; the swatch is the sender. User info: "Color" (the
// colour), "Value" (its panel brightness, a float) and "Position" (its wheel point).
inline const QString kColorSelectViewColorUpdateNotification = QStringLiteral("ColorSelectViewColorUpdateNotification");
// A swatch was selected; the bar is the sender. Every other bar moves its mark to the current colour tag.
inline const QString kColorIndexOfSelectedUpdateNotification = QStringLiteral("ColorIndexOfSelectedUpdateNotification");
// A palette was loaded into the current colours; the bar is the sender. Every other bar reloads.
inline const QString kColorUpdateNotification = QStringLiteral("ColorUpdateNotification");

inline const QString kColorKey = QStringLiteral("Color");
inline const QString kColorValueKey = QStringLiteral("Value");
inline const QString kColorPositionKey = QStringLiteral("Position");
