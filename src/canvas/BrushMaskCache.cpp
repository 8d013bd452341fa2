/*
 * Holds the tinted brush mask as rotated copies and draws dabs from them onto a layer. Copy 0 is
 * made on reload, and other rotations are rendered from it when first asked for. For each copy and
 * whole-pixel size up to kMaxCachedSize, it caches a scaled image and a ready image with one
 * opacity baked in; both kinds are dropped together once their bytes would pass 128 MiB. drawDabs
 * chooses a ready, scaled or full-size copy for each dab and flips the dab's y-up centre into the
 * layer's rows.
 */
#include "canvas/BrushMaskCache.h"

#include "model/MyTools.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRotatedSize = 128;
constexpr qreal kRotationStep = 45;
// Beyond this the cached copies are dropped and built again as they are needed.
constexpr qint64 kMaxCachedBytes = 128LL * 1024 * 1024;
constexpr qreal kOpacitySteps = 256;  // the raster engine's own resolution of an opacity

size_t slot(int copy, int size)
{
    // Each copy owns kMaxCachedSize + 1 consecutive slots indexed by size from 0, so copy 2 at
    // size 30 sits at 2 * (kMaxCachedSize + 1) + 30.
    return static_cast<size_t>(copy) * (BrushMaskCache::kMaxCachedSize + 1) + static_cast<size_t>(size);
}

}  // namespace

BrushMaskCache::BrushMaskCache() = default;

void BrushMaskCache::reloadBrushImage(const QImage& mask, const QColor& color)
{
    m_copies = {};
    // Cached scaled and ready copies were made from the old mask, so they are dropped; with no
    // bytes counted there is nothing to fill.
    if (m_cachedBytes > 0) {
        std::fill(m_scaled.begin(), m_scaled.end(), QImage());
        std::fill(m_ready.begin(), m_ready.end(), QImage());
        m_cachedBytes = 0;
    }

    QColor opaque = color.toRgb();
    // Full alpha keeps the colour's own alpha out of the mask, so a dab's opacity comes only from
    // its alpha when drawn.
    opaque.setAlphaF(1.0);
    m_copies[0] = MyTools::clipImage(MyTools::createImageWithColor(opaque), mask, QSizeF(kMaskSize, kMaskSize)).image;
}

bool BrushMaskCache::isEmpty() const
{
    return m_copies[0].isNull();
}

const QImage& BrushMaskCache::brushImageCopy(int copy) const
{
    QImage& image = m_copies[static_cast<size_t>(copy)];
    // Each copy is built once. Without copy 0 the empty image is returned, and a failed context
    // leaves the slot empty to be tried again.
    if (!image.isNull() || isEmpty())
        return image;
    QImage turned = MyTools::createContext(QSizeF(kMaskSize, kMaskSize));
    if (turned.isNull())
        return image;
    // The rotated copy is drawn into a kRotatedSize square centred in the mask-sized canvas and
    // turned about that centre.
    const QRectF rotatedRect((kMaskSize - kRotatedSize) / 2.0, (kMaskSize - kRotatedSize) / 2.0, kRotatedSize,
                             kRotatedSize);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // k x 45 degrees counter-clockwise on the y-up canvas: a negative angle in QPainter's y-down terms.
    painter.translate(kMaskSize / 2.0, kMaskSize / 2.0);
    painter.rotate(-kRotationStep * copy);
    painter.translate(-kMaskSize / 2.0, -kMaskSize / 2.0);
    painter.drawImage(rotatedRect, m_copies[0]);
    painter.end();
    image = turned;
    return image;
}

void BrushMaskCache::remember(QImage& entry, const QImage& image)
{
    // Passing the limit drops every scaled and ready copy at once rather than choosing which to
    // evict; the new image is then stored alone.
    if (m_cachedBytes + image.sizeInBytes() > kMaxCachedBytes) {
        std::fill(m_scaled.begin(), m_scaled.end(), QImage());
        std::fill(m_ready.begin(), m_ready.end(), QImage());
        m_cachedBytes = 0;
    }
    entry = image;
    m_cachedBytes += image.sizeInBytes();
}

void BrushMaskCache::makeSlots()
{
    // Made at the first dab rather than with the cache: every canvas of the window has a cache, and most
    // never draw.
    if (!m_scaled.empty())
        return;
    const size_t slots = static_cast<size_t>(kCopyCount) * (kMaxCachedSize + 1);
    m_scaled.resize(slots);
    m_ready.resize(slots);
    // A value of -1 means no opacity has been baked into that ready slot yet.
    m_readyOpacity.assign(slots, -1);
}

const QImage& BrushMaskCache::scaledCopy(int copy, int size)
{
    makeSlots();
    QImage& cached = m_scaled[slot(copy, size)];
    if (cached.isNull()) {
        const QImage& source = brushImageCopy(copy);
        const QImage scaled = size == kMaskSize
                                  ? source
                                  : source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        remember(cached, scaled);
    }
    return cached;
}

const QImage& BrushMaskCache::readyCopy(int copy, int size, int opacity)
{
    makeSlots();
    const size_t index = slot(copy, size);
    if (m_ready[index].isNull() || m_readyOpacity[index] != opacity) {
        // This is held by value because remember below may empty every slot, including the scaled
        // one it came from.
        const QImage scaled = scaledCopy(copy, size);
        QImage ready(scaled.size(), scaled.format());
        ready.fill(Qt::transparent);
        QPainter painter(&ready);
        // Dividing by 256 turns the rounded step back into the painter's 0-to-1 opacity; alpha 1
        // gives 256, which is full opacity.
        painter.setOpacity(opacity / kOpacitySteps);
        painter.drawImage(QPoint(0, 0), scaled);
        painter.end();
        m_readyOpacity[index] = opacity;
        remember(m_ready[index], ready);
    }
    return m_ready[index];
}

void BrushMaskCache::drawDabs(QImage& layer, std::span<const Dab> dabs)
{
    if (dabs.empty() || isEmpty())
        return;
    // No smooth-transform hint for the ready sizes: with it the raster engine takes its general path for
    // whole-pixel blits of large images, several times slower.
    QPainter painter(&layer);
    const qreal layerHeight = layer.height();
    // A piece's dabs share one opacity; a piece with the opacity of the piece before draws from copies
    // with that opacity applied.
    const int opacity = static_cast<int>(std::lround(dabs.front().alpha * kOpacitySteps));
    // Only a piece whose opacity matches the previous piece draws from ready copies. A piece at a
    // new opacity draws scaled copies at painter opacity, so a one-off opacity bakes nothing.
    const bool steady = opacity == m_lastOpacity;
    m_lastOpacity = opacity;
    DrawType mode = dabs.front().mode;
    painter.setCompositionMode(mode == DrawTypeErase ? QPainter::CompositionMode_DestinationOut
                                                     : QPainter::CompositionMode_SourceOver);
    for (const Dab& dab : dabs) {
        // The negated tests also skip NaN sizes and alphas.
        if (!(dab.size > 0) || !(dab.alpha > 0))
            continue;
        if (dab.mode != mode) {
            mode = dab.mode;
            painter.setCompositionMode(mode == DrawTypeErase ? QPainter::CompositionMode_DestinationOut
                                                             : QPainter::CompositionMode_SourceOver);
        }
        const qreal centreX = dab.centre.x();
        // Dab centres are y-up while the layer's rows run down, so y is flipped against the
        // layer's height.
        const qreal centreY = layerHeight - dab.centre.y();
        const int size = std::max(1, static_cast<int>(std::lround(dab.size)));
        // Dabs above the largest cached size are drawn from the full copy into a fractional
        // rectangle with smoothing. Smoothing is switched off again for the whole-pixel blits that
        // follow.
        if (size > kMaxCachedSize) {
            const qreal half = dab.size / 2.0;
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(dab.alpha);
            painter.drawImage(QRectF(centreX - half, centreY - half, dab.size, dab.size),
                              brushImageCopy(dab.copy));
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            continue;
        }
        // Cached dabs land on whole pixels: a 20-pixel dab centred at x = 100.3 starts at
        // lround(90.3) = 90.
        const QPoint topLeft(static_cast<int>(std::lround(centreX - size / 2.0)),
                             static_cast<int>(std::lround(centreY - size / 2.0)));
        const int dabOpacity = static_cast<int>(std::lround(dab.alpha * kOpacitySteps));
        if (steady && dabOpacity == opacity) {
            // An earlier large or off-opacity dab may have left another painter opacity, and the
            // ready image already carries its own.
            painter.setOpacity(1.0);
            painter.drawImage(topLeft, readyCopy(dab.copy, size, opacity));
        } else {
            painter.setOpacity(dab.alpha);
            painter.drawImage(topLeft, scaledCopy(dab.copy, size));
        }
    }
}
