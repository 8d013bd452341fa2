#pragma once

#include <QtGlobal>

#include <optional>

// The canvas's tools, by the numbers the drawing preferences store per slot.
enum BrushType {
    BrushTypeEraser = 0,
    BrushTypePen = 1,
    BrushTypeBrush1 = 2,
    BrushTypeBrush2 = 3,
    BrushTypeBrush3 = 4,
    BrushTypeBrush4 = 5,
    BrushTypeBrush5 = 6,  // the fountain pen
    BrushTypeFill = 7,
};

inline constexpr int kBrushTypeCount = BrushTypeFill + 1;

// The tool a stored number stands for; empty for a number that is no tool.
constexpr std::optional<BrushType> brushTypeFromNumber(qint64 number)
{
    if (number < BrushTypeEraser || number > BrushTypeFill)
        return std::nullopt;
    return static_cast<BrushType>(number);
}
