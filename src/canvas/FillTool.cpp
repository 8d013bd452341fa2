#include "canvas/FillTool.h"

#include "model/MyTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

constexpr std::uint8_t kUnvisited = 0;
constexpr std::uint8_t kRegion = 1;
constexpr std::uint8_t kRim = 2;
constexpr int kChannelMax = 255;

// Whether a working pixel joins the region that started on `origin`. The colours compared are the stored,
// premultiplied ones.
class Tolerance {
public:
    Tolerance(QRgb origin, QRgb fill, int extentBord)
        : m_origin(origin)
        , m_fill(fill)
        , m_on(extentBord != 0)
        , m_bord(extentBord)
    {
        const auto lo = [extentBord](int value) { return std::clamp(value - extentBord, 0, kChannelMax); };
        const auto hi = [extentBord](int value) { return std::clamp(value + extentBord, 0, kChannelMax); };
        m_lo = {lo(qRed(origin)), lo(qGreen(origin)), lo(qBlue(origin)), lo(qAlpha(origin))};
        m_hi = {hi(qRed(origin)), hi(qGreen(origin)), hi(qBlue(origin)), hi(qAlpha(origin))};
    }

    bool fillable(QRgb pixel) const
    {
        // A pixel already in the fill colour bounds the region, so a fill never spreads through its own
        // colour.
        if (pixel == m_fill)
            return false;
        if (pixel == m_origin)
            return true;
        if (!m_on)
            return false;
        const int alpha = qAlpha(pixel);
        if (alpha < m_lo[3] || alpha > m_hi[3])
            return false;
        // Nearly transparent pixels join whatever their colour.
        if (alpha <= m_bord)
            return true;
        return within(qRed(pixel), 0) && within(qGreen(pixel), 1) && within(qBlue(pixel), 2);
    }

private:
    bool within(int value, size_t channel) const { return value >= m_lo[channel] && value <= m_hi[channel]; }

    QRgb m_origin;
    QRgb m_fill;
    bool m_on;
    int m_bord;
    std::array<int, 4> m_lo{};
    std::array<int, 4> m_hi{};
};

// The premultiplied colour source-over a run of pixels.
void composite(QRgb* pixels, int count, QRgb fill)
{
    const int alpha = qAlpha(fill);
    if (alpha == kChannelMax) {
        std::fill(pixels, pixels + count, fill);
        return;
    }
    const uint keep = static_cast<uint>(kChannelMax - alpha);
    for (int i = 0; i < count; ++i) {
        const QRgb d = pixels[i];
        const auto channel = [keep](int s, int v) { return s + static_cast<int>((v * keep + 127) / kChannelMax); };
        pixels[i] = qRgba(channel(qRed(fill), qRed(d)), channel(qGreen(fill), qGreen(d)),
                          channel(qBlue(fill), qBlue(d)), channel(alpha, qAlpha(d)));
    }
}

}  // namespace

FillTool::FillTool(int transactType, QSizeF outPutSize, int extentBord)
    : m_imageSize(outPutSize)
    , m_extentBord(extentBord)
{
    setTransactType(transactType);
}

void FillTool::setTransactType(int transactType)
{
    switch (transactType) {
    case 0:
        m_model = 4;
        break;
    case 1:
        m_model = 3;
        break;
    case 3:
        m_model = 1.5f;
        break;
    case 4:
        m_model = 1;
        break;
    default:
        m_model = 2;
        break;
    }
    m_transactWidth = static_cast<int>(m_imageSize.width() / m_model);
    m_transactHeight = static_cast<int>(m_imageSize.height() / m_model);
}

QRgb FillTool::fillColorPixel(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const auto byte = [](float component) { return static_cast<int>(component * 255.0f); };
    return qPremultiply(qRgba(byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()), byte(rgb.alphaF())));
}

bool FillTool::fillImageWithImage(QImage& image, const QColor& color, QPointF position)
{
    m_paintedRect = {};
    const int width = m_transactWidth;
    const int height = m_transactHeight;
    if (image.isNull() || image.format() != MyTools::kLayerFormat || width < 1 || height < 1)
        return false;
    try {
        m_visited.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kUnvisited);
    } catch (const std::bad_alloc&) {
        m_visited = {};
        return false;
    }
    const double x = position.x() / m_model;
    const double row = (m_imageSize.height() - position.y()) / m_model;
    if (!(x >= 0 && x < width && row >= 0 && row < height))
        return true;

    const QRgb fill = fillColorPixel(color);
    if (image.size() == QSize(width, height)) {
        // The live picture is read and painted in one pass: a pixel is painted only once it has been
        // tested and marked, so no test ever sees paint of this fill.
        if (!image.bits())
            return false;
        fillGrid(image, &image, fill, static_cast<int>(x), static_cast<int>(row));
        return true;
    }
    const QImage work = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (work.isNull())
        return false;
    fillGrid(work, nullptr, fill, static_cast<int>(x), static_cast<int>(row));
    paintScaled(image, fill);
    return true;
}

void FillTool::fillGrid(const QImage& work, QImage* target, QRgb fill, int seedX, int seedRow)
{
    const int width = work.width();
    const int height = work.height();
    const auto workRow = [&work](int row) { return reinterpret_cast<const QRgb*>(work.constScanLine(row)); };
    const auto visitedRow = [this, width](int row) { return m_visited.data() + static_cast<size_t>(row) * width; };
    const Tolerance tolerance(workRow(seedRow)[seedX], fill, m_extentBord);

    int minX = seedX;
    int maxX = seedX;
    int minRow = seedRow;
    int maxRow = seedRow;
    const auto paint = [&](int row, int left, int right) {
        if (target)
            composite(reinterpret_cast<QRgb*>(target->scanLine(row)) + left, right - left + 1, fill);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
    };
    const auto rim = [&](int row, int x) {
        visitedRow(row)[x] = kRim;
        paint(row, x, x);
    };

    struct Span {
        int left;
        int right;
        int row;
    };
    // Claims the whole run of fillable pixels through x (known to join), with its rim at both ends.
    const auto claim = [&](int row, int x) {
        std::uint8_t* visited = visitedRow(row);
        const QRgb* pixels = workRow(row);
        int left = x;
        int right = x;
        while (left > 0 && visited[left - 1] == kUnvisited && tolerance.fillable(pixels[left - 1]))
            --left;
        while (right + 1 < width && visited[right + 1] == kUnvisited && tolerance.fillable(pixels[right + 1]))
            ++right;
        std::fill(visited + left, visited + right + 1, kRegion);
        paint(row, left, right);
        if (left > 0 && visited[left - 1] == kUnvisited)
            rim(row, left - 1);
        if (right + 1 < width && visited[right + 1] == kUnvisited)
            rim(row, right + 1);
        return Span{left, right, row};
    };

    // The seed belongs to the region whatever its colour.
    std::vector<Span> pending;
    pending.reserve(256);
    pending.push_back(claim(seedRow, seedX));
    while (!pending.empty()) {
        const Span span = pending.back();
        pending.pop_back();
        for (const int next : {span.row - 1, span.row + 1}) {
            if (next < 0 || next >= height)
                continue;
            const std::uint8_t* visited = visitedRow(next);
            const QRgb* pixels = workRow(next);
            int x = span.left;
            while (x <= span.right) {
                if (visited[x] != kUnvisited) {
                    ++x;
                } else if (tolerance.fillable(pixels[x])) {
                    const Span claimed = claim(next, x);
                    pending.push_back(claimed);
                    x = claimed.right + 1;
                } else {
                    rim(next, x);
                    ++x;
                }
            }
        }
    }
    m_paintedRect = QRect(QPoint(minX, minRow), QPoint(maxX, maxRow));
}

void FillTool::paintScaled(QImage& image, QRgb fill)
{
    if (m_paintedRect.isEmpty())
        return;
    // Each picture pixel takes the verdict of the working pixel it was sampled into.
    const int width = m_transactWidth;
    const double toGridX = static_cast<double>(width) / image.width();
    const double toGridY = static_cast<double>(m_transactHeight) / image.height();
    int minX = image.width();
    int maxX = -1;
    int minRow = image.height();
    int maxRow = -1;
    for (int row = 0; row < image.height(); ++row) {
        const int gridRow = std::min(static_cast<int>(row * toGridY), m_transactHeight - 1);
        const std::uint8_t* visited = m_visited.data() + static_cast<size_t>(gridRow) * width;
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < image.width(); ++x) {
            if (visited[std::min(static_cast<int>(x * toGridX), width - 1)] == kUnvisited)
                continue;
            composite(pixels + x, 1, fill);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    m_paintedRect = maxX < 0 ? QRect() : QRect(QPoint(minX, minRow), QPoint(maxX, maxRow));
}
