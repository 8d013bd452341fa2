/*
 * Checks the chooser that asks whether to delete or clear: an overlay as large as its desk with a
 * centred panel. The fixture shows an 800×600 desk, creates the chooser over all of it and gives
 * it a RecordingDelegate. It holds the chooser in a QPointer so a test can see it deleted. Clicks
 * go to the desk at desk coordinates. `onPanel` turns the layout's y-up panel coordinates into
 * those, so the cases can name buttons by their layout rectangles. The tests cover placement,
 * clicks inside and outside the panel, a missing delegate, a delegate that removes the chooser,
 * the pointer's lock time, and keys.
 */
#include "panels/DeleteAlertView.h"

#include "panels/DeleteAlertViewLayout.h"
#include "panels/ImageButton.h"
#include "PanelTestEvents.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Counts cancels and keeps the last action chosen. With `removeOnAnswer` set it removes the
// chooser from inside the callback, to test removal during an answer.
struct RecordingDelegate : DeleteAlertViewDelegate {
    int cancels = 0;
    std::optional<DeleteAlertAction> action;
    bool removeOnAnswer = false;

    void deleteAlertViewDidCancel(DeleteAlertView* view) override
    {
        ++cancels;
        if (removeOnAnswer)
            view->removeFromSuperview();
    }
    void deleteAlertViewDidSelectAction(DeleteAlertView* view, DeleteAlertAction a) override
    {
        action = a;
        if (removeOnAnswer)
            view->removeFromSuperview();
    }
};

class DeleteAlertViewTest : public testing::Test {
protected:
    DeleteAlertViewTest()
    {
        desk.resize(800, 600);
        desk.show();
        // The frame covers the whole desk, so a click anywhere on the desk reaches the chooser.
        chooser = DeleteAlertView::deleteAlertViewWithFrame(QRectF(0, 0, 800, 600), &desk);
        chooser->setDelegate(&delegate);
    }

    // A point of the panel, y-up in the panel's own numbers, as a point of the desk.
    QPointF onPanel(QPointF yUp) const
    {
        // `toQt` flips y over the panel's height, then the panel's position is added. The y-up
        // point (150, -3) thus lands three points below the panel's bottom edge on the desk.
        return QPointF(chooser->contentView()->pos()) + SpecGeometry::toQt(yUp, DeleteAlertViewLayout::kPanelSize.height());
    }

    QWidget desk;
    // Turns null once the chooser is deleted, which the removal test checks.
    QPointer<DeleteAlertView> chooser;
    RecordingDelegate delegate;
};

TEST_F(DeleteAlertViewTest, ThePanelSitsInTheMiddleAndStaysThere)
{
    // A lambda, so the expected frame is recomputed from the chooser's size after the resize
    // below.
    const auto expected = [this] {
        return SpecGeometry::toQt(DeleteAlertViewLayout::panelFrame(chooser->size()), chooser->height()).toRect();
    };
    EXPECT_EQ(chooser->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(chooser->contentView()->geometry(), expected());
    chooser->resize(500, 401);
    EXPECT_EQ(chooser->contentView()->geometry(), expected());
    // After resizing to 500 wide, the panel's centre stays within a pixel of 250.
    EXPECT_NEAR(chooser->contentView()->geometry().center().x(), 250, 1);
}

TEST_F(DeleteAlertViewTest, ClicksReportTheChoiceOrCancelBesideThePanel)
{
    using namespace DeleteAlertViewLayout;
    // A click anywhere off the panel, even just below it, cancels. A click on the panel but off
    // the buttons does nothing. A click on the clear label counts as the clear button.
    const struct {
        const char* name;
        QPointF deskPoint;
        int cancels;
        std::optional<DeleteAlertAction> action;
    } cases[] = {
        {"beside the panel", QPointF(20, 20), 1, std::nullopt},
        {"just below the panel", onPanel(QPointF(150, -3)), 1, std::nullopt},
        {"on the panel's heading", onPanel(QPointF(150, 150)), 0, std::nullopt},
        {"on the panel between the buttons", onPanel(QPointF(151.5, 40)), 0, std::nullopt},
        {"delete", onPanel(kDeleteButton.center()), 0, DeleteAlertActionDelete},
        {"clear", onPanel(kClearButton.center()), 0, DeleteAlertActionClear},
        {"clear, on its label", onPanel(kClearLabel.center()), 0, DeleteAlertActionClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The chooser keeps the delegate's address, so assigning a fresh value resets the counts
        // it reports to.
        delegate = RecordingDelegate();
        PanelTestEvents::click(&desk, c.deskPoint);
        EXPECT_EQ(delegate.cancels, c.cancels);
        EXPECT_EQ(delegate.action, c.action);
        // The chooser never removes itself.
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->parentWidget(), &desk);
    }
}

TEST_F(DeleteAlertViewTest, WithoutADelegateNothingHappens)
{
    // With no delegate, a click beside the panel and one on the delete button report nothing, and
    // the chooser stays.
    chooser->setDelegate(nullptr);
    PanelTestEvents::click(&desk, QPointF(5, 5));
    PanelTestEvents::click(&desk, onPanel(DeleteAlertViewLayout::kDeleteButton.center()));
    EXPECT_EQ(delegate.cancels, 0);
    EXPECT_FALSE(delegate.action);
    EXPECT_TRUE(chooser);
}

TEST_F(DeleteAlertViewTest, TheDelegateCanRemoveTheChooserWhileItAnswers)
{
    delegate.removeOnAnswer = true;
    PanelTestEvents::click(&desk, onPanel(DeleteAlertViewLayout::kDeleteButton.center()));
    EXPECT_EQ(delegate.action, DeleteAlertActionDelete);
    ASSERT_TRUE(chooser);
    // Removed from the desk at once but not yet deleted: deletion waits for the deferred-delete
    // events sent on the next line.
    EXPECT_FALSE(chooser->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chooser);
    EXPECT_TRUE(desk.findChildren<DeleteAlertView*>().isEmpty());
}

TEST(DeleteAlertViewLayoutTest, ThePointerKeepsTheArrowLongerWellInsideThePanel)
{
    const struct {
        QPointF inPanel;
        double seconds;
    } cases[] = {
        {{156, 82}, 5.0},   // the middle
        {{11, 11}, 5.0},    // just inside the margin
        {{9, 80}, 0.1},     // in the left margin
        {{156, 160}, 0.1},  // in the top margin
        {{-20, 80}, 0.1},   // beside the panel
    };
    // Well inside the panel (156, 82 and 11, 11) the arrow is kept 5 seconds. At x 9, at y 160 or
    // beside the panel it is kept 0.1 seconds.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DeleteAlertViewLayout::cursorLockSeconds(c.inPanel), c.seconds) << c.inPanel.x() << ","
                                                                                        << c.inPanel.y();
}

// Typed into the chooser: Escape cancels, Return and Enter press the default button (the delete button unless
// told otherwise, the other one while it is disabled).
TEST_F(DeleteAlertViewTest, EscapeCancelsAndReturnPressesTheDefaultButton)
{
    // Sends the key straight to the chooser and reports whether the chooser accepted it.
    const auto press = [this](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(chooser, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(press(Qt::Key_Escape));
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_FALSE(delegate.action);

    // With no preference the delete button is the default. A preference for clear makes Enter
    // choose clear. With delete disabled, Return chooses clear even though delete is preferred.
    const struct {
        std::optional<DeleteAlertAction> preferred;
        bool deleteEnabled;
        Qt::Key key;
        DeleteAlertAction chosen;
    } cases[] = {
        {std::nullopt, true, Qt::Key_Return, DeleteAlertActionDelete},
        {DeleteAlertActionClear, true, Qt::Key_Enter, DeleteAlertActionClear},
        {DeleteAlertActionDelete, true, Qt::Key_Return, DeleteAlertActionDelete},
        {DeleteAlertActionDelete, false, Qt::Key_Return, DeleteAlertActionClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deleteEnabled << " " << c.key);
        // Set before the preference, so the disabled case checks that the preference yields to a
        // disabled button.
        chooser->deleteBtn()->setEnabled(c.deleteEnabled);
        if (c.preferred)
            chooser->setDefaultAction(*c.preferred);
        // Cleared so each case sees only the action its own key chose.
        delegate.action.reset();
        EXPECT_TRUE(press(c.key));
        EXPECT_EQ(delegate.action, c.chosen);
        EXPECT_EQ(chooser->defaultBtn(), c.chosen == DeleteAlertActionDelete ? chooser->deleteBtn() : chooser->clearBtn());
    }
    // Any other key stays with the chooser too: nothing under it hears it.
    EXPECT_TRUE(press(Qt::Key_N));
    // Only the Escape pressed at the start has cancelled.
    EXPECT_EQ(delegate.cancels, 1);
}

}  // namespace
