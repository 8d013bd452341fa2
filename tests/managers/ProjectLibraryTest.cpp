// A library of many projects in the project manager: the cards' pictures are read by the few threads all
// players share, however many cards there are, a row out of sight has no card until the list is scrolled to it
// and again once the list has left it far behind, and a card dragged to an edge scrolls the list.

#include "ManagersFixture.h"

#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "managers/ProjectListLayout.h"
#include "media/PTPlayView.h"
#include "media/PlayImageLoader.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageView.h"
#include "platform/NotificationNames.h"
#include "panels/ScrollVC.h"
#include "support/ThreadNames.h"
#include "support/WaitUntil.h"
#include "support/WheelEvents.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

class ProjectLibraryTest : public ManagersFixture {
protected:
    // Adds projects up to `count` and draws every project's page-1 icon (the start-up project's too); the
    // first stays current.
    void growLibraryTo(int count)
    {
        for (qsizetype i = 0; i < count; ++i) {
            if (i >= model().projectsNameArray().size()) {
                ASSERT_TRUE(model().createProject(QStringLiteral("Project %1").arg(i + 1), std::nullopt));
            }
            paintFirstIcon(*project(i), QColor::fromHsv(static_cast<int>(i * 37 % 360), 200, 200));
        }
        model().setDocumentCurrentIndex(0);
    }

    // The list wheeled to its end, until the third row has no card, then back to its top, until the content is
    // there again: the wheel's turns reach the content at the display's pace.
    static void wheelToTheEndAndBack(PTFileManagerViewController& controller)
    {
        QWidget* content = controller.projectScrollVC()->contentView();
        const int top = content->y();
        for (const bool down : {true, false}) {
            for (int notch = 0; notch < 400; ++notch)
                windowSystemWheel(controller.projectScrollVC()->view(), QPoint(0, down ? -120 : 120));
            if (down)
                ASSERT_TRUE(waitUntil([&] { return controller.projectArray()[2] == nullptr; }));
            else
                ASSERT_TRUE(waitUntil([&] { return content->y() == top; }));
        }
    }

    // The project manager shown at `height`: its cards are built as it shows.
    std::unique_ptr<PTFileManagerViewController> strip(int height)
    {
        auto controller = std::make_unique<PTFileManagerViewController>(model());
        controller->view()->resize(243, height);
        controller->view()->show();
        return controller;
    }
};

TEST_F(ProjectLibraryTest, TheCardsPicturesTakeTheSameFewThreadsWhateverTheLibrarysSize)
{
    ASSERT_LT(60, PTPlayView::kSmallPlayersWithPictures);
    for (const int size : {1, 8, 60}) {
        SCOPED_TRACE(size);
        growLibraryTo(size);
        // Every card in sight at once: each reads its pictures as it is painted.
        const auto controller = strip(76 + size * 60);
        for (PTProjectView* card : controller->projectArray()) {
            ASSERT_TRUE(card->partsLoaded());
            ASSERT_TRUE(waitUntil([card] {
                card->playView()->waitForImages();
                return !card->playView()->shownPageImage().isNull();
            }));
        }
        EXPECT_LE(threadsNamed("PlayImageLoader"), PlayImageLoader::kMaxThreads);
    }
}

TEST_F(ProjectLibraryTest, OnlyTheCardsInSightHavePartsUntilTheListIsScrolledToOthers)
{
    growLibraryTo(60);
    const auto controller = strip(500);
    const QList<PTProjectView*> cards = controller->projectArray();
    ASSERT_EQ(cards.size(), 60);
    // The list shows its top: the rows in it and the next one have cards with their parts, shown, the others
    // none (the current project's row is among the first).
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 0.0f);
    const int inSight = (500 - 76) / 60 + 2;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(cards[i] != nullptr, i < inSight);
        if (cards[i]) {
            EXPECT_TRUE(cards[i]->partsLoaded());
            EXPECT_TRUE(cards[i]->isVisible());
            EXPECT_EQ(cards[i]->model(), project(i));
        }
    }

    // Wheeled to its end, the list gives the last rows cards with their parts, each showing its own project.
    // (Those it went by on the way may have had theirs too, as many as the display frames the wheel's turns
    // took: that depends on the machine's speed.)
    for (int notch = 0; notch < 400; ++notch)
        windowSystemWheel(controller->projectScrollVC()->view(), QPoint(0, -120));
    const auto last = [&] { return controller->projectArray().constLast(); };
    EXPECT_TRUE(waitUntil([&] { return last() && last()->partsLoaded(); }));
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 1.0f);
    EXPECT_TRUE(last()->isVisible());
    EXPECT_EQ(last()->model(), project(59));
    EXPECT_EQ(last()->projectNameField()->text(), project(59)->curProjectName());
    // The opened project's card stays, out of sight.
    PTProjectView* opened = controller->projectArray().constFirst();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->opened());
    EXPECT_FALSE(opened->isVisible());
}

// A card pressed and held at the list's top or foot, still or moving, scrolls the list at a steady pace until it
// reaches its end; it stays shown above the cards that come into sight under it, and drops in the row shown free
// under it. Made on the strip's window as a person's pointer makes it.
TEST_F(ProjectLibraryTest, ACardHeldAtAnEdgeScrollsTheListToItsEnd)
{
    struct Case {
        const char* name;
        bool foot;
        bool moving;
    };
    const Case cases[] = {
        {"held at the foot", true, false},
        {"moved at the foot", true, true},
        {"held at the top", false, false},
        {"moved at the top", false, true},
    };
    growLibraryTo(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = strip(500);
        ScrollVC* list = controller->projectScrollVC();
        QWidget* content = list->contentView();
        QWindow* window = controller->view()->windowHandle();
        ASSERT_NE(window, nullptr);
        // From the other end: the list's top, or its end for a drag up.
        const float start = c.foot ? 0.0f : 1.0f;
        const float end = c.foot ? 1.0f : 0.0f;
        list->setScrollValue(start);
        // The card in the middle of the rows in sight, pressed at its middle.
        const QPoint pressed(100, 76 + 3 * 60 + 30);
        auto* dragged = qobject_cast<PTProjectView*>(content->childAt(content->mapFrom(controller->view(), pressed)));
        ASSERT_NE(dragged, nullptr);
        const QStringList before = model().projectsNameArray();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, pressed);
        // To a point just inside the window's foot, or just under the strip's commands above the list.
        const QPoint edge(100, c.foot ? 495 : 90);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(window, pressed + (edge - pressed) * step / 5);
        int wiggles = 0;
        ASSERT_TRUE(waitUntil([&] {
            if (c.moving)
                QTest::mouseMove(window, edge + QPoint(0, ++wiggles % 2));
            return list->scrollValue() == end;
        }));
        // Still shown, and above the cards that came into sight under it.
        ASSERT_TRUE(dragged->isVisible());
        for (int y = 5; y < dragged->height(); y += 10) {
            const QPoint point = dragged->mapTo(content, QPoint(dragged->width() / 2, y));
            if (!content->rect().contains(point))
                continue;  // above the list, under the strip's commands
            const QWidget* top = content->childAt(point);
            EXPECT_TRUE(top == dragged || dragged->isAncestorOf(top)) << "at " << y;
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, edge);

        const qsizetype row = c.foot ? before.size() - 1 : 0;
        EXPECT_EQ(controller->projectArray().indexOf(dragged), row);
        QStringList after = before;
        after.move(after.indexOf(dragged->model()->curProjectName()), row);
        EXPECT_EQ(model().projectsNameArray(), after);
        EXPECT_EQ(dragged->geometry(), QRect(5, static_cast<int>(60 * row), 190, 60));
    }
}

// The list wheeled from its top to its end and back: the rows far out of sight on the way have no card, or a bare
// one (the opened project's), so memory follows the cards in sight, not every card that was seen.
TEST_F(ProjectLibraryTest, ACardFarOutOfSightHasNoParts)
{
    growLibraryTo(60);
    const auto controller = strip(500);
    ASSERT_EQ(controller->projectArray().size(), 60);
    const auto cards = [&] {
        QList<PTProjectView*> made = controller->projectArray();
        made.removeAll(nullptr);
        return made;
    };
    // Rows in sight, the next on each side, and the spare rows around them.
    const qsizetype bound = (500 - 76) / 60 + 3 + 2 * ProjectListLayout::kSpareRows;
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "to the end" : "back to the top");
        for (int notch = 0; notch < 400; ++notch)
            windowSystemWheel(controller->projectScrollVC()->view(), QPoint(0, down ? -120 : 120));
        ASSERT_TRUE(waitUntil([&] { return controller->projectScrollVC()->scrollValue() == (down ? 1.0f : 0.0f); }));
        const qsizetype inSight = down ? 59 : 0;
        const qsizetype farAway = down ? 1 : 59;
        ASSERT_TRUE(waitUntil([&] {
            const PTProjectView* card = controller->projectArray()[inSight];
            return card && card->partsLoaded();
        }));
        EXPECT_EQ(controller->projectArray()[farAway], nullptr);
        const QList<PTProjectView*> made = cards();
        const auto withParts = [](const PTProjectView* card) { return card->partsLoaded(); };
        EXPECT_LE(std::count_if(made.cbegin(), made.cend(), withParts), bound);
        // Every card made shows its own row's project; the opened one (row 0) only may be out of the rows kept.
        EXPECT_LE(made.size(), bound + 1);
        for (const PTProjectView* card : made)
            EXPECT_EQ(card->model(), project(controller->projectArray().indexOf(card)));
        // The list cards alive are no more than those made and the spares.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<PTProjectView*> alive = controller->view()->findChildren<PTProjectView*>();
        const auto listed = [](const PTProjectView* card) { return card->type() == 0; };
        EXPECT_LE(std::count_if(alive.cbegin(), alive.cend(), listed),
                  made.size() + PTFileManagerViewController::kSpareCards);
    }
}

// A project added at the list's end (a duplicate) or taken from it, with the list scrolled to its middle: the cards
// in sight stay where they were, rather than the whole list moving by a row.
TEST_F(ProjectLibraryTest, TheCardsInSightStayWhereTheyWereWhenTheListGrowsOrShrinks)
{
    growLibraryTo(30);
    const auto controller = strip(500);
    ScrollVC* list = controller->projectScrollVC();
    for (int notch = 0; notch < 60; ++notch)
        windowSystemWheel(list->view(), QPoint(0, -120));
    ASSERT_TRUE(waitUntil([&] { return list->contentView()->y() == -600; }));
    QWidget* content = list->contentView();
    const auto topCard = [&] { return content->childAt(content->mapFrom(list->boundsView(), QPoint(100, 30))); };
    const QWidget* shown = topCard();
    ASSERT_NE(shown, nullptr);
    for (const bool added : {true, false}) {
        SCOPED_TRACE(added ? "a copy added" : "the last project deleted");
        if (added)
            ASSERT_TRUE(model().duplicateProject(project(0)->curProjectName()));
        else
            ASSERT_TRUE(model().removeProject(model().projectsNameArray().last()));
        NotificationCenter::defaultCenter().postNotification(kFileManagerNeedUpdataNotification);
        EXPECT_EQ(content->y(), -600);
        EXPECT_EQ(topCard(), shown);
    }
}

// A press held on a card while the wheel takes the list far on and back: the card leaves its row, to show other
// projects meanwhile, and the press ends with it. The button still held, moves across the list and the release
// then move, drop and open nothing.
TEST_F(ProjectLibraryTest, APressHeldWhileTheListIsWheeledFarOnAndBackOpensNothing)
{
    growLibraryTo(60);
    const auto controller = strip(500);
    QWindow* window = controller->view()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QStringList names = model().projectsNameArray();
    const QPoint pressed(100, 76 + 2 * 60 + 30);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, pressed);
    ASSERT_NO_FATAL_FAILURE(wheelToTheEndAndBack(*controller));
    for (int y = 80; y < 495; y += 15)
        QTest::mouseMove(window, QPoint(100, y));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 480));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
    EXPECT_EQ(model().projectsNameArray(), names);
    for (qsizetype row = 0; row < 8; ++row) {
        const PTProjectView* card = controller->projectArray()[row];
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->geometry(), QRect(5, static_cast<int>(60 * row), 190, 60)) << "row " << row;
    }
}

// A project chosen for the combine, its card then scrolled far out of sight and back: the row's new card shows the
// choice, and the tiles and the combine still hold it.
TEST_F(ProjectLibraryTest, AProjectChosenForTheCombineStaysChosenOutOfSight)
{
    growLibraryTo(60);
    const auto controller = strip(500);
    QWindow* window = controller->view()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto clickAt = [window](QPoint at) { QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at); };
    QWidget* combine = controller->cobStateBtn();
    clickAt(combine->mapTo(controller->view(), combine->rect().center()));
    ASSERT_TRUE(controller->cobState());
    clickAt(QPoint(100, 76 + 2 * 60 + 30));
    const QStringList chosen{project(0)->curProjectName(), project(2)->curProjectName()};
    ASSERT_EQ(controller->selectedProjects(), chosen);
    ASSERT_NO_FATAL_FAILURE(wheelToTheEndAndBack(*controller));
    PTProjectView* card = controller->projectArray()[2];
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([card] { return card->partsLoaded(); }));
    EXPECT_TRUE(card->selected());
    EXPECT_TRUE(card->chosenMark()->isVisibleTo(card));
    EXPECT_FALSE(controller->projectArray()[1]->selected());
    EXPECT_EQ(controller->selectedProjects(), chosen);
    EXPECT_EQ(controller->cobProjectsArray().size(), 2);
}

// Moves with the button held and the release, over a card that never took the press (it went to another window):
// no card moves, none drops and none opens. The window system's delivery keeps such moves with the window of the
// press, so they are handed to the card through the application's delivery (its filters and the card's hold of
// presses included), as another part of the program may hand them on.
TEST_F(ProjectLibraryTest, AMoveWithoutTheCardsOwnPressMovesNothing)
{
    growLibraryTo(12);
    const auto controller = strip(500);
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    ASSERT_NE(elsewhere.windowHandle(), nullptr);
    const QList<PTProjectView*> cards = controller->projectArray();
    const QStringList names = model().projectsNameArray();
    const qint64 current = model().documentCurrentIndex();
    QTest::mousePress(elsewhere.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    PTProjectView* card = cards[1];
    for (int step = 0; step <= 10; ++step)
        mouse(card, QEvent::MouseMove, QPointF(100, 30 + 15 * step), Qt::LeftButton);
    EXPECT_EQ(card->geometry(), QRect(5, 60, 190, 60));
    mouse(card, QEvent::MouseButtonRelease, QPointF(100, 180), Qt::NoButton);
    QTest::mouseRelease(elsewhere.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(model().projectsNameArray(), names);
    EXPECT_EQ(controller->projectArray(), cards);
    EXPECT_EQ(model().documentCurrentIndex(), current);
}

}  // namespace
