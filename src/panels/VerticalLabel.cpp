/*
 * Draws text turned to read upwards: paintEvent and SideTab both go through drawTurnedText, and
 * the size hints swap width and height to match.
 */
#include "panels/VerticalLabel.h"

#include <QPainter>

VerticalLabel::VerticalLabel(QWidget* parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VerticalLabel::drawTurnedText(QPainter& painter, const QRect& area, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // The origin moves to the bottom-left corner; bottom() is top + height - 1, hence the + 1.
    painter.translate(area.left(), area.bottom() + 1);
    // After turning by -90, x runs up the widget and y runs to the right.
    painter.rotate(-90);
    // Width and height are swapped, so this rectangle covers the area exactly in the turned
    // coordinates.
    painter.drawText(QRect(0, 0, area.height(), area.width()), Qt::AlignCenter, text);
    painter.restore();
}

QSize VerticalLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize VerticalLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void VerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    drawTurnedText(painter, rect(), text());
}
