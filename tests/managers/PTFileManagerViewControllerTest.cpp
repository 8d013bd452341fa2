#include "ManagersFixture.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "managers/ItemView.h"
#include "managers/PTCarousel.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "managers/ProjectEditViewController.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageView.h"
#include "media/PTPlayView.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/AlertView.h"
#include "panels/ImageButton.h"
#include "panels/ScrollVC.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <thread>

namespace {

class PTFileManagerViewControllerTest : public ManagersFixture {
protected:
    // Walk, Run and Jump, Run current; the project manager shown at the strip's size.
    void SetUp() override
    {
        listProjects({QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")}, 1);
        controller = std::make_unique<PTFileManagerViewController>(model());
        controller->view()->resize(243, 700);
        controller->loadView();
    }
    void TearDown() override
    {
        controller.reset();
        editor.reset();
    }

    // The cards show the model's list, in order, with exactly the current project's card opened.
    void expectInStep()
    {
        const QList<std::shared_ptr<ProjectDataModel>> models = model().projectModelArray();
        const QList<PTProjectView*> cards = controller->projectArray();
        ASSERT_EQ(cards.size(), models.size());
        const std::shared_ptr<ProjectDataModel> current = model().currentProjectDataModel();
        for (qsizetype i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cards[i]->model(), models[i]);
            EXPECT_EQ(cards[i]->opened(), models[i] == current);
            EXPECT_EQ(cards[i]->geometry(), QRect(5, static_cast<int>(60 * i), 190, 60));
        }
        EXPECT_EQ(controller->carouselView()->numberOfItems(), models.size());
        // A carousel card chosen opens the project at its index: it must show that project.
        for (qsizetype i = 0; i < models.size(); ++i) {
            if (const PTProjectView* card = carouselCard(static_cast<int>(i))) {
                SCOPED_TRACE(i);
                EXPECT_EQ(card->model(), models[i]);
            }
        }
        if (editor) {
            EXPECT_EQ(editor->prjModel(), current);
        }
    }

    PTProjectView* carouselCard(int index) const
    {
        return qobject_cast<PTProjectView*>(controller->carouselView()->itemViewAtIndex(index));
    }

    // The editor bound to the current project as the application binds it at launch.
    void bindEditor()
    {
        editor = std::make_unique<DesktopViewController>(model(), undo);
        editor->view()->resize(1280, 750);
        editor->layOutDesk(QRect(100, 100, 800, 600));
        editor->currentDataModelUpdataNotification();
    }

    // The test's own, as every folder it writes: suites side by side must not share one history.
    PTUndoManager undo{QDir(TestFolders::root()).filePath(QStringLiteral("Undo"))};
    std::unique_ptr<DesktopViewController> editor;
    std::unique_ptr<PTFileManagerViewController> controller;
};

}  // namespace

TEST_F(PTFileManagerViewControllerTest, LoadShowsEveryProjectWithTheCurrentOneOpened)
{
    expectInStep();
    EXPECT_EQ(controller->opendProjectView(), controller->projectArray()[1]);
    EXPECT_EQ(controller->openedProject(), QStringLiteral("Run"));
    EXPECT_EQ(controller->carouselView()->currentItemIndex(), 1);
    ASSERT_NE(carouselCard(1), nullptr);
    EXPECT_TRUE(carouselCard(1)->opened());
    EXPECT_EQ(carouselCard(1)->model(), project(1));
    // Three rows do not fill the list: the content is as high as what is visible.
    EXPECT_EQ(controller->projectScrollVC()->contentSize().height(),
              controller->projectScrollVC()->boundsView()->height());
}

TEST_F(PTFileManagerViewControllerTest, ReloadReusesCardsAndFollowsChangesMadeElsewhere)
{
    const QList<PTProjectView*> before = controller->projectArray();
    ASSERT_TRUE(model().createProject(QStringLiteral("Hop"), std::nullopt));
    NotificationCenter::defaultCenter().postNotification(kFileManagerNeedUpdataNotification);
    expectInStep();
    EXPECT_EQ(controller->projectArray().mid(0, 3), before);
    EXPECT_EQ(controller->openedProject(), QStringLiteral("Hop"));

    model().removeProjects({QStringLiteral("Walk"), QStringLiteral("Hop")});
    controller->reloadData();
    expectInStep();
    // The projects kept keep their cards.
    EXPECT_EQ(controller->projectArray(), before.mid(1, 2));

    // Another part of the application makes a project current and announces it.
    model().setDocumentCurrentIndex(0);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    expectInStep();
    EXPECT_EQ(controller->projectTitleTF()->text(), QStringLiteral("Run"));
}

TEST_F(PTFileManagerViewControllerTest, OpeningACardOrACarouselItemMakesItCurrentInTheEditor)
{
    bindEditor();
    ASSERT_EQ(editor->prjModel(), project(1));
    click(controller->projectArray()[2], QPointF(100, 30));
    EXPECT_EQ(model().documentCurrentIndex(), 2);
    expectInStep();
    EXPECT_EQ(controller->projectTitleTF()->text(), QStringLiteral("Jump"));
    EXPECT_EQ(controller->carouselView()->currentItemIndex(), 2);

    controller->setPvType(1);
    PTCarousel* carousel = controller->carouselView();
    // Item 0 stands behind item 1; its top edge shows.
    const QRect walkCard = carousel->itemViewAtIndex(0)->geometry();
    click(carousel, QPointF(walkCard.center().x(), walkCard.top() + 5));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
    expectInStep();
    EXPECT_TRUE(carouselCard(0)->opened());
    EXPECT_FALSE(carouselCard(2)->opened());
    EXPECT_EQ(controller->projectTitleTF()->text(), QStringLiteral("Walk"));
    ASSERT_TRUE(waitUntil([&] { return !carousel->isGliding(); }));
    EXPECT_EQ(carousel->currentItemIndex(), 0);
}

TEST_F(PTFileManagerViewControllerTest, PagesAddedInTheEditorShowInTheEditedProjectsCounts)
{
    controller->typeChangeButton()->click();
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    runProject->createImageAtPage(2);
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    walkProject->createImageAtPage(2);
    NotificationCenter::defaultCenter().postNotification(
        kProjectDataModelDidChangeNotification, nullptr,
        {{QStringLiteral("ProjectName"), QStringLiteral("Run")}, {QStringLiteral("Page"), 2},
         {QStringLiteral("Type"), QStringLiteral("ModelEdit")}});
    EXPECT_EQ(controller->projectArray()[1]->framesCountTF()->text(), QStringLiteral("2 Frames"));
    EXPECT_EQ(controller->projectFramesTF()->text(), QStringLiteral("2 Frames"));
    // Only the project the notice names.
    EXPECT_EQ(controller->projectArray()[0]->framesCountTF()->text(), QStringLiteral("1 Frames"));
}

// The editor's undo and redo change the page count as much as its commands do.
TEST_F(PTFileManagerViewControllerTest, CountsFollowUndoAndRedoOfPageChanges)
{
    bindEditor();
    const ModelViewOutlets& o = editor->outlets();
    editor->buttonPressed(o.frameNewBtn);
    editor->buttonPressed(o.frameNewBtn);
    editor->deleteCurPaper();
    PTProjectView* card = controller->projectArray()[1];
    EXPECT_EQ(card->framesCountTF()->text(), QStringLiteral("2 Frames"));
    struct Step {
        ImageButton* button;
        int pages;
    };
    for (const Step& step : {Step{o.undoBtn, 3}, Step{o.redoBtn, 2}, Step{o.undoBtn, 3}}) {
        editor->buttonPressed(step.button);
        const auto runProject = project(1);
        ASSERT_NE(runProject, nullptr);
        ASSERT_EQ(runProject->imageCount(), step.pages);
        const QString count = QStringLiteral("%1 Frames").arg(step.pages);
        EXPECT_EQ(card->framesCountTF()->text(), count);
        EXPECT_EQ(controller->projectFramesTF()->text(), count);
    }
}

// A background drawn for the project shows on its cards, in the list and in the carousel, once drawn.
TEST_F(PTFileManagerViewControllerTest, ABackgroundDrawnForTheProjectShowsOnItsCards)
{
    controller->setPvType(1);
    bindEditor();
    // The background manager's menu: a new background to draw.
    editor->selectBackground();
    editor->backgroundManager()->addNewMenuBtn()->click();
    ASSERT_TRUE(model().editBackground());
    QImage stroke(gDrawingSize, QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::green);
    editor->outlets().drawView->pasteImage(stroke);
    editor->setLayPosition(2);
    ASSERT_FALSE(model().editBackground());
    for (PTProjectView* card : {controller->projectArray()[1], carouselCard(1)}) {
        ASSERT_NE(card, nullptr);
        // A card's player reads its pictures once it is painted.
        card->grab();
        card->playView()->waitForImages();
        const QImage shown = card->playView()->shownBackgroundImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), 0xff00ff00);
    }
}

TEST_F(PTFileManagerViewControllerTest, SwitchingLayoutsKeepsTheOpenedProjectAndItsTitle)
{
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    runProject->createImageAtPage(2);
    controller->reloadData();
    controller->typeChangeButton()->click();
    EXPECT_EQ(controller->pvType(), 1);
    EXPECT_TRUE(controller->carouselView()->isVisibleTo(controller->view()));
    EXPECT_FALSE(controller->projectScrollVC()->view()->isVisibleTo(controller->view()));
    EXPECT_EQ(controller->projectTitleTF()->text(), QStringLiteral("Run"));
    EXPECT_EQ(controller->projectFramesTF()->text(), QStringLiteral("2 Frames"));
    EXPECT_EQ(controller->carouselView()->currentItemIndex(), 1);
    controller->typeChangeButton()->click();
    EXPECT_EQ(controller->pvType(), 0);
    EXPECT_EQ(controller->openedProject(), QStringLiteral("Run"));
    expectInStep();
}

// A name too long for the carousel's title is shortened with an ellipsis, never cut; the tool tip holds it whole.
TEST_F(PTFileManagerViewControllerTest, TheCarouselTitleShortensALongNameWithAnEllipsis)
{
    const QString name = QStringLiteral("The long walk home through the rain, second version with the umbrella");
    ASSERT_TRUE(model().changeProjectName(name, QStringLiteral("Run")));
    controller->reloadData();
    controller->setPvType(1);
    controller->view()->show();
    auto* title = dynamic_cast<ElidedLabel*>(controller->projectTitleTF());
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), name);
    EXPECT_TRUE(title->shownText().contains(QChar(0x2026))) << title->shownText().toStdString();
    EXPECT_LE(QFontMetrics(title->shownFont()).horizontalAdvance(title->shownText()), title->contentsRect().width());
    title->grab();  // painted as the window paints it
    EXPECT_EQ(title->toolTip(), name);
}

TEST_F(PTFileManagerViewControllerTest, RenamingTheOpenedProjectRetitlesTheCarousel)
{
    bindEditor();
    controller->setPvType(1);
    controller->renameFileBtn()->click();
    PTProjectView* opened = controller->opendProjectView();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->editor(), nullptr);
    opened->editor()->setTitleString(QStringLiteral("Sprint"));
    opened->editor()->editFinish();
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Sprint"));
    EXPECT_EQ(controller->projectTitleTF()->text(), QStringLiteral("Sprint"));
    EXPECT_EQ(opened->projectNameField()->text(), QStringLiteral("Sprint"));
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, DraggingACardAcrossTheCurrentOneReordersAndKeepsItCurrent)
{
    bindEditor();
    PTProjectView* walk = controller->projectArray()[0];
    PTProjectView* run = controller->projectArray()[1];
    PTProjectView* jump = controller->projectArray()[2];
    // The pointer's path in the window, which the card follows; the list starts 30 points down.
    const auto pointer = [walk](QEvent::Type type, int y, Qt::MouseButtons buttons) {
        mouse(walk, type, walk->mapFrom(walk->window(), QPointF(100, y)), buttons);
    };
    pointer(QEvent::MouseButtonPress, 60, Qt::LeftButton);
    // Each step places the others for where the card stood before the step moves it.
    pointer(QEvent::MouseMove, 100, Qt::LeftButton);
    pointer(QEvent::MouseMove, 101, Qt::LeftButton);
    // Over row 1: the others leave that row free.
    EXPECT_EQ(walk->geometry().y(), 41);
    EXPECT_EQ(run->geometry().y(), 0);
    EXPECT_EQ(jump->geometry().y(), 120);
    pointer(QEvent::MouseMove, 160, Qt::LeftButton);
    pointer(QEvent::MouseMove, 161, Qt::LeftButton);
    EXPECT_EQ(run->geometry().y(), 0);
    EXPECT_EQ(jump->geometry().y(), 60);
    pointer(QEvent::MouseButtonRelease, 161, Qt::NoButton);

    EXPECT_EQ(model().projectsNameArray(),
              (QStringList{QStringLiteral("Run"), QStringLiteral("Jump"), QStringLiteral("Walk")}));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Run"));
    EXPECT_EQ(controller->projectArray(), (QList<PTProjectView*>{run, jump, walk}));
    EXPECT_FALSE(walk->opened());
    expectInStep();
    EXPECT_EQ(controller->carouselView()->currentItemIndex(), 2);
}

TEST_F(PTFileManagerViewControllerTest, DeleteRemovesTheProjectOfTheCardThatAsked)
{
    bindEditor();
    // The confirmation comes from the carousel's Jump card while Run is opened.
    PTProjectView* asking = carouselCard(2);
    ASSERT_NE(asking, nullptr);
    asking->deleteProject();
    asking->alertView()->ok(nullptr);
    EXPECT_EQ(model().projectsNameArray(), (QStringList{QStringLiteral("Walk"), QStringLiteral("Run")}));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Run"));
    expectInStep();

    // A confirmation raised for a project, answered after the card shows another, still deletes the first.
    PTProjectView* first = controller->projectArray()[0];
    first->deleteProject();
    first->setModel(project(1));
    first->alertView()->ok(nullptr);
    EXPECT_EQ(model().projectsNameArray(), QStringList{QStringLiteral("Run")});
    expectInStep();

    // Deleting the last project leaves the new start-up project, current and opened.
    controller->projectArray()[0]->deleteProject();
    controller->projectArray()[0]->alertView()->ok(nullptr);
    EXPECT_EQ(model().projectsNameArray(), QStringList{PTDataModel::kDefaultProjectName});
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, CarouselCardsReusedWhileScrollingShowWhetherTheirProjectIsOpened)
{
    // Nine projects, the last one current: the carousel cannot show them all at once.
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(model().createProject(QStringLiteral("Extra%1").arg(i), std::nullopt));
    controller->reloadData();
    controller->setPvType(1);
    PTCarousel* carousel = controller->carouselView();
    ASSERT_EQ(carousel->currentItemIndex(), 8);
    const std::shared_ptr<ProjectDataModel> current = model().currentProjectDataModel();
    for (const int target : {0, 8, 4}) {
        SCOPED_TRACE(target);
        carousel->scrollToItemAtIndex(target, false);
        for (QWidget* item : carousel->visibleItemViews()) {
            const auto* card = qobject_cast<PTProjectView*>(item);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->opened(), card->model() == current) << card->model()->curProjectName().toStdString();
        }
    }
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, TheLastCardMayDeleteItsOwnProject)
{
    // The reload removes the very card whose confirmation is being answered.
    PTProjectView* last = controller->projectArray()[2];
    last->deleteProject();
    last->alertView()->ok(nullptr);
    EXPECT_EQ(model().projectsNameArray(), (QStringList{QStringLiteral("Walk"), QStringLiteral("Run")}));
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, OnlyAnEditOfPageOneRedrawsTheEditedProjectsCards)
{
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    paintFirstIcon(*walkProject, Qt::red);
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    paintFirstIcon(*runProject, Qt::red);
    controller->reloadData();
    // What a card shows once painted.
    const auto shownColour = [](PTProjectView* card) {
        card->grab();
        card->playView()->waitForImages();
        QCoreApplication::processEvents();
        return card->playView()->shownPageImage().pixelColor(1, 1);
    };
    const auto post = [](int page, const QString& name) {
        QVariantMap info{{QStringLiteral("Page"), page}};
        if (!name.isEmpty())
            info.insert(QStringLiteral("ProjectName"), name);
        // The editor's store reports from its worker.
        std::thread worker([info] {
            NotificationCenter::defaultCenter().postNotification(
                kProjectDataModelDidChangeNotification, nullptr, info);
        });
        worker.join();
    };
    PTProjectView* walk = controller->projectArray()[0];
    PTProjectView* run = controller->projectArray()[1];
    // Every first load must be over before the icons change under them.
    for (PTProjectView* card : {walk, run, carouselCard(0), carouselCard(1)})
        ASSERT_TRUE(waitUntil([&] { return shownColour(card) == QColor(Qt::red); }));
    paintFirstIcon(*walkProject, Qt::blue);
    paintFirstIcon(*runProject, Qt::blue);

    post(2, QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownColour(run), QColor(Qt::red));
    // No name: the current project's cards.
    post(1, QString());
    EXPECT_TRUE(waitUntil([&] { return shownColour(run) == QColor(Qt::blue); }));
    EXPECT_TRUE(waitUntil([&] { return shownColour(carouselCard(1)) == QColor(Qt::blue); }));
    EXPECT_EQ(shownColour(walk), QColor(Qt::red));
    // A store that lands after a switch names the project it edited.
    post(1, QStringLiteral("Walk"));
    EXPECT_TRUE(waitUntil([&] { return shownColour(walk) == QColor(Qt::blue); }));
}

namespace {

TEST_F(PTFileManagerViewControllerTest, APlacementStopsTheSlideUnderWay)
{
    QWidget window;
    controller->view()->setParent(&window);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->geometry();
    const auto onScreen = [&](const QRectF& yUp) {
        return SpecGeometry::toQt(yUp, area.height()).translated(area.topLeft()).toRect();
    };
    const QRectF tucked(-218, 200, 243, 400);
    const QRectF shown(0, 200, 243, 400);

    // Sliding out, then placed at once (as a zoom places it): the slide must not carry the window off again.
    controller->updateWindowWithFrame(tucked, QRectF(), true);
    controller->updateWindowWithFrame(shown, QRectF(), false);
    const auto sliding = [&] {
        const QList<QPropertyAnimation*> slides = window.findChildren<QPropertyAnimation*>();
        return std::any_of(slides.cbegin(), slides.cend(),
                           [](const QPropertyAnimation* slide) { return slide->state() == QAbstractAnimation::Running; });
    };
    ASSERT_TRUE(waitUntil([&] { return !sliding(); }));
    EXPECT_EQ(window.geometry(), onScreen(shown));
}

}  // namespace

TEST_F(PTFileManagerViewControllerTest, NewAndDuplicateAddCardsAtTheEndAndTheEditorFollowsTheCurrentProject)
{
    bindEditor();
    controller->addFileBtn()->click();
    const QString made = model().currentProjectName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(made).hasMatch()) << made.toStdString();
    EXPECT_EQ(model().projectsNameArray().size(), 4);
    EXPECT_EQ(model().projectsNameArray().last(), made);
    expectInStep();

    // A duplicate is made of the project opened when the button was pressed, even when another card is
    // opened before the copy is made; the copy goes last and the current project stays.
    click(controller->projectArray()[1], QPointF(100, 30));
    controller->dupFileBtn()->click();
    click(controller->projectArray()[0], QPointF(100, 30));
    ASSERT_TRUE(waitUntil([&] { return model().projectsNameArray().size() == 5; }));
    EXPECT_EQ(model().projectsNameArray().last(), QStringLiteral("Runcopy1"));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Walk"));
    expectInStep();
    controller->dupFileBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return model().projectsNameArray().size() == 6; }));
    controller->dupFileBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return model().projectsNameArray().size() == 7; }));
    EXPECT_EQ(model().projectsNameArray().mid(5), (QStringList{QStringLiteral("Walkcopy1"), QStringLiteral("Walkcopy2")}));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Walk"));
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, CombineModeChoosesUpToFourProjectsAndJoinsThemIntoTheFirstInListOrder)
{
    ASSERT_TRUE(model().createProject(QStringLiteral("Hop"), std::nullopt));
    ASSERT_TRUE(model().createProject(QStringLiteral("Skip"), std::nullopt));
    model().setDocumentCurrentIndex(3);
    const auto skipProject = project(3);
    ASSERT_NE(skipProject, nullptr);
    skipProject->createImageAtPage(2);
    bindEditor();
    controller->reloadData();
    ASSERT_EQ(controller->openedProject(), QStringLiteral("Hop"));

    controller->cobStateBtn()->click();
    EXPECT_TRUE(controller->cobState());
    EXPECT_TRUE(controller->cobView()->isVisibleTo(controller->view()));
    EXPECT_FALSE(controller->editBtnsView()->isVisibleTo(controller->view()));
    EXPECT_EQ(controller->selectedProjects(), QStringList{QStringLiteral("Hop")}) << "the opened project comes first";
    // Clicks choose instead of opening; the tiles follow the list's order, not the order of the clicks.
    const QList<PTProjectView*> cards = controller->projectArray();
    click(cards[1], QPointF(100, 30));
    click(cards[2], QPointF(100, 30));
    click(cards[0], QPointF(100, 30));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Hop"));
    click(cards[4], QPointF(100, 30));
    EXPECT_FALSE(cards[4]->selected()) << "a fifth project is refused";
    click(cards[0], QPointF(100, 30));
    EXPECT_FALSE(cards[0]->selected());
    EXPECT_EQ(controller->selectedProjects(),
              (QStringList{QStringLiteral("Run"), QStringLiteral("Jump"), QStringLiteral("Hop")}));
    const QList<ItemView*> tiles = controller->cobProjectsArray();
    ASSERT_EQ(tiles.size(), 3);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->geometry(), QRect(static_cast<int>(40 * i), 0, 40, 40));
        EXPECT_EQ(tiles[i]->textField()->text(), controller->selectedProjects()[i]);
        // A title a person reads: dark, and at least 9 pixels high.
        EXPECT_GE(tiles[i]->textField()->font().pixelSize(), 9);
        EXPECT_LT(tiles[i]->textField()->palette().color(QPalette::WindowText).lightness(), 100);
    }
    // A chosen card is marked, not only faded: on the light strip a faded card is hard to tell.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(cards[i]->model()->curProjectName().toStdString());
        EXPECT_EQ(cards[i]->chosenMark()->isVisibleTo(cards[i]), cards[i]->selected());
    }

    // The editor shows Hop, which is joined into Run: Run becomes current and the editor follows.
    const std::shared_ptr<ProjectDataModel> run = project(1);
    ASSERT_NE(run, nullptr);
    controller->cobFileBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return !controller->cobState(); }));
    EXPECT_EQ(model().projectsNameArray(),
              (QStringList{QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Skip")}));
    EXPECT_EQ(run->imageCount(), 4);
    EXPECT_EQ(model().currentProjectDataModel(), run);
    EXPECT_TRUE(controller->cobProjectsArray().isEmpty());
    EXPECT_TRUE(controller->selectedProjects().isEmpty());
    EXPECT_TRUE(controller->editBtnsView()->isVisibleTo(controller->view()));
    expectInStep();

    // Leaving without combining changes no project and clears every mark.
    controller->cobStateBtn()->click();
    click(controller->projectArray()[0], QPointF(100, 30));
    EXPECT_EQ(controller->cobProjectsArray().size(), 2);
    controller->cobCancelBtn()->click();
    EXPECT_TRUE(controller->cobProjectsArray().isEmpty());
    EXPECT_TRUE(controller->selectedProjects().isEmpty());
    EXPECT_EQ(model().projectsNameArray().size(), 3);
    expectInStep();
}

TEST_F(PTFileManagerViewControllerTest, ACombineJoinsTheProjectsChosenWhenItWasPressed)
{
    controller->cobStateBtn()->click();
    click(controller->projectArray()[2], QPointF(100, 30));
    controller->cobFileBtn()->click();
    // Before the combine runs, the first chosen project moves to the end of the list and is renamed.
    ASSERT_TRUE(model().moveProject(QStringLiteral("Run"), 2));
    ASSERT_TRUE(model().changeProjectName(QStringLiteral("Sprint"), QStringLiteral("Run")));
    ASSERT_TRUE(waitUntil([&] { return !controller->cobState(); }));
    EXPECT_EQ(model().projectsNameArray(), (QStringList{QStringLiteral("Walk"), QStringLiteral("Sprint")}));
    EXPECT_EQ(model().currentProjectName(), QStringLiteral("Sprint"));
    expectInStep();
}
