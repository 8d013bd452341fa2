#pragma once

#include <QImage>

// The frame manager's page tiles: the mat of a tile in each of its states (the mat the tile first shows,
// selected, the page open in the editor, and a stack of mats for several pages carried at once) and the
// two repeat badges of a key frame (square without copies, a tall tab along the right edge with copies).
enum class TileMat { Fresh, Selected, Opened, Stack };
enum class RepeatBadge { Single, Repeated };

QImage drawTileMat(TileMat mat);
QImage drawRepeatBadge(RepeatBadge badge);
