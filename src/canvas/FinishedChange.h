#pragma once

#include <QImage>
#include <QtGlobal>

// What the canvas hands its owner when a change has ended: the change's number (counting from 1 per
// canvas), the finished layer image (shared, so handing it over copies nothing; the canvas's next stroke
// takes a private copy of its own), and whether the layer was edited since the owner last cleared the
// flag (false after a mere image load).
struct FinishedChange {
    quint64 changeNumber = 0;
    QImage image;
    bool isEdit = false;
};
