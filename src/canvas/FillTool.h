#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <vector>

// The paint bucket. It finds the 4-connected region of pixels around a position whose colour stays within
// a tolerance of the colour there, and paints that region and the ring of pixels just outside it (the rim)
// in the fill colour, composited over the picture. A transact type sets the working resolution: the canvas
// fills at full resolution; the lower types find the region on a smaller copy and trade accuracy for speed.
//
// The region is found with a scanline span fill over a visited mask, so each pixel is tested about once
// and the memory is one byte per working pixel, reused from fill to fill. At full resolution the picture is
// filled where it lies: the fill reads the layer as it is at that moment and writes only what it paints.
class FillTool {
public:
    static constexpr int kDefaultExtentBord = 40;

    FillTool(int transactType, QSizeF outPutSize, int extentBord = kDefaultExtentBord);

    // The per-channel tolerance; 0 turns it off (only the exact colour of the seed joins).
    void setExtentBord(int extentBord) { m_extentBord = extentBord; }
    int extentBord() const { return m_extentBord; }
    void setTransactType(int transactType);
    int transactWidth() const { return m_transactWidth; }
    int transactHeight() const { return m_transactHeight; }
    QSizeF imageSize() const { return m_imageSize; }

    // Fills `image` (the output size) with `color` around `position` (output coordinates, y up), the
    // colour premultiplied and composited source-over. A position outside the grid paints nothing. False,
    // with the image untouched, when the fill cannot run (a null image, or no memory).
    bool fillImageWithImage(QImage& image, const QColor& color, QPointF position);
    // The bounding box of what the last fill painted, in the image's rows (top-left origin); empty when it
    // painted nothing.
    QRect paintedRect() const { return m_paintedRect; }

    // The fill colour as written: each component x 255 truncated, then premultiplied.
    static QRgb fillColorPixel(const QColor& color);

private:
    // Finds the region and rim on the working grid, marking them in m_visited; paints them into `target`
    // as it goes when the target is the working picture itself.
    void fillGrid(const QImage& work, QImage* target, QRgb fill, int seedX, int seedRow);
    void paintScaled(QImage& image, QRgb fill);

    QSizeF m_imageSize;
    int m_extentBord = kDefaultExtentBord;
    float m_model = 2;
    int m_transactWidth = 0;
    int m_transactHeight = 0;
    std::vector<std::uint8_t> m_visited;
    QRect m_paintedRect;
};
