// Playback of a 1,000-page project at 24 frames per second (speed 2: 25 pages a second) for 10 s: every page
// stepped to should reach the view within its own page time (40 ms). Counts pages stepped, pages skipped by
// late ticks, pages shown late and pages never shown.

#include "MediaBenchProject.h"

#include "media/PTPlayView.h"
#include "media/PTPlayViewDelegate.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <map>

namespace {

class StepClock : public PTPlayViewDelegate {
public:
    explicit StepClock(const QElapsedTimer& clock) : m_clock(clock) {}

    bool playViewshouldPlay(PTPlayView*) override { return true; }
    void playViewDidPlay(PTPlayView*) override {}
    bool playViewshouldPlay(PTPlayView*, qint64) override { return true; }
    void playViewDidPlay(PTPlayView*, qint64 page) override
    {
        if (last > 0 && page > last + 1)
            skipped += page - last - 1;
        last = page;
        stepped.emplace(page, m_clock.nsecsElapsed());
    }
    void playViewDidStop(PTPlayView*) override {}

    std::map<qint64, qint64> stepped;  // page -> nanoseconds at its step
    qint64 skipped = 0;
    qint64 last = 0;

private:
    const QElapsedTimer& m_clock;
};

void BM_Playback1000PagesAt24(benchmark::State& state)
{
    constexpr qint64 kPages = 1000;
    constexpr int kSeconds = 10;
    const std::shared_ptr<ProjectDataModel> project = MediaBenchProject::project(kPages);
    project->setAnimationSpeed(2.0f);
    for (auto _ : state) {
        QElapsedTimer clock;
        StepClock steps(clock);
        std::map<qint64, qint64> shown;  // page -> nanoseconds when its picture reached the view
        PTPlayView view;
        view.resize(800, 600);
        view.show();
        view.setDelegate(&steps);
        view.setDataModel(project);
        view.praperToPlay(1, false);
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QImage image = view.shownPageImage();
            if (!image.isNull())
                shown.emplace(MediaBenchProject::pageOfMark(image.pixel(0, 0)), clock.nsecsElapsed());
        });
        watch.start(1);
        clock.start();
        view.play(false);
        QEventLoop loop;
        QTimer::singleShot(kSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        view.stop();
        const qint64 pageNanos = static_cast<qint64>(view.offsetInterval() * 1e9);
        qint64 late = 0;
        qint64 missing = 0;
        for (const auto& [page, at] : steps.stepped) {
            const auto seen = shown.find(page);
            if (seen == shown.end())
                ++missing;
            else if (seen->second - at > pageNanos)
                ++late;
        }
        state.counters["stepped"] = static_cast<double>(steps.stepped.size());
        state.counters["skipped"] = static_cast<double>(steps.skipped);
        state.counters["late"] = static_cast<double>(late);
        state.counters["never_shown"] = static_cast<double>(missing);
    }
}
BENCHMARK(BM_Playback1000PagesAt24)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
