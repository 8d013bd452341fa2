#pragma once

#include <QString>

// Draws the built-in "Shapes" stamp set into `outDir`: the nine pictures "shape_01.png" to "shape_09.png"
// (solid shapes on transparency; the clip tool uses their coverage as a mask and fills it with the brush
// colour) and the set's poster "icon_shapes.png". Deterministic. False when a file could not be written.
bool drawStamps(const QString& outDir);
