#pragma once

#include <QImage>

// The sheet of drawing paper behind the full-screen editor, which exported videos also show wherever a page
// and its background leave it uncovered: warm off-white with a faint fibre, even to the edges so that the
// 50-pixel overscan of the export crops nothing that matters.
QImage drawFullScreenPanel();
