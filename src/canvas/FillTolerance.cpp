/*
 * Builds the per-channel bounds the paint bucket tests pixels against, and composites a
 * premultiplied fill over runs of pixels.
 */
#include "canvas/FillTolerance.h"

#include <algorithm>

namespace {
constexpr int kChannelMax = 255;
}

FillTolerance::FillTolerance(QRgb origin, QRgb fill, int extentBord)
    : m_origin(origin)
    , m_fill(fill)
    , m_on(extentBord != 0)
    , m_bord(extentBord)
{
    // Alpha is bounded like the colour channels. With origin red 250 and extentBord 10, red's
    // range is 240 to 255, the upper end clamped from 260.
    const auto lo = [extentBord](int value) { return std::clamp(value - extentBord, 0, kChannelMax); };
    const auto hi = [extentBord](int value) { return std::clamp(value + extentBord, 0, kChannelMax); };
    m_lo = qRgba(lo(qRed(origin)), lo(qGreen(origin)), lo(qBlue(origin)), lo(qAlpha(origin)));
    m_hi = qRgba(hi(qRed(origin)), hi(qGreen(origin)), hi(qBlue(origin)), hi(qAlpha(origin)));
}

void FillTolerance::composite(const QRgb* from, QRgb* to, int count, QRgb fill)
{
    const int alpha = qAlpha(fill);
    if (alpha == kChannelMax) {
        std::fill(to, to + count, fill);
        return;
    }
    const uint keep = static_cast<uint>(kChannelMax - alpha);
    for (int i = 0; i < count; ++i) {
        const QRgb d = from[i];
        // Premultiplied source-over with rounding: with fill alpha 128, keep is 127, so a
        // destination channel of 200 adds (200*127+127)/255 = 100 to the fill's.
        const auto channel = [keep](int s, int v) { return s + static_cast<int>((v * keep + 127) / kChannelMax); };
        to[i] = qRgba(channel(qRed(fill), qRed(d)), channel(qGreen(fill), qGreen(d)), channel(qBlue(fill), qBlue(d)),
                      channel(alpha, qAlpha(d)));
    }
}
