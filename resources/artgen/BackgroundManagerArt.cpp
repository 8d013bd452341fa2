/*
 * Draws the background manager's three pictures: a dark rounded board of any size, a two-ring gold
 * selection frame and a folder with a plus. Each function opens its own ArtCanvas, paints through
 * its painter in the canvas's point units and returns what finish() gives. The functions share no
 * state, so they can be called in any order.
 */
#include "BackgroundManagerArt.h"

#include "ArtCanvas.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QPainter>
#include <QPainterPath>

QImage drawBackgroundBoard(QSizeF size)
{
    ArtCanvas c(size);
    QPainter& p = c.painter();
    // Insets 3 at each side, 2 at the top and 4 at the bottom, which leaves room below for the
    // shadow's 2-point offset. For example, a 200 x 100 size gives a board from (3, 2) to (197,
    // 96).
    const QRectF board = QRectF(QPointF(0, 0), size).adjusted(3, 2, -3, -4);
    const QPainterPath path = roundedRectPath(board, 12);
    paintSoftShadow(p, path, QPointF(0, 2), 3, QColor(0, 0, 0, 140));
    QLinearGradient body(0, board.top(), 0, board.bottom());
    body.setColorAt(0.0, QColor(86, 62, 44));
    body.setColorAt(1.0, QColor(58, 40, 28));
    p.fillPath(path, body);
    p.setPen(QPen(QColor(36, 24, 16), 1.5));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 230, 190, 40), 1.0));
    p.drawLine(QPointF(board.left() + 12, board.top() + 1.5), QPointF(board.right() - 12, board.top() + 1.5));
    return c.finish();
}

QImage drawBackgroundSelection()
{
    ArtCanvas c(QSizeF(130, 100));
    QPainter& p = c.painter();
    p.setPen(QPen(QColor(255, 206, 84), 3.0));
    p.setBrush(Qt::NoBrush);
    // The 3-point pen is centred on the half-point-offset rect, so the outer ring covers about 1
    // to 129 across the 130-wide canvas. The second, thinner ring sits just inside it.
    p.drawRoundedRect(QRectF(2.5, 2.5, 125, 95), 7, 7);
    p.setPen(QPen(QColor(255, 244, 200, 160), 1.0));
    p.drawRoundedRect(QRectF(4.5, 4.5, 121, 91), 5, 5);
    return c.finish();
}

QImage drawBackgroundExplorer()
{
    ArtCanvas c(QSizeF(83, 62));
    QPainter& p = c.painter();
    // A picture folder with a plus: add a background from a picture file.
    QPainterPath folder;
    folder.moveTo(8, 14);
    folder.lineTo(30, 14);
    folder.lineTo(35, 19);
    folder.lineTo(75, 19);
    folder.lineTo(75, 54);
    folder.lineTo(8, 54);
    folder.closeSubpath();
    paintSoftShadow(p, folder, QPointF(0, 1.5), 2, QColor(0, 0, 0, 120));
    p.fillPath(folder, QColor(214, 178, 118));
    p.setPen(QPen(QColor(110, 80, 44), 1.2));
    p.drawPath(folder);
    p.setPen(QPen(QColor(250, 244, 230), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(41.5, 27), QPointF(41.5, 47));
    p.drawLine(QPointF(31.5, 37), QPointF(51.5, 37));
    return c.finish();
}
