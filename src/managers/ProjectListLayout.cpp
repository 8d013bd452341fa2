#include "managers/ProjectListLayout.h"

#include <algorithm>
#include <cmath>

QSizeF ProjectListLayout::contentSize(qsizetype rows, double containerWidth, double visibleHeight)
{
    return QSizeF(containerWidth - kBarRoom, std::max(static_cast<double>(rows) * kRowHeight, visibleHeight));
}

QRectF ProjectListLayout::rowFrame(qsizetype row, double contentHeight)
{
    return QRectF(kCardX, contentHeight - static_cast<double>(row + 1) * kRowHeight, kCardWidth, kRowHeight);
}

qsizetype ProjectListLayout::rowOfCard(qsizetype card, qsizetype freeRow)
{
    return freeRow >= 0 && card >= freeRow ? card + 1 : card;
}

qsizetype ProjectListLayout::rowAt(double y, double contentHeight, qsizetype rows)
{
    if (rows <= 0)
        return 0;
    const double row = std::trunc((contentHeight - y) / kRowHeight);
    if (!(row > 0))
        return 0;
    return std::min<qsizetype>(static_cast<qsizetype>(std::min(row, 1e9)), rows - 1);
}
