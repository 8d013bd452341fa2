#include "app/DeskBackdrop.h"

#include "platform/Resources.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The wood shows around the paper, a tenth of the free height wide at least.
constexpr double kBorderShare = 0.10;
constexpr int kShadowSpread = 22;
constexpr int kShadowDrop = 7;

void paintSheet(QPainter& p, const QRectF& sheet)
{
    // Stacked translucent outlines, widest first, add up to a shadow that fades softly into the wood.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 30, 14, 6));
    for (int i = kShadowSpread; i > 0; --i)
        p.drawRoundedRect(sheet.translated(0, kShadowDrop).adjusted(-i, -i, i, i), 3 + i, 3 + i);
    p.setBrush(QColor(48, 30, 14, 60));
    p.drawRoundedRect(sheet.translated(0, 1.5).adjusted(-1, -1, 1, 1), 3, 3);

    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0.0, QColor(253, 252, 248));
    paper.setColorAt(1.0, QColor(246, 243, 236));
    p.setBrush(paper);
    p.setPen(QPen(QColor(222, 214, 200), 1.0));
    p.drawRoundedRect(sheet.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

} // namespace

DeskBackdrop::DeskBackdrop(QWidget* parent)
    : QWidget(parent)
    , m_wood(Resources::image(QStringLiteral("desk_bg.png")))
{
    if (m_wood.isNull())
        qWarning("peltra: the desk artwork desk_bg.png is missing; the installation is incomplete");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect DeskBackdrop::sheetRectFor(const QSize& desk, const QMargins& reserved, SideWood wood)
{
    const QRect free = QRect(QPoint(0, 0), desk).marginsRemoved(reserved);
    const double border = free.height() * kBorderShare;
    // On a small screen the paper's width matters more than its frame of wood; the page roller still stands
    // in the wood left of it.
    const double side = wood == SideWood::Full ? border : std::min(border, static_cast<double>(kNarrowestWood));
    const double width = std::max(0.0, std::min(free.width() - 2 * side, (free.height() - 2 * border) * 4.0 / 3.0));
    const QSize sheet(static_cast<int>(width), static_cast<int>(width * 3.0 / 4.0));
    return QRect(free.topLeft() + QPoint((free.width() - sheet.width()) / 2, (free.height() - sheet.height()) / 2),
                 sheet);
}

QRect DeskBackdrop::sheetRect() const
{
    return sheetRectFor(size(), m_reserved);
}

void DeskBackdrop::setReservedMargins(const QMargins& reserved)
{
    if (reserved == m_reserved)
        return;
    m_reserved = reserved;
    renderDesk();
    update();
    Q_EMIT sheetRectChanged(sheetRect());
}

void DeskBackdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderDesk();
    Q_EMIT sheetRectChanged(sheetRect());
}

void DeskBackdrop::renderDesk()
{
    if (size().isEmpty()) {
        m_desk = QPixmap();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    m_desk = QPixmap(size() * ratio);
    m_desk.setDevicePixelRatio(ratio);
    QPainter p(&m_desk);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_wood.isNull()) {
        p.fillRect(rect(), QColor(172, 132, 92));
    } else {
        // Fill the whole desk and crop what overhangs, keeping the grain's proportions.
        const QSizeF cover = QSizeF(m_wood.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
        p.drawImage(target, m_wood);
    }
    if (m_sheetShown)
        paintSheet(p, sheetRect());
}

void DeskBackdrop::setSheetShown(bool shown)
{
    if (shown == m_sheetShown)
        return;
    m_sheetShown = shown;
    renderDesk();
    update();
}

void DeskBackdrop::paintEvent(QPaintEvent* /*event*/)
{
    QPainter(this).drawPixmap(0, 0, m_desk);
}
