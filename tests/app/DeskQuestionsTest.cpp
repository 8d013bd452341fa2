// The desk's questions in the running shell: a confirmation, or the delete-or-clear chooser, holds the desk's
// window and the side windows around it until it is answered; it has the keyboard, answers Return (its default
// button) and Escape (cancel), and acts on the page it asked about.

#include "DeskFixture.h"

#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/PTBackgroundView.h"
#include "platform/LocalizedString.h"

#include <QScreen>

#include <functional>

namespace {

class DeskQuestionsTest : public DeskFixture {
protected:
    // A project of `count` pages made with the desk's keys, showing page `page`.
    void launchOnPage(int count, int page)
    {
        launchDesk();
        for (int i = 1; i < count; ++i)
            type('n');
        for (int i = count; i > page; --i)
            type(Qt::Key_Up);
        project = editor()->prjModel();
        ASSERT_NE(project, nullptr);
        ASSERT_EQ(project->imageCount(), count);
        ASSERT_EQ(editor()->cuPage(), page);
    }

    // The question holds the desk: it is modal to the desk's window and stands above it, and it has the
    // keyboard.
    void expectHoldsTheDesk(QWidget* question)
    {
        QWidget* desk = delegate->mainWindow();
        EXPECT_NE(question, desk);
        EXPECT_EQ(question->windowModality(), Qt::WindowModal);
        ASSERT_NE(question->windowHandle(), nullptr);
        EXPECT_EQ(question->windowHandle()->transientParent(), desk->windowHandle());
        EXPECT_TRUE(waitUntil([question] { return QGuiApplication::focusWindow() == question->windowHandle(); }));
    }

    // The question on screen that names `question` has the keyboard, as it takes it when it shows.
    static bool questionHasKeyboard(const char* question)
    {
        return waitUntil([question] {
            const LXButton* answer = alertButtonNaming(LocalizedString(QLatin1String(question)));
            return answer && QGuiApplication::focusWindow() == answer->window()->windowHandle();
        });
    }

    // Keys that would change the page, add one or ask again, typed where the keyboard is and into the desk's
    // window itself: none of them may act while the question is open.
    void typeEverywhere(std::initializer_list<Qt::Key> keys)
    {
        for (const Qt::Key key : keys) {
            type(key);
            QTest::keyClick(delegate->mainWindow()->windowHandle(), key);
        }
    }

    std::shared_ptr<ProjectDataModel> project;
};

TEST_F(DeskQuestionsTest, TheDeleteQuestionHoldsTheDeskAndDeletesThePageItAskedAbout)
{
    launchOnPage(5, 2);
    QStringList expected = pageLays(*project);
    expected.removeAt(1);

    type(Qt::Key_Delete);
    LXButton* answer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (answer = alertButtonNaming(LocalizedString(QStringLiteral("DeleteAlert")))); }));
    QWidget* question = answer->window();
    expectHoldsTheDesk(question);

    // "Last frame", "New frame", another question: nothing of it happens behind the question.
    typeEverywhere({Qt::Key_Right, Qt::Key_N, Qt::Key_C, Qt::Key_Delete});
    EXPECT_EQ(editor()->cuPage(), 2);
    EXPECT_EQ(project->imageCount(), 5);
    EXPECT_EQ(shownWindowsHolding<LXButton>().size(), 1);
    type(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([question] { return !question->isVisible(); }));
    EXPECT_EQ(pageLays(*project), expected) << "page 2 is gone, page 5 is kept";
    EXPECT_EQ(editor()->cuPage(), 1);
}

TEST_F(DeskQuestionsTest, TheClearQuestionIsAskedOnceEscapeKeepsTheDrawingAndReturnClearsThePageAsked)
{
    launchOnPage(2, 2);
    drawAcrossCanvas();
    ASSERT_TRUE(canvasDrawn());

    type('c');
    LXButton* answer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (answer = alertButtonNaming(LocalizedString(QStringLiteral("ClearAlert")))); }));
    QWidget* question = answer->window();
    expectHoldsTheDesk(question);
    typeEverywhere({Qt::Key_N, Qt::Key_C, Qt::Key_Up});
    EXPECT_EQ(shownWindowsHolding<LXButton>().size(), 1) << "one question at a time";
    EXPECT_EQ(project->imageCount(), 2);
    EXPECT_EQ(editor()->cuPage(), 2);

    type(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    EXPECT_TRUE(canvasDrawn()) << "cancelled";

    type('c');
    ASSERT_TRUE(questionHasKeyboard("ClearAlert"));
    type(Qt::Key_Enter);
    ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    EXPECT_FALSE(canvasDrawn());
    EXPECT_EQ(editor()->cuPage(), 2);
}

TEST_F(DeskQuestionsTest, TheChooserHoldsTheDeskItsDefaultIsTheButtonThatOpenedItAndEscapeCancels)
{
    launchOnPage(3, 2);
    const QStringList before = pageLays(*project);
    const struct {
        ImageButton* opener;
        const char* question;
    } cases[] = {
        {outlets().frameDeleteBtn, "DeleteAlert"},
        {outlets().frameClearBtn, "ClearAlert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        click(c.opener);
        QList<QWidget*> choosers;
        ASSERT_TRUE(waitUntil([&] { return !(choosers = shownWindowsHolding<DeleteAlertView>()).isEmpty(); }));
        ASSERT_EQ(choosers.size(), 1);
        expectHoldsTheDesk(choosers.first());
        typeEverywhere({Qt::Key_Right, Qt::Key_N});
        EXPECT_EQ(editor()->cuPage(), 2);
        EXPECT_EQ(project->imageCount(), 3);

        // Escape closes the chooser; opened again, Return picks the button that opened it, and Escape
        // cancels the question that follows.
        type(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<DeleteAlertView>().isEmpty(); }));
        click(c.opener);
        ASSERT_TRUE(waitUntil([] {
            const QList<QWidget*> shown = shownWindowsHolding<DeleteAlertView>();
            return !shown.isEmpty() && QGuiApplication::focusWindow() == shown.first()->windowHandle();
        }));
        type(Qt::Key_Return);
        ASSERT_TRUE(questionHasKeyboard(c.question));
        EXPECT_TRUE(shownWindowsHolding<DeleteAlertView>().isEmpty());
        type(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    }
    EXPECT_EQ(pageLays(*project), before);
    EXPECT_EQ(editor()->cuPage(), 2);
}

TEST_F(DeskQuestionsTest, AClickBesideTheChoosersPanelCancelsIt)
{
    launchOnPage(2, 1);
    click(outlets().frameDeleteBtn);
    QList<QWidget*> choosers;
    ASSERT_TRUE(waitUntil([&] { return !(choosers = shownWindowsHolding<DeleteAlertView>()).isEmpty(); }));
    auto* chooser = choosers.first()->findChild<DeleteAlertView*>();
    ASSERT_NE(chooser, nullptr);
    click(chooser, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([] { return shownWindowsHolding<DeleteAlertView>().isEmpty(); }));
    EXPECT_EQ(project->imageCount(), 2);
}

// Closed by the window manager instead of answered, a question is cancelled: nothing happens to the page,
// and the same question can be asked again.
TEST_F(DeskQuestionsTest, AQuestionClosedByTheWindowManagerIsCancelledAndCanBeAskedAgain)
{
    launchOnPage(2, 2);
    drawAcrossCanvas();
    ASSERT_TRUE(canvasDrawn());
    const struct {
        const char* name;
        std::function<void()> ask;
        QList<QWidget*> (*shown)();
    } cases[] = {
        {"chooser", [this] { click(outlets().frameClearBtn); }, &shownWindowsHolding<DeleteAlertView>},
        {"clear alert", [this] { type('c'); }, &shownWindowsHolding<LXButton>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool closeIt : {true, false}) {
            c.ask();
            QList<QWidget*> questions;
            ASSERT_TRUE(waitUntil([&] {
                return (questions = c.shown()).size() == 1 &&
                       QGuiApplication::focusWindow() == questions.first()->windowHandle();
            })) << "asked again, with the keyboard";
            if (closeIt)
                questions.first()->windowHandle()->close();
            else
                type(Qt::Key_Escape);
            // Gone, and the keyboard is back with the desk.
            ASSERT_TRUE(waitUntil([&] {
                return c.shown().isEmpty() && QGuiApplication::focusWindow() == delegate->mainWindow()->windowHandle();
            }));
        }
        EXPECT_TRUE(canvasDrawn());
        EXPECT_EQ(project->imageCount(), 2);
        EXPECT_EQ(editor()->cuPage(), 2);
    }
}

// A project card asks about its own project over the project strip: the strip, the desk and the other side
// windows wait for the answer.
TEST_F(DeskQuestionsTest, AProjectCardsDeleteQuestionHoldsTheStripAndTheDesk)
{
    model.createProject(uniqueName(QStringLiteral("Other")), std::nullopt);
    launchDesk();
    editor()->setIsFileViewExpression(true);
    PTFileManagerViewController* files = delegate->fileViewController();
    ASSERT_TRUE(waitUntil([&] { return files->projectArray().size() >= 2; }));
    // The opened project's card offers its deletion.
    PTProjectView* card = nullptr;
    for (PTProjectView* each : files->projectArray()) {
        if (each && each->model() == editor()->prjModel())
            card = each;
    }
    ASSERT_NE(card, nullptr);
    const qsizetype projects = model.projectsNameArray().size();
    ASSERT_TRUE(waitUntil([card] { return card->delBtn()->isVisible(); }));
    click(card->delBtn());
    LXButton* answer = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (answer = alertButtonNaming(LocalizedString(QStringLiteral("DeleteAnimationAlert")))); }));
    QWidget* question = answer->window();
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_EQ(question->windowHandle()->transientParent(), card->window()->windowHandle());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(question->geometry()))
        << "on the screen, not hanging off the strip's edge";
    typeEverywhere({Qt::Key_N});
    type(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    EXPECT_EQ(model.projectsNameArray().size(), projects);
}

// A drawn background of the user's own is asked about before the library deletes it, as a palette is.
TEST_F(DeskQuestionsTest, DeletingADrawnBackgroundAsksFirst)
{
    launchDesk();
    const QString name = model.backgroundLibrary().createEmptyBackground(false);
    ASSERT_FALSE(name.isEmpty());
    type('b');
    BackgroundManagerVC* manager = editor()->backgroundManager();
    ASSERT_NE(manager, nullptr);
    click(manager->libraryMenuBtn());
    ASSERT_TRUE(waitUntil([&] { return !manager->customItems().isEmpty(); }));
    click(manager->customItems().first());
    ASSERT_TRUE(manager->deleteBtn()->isVisible());

    click(manager->deleteBtn());
    LXButton* answer = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (answer = alertButtonNaming(LocalizedString(QStringLiteral("DeleteBackgroundAlert")))); }));
    expectHoldsTheDesk(answer->window());
    type(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    EXPECT_TRUE(model.backgroundLibrary().backgroundsNameArray().contains(name));

    click(manager->deleteBtn());
    ASSERT_TRUE(questionHasKeyboard("DeleteBackgroundAlert"));
    type(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); }));
    EXPECT_FALSE(model.backgroundLibrary().backgroundsNameArray().contains(name));
}

}  // namespace
