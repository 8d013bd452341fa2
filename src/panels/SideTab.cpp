/*
 * Paints the side tab's title turned up the tab through VerticalLabel, brighter while the button
 * is held down; it takes no keyboard focus.
 */
#include "panels/SideTab.h"

#include "panels/VerticalLabel.h"

#include <QPainter>

SideTab::SideTab(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SideTab::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(isDown() ? QColor(255, 236, 200) : QColor(236, 226, 206));
    VerticalLabel::drawTurnedText(painter, rect(), text());
}
