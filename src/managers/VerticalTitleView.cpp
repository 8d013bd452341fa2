/*
 * Paints the title turned a quarter turn on a filled strip, and posts the show-file-manager
 * notification when a left click is released inside the strip.
 */
#include "managers/VerticalTitleView.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QMouseEvent>
#include <QPainter>

VerticalTitleView::VerticalTitleView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void VerticalTitleView::setTitle(const QString& title)
{
    m_title = title;
    QWidget::update();
}

void VerticalTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(74, 70, 66));
    painter.setPen(QColor(236, 230, 220));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // The origin moves to the bottom-left corner and turns by -90 degrees, so the text box runs up
    // the strip: its width is the widget's height.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_title);
}

void VerticalTitleView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the strip before release posts nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        NotificationCenter::defaultCenter().postNotification(kShowFileManagerNotification);
}
