/*
 * Holds one constant row of traits per BrushType, in the enum's order, and answers a tool's row by
 * indexing the table with the enum's value. A compile-time check ties the eraser, fountain-pen and
 * fill rows to their places.
 */
#include "canvas/BrushTraits.h"

#include <array>

namespace {

// The two smallest knob sizes a row can take: 5 for the finer tips and 8 for the broader ones and
// the fill.
constexpr float kSmallMinSize = 5.0f;
constexpr float kLargeMinSize = 8.0f;

// mask, draw type, rotate, spacing, anti, alpha degree, widths, tinted ring, ring factor, fountain pen,
// min size; in BrushType order.
constexpr std::array<BrushTraits, kBrushTypeCount> kTraits = {{
    {"brusherase.png", DrawTypeErase, false, false, false, 3, false, false, 1.5f, false, kLargeMinSize},
    {"brushImage1.png", DrawTypePaint, true, true, false, 2, true, true, 1.0f, false, kSmallMinSize},
    {"brushImage2.png", DrawTypePaint, true, true, false, 2, true, true, 1.0f, false, kSmallMinSize},
    {"brushImage3.png", DrawTypePaint, true, true, false, 3, true, true, 1.0f, false, kLargeMinSize},
    {"brushImage4.png", DrawTypePaint, true, false, true, 3, true, true, 1.0f, false, kSmallMinSize},
    {"brushImage5.png", DrawTypePaint, false, false, false, 5, true, true, 1.5f, false, kLargeMinSize},
    {"brushImage6.png", DrawTypePaint, true, true, false, 2, true, true, 0.35f, true, kLargeMinSize},
    {nullptr, DrawTypeFill, false, false, false, 2, false, false, 1.0f, false, kLargeMinSize},
}};

// Only the first, the seventh and the last rows are checked: each one is checked for a flag that
// marks it, and the fill row also for its null mask.
static_assert(kTraits[BrushTypeEraser].drawType == DrawTypeErase && kTraits[BrushTypeBrush5].fountainPen
                  && kTraits[BrushTypeFill].drawType == DrawTypeFill && !kTraits[BrushTypeFill].maskName,
              "one row per BrushType, in order");

}  // namespace

const BrushTraits& BrushTraits::of(BrushType type)
{
    // The type must be one of the kBrushTypeCount enum values. brushTypeFromNumber gives such a
    // value for a stored number.
    return kTraits[static_cast<size_t>(type)];
}
