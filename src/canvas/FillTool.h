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
// The region is found with a scanline span fill over two bit masks (the pixels that may join, tested a whole
// row at a time when the fill first reaches the row, and the pixels painted), reused from fill to fill and
// never cleared whole. At full resolution the picture is painted afterwards, row by row, where it lies; a
// picture shared with another holder is copied as it is painted.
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
    // Finds the region and rim on the working grid, marking them in m_painted with their bounding box in
    // m_paintedRect.
    void fillGrid(const QImage& work, QRgb fill, int seedX, int seedRow);
    // Paints what fillGrid marked into the picture of the grid's size; false when a copy cannot be made.
    bool paintGrid(QImage& image, QRgb fill);
    void paintScaled(QImage& image, QRgb fill);

    QSizeF m_imageSize;
    int m_extentBord = kDefaultExtentBord;
    float m_model = 2;
    int m_transactWidth = 0;
    int m_transactHeight = 0;
    // One bit a working pixel, m_rowWords words a row; only the rows the last fill reached hold its marks.
    int m_rowWords = 0;
    std::vector<std::uint64_t> m_fillable;
    std::vector<std::uint64_t> m_painted;
    std::vector<std::uint8_t> m_rowRead;
    QRect m_paintedRect;
};
