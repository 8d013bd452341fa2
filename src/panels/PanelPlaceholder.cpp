/*
 * Paints the panel's name centred on a half-transparent rounded card with a faint outline; the
 * translucent attribute lets whatever lies behind show through the card.
 */
#include "panels/PanelPlaceholder.h"

#include <QPainter>

PanelPlaceholder::PanelPlaceholder(const QString& panelName, QWidget* parent)
    : QWidget(parent)
    , m_panelName(panelName)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.setBrush(QColor(255, 255, 255, 150));
    // The half-pixel inset keeps the antialiased one-pixel outline sharp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("%1 (not yet built)").arg(m_panelName));
}
