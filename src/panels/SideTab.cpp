#include "panels/SideTab.h"

#include "panels/VerticalLabel.h"

#include <QPainter>

SideTab::SideTab(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SideTab::setTitleHidden(bool hidden)
{
    m_titleHidden = hidden;
    update();
}

void SideTab::paintEvent(QPaintEvent*)
{
    if (m_titleHidden)
        return;
    QPainter painter(this);
    painter.setPen(isDown() ? QColor(255, 236, 200) : QColor(236, 226, 206));
    VerticalLabel::drawTurnedText(painter, rect(), text());
}
