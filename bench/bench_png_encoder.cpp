// PNG writing after every stroke: the layer (1280 x 960), the page snapshot (800 x 600) and its icon
// (133 x 93). Goals: snapshot plus icon under 15 ms; layer, snapshot and icon of one change well inside the
// 60 ms a stored change may take. Compares QImageWriter with PngEncoder, and tabulates PngEncoder's filters
// and deflate settings on one thread (time against the "bytes" counter) to show why the defaults were chosen.
// Reading back: opening a page decodes its layers with QImageReader (premultiplied afterwards, as the editor
// needs) from the files PngEncoder writes.

#include "model/PngEncoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr QSize kLayerSize(1280, 960);
constexpr QSize kSnapshotSize(800, 600);
constexpr QSize kIconSize(133, 93);

// Pen lines with round caps, mostly opaque with some see-through marker strokes, and soft airbrush dabs:
// a transparent layer a few minutes into a drawing.
QImage drawnLayer(quint32 seed)
{
    QRandomGenerator random(seed);
    QImage layer(kLayerSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int stroke = 0; stroke < 50; ++stroke) {
        QColor colour = QColor::fromRgb(random.generate());
        colour.setAlpha(stroke % 5 == 0 ? 60 + random.bounded(120) : 255);
        painter.setPen(QPen(colour, 2 + random.bounded(14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path(QPointF(random.bounded(kLayerSize.width()), random.bounded(kLayerSize.height())));
        for (int step = 0; step < 20; ++step)
            path.lineTo(path.currentPosition() + QPointF(random.bounded(60) - 30, random.bounded(60) - 30));
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    for (int dab = 0; dab < 300; ++dab) {
        const QPointF centre(200 + dab * 2.5, 700 + 80 * std::sin(dab / 20.0));
        QRadialGradient fade(centre, 24);
        fade.setColorAt(0, QColor(40, 90, 200, 90));
        fade.setColorAt(1, QColor(40, 90, 200, 0));
        painter.setBrush(fade);
        painter.drawEllipse(centre, 24, 24);
    }
    return layer;
}

// What the editor shows for a page: a paper colour under two drawn layers, scaled down.
QImage pageSnapshot()
{
    QImage snapshot(kSnapshotSize, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(QColor(250, 247, 238));
    QPainter painter(&snapshot);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(snapshot.rect(), drawnLayer(1));
    painter.drawImage(snapshot.rect(), drawnLayer(2));
    return snapshot;
}

// A page over a photograph: smooth shading with sensor-like noise, the hardest case for a fast filter.
QImage photoSnapshot()
{
    QRandomGenerator random(7);
    QImage snapshot(kSnapshotSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < snapshot.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(snapshot.scanLine(y));
        for (int x = 0; x < snapshot.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(9)) - 4;
            row[x] = qRgb(std::clamp(x / 4 + noise, 0, 255), std::clamp(y / 3 + noise, 0, 255),
                          std::clamp(160 + noise + (x + y) / 20, 0, 255));
        }
    }
    QPainter painter(&snapshot);
    painter.drawImage(snapshot.rect(), drawnLayer(3));
    return snapshot;
}

enum Picture { Layer, Snapshot, Icon, PhotoSnapshot };

const QImage& picture(int which)
{
    static const QImage layer = drawnLayer(1);
    static const QImage snapshot = pageSnapshot();
    static const QImage icon = snapshot.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    static const QImage photo = photoSnapshot();
    switch (which) {
    case Layer:
        return layer;
    case Snapshot:
        return snapshot;
    case Icon:
        return icon;
    default:
        return photo;
    }
}

const char* pictureName(int which)
{
    static const char* const names[] = {"layer 1280x960", "snapshot 800x600", "icon 133x93", "photo 800x600"};
    return names[which];
}

QByteArray qtPng(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    writer.write(image);
    return data;
}

void qtWriter(benchmark::State& state)
{
    const QImage& image = picture(static_cast<int>(state.range(0)));
    const int quality = static_cast<int>(state.range(1));
    QByteArray data;
    for (auto _ : state)
        benchmark::DoNotOptimize(data = qtPng(image, quality));
    state.SetLabel(pictureName(static_cast<int>(state.range(0))));
    state.counters["bytes"] = static_cast<double>(data.size());
}

void pngEncoder(benchmark::State& state)
{
    const QImage& image = picture(static_cast<int>(state.range(0)));
    QByteArray data;
    for (auto _ : state)
        benchmark::DoNotOptimize(data = PngEncoder::encode(image));
    state.SetLabel(pictureName(static_cast<int>(state.range(0))));
    state.counters["bytes"] = static_cast<double>(data.size());
}

// The snapshot and the icon of one page, as a page operation writes them.
void snapshotAndIcon(benchmark::State& state)
{
    const QImage& snapshot = picture(Snapshot);
    for (auto _ : state) {
        const QImage icon = snapshot.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(PngEncoder::encode(snapshot));
        benchmark::DoNotOptimize(PngEncoder::encode(icon));
    }
}

void qtReader(benchmark::State& state)
{
    const QByteArray data = PngEncoder::encode(picture(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(
            QImageReader(&buffer, "png").read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    state.SetLabel(pictureName(static_cast<int>(state.range(0))));
}

// Arguments: picture, filter, level (0 for run-length matching), on one thread.
void settingsTable(benchmark::State& state)
{
    const QImage& image = picture(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(2));
    const PngEncoder::Options options{static_cast<PngEncoder::Filter>(state.range(1)),
                                      level == 0 ? PngEncoder::Matching::RunLength : PngEncoder::Matching::General,
                                      std::max(level, 1), 1};
    QByteArray data;
    for (auto _ : state)
        benchmark::DoNotOptimize(data = PngEncoder::encode(image, options));
    static const char* const filters[] = {"None", "Sub", "Up", "", "", "Smallest"};
    state.SetLabel(std::string(pictureName(static_cast<int>(state.range(0)))) + " " + filters[state.range(1)] + " "
                   + (level == 0 ? std::string("rle") : "level " + std::to_string(level)));
    state.counters["bytes"] = static_cast<double>(data.size());
}

void settingsArguments(benchmark::internal::Benchmark* bench)
{
    for (const int image : {Layer, Snapshot, PhotoSnapshot})
        for (const PngEncoder::Filter filter : {PngEncoder::Filter::None, PngEncoder::Filter::Sub,
                                                PngEncoder::Filter::Up, PngEncoder::Filter::SmallestOfNoneSubUp})
            for (int level = 0; level <= 6; ++level)
                bench->Args({image, static_cast<int>(filter), level});
}

// The machine may be busy with other work: the fastest of the repetitions is the figure to compare.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

// Quality -1 is the writer's default; 85 maps to zlib level 1, its fastest level that still compresses.
BENCHMARK(qtWriter)->ArgsProduct({{Layer, Snapshot, Icon, PhotoSnapshot}, {-1, 85}})
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pngEncoder)
    ->DenseRange(Layer, PhotoSnapshot)
    ->ComputeStatistics("min", fastest)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qtReader)->Arg(Layer)->Arg(Snapshot)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(snapshotAndIcon)->ComputeStatistics("min", fastest)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(settingsTable)->Apply(settingsArguments)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
