/*
 * Fills an opaque 1121 x 841 sheet with one paper colour, each pixel made a little darker or
 * lighter by fibre noise.
 */
#include "PaperArt.h"

#include "Noise.h"

#include <QColor>

#include <algorithm>

QImage drawFullScreenPanel()
{
    constexpr int kWidth = 1121;
    constexpr int kHeight = 841;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const Noise fibre(0x70a9e5u);
    const QColor paper(250, 247, 240);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // Stretched along x, the noise reads as paper fibre rather than as blotches.
            const double grain = fibre.fbm(x / 9.0, y / 2.5, 3) - 0.5;
            // grain lies in [-0.5, 0.5), so shade, truncated toward zero, runs from -3 to 3. For
            // example, fbm 0.9 gives 2.8 and a shift of 2.
            const int shade = static_cast<int>(grain * 7.0);
            row[x] = qRgb(std::clamp(paper.red() + shade, 0, 255), std::clamp(paper.green() + shade, 0, 255),
                          std::clamp(paper.blue() + shade, 0, 255));
        }
    }
    return image;
}
