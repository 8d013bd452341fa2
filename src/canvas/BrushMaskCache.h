#pragma once

#include "canvas/Dab.h"

#include <QColor>
#include <QImage>

#include <array>
#include <span>
#include <vector>

// The tinted brush masks of the current tool and colour, and the dabs drawn from them. Copy 0 is the mask
// over the whole 192 x 192 square; copies 1 to 7 hold it at 128 x 128, turned by k x 45 degrees about the
// centre. Every copy is also kept scaled to each whole dab size that has been asked for, so that a dab is
// one unscaled blend of a ready image rather than a filtered, transformed draw. While the opacity stays the
// same from one stroke piece to the next (a mouse, or a pen without opacity pressure), the scaled copies
// are also kept with that opacity applied, and a dab is a blend at full opacity, the quickest there is.
class BrushMaskCache {
public:
    static constexpr int kMaskSize = 192;
    static constexpr int kCopyCount = 8;
    // Dabs larger than this are drawn scaled from the copy instead of being kept.
    static constexpr int kMaxCachedSize = 1024;

    BrushMaskCache();

    // Rebuilds the copies from a mask (coverage = its alpha, or its grey level when it has none) and a
    // colour, whose own alpha is not used. A null mask leaves no copies: dabs then draw nothing.
    void reloadBrushImage(const QImage& mask, const QColor& color);
    bool isEmpty() const;
    // Copy 0 .. 7, 192 x 192; null when there are no copies. A turned copy is made when it is first asked
    // for: every colour and tool change at start would otherwise turn seven copies no stroke has used yet.
    const QImage& brushImageCopy(int copy) const;

    // Draws the dabs into a layer image (QImage rows from the top, dab centres in canvas pixels y-up).
    void drawDabs(QImage& layer, std::span<const Dab> dabs);

private:
    void makeSlots();
    const QImage& scaledCopy(int copy, int size);
    const QImage& readyCopy(int copy, int size, int opacity);
    // Keeps an image in a cache entry, dropping every cached copy first when the budget would be passed.
    void remember(QImage& entry, const QImage& image);

    // Copy 0 is made at each reload, the others on first use (by the thread that owns the cache, as all of it).
    mutable std::array<QImage, kCopyCount> m_copies;
    // Indexed [copy * (kMaxCachedSize + 1) + size]; empty until the first dab.
    std::vector<QImage> m_scaled;
    std::vector<QImage> m_ready;
    std::vector<int> m_readyOpacity;  // the opacity (0 .. 256) each ready copy was made with
    qint64 m_cachedBytes = 0;
    int m_lastOpacity = -1;
};
