#include "MainThreadSteps.h"

#include "platform/AppPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

int g_depth = 0;
qint64 g_longest = 0;
qint64 g_longestCpu = 0;
qint64 g_count = 0;
qint64 g_overFrame = 0;
// One frame at 60 Hz.
constexpr qint64 kFrameNanos = 16000000;


// Times every event delivery that is not nested in another one.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (g_depth > 0)
            return QApplication::notify(receiver, event);
        ++g_depth;
        QElapsedTimer clock;
        clock.start();
        const qint64 cpuStart = MainThreadSteps::threadCpuNanos();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 cpu = MainThreadSteps::threadCpuNanos() - cpuStart;
        const qint64 wall = clock.nsecsElapsed();
        g_longest = std::max(g_longest, wall);
        g_longestCpu = std::max(g_longestCpu, cpu);
        if (wall > kFrameNanos)
            ++g_overFrame;
        ++g_count;
        --g_depth;
        return handled;
    }
};

}  // namespace

// On a loaded machine a step's wall time also counts the time other processes held the processor.
qint64 MainThreadSteps::threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void MainThreadSteps::reset()
{
    g_longest = 0;
    g_longestCpu = 0;
    g_count = 0;
    g_overFrame = 0;
}

qint64 MainThreadSteps::longestNanos()
{
    return g_longest;
}

qint64 MainThreadSteps::longestCpuNanos()
{
    return g_longestCpu;
}

qint64 MainThreadSteps::overFrameCount()
{
    return g_overFrame;
}

qint64 MainThreadSteps::count()
{
    return g_count;
}

void MainThreadSteps::report(benchmark::State& state)
{
    state.counters["longest_step_ms"] = static_cast<double>(g_longest) / 1e6;
    state.counters["longest_step_cpu_ms"] = static_cast<double>(g_longestCpu) / 1e6;
    state.counters["steps_over_16ms"] = static_cast<double>(g_overFrame);
    state.counters["steps"] = static_cast<double>(g_count);
}

// Every benchmark runs headless against private, throw-away roots: timing a save never touches the real
// library, and a stray argument is an error rather than a silently ignored filter.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
    AppPaths::setDocumentsDir(root.filePath(QStringLiteral("Documents")));
    AppPaths::setConfigDir(root.filePath(QStringLiteral("Config")));
    AppPaths::setResourcesDir(QStringLiteral(PELTRA_BUILD_RESOURCE_DIR));
    AppPaths::ensureFolders();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
