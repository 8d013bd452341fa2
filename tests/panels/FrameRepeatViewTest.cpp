/*
 * Tests the repeat-count editor: it shows an opening count, plus and minus change a shown count,
 * and done or cancel hide it and report to its delegate. A recording delegate logs each report as
 * text. For each case, a fresh view is driven by a string of presses. After each press the test
 * checks that the minus button and the text field follow the shown count, then compares the kept
 * count and the log.
 */
#include "panels/FrameRepeatView.h"

#include "panels/ImageButton.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cancel and done read the view's kept count when they are called, so the log shows which count
// the view held at that moment.
struct RecordingDelegate : FrameRepeatViewDelegate {
    std::vector<QString> heard;
    void frameRepeatViewDidCancel(FrameRepeatView* view) override
    {
        heard.push_back(QStringLiteral("cancel %1").arg(view->repeatCount()));
    }
    void frameRepeatViewDidFinished(FrameRepeatView* view) override
    {
        heard.push_back(QStringLiteral("done %1").arg(view->repeatCount()));
    }
    // Logs the count passed in, not the view's kept count.
    void frameRepeatViewChanged(FrameRepeatView*, quint64 count) override
    {
        heard.push_back(QStringLiteral("changed %1").arg(count));
    }
};

TEST(FrameRepeatViewTest, EditsTheCountBetweenOpeningAndDoneOrCancel)
{
    const struct {
        const char* name;
        quint64 opening;
        const char* presses;  // '-', '+', 'c' cancel, 'd' done; 'm' the minus action while its button is off
        quint64 repeatCount;
        std::vector<QString> heard;
    } cases[] = {
        {"opened with 0 and cancelled", 0, "c", 1, {"cancel 1"}},
        {"plus then minus", 1, "+-d", 1, {"changed 2", "changed 1", "done 1"}},
        {"minus at 1 still reports", 1, "md", 1, {"changed 1", "done 1"}},
        {"cancel keeps the opening count", 3, "++c", 3, {"changed 4", "changed 5", "cancel 3"}},
        {"done takes the shown count", 3, "++-d", 4, {"changed 4", "changed 5", "changed 4", "done 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRepeatView view;
        RecordingDelegate delegate;
        view.setDelegate(&delegate);
        view.showRepeatViewWithOriginCount(c.opening);
        EXPECT_TRUE(view.isVisible());
        for (const char press : std::string(c.presses)) {
            switch (press) {
            case '-': view.decBtn()->click(); break;
            // Clicking a disabled button does nothing, so the action is called directly; at count
            // 1 the table expects a "changed 1" report with the count unchanged.
            case 'm': view.decBtnPressed(); break;
            case '+': view.addBtn()->click(); break;
            case 'c': view.cancelBtn()->click(); break;
            // Any other letter, which is 'd' in the table, presses done.
            default: view.doneBtn()->click(); break;
            }
            // The minus button is there only while the count can go down.
            EXPECT_EQ(view.decBtn()->isEnabled(), view.tempCount() > 1);
            EXPECT_EQ(view.repeatCountTF()->text(), QString::number(view.tempCount()));
        }
        EXPECT_EQ(view.repeatCount(), c.repeatCount);
        EXPECT_EQ(delegate.heard, c.heard);
        EXPECT_FALSE(view.isVisible());
    }
}

// A cancelled opening that showed 3 leaves nothing behind: reopening at 6 shows 6 and enables
// minus.
TEST(FrameRepeatViewTest, EachOpeningStartsAfresh)
{
    FrameRepeatView view;
    view.showRepeatViewWithOriginCount(2);
    view.addBtn()->click();
    view.cancelBtn()->click();
    view.showRepeatViewWithOriginCount(6);
    EXPECT_EQ(view.tempCount(), 6u);
    EXPECT_EQ(view.repeatCountTF()->text(), QStringLiteral("6"));
    EXPECT_TRUE(view.decBtn()->isEnabled());
}

}  // namespace
