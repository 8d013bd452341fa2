#pragma once

#include <QRgb>

// Whether a pixel joins the paint bucket's region that started on `origin`: the origin's own colour always,
// the fill colour never (so a fill never spreads through its own colour), and with a tolerance on, any
// colour whose channels each lie within `extentBord` of the origin's; nearly transparent pixels join
// whatever their colour. The colours compared are the stored, premultiplied ones.
class FillTolerance {
public:
    FillTolerance(QRgb origin, QRgb fill, int extentBord);

    bool fillable(QRgb pixel) const
    {
        if (pixel == m_fill)
            return false;
        if (pixel == m_origin)
            return true;
        if (!m_on)
            return false;
        const int alpha = qAlpha(pixel);
        if (alpha < qAlpha(m_lo) || alpha > qAlpha(m_hi))
            return false;
        if (alpha <= m_bord)
            return true;
        return within(qRed(pixel), qRed(m_lo), qRed(m_hi)) && within(qGreen(pixel), qGreen(m_lo), qGreen(m_hi)) &&
               within(qBlue(pixel), qBlue(m_lo), qBlue(m_hi));
    }

    QRgb origin() const { return m_origin; }
    QRgb fill() const { return m_fill; }
    bool on() const { return m_on; }
    int bord() const { return m_bord; }
    // Each channel's lowest and highest joining value, packed as a pixel.
    QRgb lo() const { return m_lo; }
    QRgb hi() const { return m_hi; }

    // The premultiplied `fill` source-over a run of pixels, read from `from` and written to `to` (the same
    // run when painting in place).
    static void composite(const QRgb* from, QRgb* to, int count, QRgb fill);

private:
    static bool within(int value, int lo, int hi) { return value >= lo && value <= hi; }

    QRgb m_origin;
    QRgb m_fill;
    bool m_on;
    int m_bord;
    QRgb m_lo = 0;
    QRgb m_hi = 0;
};
