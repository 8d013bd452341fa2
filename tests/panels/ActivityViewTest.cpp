#include "panels/ActivityView.h"

#include "panels/ActivityViewLayout.h"
#include "panels/Spinner.h"
#include "platform/SpecGeometry.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 200 x 100 indicator in a 400 x 300 superview: y-up (0, 0) is Qt's (0, 200).
class ActivityViewTest : public testing::Test {
protected:
    ActivityViewTest()
    {
        superview.resize(400, 300);
        superview.show();
        indicator = new ActivityView(&superview);
        indicator->resize(200, 100);
    }

    QWidget superview;
    ActivityView* indicator = nullptr;
};

TEST_F(ActivityViewTest, BeginChangeAndStopMoveTheSharedIndicator)
{
    enum Op { Begin, Change, Stop };
    const struct {
        Op op;
        const char* title;
        bool running;
        QString message;
    } steps[] = {
        {Stop, "", false, ""},  // a stop without a begin
        {Begin, "Saving", true, "Saving"},
        {Begin, "Saving again", true, "Saving again"},
        {Change, "Encoding", true, "Encoding"},
        {Stop, "", false, ""},  // one stop ends both begins
        {Change, "Uploading...", true, "Uploading..."},  // a change while stopped runs it
        {Stop, "", false, ""},
    };
    EXPECT_EQ(ActivityView::sharedInstance(), indicator);
    EXPECT_TRUE(indicator->isHidden());
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.title);
        const QString title = QString::fromLatin1(s.title);
        switch (s.op) {
        case Begin: ActivityView::beginAnimationWithTitle(title); break;
        case Change: ActivityView::changeAnimationWithTitle(title); break;
        case Stop: ActivityView::stopAnimation(); break;
        }
        const QRect expected = SpecGeometry::toQt(QRectF(s.running ? 0 : -400, 0, 200, 100), 300).toRect();
        EXPECT_EQ(indicator->geometry(), expected);
        EXPECT_EQ(indicator->isAnimating(), s.running);
        EXPECT_EQ(indicator->message(), s.message);
        if (s.running) {
            EXPECT_TRUE(indicator->isVisible());
        }
    }
}

TEST_F(ActivityViewTest, SpinnerAndLabelStayCentredWhenResized)
{
    ActivityView::beginAnimationWithTitle(QStringLiteral("Saving"));
    for (const QSize size : {QSize(200, 100), QSize(640, 480), QSize(33, 21)}) {
        indicator->resize(size);
        const double centreLine = size.height() / 2.0;  // the same from either edge
        const QRectF spinner = indicator->activityView()->geometry();
        const QRectF label = indicator->progressLbl()->geometry();
        EXPECT_EQ(spinner.size(), QSizeF(32, 32));
        EXPECT_EQ(label.size(), QSizeF(200, 25));
        EXPECT_NEAR(spinner.center().x(), size.width() / 2.0, 0.5);
        EXPECT_NEAR(label.center().x(), size.width() / 2.0, 0.5);
        // Qt's y runs down: above the centre line is a smaller y.
        EXPECT_NEAR(spinner.center().y(), centreLine - 17, 0.5);
        EXPECT_NEAR(label.center().y(), centreLine + 16, 0.5);
    }
}

TEST_F(ActivityViewTest, OnlyTheLastIndicatorAnswersAndNoneAfterItIsGone)
{
    auto later = std::make_unique<ActivityView>(&superview);
    later->resize(200, 100);
    EXPECT_EQ(ActivityView::sharedInstance(), later.get());
    ActivityView::beginAnimationWithTitle(QStringLiteral("Combining"));
    EXPECT_TRUE(later->isAnimating());
    EXPECT_FALSE(indicator->isAnimating());

    later.reset();
    EXPECT_EQ(ActivityView::sharedInstance(), nullptr);
    ActivityView::beginAnimationWithTitle(QStringLiteral("nobody"));
    ActivityView::stopAnimation();
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_TRUE(indicator->message().isEmpty());
}

TEST_F(ActivityViewTest, ReportsFromAWorkerThreadArriveInOrder)
{
    std::unique_ptr<QThread> worker(QThread::create([] {
        ActivityView::beginAnimationWithTitle(QStringLiteral("Importing 1/3"));
        ActivityView::changeAnimationWithTitle(QStringLiteral("Importing 2/3"));
        ActivityView::changeAnimationWithTitle(QStringLiteral("Importing 3/3"));
    }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(indicator->message().isEmpty());  // nothing changes off the main thread
    EXPECT_TRUE(waitUntil([this] { return indicator->message() == QStringLiteral("Importing 3/3"); }));
    EXPECT_TRUE(indicator->isAnimating());
}

// Workers report how far they got in any order: the text shows the furthest whole percent reached.
TEST_F(ActivityViewTest, AProgressReporterOnlyMovesForward)
{
    ActivityView::beginAnimationWithTitle(QStringLiteral("Save..."));
    const std::function<void(double)> report = ActivityView::progressReporter(QStringLiteral("Save..."));
    const struct {
        double fraction;
        const char* shown;
    } steps[] = {
        {0.0, "Save... 0%"},
        {0.42, "Save... 42%"},
        {0.3, "Save... 42%"},    // an earlier worker's report, late
        {0.429, "Save... 42%"},  // within the same percent
        {1.5, "Save... 100%"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.fraction);
        std::unique_ptr<QThread> worker(QThread::create([&report, &step] { report(step.fraction); }));
        worker->start();
        worker->wait();
        // The report, if any, is queued for the main thread by now.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(indicator->message(), QLatin1String(step.shown));
    }
    EXPECT_TRUE(indicator->isAnimating());
}

// A report queued by a worker reaches the main thread after whatever ran there meanwhile: once other work
// began, or another desk's indicator came, it must neither retitle nor run the indicator (nothing would stop it,
// and a running indicator takes every press on the desk).
TEST_F(ActivityViewTest, AProgressReportQueuedWhileOtherWorkBeganChangesNothing)
{
    enum Then { Nothing, BeginAnother, StopAndBeginAnother, NewIndicator };
    const struct {
        Then then;
        bool running;
        const char* shown;
    } cases[] = {
        {Nothing, true, "Encoding... 50%"},
        {BeginAnother, true, "Save..."},
        {StopAndBeginAnother, true, "Save..."},
        {NewIndicator, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        ActivityView::beginAnimationWithTitle(QStringLiteral("Encoding..."));
        const std::function<void(double)> report = ActivityView::progressReporter(QStringLiteral("Encoding..."));
        std::unique_ptr<QThread> worker(QThread::create([&report, &c] {
            report(0.5);
            // What a worker of another desk tells plainly is that desk's alone.
            if (c.then == NewIndicator)
                ActivityView::changeAnimationWithTitle(QStringLiteral("Importing 1/3"));
        }));
        worker->start();
        worker->wait();
        std::unique_ptr<ActivityView> later;
        if (c.then == StopAndBeginAnother)
            ActivityView::stopAnimation();
        if (c.then == BeginAnother || c.then == StopAndBeginAnother)
            ActivityView::beginAnimationWithTitle(QStringLiteral("Save..."));
        if (c.then == NewIndicator) {
            later = std::make_unique<ActivityView>(&superview);
            later->resize(200, 100);
        }
        QCoreApplication::sendPostedEvents();
        const ActivityView* shown = later ? later.get() : indicator;
        EXPECT_EQ(shown->isAnimating(), c.running);
        EXPECT_EQ(shown->message(), QLatin1String(c.shown));
        ActivityView::stopAnimation();
    }
}

TEST(ActivityViewLayoutTest, PartsSitAboveAndBelowTheCentreLine)
{
    const QSizeF view(300, 200);
    EXPECT_EQ(ActivityViewLayout::spinnerFrame(view), QRectF(134, 101, 32, 32));
    EXPECT_EQ(ActivityViewLayout::labelFrame(view), QRectF(50, 71.5, 200, 25));
    EXPECT_EQ(ActivityViewLayout::viewFrame(view, true), QRectF(0, 0, 300, 200));
    EXPECT_EQ(ActivityViewLayout::viewFrame(view, false), QRectF(-600, 0, 300, 200));
    EXPECT_EQ(ActivityViewLayout::plateFrame(view), QRectF(40, 61.5, 220, 81.5)) << "under both parts";
}

}  // namespace
