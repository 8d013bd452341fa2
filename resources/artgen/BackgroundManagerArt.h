#pragma once

#include <QImage>
#include <QSizeF>

// The background manager's pictures: the backdrop of its menu and of its library (a dark board), the frame
// around the chosen tile (130 x 100, for a 120 x 90 tile) and the add tile's picture-folder button (83 x 62).
QImage drawBackgroundBoard(QSizeF size);
QImage drawBackgroundSelection();
QImage drawBackgroundExplorer();
