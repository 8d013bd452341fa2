#include "app/DeskBackdrop.h"

#include "platform/Resources.h"

#include <QPainter>
#include <QResizeEvent>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The wood shows around the paper, a tenth of the free height wide at least.
constexpr double kBorderShare = 0.10;
constexpr int kShadowSpread = 22;
constexpr int kShadowDrop = 7;
// Beyond this many strips, or below this many rows a strip, the threads' start outweighs what each saves.
constexpr int kMostStrips = 8;
constexpr int kLeastStripRows = 128;

void paintSheet(QPainter& p, const QRectF& sheet)
{
    // Stacked translucent outlines, widest first, add up to a shadow that fades softly into the wood. The
    // paper covers all but their rim, so they are only blended there.
    const QRect inside = sheet.toAlignedRect().adjusted(4, 4, -4, -4);
    p.save();
    p.setClipRegion(QRegion(sheet.toAlignedRect().adjusted(-2 * kShadowSpread, -2 * kShadowSpread, 2 * kShadowSpread,
                                                           2 * kShadowSpread + kShadowDrop))
                        .subtracted(QRegion(inside)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(48, 30, 14, 6));
    for (int i = kShadowSpread; i > 0; --i)
        p.drawRoundedRect(sheet.translated(0, kShadowDrop).adjusted(-i, -i, i, i), 3 + i, 3 + i);
    p.setBrush(QColor(48, 30, 14, 60));
    p.drawRoundedRect(sheet.translated(0, 1.5).adjusted(-1, -1, 1, 1), 3, 3);
    p.restore();

    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0.0, QColor(253, 252, 248));
    paper.setColorAt(1.0, QColor(246, 243, 236));
    p.setBrush(paper);
    p.setPen(QPen(QColor(222, 214, 200), 1.0));
    p.drawRoundedRect(sheet.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// `size` reaches to the far edge of the device's last pixels. The wood's edges are the device's, so it is drawn
// without smoothing them: it sets every pixel whole, none blended over what the device's memory held.
void paintDesk(QPainter& p, const QImage& wood, const QSizeF& size, const QRect& sheet)
{
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (wood.isNull()) {
        p.fillRect(QRectF(QPointF(0, 0), size), QColor(172, 132, 92));
    } else {
        // Fill the whole desk and crop what overhangs, keeping the grain's proportions.
        const QSizeF cover = QSizeF(wood.size()).scaled(size, Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF((size.width() - cover.width()) / 2, (size.height() - cover.height()) / 2), cover);
        p.drawImage(target, wood);
    }
    p.setRenderHint(QPainter::Antialiasing);
    if (!sheet.isEmpty())
        paintSheet(p, sheet);
}

} // namespace

DeskBackdrop::DeskBackdrop(QWidget* parent)
    : QWidget(parent)
{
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
    dropDesk();
    update();
    Q_EMIT sheetRectChanged(sheetRect());
}

void DeskBackdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dropDesk();
    Q_EMIT sheetRectChanged(sheetRect());
}

QImage DeskBackdrop::paint(const QImage& wood, const QSize& size, qreal ratio, const QRect& sheet, int strips)
{
    if (size.isEmpty())
        return {};
    QImage desk(size * ratio, QImage::Format_RGB32);
    desk.setDevicePixelRatio(ratio);
    // At a fractional ratio the last row or column of pixels lies partly beyond `size`, and the wood covers it
    // too: left half painted, that edge kept half of what the image's memory held before (another picture's
    // pixels), a line of noise along the desk.
    const QSizeF covered = QSizeF(desk.size()) / ratio;
    // A scaled wood and the shadow's blending over a full window took 20-40 ms of the first show on one
    // thread. Each strip is an image of its own over the desk's rows, so no two painters share a device.
    uchar* const rows = desk.bits();
    const int height = desk.height();
    strips = std::clamp(strips, 1, height);
    QList<QRect> parts;
    for (int i = 0; i < strips; ++i) {
        const int top = height * i / strips;
        parts.append(QRect(0, top, desk.width(), height * (i + 1) / strips - top));
    }
    QtConcurrent::blockingMap(parts, [&](const QRect& part) {
        QImage strip(rows + qsizetype(part.y()) * desk.bytesPerLine(), part.width(), part.height(), desk.bytesPerLine(),
                     desk.format());
        QPainter p(&strip);
        p.translate(0, -part.y());
        p.scale(ratio, ratio);
        paintDesk(p, wood, covered, sheet);
    });
    return desk;
}

void DeskBackdrop::dropDesk()
{
    // The window is fitted and resized several times before it first shows, and again as the window manager
    // frames it: the desk is painted once, for the size it is shown at.
    m_desk = QImage();
}

void DeskBackdrop::renderDesk()
{
    if (!m_woodRead) {
        m_woodRead = true;
        m_wood = Resources::image(QStringLiteral("desk_bg.png"));
        if (m_wood.isNull())
            qWarning("peltra: the desk artwork desk_bg.png is missing; the installation is incomplete");
    }
    m_desk = paint(m_wood, size(), devicePixelRatioF(), m_sheetShown ? sheetRect() : QRect(),
                   std::min({QThread::idealThreadCount(), kMostStrips, height() / kLeastStripRows}));
}

void DeskBackdrop::setSheetShown(bool shown)
{
    if (shown == m_sheetShown)
        return;
    m_sheetShown = shown;
    dropDesk();
    update();
}

void DeskBackdrop::paintEvent(QPaintEvent* /*event*/)
{
    if (m_desk.isNull())
        renderDesk();
    QPainter(this).drawImage(0, 0, m_desk);
}
