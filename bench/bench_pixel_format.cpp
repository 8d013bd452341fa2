// Which premultiplied 32-bit layout the layers are kept in is settled by these figures: QPainter's raster
// engine has direct paths for some formats and converts every span of the others, so the same drawing
// can cost very different amounts. Each case runs once per candidate format, on a full 1280 x 960 layer.

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

namespace {

constexpr QSize kLayerSize(1280, 960);
constexpr QSize kPreviewSize(800, 600);
constexpr int kDabSize = 64;
constexpr int kDabsPerStroke = 500;

// A new QImage's pixels are not initialised, so every layer and dab built here starts from a
// transparent fill.
QImage clearImage(QSize size, QImage::Format format)
{
    QImage image(size, format);
    image.fill(Qt::transparent);
    return image;
}

// A round brush tip: opaque in the middle, fading to nothing at the rim.
QImage softDab(QImage::Format format, const QColor& colour)
{
    QImage dab = clearImage(QSize(kDabSize, kDabSize), format);
    // The gradient is centred in the 64 x 64 dab with radius 32, so alpha reaches zero at the
    // middle of each edge; the corners lie beyond the radius and take the transparent rim colour
    // under the default pad spread.
    QRadialGradient fade(kDabSize / 2.0, kDabSize / 2.0, kDabSize / 2.0);
    fade.setColorAt(0.0, colour);
    QColor rim = colour;
    rim.setAlpha(0);
    fade.setColorAt(1.0, rim);
    QPainter painter(&dab);
    painter.fillRect(dab.rect(), fade);
    return dab;
}

// Dab centres along a zigzag that sweeps the whole layer, as a long scribble would.
QPoint dabPosition(int index)
{
    // drawImage puts the dab's top-left corner at the returned point, so subtracting kDabSize
    // keeps every dab on the layer. For index 200: span = 1216, x = 1400 % 2432 = 1400, which is
    // past span and so folds back to 2432 - 1400 = 1032; y = 2600 % 896 = 808.
    const int span = kLayerSize.width() - kDabSize;
    const int rows = kLayerSize.height() - kDabSize;
    const int x = (index * 7) % (2 * span);
    return QPoint(x < span ? x : 2 * span - x, (index * 13) % rows);
}

void stroke(QImage& layer, const QImage& dab, QPainter::CompositionMode mode)
{
    // One painter serves all 500 dabs, so its setup is paid once per stroke; it ends when it
    // leaves scope.
    QPainter painter(&layer);
    painter.setCompositionMode(mode);
    for (int i = 0; i < kDabsPerStroke; ++i)
        painter.drawImage(dabPosition(i), dab);
}

// A layer with soft, partly transparent strokes over a third of its area, so that encoders and
// compositing meet both empty and covered pixels.
QImage drawnLayer(QImage::Format format, const QColor& colour, int offset)
{
    QImage layer = clearImage(kLayerSize, format);
    QPainter painter(&layer);
    const QImage dab = softDab(format, colour);
    // Four strokes' worth of dabs, with offset shifting the zigzag so that two layers built with
    // different offsets do not cover the same spots.
    for (int i = 0; i < 4 * kDabsPerStroke; ++i)
        painter.drawImage(dabPosition(i + offset), dab);
    return layer;
}

QByteArray pngData(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return data;
}

void BM_SourceOverDabs(benchmark::State& state, QImage::Format format)
{
    // The layer is never cleared between rounds, so later rounds blend onto pixels that earlier
    // rounds already covered.
    QImage layer = clearImage(kLayerSize, format);
    const QImage dab = softDab(format, QColor(30, 90, 200, 200));
    for (auto _ : state) {
        stroke(layer, dab, QPainter::CompositionMode_SourceOver);
        benchmark::DoNotOptimize(layer.constBits());
    }
    // Counting each dab as an item makes the reported rate dabs per second.
    state.SetItemsProcessed(state.iterations() * kDabsPerStroke);
}

void BM_EraserDabs(benchmark::State& state, QImage::Format format)
{
    const QImage drawn = drawnLayer(format, QColor(200, 40, 40), 0);
    const QImage dab = softDab(format, Qt::black);
    for (auto _ : state) {
        // Each round erases a fresh copy made outside the timing, so every stroke meets the same
        // drawn pixels rather than ones already erased.
        state.PauseTiming();
        QImage layer = drawn.copy();
        state.ResumeTiming();
        // DestinationOut keeps the layer only where the dab is transparent, which removes paint
        // under the dab's opaque middle.
        stroke(layer, dab, QPainter::CompositionMode_DestinationOut);
        benchmark::DoNotOptimize(layer.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerStroke);
}

void BM_CompositeTwoLayers(benchmark::State& state, QImage::Format format)
{
    QImage background(kLayerSize, format);
    background.fill(QColor(250, 245, 230));
    const QImage middle = drawnLayer(format, QColor(200, 40, 40), 0);
    const QImage front = drawnLayer(format, QColor(20, 120, 60, 160), 97);
    // page is left unfilled because the opaque background drawn first covers every pixel in each
    // round.
    QImage page(kLayerSize, format);
    for (auto _ : state) {
        QPainter painter(&page);
        painter.drawImage(0, 0, background);
        painter.drawImage(0, 0, middle);
        painter.drawImage(0, 0, front);
        painter.end();
        benchmark::DoNotOptimize(page.constBits());
    }
}

void BM_ScaleSmoothPainter(benchmark::State& state, QImage::Format format)
{
    const QImage layer = drawnLayer(format, QColor(200, 40, 40), 0);
    QImage preview(kPreviewSize, format);
    for (auto _ : state) {
        // Clearing matters: the default source-over draw would otherwise blend this round's scaled
        // layer onto the last one's.
        preview.fill(Qt::transparent);
        QPainter painter(&preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), kPreviewSize), layer);
        painter.end();
        benchmark::DoNotOptimize(preview.constBits());
    }
}

void BM_ScaleSmoothScaled(benchmark::State& state, QImage::Format format)
{
    const QImage layer = drawnLayer(format, QColor(200, 40, 40), 0);
    for (auto _ : state) {
        // This is the same downscale as the painter case, done by QImage itself, so the two
        // figures can be compared.
        QImage preview = layer.scaled(kPreviewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

void BM_PngEncode(benchmark::State& state, QImage::Format format)
{
    const QImage layer = drawnLayer(format, QColor(200, 40, 40, 180), 0);
    for (auto _ : state) {
        QByteArray data = pngData(layer);
        benchmark::DoNotOptimize(data.constData());
    }
}

void BM_PngDecode(benchmark::State& state, QImage::Format format)
{
    // The PNG is encoded once outside the loop, so only the reading is timed.
    const QByteArray data = pngData(drawnLayer(format, QColor(200, 40, 40, 180), 0));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        // The conversion is timed too, since a decoded layer is only usable in the candidate
        // format.
        QImage layer = reader.read().convertToFormat(format);
        benchmark::DoNotOptimize(layer.constBits());
    }
}

// Each use registers the function twice, once with each premultiplied format as its captured
// argument, under a name that ends with that format.
#define PIXEL_FORMAT_CASES(function)                                                   \
    BENCHMARK_CAPTURE(function, ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied) \
        ->Unit(benchmark::kMillisecond);                                                \
    BENCHMARK_CAPTURE(function, RGBA8888_Premultiplied, QImage::Format_RGBA8888_Premultiplied) \
        ->Unit(benchmark::kMillisecond)

PIXEL_FORMAT_CASES(BM_SourceOverDabs);
PIXEL_FORMAT_CASES(BM_EraserDabs);
PIXEL_FORMAT_CASES(BM_CompositeTwoLayers);
PIXEL_FORMAT_CASES(BM_ScaleSmoothPainter);
PIXEL_FORMAT_CASES(BM_ScaleSmoothScaled);
PIXEL_FORMAT_CASES(BM_PngEncode);
PIXEL_FORMAT_CASES(BM_PngDecode);

}  // namespace
