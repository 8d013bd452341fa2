#include "panels/RollView.h"

RollView::RollView(QWidget* parent)
    : QWidget(parent)
{
}

void RollView::setCurFrame(quint64 page)
{
    m_curFrame = page;
}

void RollView::setMaxFrame(quint64 count)
{
    m_maxFrame = count;
}

QString RollView::labelText() const
{
    // The roller has always printed its 64-bit numbers as ints.
    return QString::asprintf("%03d/%03d", static_cast<int>(m_curFrame), static_cast<int>(m_maxFrame));
}
