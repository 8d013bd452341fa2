#include "panels/SideTab.h"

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
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(isDown() ? QColor(255, 236, 200) : QColor(236, 226, 206));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}
