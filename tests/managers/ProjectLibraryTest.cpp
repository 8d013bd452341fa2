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
    // The list shows its top: the cards in it and the next one have their parts, the others none.
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 0.0f);
    const int inSight = (500 - 76) / 60 + 2;
    for (qsizetype i = 0; i < cards.size(); ++i)
        EXPECT_EQ(cards[i]->partsLoaded(), i < inSight) << "card " << i;

    // Wheeled to its end, the list gives the last cards their parts. (Those it went by on the way may have had
    // theirs too, as many as the display frames the wheel's turns took: that depends on the machine's speed.)
    for (int notch = 0; notch < 400; ++notch)
        windowSystemWheel(controller->projectScrollVC()->view(), QPoint(0, -120));
    EXPECT_TRUE(waitUntil([&] { return cards.last()->partsLoaded(); }));
    EXPECT_EQ(controller->projectScrollVC()->scrollValue(), 1.0f);
}

}  // namespace
