// The project strip's combine as a person uses it: projects chosen by clicks on the strip's window, the
// combine pressed, then the cover flow, whose cards must mark exactly the projects the combine tiles hold.

#include "DeskFixture.h"

#include "managers/ItemView.h"
#include "managers/PTCarousel.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "panels/ImageView.h"
#include "support/WheelEvents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

class ProjectStripCombineTest : public DeskFixture {
protected:
    PTFileManagerViewController* files() const { return delegate->fileViewController(); }
    PTCarousel* coverFlow() const { return files()->carouselView(); }

    // The projects whose cover-flow cards show the chosen mark, every card being on screen.
    QStringList markedInCoverFlow() const
    {
        QStringList names;
        const QList<QWidget*> items = coverFlow()->visibleItemViews();
        EXPECT_EQ(items.size(), coverFlow()->numberOfItems()) << "every card on screen";
        for (QWidget* item : items) {
            auto* card = qobject_cast<PTProjectView*>(item);
            if (!card || !card->model())
                continue;
            EXPECT_EQ(card->chosenMark()->isVisibleTo(card), card->selected());
            if (card->selected())
                names.append(card->model()->curProjectName());
        }
        names.sort();
        return names;
    }
    // The list cards that a click on the strip's window at a card's middle reaches, in list order.
    QList<PTProjectView*> listCardsInSight() const
    {
        QList<PTProjectView*> cards;
        for (PTProjectView* card : files()->projectArray()) {
            if (!card)
                continue;  // far out of sight
            const QWidget* hit = QApplication::widgetAt(card->mapToGlobal(QPoint(100, 30)));
            if (hit && (hit == card || card->isAncestorOf(hit)))
                cards.append(card);
        }
        return cards;
    }
    QStringList tileTitles() const
    {
        QStringList names;
        for (const ItemView* tile : files()->cobProjectsArray())
            names.append(tile->textField()->text());
        names.sort();
        return names;
    }

    // The cover flow's card of list index `index` brought to the middle with the wheel and clicked beside its
    // play button; returns once the cover flow is at rest again.
    void clickCoverFlowCard(int index)
    {
        PTCarousel* flow = coverFlow();
        if (const int current = flow->currentItemIndex(); current != index) {
            // A notch away from the person goes back toward the first card.
            windowSystemWheel(flow, QPoint(0, 120 * (current - index)), QPoint(), QPointF(flow->rect().center()));
            ASSERT_TRUE(waitUntil([&] { return !flow->isGliding() && flow->currentItemIndex() == index; }));
        }
        const QWidget* card = flow->itemViewAtIndex(index);
        ASSERT_NE(card, nullptr);
        const QPoint at(card->geometry().left() + 15, card->geometry().center().y());
        ASSERT_TRUE(flow->rect().contains(at));
        click(flow, at);
        ASSERT_TRUE(waitUntil([flow] { return !flow->isGliding(); }));
    }
};

}  // namespace

// Chosen in the list and combined, then seen in the cover flow: no card there is chosen, and a click on a card
// in the cover flow's combine mode marks it exactly when its project gets a tile.
TEST_F(ProjectStripCombineTest, AfterACombineTheCoverFlowMarksExactlyWhatTheTilesHold)
{
    for (const char* stem : {"Walk", "Run", "Jump", "Hop"})
        model.createProject(uniqueName(QString::fromLatin1(stem)), std::nullopt);
    model.setDocumentCurrentIndex(0);
    const QStringList names = model.projectsNameArray();
    ASSERT_GE(names.size(), 5);
    launchDesk();
    editor()->setIsFileViewExpression(true);
    ASSERT_TRUE(waitUntil([&] { return files()->projectArray().size() == names.size() && files()->view()->isVisible(); }));

    // In the list: the opened project and two others in sight, combined into the first of them.
    click(files()->cobStateBtn());
    QList<PTProjectView*> others = listCardsInSight();
    others.removeIf([](const PTProjectView* card) { return card->selected(); });
    ASSERT_GE(others.size(), 2);
    QStringList left = names;
    for (PTProjectView* card : others.mid(0, 2)) {
        left.removeOne(card->model()->curProjectName());
        click(card, QPoint(100, 30));
    }
    ASSERT_EQ(files()->selectedProjects().size(), 3);
    const QString kept = files()->selectedProjects().first();
    ASSERT_EQ(kept, names[0]) << "the opened project comes first in the list";
    click(files()->cobFileBtn());
    ASSERT_TRUE(waitUntil([this] { return !files()->cobState(); }));
    ASSERT_EQ(model.projectsNameArray(), left);
    ASSERT_EQ(model.currentProjectName(), kept);

    click(files()->typeChangeButton());
    ASSERT_EQ(files()->pvType(), 1);
    EXPECT_EQ(markedInCoverFlow(), QStringList()) << "outside combine mode nothing is chosen";

    // Combine mode in the cover flow: the opened project first, then clicks on cards, each chosen and left again.
    click(files()->cobStateBtn());
    ASSERT_TRUE(files()->cobState());
    EXPECT_EQ(tileTitles(), QStringList{kept});
    EXPECT_EQ(markedInCoverFlow(), tileTitles());
    for (const int index : {1, 2, 1, 0, 2, 1}) {
        SCOPED_TRACE(index);
        clickCoverFlowCard(index);
        EXPECT_EQ(markedInCoverFlow(), tileTitles());
    }
    EXPECT_EQ(tileTitles(), QStringList{left[1]});

    // Left without combining: nothing stays chosen.
    click(files()->cobCancelBtn());
    EXPECT_EQ(markedInCoverFlow(), QStringList());
}

// A project whose folder is a link (moved to another disk while the program runs) chosen with another and
// combined: the strip's combine answers no in the window's line of alerts, naming it, and no project or folder
// changes.
TEST_F(ProjectStripCombineTest, ACombineOfAProjectWhoseFolderIsALinkIsRefusedAndTold)
{
    const QString walk = uniqueName(QStringLiteral("Walk"));
    const QString run = uniqueName(QStringLiteral("Run"));
    model.createProject(run, std::nullopt);
    model.createProject(walk, std::nullopt);
    const QStringList names = model.projectsNameArray();
    const QString folder = PTDataModel::projectPathWithProjectName(walk);
    const QString moved = folder + QStringLiteral(" on another disk");
    ASSERT_TRUE(QDir().rename(folder, moved));
    ASSERT_TRUE(QFile::link(moved, folder));
    launchDesk();
    editor()->setIsFileViewExpression(true);
    ASSERT_TRUE(waitUntil([&] { return files()->projectArray().size() == names.size() && files()->view()->isVisible(); }));

    // The opened project (the one with the link) comes first; another chosen with a click.
    click(files()->cobStateBtn());
    ASSERT_EQ(files()->selectedProjects(), QStringList{walk});
    for (PTProjectView* card : listCardsInSight()) {
        if (card->model() && card->model()->curProjectName() == run)
            click(card, QPoint(100, 30));
    }
    ASSERT_EQ(files()->selectedProjects().size(), 2);
    click(files()->cobFileBtn());
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(QStringLiteral("cannot be combined")) != nullptr; }));
    EXPECT_NE(alertButtonNaming(QStringLiteral("\u201c%1\u201d cannot be combined").arg(walk)), nullptr);
    EXPECT_EQ(model.projectsNameArray(), names);
    EXPECT_TRUE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("cannot be combined")));
}
