/*
 * Makes soft drop shadows. The shape is filled in the shadow colour into a transparent image with
 * a margin around it. That image is blurred by three rounds of box passes along rows and then
 * columns. The result is drawn at the shape's place plus the offset.
 */
#include "SoftShadow.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// One box-blur pass over premultiplied pixels along rows (step 1) or columns (step = width).
void boxBlurLine(QRgb* line, int count, int step, int radius, std::vector<int>& sums)
{
    const int window = 2 * radius + 1;
    sums.assign(static_cast<std::size_t>(count) * 4, 0);
    int acc[4] = {0, 0, 0, 0};
    auto channel = [](QRgb p, int c) {
        switch (c) {
        case 0: return qAlpha(p);
        case 1: return qRed(p);
        case 2: return qGreen(p);
        default: return qBlue(p);
        }
    };
    // Running sum over the 2r+1 window: each step adds the pixel entering at i+radius and drops
    // the one leaving at i-radius-1. Pixels outside the run count as zero, because the sum is
    // still divided by the full window, so the ends fade out. Results go to sums first; writing in
    // place would feed blurred values into the subtraction.
    for (int i = -radius; i < count + radius; ++i) {
        if (i + radius < count) {
            for (int c = 0; c < 4; ++c)
                acc[c] += channel(line[(i + radius) * step], c);
        }
        if (i - radius - 1 >= 0) {
            for (int c = 0; c < 4; ++c)
                acc[c] -= channel(line[(i - radius - 1) * step], c);
        }
        if (i >= 0 && i < count) {
            for (int c = 0; c < 4; ++c)
                sums[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c)] = acc[c] / window;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int* s = &sums[static_cast<std::size_t>(i) * 4];
        line[i * step] = qRgba(s[1], s[2], s[3], s[0]);
    }
}

} // namespace

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int radius, const QColor& color)
{
    // Three passes of radius r spread the shape by at most 3r pixels, so this margin keeps the
    // blur inside the image.
    const int margin = radius * 3 + 2;
    const QRect bounds = shape.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage silhouette(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, color);
    }
    // Three box passes each way come close to a Gaussian blur.
    auto* pixels = reinterpret_cast<QRgb*>(silhouette.bits());
    const int w = silhouette.width();
    const int h = silhouette.height();
    std::vector<int> sums;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxBlurLine(pixels + y * w, w, 1, radius, sums);
        for (int x = 0; x < w; ++x)
            boxBlurLine(pixels + x, h, w, radius, sums);
    }
    painter.drawImage(QPointF(bounds.topLeft()) + offset, silhouette);
}
