// Export of a 240-page project at 12 frames per second (speed 1, 19.2 s of video) to .mp4 and .mov on one
// thread: goal at least 10x faster than real time. The video-only .mp4 run is the one to set against the
// ffmpeg command line encoding the same frames from raw RGBA (goal: within 1.3x). The memory runs report
// the peak resident memory an export adds, for 240 and 960 pages (goal: no growth with the length).

#include "MediaBenchProject.h"

#include "media/ffmpegEncode.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

const char* const kFiles[] = {"bench.mp4", "bench.mov", "video-only.mp4"};

QString outputPath(const char* name)
{
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

bool exportProject(qint64 pages, int kind)
{
    ffmpegEncode exporter;
    exporter.setProjDataModel(MediaBenchProject::project(pages));
    exporter.setNeedAudio(kind != 2);
    return exporter.encoder(outputPath(kFiles[kind]), ExportFrameSize);
}

void BM_Export(benchmark::State& state)
{
    const qint64 pages = state.range(0);
    const int kind = static_cast<int>(state.range(1));
    const double videoSeconds = static_cast<double>(MediaBenchProject::project(pages)->imageCount()) * 2.0 / 25.0;
    for (auto _ : state) {
        if (!exportProject(pages, kind))
            state.SkipWithError("export failed");
    }
    state.SetLabel(kFiles[kind]);
    state.counters["x_realtime"] =
        benchmark::Counter(videoSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(QFile(outputPath(kFiles[kind])).size()) / 1e6;
}
BENCHMARK(BM_Export)
    ->Args({240, 0})
    ->Args({240, 1})
    ->Args({240, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Kilobytes of a "Vm..." line of /proc/self/status.
double statusKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

void BM_ExportPeakMemory(benchmark::State& state)
{
    const qint64 pages = state.range(0);
    MediaBenchProject::project(pages);
    double added = 0;
    for (auto _ : state) {
        // Memory the allocator kept from building the project would hide what the export adds.
        malloc_trim(0);
        // Writing 5 resets the peak to the present size (Linux 4.0 and later).
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const double before = statusKilobytes("VmRSS:");
        if (!exportProject(pages, 0))
            state.SkipWithError("export failed");
        added = statusKilobytes("VmHWM:") - before;
    }
    state.counters["peak_added_MB"] = added / 1024.0;
}
BENCHMARK(BM_ExportPeakMemory)->Arg(240)->Arg(960)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
