#include "MediaTestProject.h"

#include "media/PTPlayView.h"
#include "media/PTPlayViewDelegate.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records every message as text, answers the vetoes as told, and notes any message off the main thread.
class RecordingDelegate : public PTPlayViewDelegate {
public:
    bool playViewshouldPlay(PTPlayView*) override
    {
        record(QStringLiteral("should"));
        return allowPlay;
    }
    void playViewDidPlay(PTPlayView*) override { record(QStringLiteral("play")); }
    bool playViewshouldPlay(PTPlayView*, qint64 page) override
    {
        record(QStringLiteral("should %1").arg(page));
        return allowPage;
    }
    void playViewDidPlay(PTPlayView* view, qint64 page) override
    {
        record(QStringLiteral("page %1").arg(page));
        if (onPage)
            onPage(view, page);
    }
    void playViewDidStop(PTPlayView* view) override
    {
        record(QStringLiteral("stop"));
        if (onStop)
            onStop(view);
    }

    int count(const QString& event) const { return static_cast<int>(events.count(event)); }

    QStringList events;
    bool allowPlay = true;
    bool allowPage = true;
    bool offMainThread = false;
    std::function<void(PTPlayView*, qint64)> onPage;
    std::function<void(PTPlayView*)> onStop;

private:
    void record(const QString& event)
    {
        offMainThread |= QThread::currentThread() != qApp->thread();
        events.append(event);
    }
};

class PTPlayViewTest : public ::testing::Test {
protected:
    PTPlayViewTest()
    {
        view.setDelegate(&delegate);
        view.setClock([this] { return now; });
    }

    void SetUp() override { ASSERT_NE(fixture.shared(), nullptr); }

    void pages(int count)
    {
        QList<QColor> colors;
        for (int i = 0; i < count; ++i)
            colors.append(pageColor(i + 1, count));
        fixture.setPages(colors);
        view.setDataModel(fixture.shared());
    }

    static QColor pageColor(int page, int count) { return QColor::fromHsv((page - 1) * 360 / count, 255, 255).toRgb(); }

    // That many page durations pass (a hair more, against rounding), then the timer fires once.
    void elapse(double durations)
    {
        now += (durations + 1e-9) * view.offsetInterval();
        view.stepPage();
    }

    MediaTestProject fixture;
    RecordingDelegate delegate;
    PTPlayView view;
    double now = 1000.0;
};

TEST_F(PTPlayViewTest, StepsForwardsBackwardsAndAroundTheLoop)
{
    struct Case {
        const char* name;
        qint64 start;
        bool reverse;
        bool loop;
        double durations;
        qint64 page;
        bool playing;
    };
    const Case cases[] = {
        {"forwards", 3, false, false, 2, 5, true},
        {"backwards", 5, true, false, 3, 2, true},
        {"forwards off the end rests on page 1", 10, false, false, 1, 1, false},
        {"backwards off the start rests on the last page", 1, true, false, 1, 10, false},
        {"late tick skips pages around the loop", 9, false, true, 3, 2, true},
        {"backwards around the loop", 2, true, true, 3, 9, true},
        {"more than a whole loop late, forwards", 5, false, true, 27, 2, true},
        {"more than a whole loop late, backwards", 5, true, true, 26, 9, true},
        {"a part of a duration is not a step", 4, false, false, 0.999, 4, true},
    };
    pages(10);
    fixture.project().setAnimationSpeed(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.praperToPlay(c.start, c.loop);
        delegate.events.clear();
        view.play(c.reverse);
        EXPECT_DOUBLE_EQ(view.offsetInterval(), 0.08);
        elapse(c.durations);
        EXPECT_EQ(view.cuPage(), c.page);
        EXPECT_EQ(view.isPlaying(), c.playing);
        EXPECT_EQ(delegate.count("stop"), c.playing ? 0 : 1);
        if (view.isPlaying())
            view.stop();
    }
    EXPECT_FALSE(delegate.offMainThread);
}

TEST_F(PTPlayViewTest, TimeCarriesOverFromPageToPage)
{
    pages(10);
    fixture.project().setAnimationSpeed(0.5f);  // 0.16 s a page
    view.praperToPlay(1, false);
    view.play(false);
    now += 0.17;
    view.stepPage();
    EXPECT_EQ(view.cuPage(), 2);
    // The 0.01 s already spent counts towards page 2's time.
    now += 0.155;
    view.stepPage();
    EXPECT_EQ(view.cuPage(), 3);
    now += 0.15;
    view.stepPage();
    EXPECT_EQ(view.cuPage(), 3);
    // A speed set while playing waits for the next playback.
    fixture.project().setAnimationSpeed(2.0f);
    now += 0.01;
    view.stepPage();
    EXPECT_EQ(view.cuPage(), 4);
}

TEST_F(PTPlayViewTest, OneStopNoticePerPlayback)
{
    pages(3);
    fixture.project().setAnimationSpeed(1.0f);

    view.stop();
    EXPECT_EQ(delegate.events, QStringList{"stop"});

    // Preparing stops a running playback once; preparing an idle one sends nothing.
    delegate.events.clear();
    view.praperToPlay(1, false);
    view.play(false);
    view.praperToPlay(2, false);
    view.praperToPlay(2, false);
    EXPECT_EQ(delegate.count("stop"), 1);

    // A delegate that stops from its page report at the natural end: still one notice.
    delegate.events.clear();
    delegate.onPage = [](PTPlayView* player, qint64 page) {
        if (page == 1 && player->isPlaying())
            player->stop();
    };
    view.praperToPlay(3, false);
    view.play(false);
    elapse(1);
    EXPECT_EQ(delegate.events, (QStringList{"should", "play", "should 1", "page 1", "stop"}));

    // A project card prepares page 1 again from its stop notice, without a second notice.
    delegate.events.clear();
    delegate.onPage = nullptr;
    delegate.onStop = [](PTPlayView* player) { player->praperToPlay(1, false); };
    view.praperToPlay(3, false);
    view.play(false);
    elapse(1);
    EXPECT_EQ(delegate.count("stop"), 1);
    EXPECT_EQ(view.cuPage(), 1);
    EXPECT_FALSE(view.isPlaying());
}

TEST_F(PTPlayViewTest, VetoesAreObeyed)
{
    pages(5);
    delegate.allowPlay = false;
    view.praperToPlay(2, false);
    view.play(false);
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(delegate.events, QStringList{"should"});

    delegate.allowPlay = true;
    delegate.allowPage = false;
    delegate.events.clear();
    view.play(false);
    elapse(1);
    EXPECT_EQ(view.cuPage(), 2);
    EXPECT_EQ(delegate.events, (QStringList{"should", "play", "should 3"}));
    view.gotoPage(4);
    EXPECT_EQ(view.cuPage(), 2);
}

TEST_F(PTPlayViewTest, PagesAreClampedAndSpeedZeroHolds)
{
    pages(4);
    view.praperToPlay(99, false);
    EXPECT_EQ(view.cuPage(), 4);
    view.praperToPlay(-3, true);
    EXPECT_EQ(view.cuPage(), 0);
    delegate.events.clear();
    view.gotoPage(7);
    EXPECT_EQ(delegate.events, (QStringList{"should 7", "page 4"}));

    for (const float speed : {0.0f, -1.0f, std::nanf("")}) {
        fixture.project().setAnimationSpeed(speed);
        view.praperToPlay(2, false);
        view.play(false);
        now += 1e6;
        view.stepPage();
        EXPECT_EQ(view.cuPage(), 2) << speed;
        EXPECT_TRUE(view.isPlaying());
    }
}

TEST_F(PTPlayViewTest, ShowsTheNewestPageImageAndFollowsTheBackgroundSwitch)
{
    pages(6);
    ASSERT_TRUE(fixture.project().setCurBackgroundColor(QColor(10, 200, 30)));
    fixture.project().setBackgroundEnabled(true);
    view.praperToPlay(1, false);
    for (qint64 page = 2; page <= 6; ++page)
        view.gotoPage(page);
    view.waitForImages();
    const auto colourOf = [](const QImage& image) { return image.isNull() ? QColor() : image.pixelColor(0, 0); };
    EXPECT_EQ(colourOf(view.shownPageImage()), pageColor(6, 6));
    EXPECT_EQ(colourOf(view.shownBackgroundImage()), QColor(10, 200, 30));
    EXPECT_TRUE(view.isBackgroundShown());

    // Switched off: hidden, the picture kept; switched on, the next page shows it again.
    fixture.project().setBackgroundEnabled(false);
    view.gotoPage(1);
    view.waitForImages();
    EXPECT_FALSE(view.isBackgroundShown());
    fixture.project().setBackgroundEnabled(true);
    view.gotoPage(2);
    view.waitForImages();
    EXPECT_TRUE(view.isBackgroundShown());
    EXPECT_EQ(colourOf(view.shownBackgroundImage()), QColor(10, 200, 30));

    // Pictures read ahead during a playback are not shown after their file was rewritten.
    fixture.project().setAnimationSpeed(1.0f);
    view.praperToPlay(1, false);
    view.play(false);
    view.waitForImages();
    elapse(1);
    view.stop();
    QImage repainted(8, 6, QImage::Format_ARGB32);
    repainted.fill(QColor(1, 2, 3));
    ASSERT_TRUE(repainted.save(fixture.project().snapshotFullPathAtPage(3, false), "PNG"));
    view.praperToPlay(3, false);
    view.waitForImages();
    EXPECT_EQ(colourOf(view.shownPageImage()), QColor(1, 2, 3));

    // Mini mode (project cards) shows the page icons, once painted; page 0 shows no page.
    view.setPlayMini(true);
    view.gotoPage(3);
    view.grab();
    view.waitForImages();
    EXPECT_EQ(colourOf(view.shownPageImage()), MediaTestProject::iconColor(pageColor(3, 6)));
    view.gotoPage(0);
    view.waitForImages();
    EXPECT_TRUE(view.shownPageImage().isNull());
}

TEST_F(PTPlayViewTest, PlaysOnTheRealClockAndRestsOnPageOne)
{
    pages(3);
    // 0.16 s a page: only a stall of the whole process longer than a page could skip one.
    fixture.project().setAnimationSpeed(0.5f);
    view.setClock(nullptr);
    view.praperToPlay(1, false);
    view.play(false);
    ASSERT_TRUE(waitUntil([&] { return !view.isPlaying(); }));
    EXPECT_EQ(delegate.events,
              (QStringList{"should", "play", "should 2", "page 2", "should 3", "page 3", "should 1", "page 1",
                           "stop"}));
    EXPECT_EQ(view.cuPage(), 1);
    EXPECT_FALSE(delegate.offMainThread);
}

} // namespace

// A project card's player reads nothing before it is painted, and of many painted, only the last painted keep
// their pictures: a library of thousands of cards holds the pictures of those in sight.
TEST_F(PTPlayViewTest, SmallPlayersReadWhenPaintedAndOnlyTheLastPaintedKeepTheirPictures)
{
    pages(2);
    constexpr int kKept = PTPlayView::kSmallPlayersWithPictures;
    std::vector<std::unique_ptr<PTPlayView>> players;
    for (int i = 0; i < kKept + 2; ++i) {
        players.push_back(std::make_unique<PTPlayView>());
        players.back()->setPlayMini(true);
        players.back()->resize(53, 38);
        players.back()->setDataModel(fixture.shared());
        players.back()->ansyLoadDefaultPage();
    }
    const auto shows = [](PTPlayView& player) {
        player.waitForImages();
        return !player.shownPageImage().isNull();
    };
    EXPECT_FALSE(shows(*players[0]));
    for (const auto& player : players)
        player->grab();
    for (size_t i = 0; i < players.size(); ++i)
        EXPECT_EQ(shows(*players[i]), i >= 2) << "player " << i;
    EXPECT_EQ(players.back()->shownPageImage().pixelColor(0, 0), MediaTestProject::iconColor(pageColor(1, 2)));

    // Painted again, a player reads its pictures again, and the one painted longest ago lets its go.
    players[0]->grab();
    EXPECT_TRUE(shows(*players[0]));
    EXPECT_FALSE(shows(*players[2]));

    // A playing player keeps its pictures however many are painted after it.
    players[3]->praperToPlay(1, false);
    players[3]->play(false);
    for (size_t i = 4; i < players.size(); ++i)
        players[i]->grab();
    for (size_t i = 0; i < 3; ++i)
        players[i]->grab();
    EXPECT_TRUE(players[3]->isPlaying());
    EXPECT_TRUE(shows(*players[3]));
    EXPECT_FALSE(shows(*players[4]));
    players[3]->stop();
}
