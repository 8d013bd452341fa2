#pragma once

#include <QImage>
#include <QString>

// Draws the built-in "Shapes" stamp set into `outDir`: the nine pictures "shape_01.png" to "shape_09.png"
// (solid shapes on transparency; the clip tool uses their coverage as a mask and fills it with the brush
// colour) and the set's poster "icon_shapes.png". Deterministic. False when a file could not be written.
bool drawStamps(const QString& outDir);

// The clip tool's stamp area: the bar behind a stamp-set row (230 x 57), the mark of a row that opens a set
// (43 x 35), the frame of a picker tile (76 x 76) and its delete button (11 x 11), up and pressed.
QImage drawStampBar();
QImage drawStampOpenMark();
QImage drawStampTileBorder();
QImage drawStampDelete(bool pressed);
