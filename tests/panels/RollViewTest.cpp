// The page roller: drags turn one page on release past 10 points, the wheel adds its turns up to a notch,
// the buttons turn one page each, and the wheel image follows.

#include "PanelTestEvents.h"

#include "panels/ImageButton.h"
#include "panels/RollView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using PanelTestEvents::mouse;
using PanelTestEvents::wheel;

// Records each report the roller makes: its status, its page count and the roller's own rollStatus
// at that moment. The last of these lets the button test check that the image has already gone
// back to idle before the delegate hears of the turn.
class Turns : public RollViewDelegate {
public:
    void rollViewDidRoll(RollView* roller, RollStatus status, quint64 pageCount) override
    {
        statuses.push_back(status);
        pages.push_back(pageCount);
        imageAtReport.push_back(roller->rollStatus());
    }
    std::vector<RollStatus> statuses;
    std::vector<quint64> pages;
    std::vector<RollStatus> imageAtReport;
};

// A press at the roller's middle, moves to each rise (up is positive), a release at the last.
void drag(RollView& roller, const std::vector<qreal>& rises, std::vector<RollStatus>* shown = nullptr)
{
    const QPointF start(60, 32);
    mouse(&roller, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (qreal rise : rises) {
        // Qt's y grows downward, so a rise is subtracted from y. For example, rise 11 from y 32
        // puts the pointer at y 21, above the start.
        mouse(&roller, QEvent::MouseMove, start - QPointF(0, rise), Qt::LeftButton);
        // Records the image after each move, so the test can check how the drag shows before the
        // release decides anything.
        if (shown)
            shown->push_back(roller.rollStatus());
    }
    // The release lands on the last rise, so `rises` must not be empty. Only this final distance
    // counts toward a turn.
    mouse(&roller, QEvent::MouseButtonRelease, start - QPointF(0, rises.back()), Qt::NoButton);
}

// Going up turns back and going down turns forward. The threshold is strict: exactly 10 turns
// nothing and 11 turns one page. However far the drag goes, it turns one page only. In "up 40 and
// back to 5" nothing turns, because the release at 5 is what counts.
TEST(RollViewTest, ADragTurnsOnePageOnReleaseOnlyPastTenPoints)
{
    const struct {
        const char* name;
        std::vector<qreal> rises;
        std::vector<RollStatus> turns;
    } cases[] = {
        {"up exactly 10", {10}, {}},
        {"down exactly 10", {-10}, {}},
        {"down 11", {-11}, {RollStatusForward}},
        {"up 11", {11}, {RollStatusBack}},
        {"far down, one page only", {-300}, {RollStatusForward}},
        {"up 40 and back to 5", {40, 5}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RollView roller;
        Turns turns;
        roller.setDelegate(&turns);
        drag(roller, c.rises);
        EXPECT_EQ(turns.statuses, c.turns);
        for (quint64 pages : turns.pages)
            EXPECT_EQ(pages, 1u);
        // Once released, the image returns to idle whether or not a page turned.
        EXPECT_EQ(roller.rollStatus(), RollStatusIdle);
    }

    RollView roller;
    std::vector<RollStatus> shown;
    // With no delegate set, this drag only watches the image. It follows the current distance, not
    // the farthest one: Back at 40, Idle back at 5, Forward at -20.
    drag(roller, {40, 5, -20}, &shown);
    EXPECT_EQ(shown, (std::vector<RollStatus>{RollStatusBack, RollStatusIdle, RollStatusForward}));
}

TEST(RollViewTest, AReleaseWithoutAPressTurnsNothing)
{
    RollView roller;
    Turns turns;
    roller.setDelegate(&turns);
    drag(roller, {-40});
    // The press is spent: a second release, or moves, from where the last drag began turn nothing.
    mouse(&roller, QEvent::MouseMove, QPointF(60, 90), Qt::LeftButton);
    mouse(&roller, QEvent::MouseButtonRelease, QPointF(60, 90), Qt::NoButton);
    // Only the first drag's Forward is reported.
    EXPECT_EQ(turns.statuses, (std::vector<RollStatus>{RollStatusForward}));
    EXPECT_EQ(roller.rollStatus(), RollStatusIdle);
}

// The sum must pass 120, not reach it. Seven steps of 30 run 30, 60, 90, 120, 150: the turn comes
// at 150, then the sum restarts and 30, 60 turn nothing. In {90, -90, -60}, the change of sign
// drops the 90, so the sum runs -90, -150 and turns Forward. A positive delta turns back.
TEST(RollViewTest, TheWheelTurnsAPageOnceItsDeltasPassOneNotch)
{
    // Qt's angle delta is 120 for a classic notch.
    const struct {
        const char* name;
        std::vector<int> deltas;
        std::vector<RollStatus> turns;
    } cases[] = {
        {"one notch", {120}, {}},
        {"a notch and a half", {180}, {RollStatusBack}},
        {"three notches down, one page", {-360}, {RollStatusForward}},
        {"fine steps add up, then start again", {30, 30, 30, 30, 30, 30, 30}, {RollStatusBack}},
        {"a turn the other way starts again", {90, -90, -60}, {RollStatusForward}},
        {"two notches page twice when far enough", {180, 180}, {RollStatusBack, RollStatusBack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RollView roller;
        Turns turns;
        roller.setDelegate(&turns);
        for (int delta : c.deltas)
            wheel(&roller, QPoint(0, delta));
        EXPECT_EQ(turns.statuses, c.turns);
    }
}

TEST(RollViewTest, TheButtonsShowTheTurnWhileHeldAndReportItStanding)
{
    RollView roller;
    roller.setCurFrame(5);
    roller.setMaxFrame(120);
    // The current frame is padded to three digits, so 5 shows as 005, while 1234 is shown whole.
    EXPECT_EQ(roller.labelText(), QStringLiteral("005/120"));
    roller.setCurFrame(1234);
    roller.setMaxFrame(2000);
    EXPECT_EQ(roller.labelText(), QStringLiteral("1234/2000"));

    Turns turns;
    roller.setDelegate(&turns);
    const struct {
        ImageButton* button;
        RollStatus turn;
    } cases[] = {{roller.rollBackBtn(), RollStatusBack}, {roller.rollForwardBtn(), RollStatusForward}};
    for (const auto& c : cases) {
        const QPointF middle(c.button->width() / 2.0, c.button->height() / 2.0);
        mouse(c.button, QEvent::MouseButtonPress, middle, Qt::LeftButton);
        // While the button is held, the image shows its turn.
        EXPECT_EQ(roller.rollStatus(), c.turn);
        mouse(c.button, QEvent::MouseButtonRelease, middle, Qt::NoButton);
        ASSERT_FALSE(turns.statuses.empty());
        EXPECT_EQ(turns.statuses.back(), c.turn);
        EXPECT_EQ(turns.imageAtReport.back(), RollStatusIdle);
    }
    // Two clicks give exactly two reports, so a press alone reports nothing.
    EXPECT_EQ(turns.statuses.size(), 2u);
}

}  // namespace
