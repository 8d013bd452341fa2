// A library of many projects in the project manager: the cards' pictures are read by the few threads all
// players share, however many cards there are, and a card out of sight costs a bare widget until the list is
// scrolled to it.

#include "ManagersFixture.h"

#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "media/PTPlayView.h"
#include "media/PlayImageLoader.h"
#include "panels/ScrollVC.h"
#include "support/ThreadNames.h"
#include "support/WaitUntil.h"
#include "support/WheelEvents.h"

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
    // The list shows its top: the cards in it and the next one have their parts and show, the others have
    // no parts and are hidden.
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 0.0f);
    const int inSight = (500 - 76) / 60 + 2;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->partsLoaded(), i < inSight) << "card " << i;
        EXPECT_EQ(cards[i]->isVisible(), i < inSight) << "card " << i;
    }

    // Wheeled to its end, the list gives the last cards their parts. (Those it went by on the way may have had
    // theirs too, as many as the display frames the wheel's turns took: that depends on the machine's speed.)
    for (int notch = 0; notch < 400; ++notch)
        windowSystemWheel(controller->projectScrollVC()->view(), QPoint(0, -120));
    EXPECT_TRUE(waitUntil([&] { return cards.last()->partsLoaded(); }));
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 1.0f);
    EXPECT_TRUE(cards.last()->isVisible());
    EXPECT_FALSE(cards.first()->isVisible());
}

// A card dragged to the list's foot scrolls the list: it stays shown while its row leaves sight, and above the
// cards that come into sight, up to its drop.
TEST_F(ProjectLibraryTest, ADraggedCardStaysShownAndOnTopWhileTheListScrollsUnderIt)
{
    growLibraryTo(30);
    // The strip in a window that reaches below it, as the desk does: the card goes past the list's foot.
    QWidget window;
    window.resize(243, 700);
    auto controller = std::make_unique<PTFileManagerViewController>(model());
    controller->view()->setParent(&window);
    controller->view()->setGeometry(0, 0, 243, 500);
    window.show();
    const QList<PTProjectView*> cards = controller->projectArray();
    ASSERT_EQ(cards.size(), 30);
    PTProjectView* dragged = cards[1];
    QWidget* content = controller->projectScrollVC()->contentView();
    const auto pointer = [dragged](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        mouse(dragged, type, dragged->mapFrom(dragged->window(), QPointF(100, y)), buttons);
    };
    pointer(QEvent::MouseButtonPress, 100, Qt::LeftButton);
    // Each move near the foot scrolls the list a step on.
    for (int step = 0; step < 12; ++step)
        pointer(QEvent::MouseMove, 520 + step % 2, Qt::LeftButton);
    ASSERT_GT(controller->projectScrollVC()->scrollValue(), 0.3f);
    EXPECT_FALSE(cards[2]->isVisible());
    EXPECT_TRUE(dragged->isVisible());
    // Back up in the middle of the list, across the rows of cards that came into sight under it.
    pointer(QEvent::MouseMove, 290, Qt::LeftButton);
    pointer(QEvent::MouseMove, 291, Qt::LeftButton);
    for (int y = 0; y < dragged->height(); y += 5) {
        QWidget* top = content->childAt(dragged->mapTo(content, QPoint(dragged->width() / 2, y)));
        EXPECT_TRUE(top == dragged || dragged->isAncestorOf(top)) << "at " << y;
    }
    pointer(QEvent::MouseMove, 520, Qt::LeftButton);
    pointer(QEvent::MouseButtonRelease, 521, Qt::NoButton);

    // Dropped, it takes the row under it; every card the list shows is shown, the top ones not.
    EXPECT_GT(controller->projectArray().indexOf(dragged), 1);
    const QWidget* bounds = controller->projectScrollVC()->boundsView();
    const QRect shown(content->mapFrom(bounds, QPoint(0, 0)), bounds->size());
    for (PTProjectView* card : controller->projectArray()) {
        if (card->geometry().intersects(shown)) {
            EXPECT_TRUE(card->isVisible()) << "card " << controller->projectArray().indexOf(card);
        }
    }
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_FALSE(controller->projectArray()[i]->isVisible()) << "card " << i;
}

}  // namespace
