/*
 * Checks the editor's commands by pressing its buttons, delegates, sliders and alerts the way the
 * desk does, on a project that EditorFixture grows to a few pages and binds. Results are read from
 * the live project, the canvas image, the undo history and, once the store worker has drained,
 * from layer files and a fresh read of the project folder. Strokes, switches and clears are stored
 * asynchronously, so each test waits through waitForStores, StoreQueue idle or waitUntil before it
 * reads the disk. The chooser and its confirmation alerts are found as child or top-level widgets,
 * and deferred deletes are flushed so that a closed one is really gone.
 */
#include "EditorFixture.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/ChangeStore.h"
#include "editor/EditorToast.h"
#include "editor/ViewAlpha.h"
#include "media/PTPlayView.h"
#include "model/StoreQueue.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/RollView.h"
#include "panels/Slider.h"
#include "panels/SliderDelegate.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"
#include "platform/SerialQueue.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Opaque colours in QRgb's 0xAARRGGBB form, compared against what pixel() reads from the canvas
// and from layer files.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

class EditorCommandsTest : public EditorFixture {
protected:
    // An empty text on the alertTF label means no toast line is shown, which the toast tests poll
    // for.
    QString toast() const { return editor->view()->findChild<QLabel*>(QStringLiteral("alertTF"))->text(); }
    EditorToast* editorToast() const { return editor->view()->findChild<EditorToast*>(); }
    // Null once the DeleteAlertView is gone, since findChild finds no match; the tests use this to
    // see the chooser close.
    DeleteAlertView* chooser() const { return editor->view()->findChild<DeleteAlertView*>(); }
    // The project as a fresh read of its folder sees it, once the store worker wrote what it was handed.
    std::shared_ptr<ProjectDataModel> reread() const
    {
        // Draining the shared store queue first matters: without it the fresh read could still see
        // the project as it was before the last change.
        StoreQueue::shared().waitForIdle();
        return ProjectDataModel::initWithProjectName(projectName);
    }
};

TEST_F(EditorCommandsTest, GatedRowsDoNothingWhileABackgroundIsEdited)
{
    // Three pages and an open yellow background, so page 2 can enter background editing and every
    // layer switch starts out open.
    growTo(3);
    ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::yellow)));
    project->setBackgroundOpen(true);
    bind();
    editor->gotoPage(2);
    beginBackgroundEditing();
    const ModelViewOutlets& o = editor->outlets();
    // Gated presses must post no project change at all, so any notice seen here is a failure.
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    const bool loop = editor->session().isCircle();

    // Pressed as the layer panel and the menus press them, whatever the desk shows.
    for (ImageButton* gated : {o.displayABtn, o.displayBBtn, o.displayCBtn, o.firstFrameBtn, o.stepBackward,
                               o.reseveBtn, o.loopBtn, o.playBtn, o.stepForward, o.lastFrameBtn, o.openBackgroundBtn,
                               o.openMiddleGroundBtn, o.openForeGroundBtn}) {
        SCOPED_TRACE(gated->objectName().toStdString());
        // The checked state is flipped before the press, as a real click would toggle it; a press
        // that did nothing must restore the state recorded before the flip.
        const bool shown = gated->isChecked();
        gated->setChecked(!shown);
        editor->buttonPressed(gated);
        EXPECT_EQ(gated->isChecked(), shown) << "a switch that did nothing shows its old state";
        EXPECT_EQ(editor->cuPage(), 2);
        EXPECT_EQ(editor->displayState(), DisplayStateOff);
        EXPECT_FALSE(o.playView->isPlaying());
        EXPECT_EQ(editor->session().isCircle(), loop);
        EXPECT_TRUE(undo.undoArray().isEmpty());
        EXPECT_EQ(editor->state(), EditorStateBackground);
    }
    EXPECT_TRUE(project->isOpenOfBackground());
    EXPECT_TRUE(project->isOpenWithPage(2, LayPositionMiddleGround));
    EXPECT_TRUE(project->isOpenWithPage(2, LayPositionForeground));
    EXPECT_TRUE(notices.notices.isEmpty());
    // The alert line may not exist yet; if it does, a gated press must have left it empty.
    const auto* line = editor->view()->findChild<QLabel*>(QStringLiteral("alertTF"));
    EXPECT_TRUE(!line || line->text().isEmpty()) << qPrintable(line->text());

    // The ungated rows still act: a stroke on the background is undone, and the chooser offers only the clear.
    stroke(Qt::blue);
    // The blue stroke is undone only after the store worker has written it into the background
    // file.
    ASSERT_TRUE(waitUntil([&] { return pixel(read(backgroundPath()), 150, 150) == kBlue; }));
    editor->buttonPressed(o.undoBtn);
    EXPECT_NE(pixel(canvas()->image(), 150, 150), kBlue);
    stroke(Qt::red);
    editor->waitForStores();
    editor->buttonPressed(o.frameClearBtn);
    // While a background is edited the chooser offers no delete, only the clear.
    ASSERT_TRUE(chooser());
    EXPECT_FALSE(chooser()->deleteBtn()->isEnabled());
    editor->deleteAlertViewDidSelectAction(nullptr, DeleteAlertActionDelete);
    editor->deleteCurPaper();
    editor->buttonPressed(o.frameNewBtn);
    editor->buttonPressed(o.frameCopyBtn);
    // Neither the forced delete nor the new-page and copy buttons change the count, which stays at
    // 3.
    EXPECT_EQ(project->imageCount(), 3) << "the page list stays while a background is edited";
    // The red stroke survives on both the canvas and the background file, because nothing pressed
    // after it was allowed to act.
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), 0xffff0000u) << "the canvas still holds the background";
    EXPECT_EQ(pixel(read(backgroundPath()), 150, 150), 0xffff0000u);
}

TEST_F(EditorCommandsTest, VisibilitySwitchesAreSavedAtOnceAndUndone)
{
    growTo(2);
    ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::yellow)));
    project->setBackgroundOpen(true);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    // Each row pairs a switch with the Type its change notice must carry and a probe of its open
    // state, which can be asked of the live project or of a reread one.
    const struct {
        ImageButton* button;
        const char* type;
        std::function<bool(const ProjectDataModel&)> open;
    } switches[] = {
        {o.openMiddleGroundBtn, "PageEdit", [](const ProjectDataModel& p) { return p.isOpenWithPage(2, 1); }},
        {o.openForeGroundBtn, "PageEdit", [](const ProjectDataModel& p) { return p.isOpenWithPage(2, 2); }},
        {o.openBackgroundBtn, "ModelEdit", [](const ProjectDataModel& p) { return p.isOpenOfBackground(); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.button->objectName().toStdString());
        // Every switch starts enabled and open, so the single click closes it.
        ASSERT_TRUE(s.button->isEnabled());
        ASSERT_TRUE(s.button->isChecked());
        NoticeSpy notices(kProjectDataModelDidChangeNotification);
        s.button->click();
        EXPECT_FALSE(s.open(*project));
        // A layer's switch is saved by the store worker, with the page's images, and told once it is.
        editor->waitForStores();
        ASSERT_TRUE(waitUntil([&] { return !notices.notices.isEmpty(); }));
        const std::shared_ptr<ProjectDataModel> onDisk = reread();
        ASSERT_TRUE(onDisk);
        EXPECT_FALSE(s.open(*onDisk)) << "Project.plist holds the switch";
        // One notice per click: PageEdit for a page's layer, ModelEdit for the background, and
        // never an Undo key.
        ASSERT_EQ(notices.notices.size(), 1);
        EXPECT_EQ(notices.notices[0].value(QStringLiteral("Type")).toString(), QString::fromLatin1(s.type));
        EXPECT_FALSE(notices.notices[0].contains(QStringLiteral("Undo")));
        // Undo reopens the layer, checked on the live project only.
        o.undoBtn->click();
        EXPECT_TRUE(s.open(*project));
    }
    // The foreground hidden: the canvas keeps the page's own layer, invisible and closed to strokes.
    o.openForeGroundBtn->click();
    // After the loop all three layers are open again, so this click is the only one hiding the
    // foreground.
    EXPECT_FALSE(canvas()->enabled());
    EXPECT_TRUE(o.backgroundImageView->isHidden() == false);
    o.openBackgroundBtn->click();
    EXPECT_TRUE(o.backgroundImageView->isHidden());
}

TEST_F(EditorCommandsTest, TheChooserCancelsOnAPressBesideItAndTheKeptDeleteAlertShowsAgain)
{
    growTo(4);
    bind();
    const ModelViewOutlets& o = editor->outlets();

    o.frameDeleteBtn->click();
    ASSERT_TRUE(chooser());
    // A corner of the desk, away from the chooser's panel.
    const QPointF corner(chooser()->width() - 2, chooser()->height() - 2);
    QMouseEvent press(QEvent::MouseButtonPress, corner, chooser()->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chooser(), &press);
    // The chooser removes itself through a deferred delete, which must be flushed before findChild
    // stops seeing it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chooser());
    EXPECT_EQ(project->imageCount(), 4);

    // The delete alert is made once: Cancel closes it, and the next delete shows the same alert.
    const QString deleteTitle = LocalizedString(QStringLiteral("Delete"));
    o.frameDeleteBtn->click();
    // The chooser's delete button opens the confirmation alert rather than deleting at once.
    chooser()->actionReceived(chooser()->deleteBtn());
    LXButton* firstOk = nullptr;
    // Scans every visible top-level window for a button titled Delete, keeping the last match
    // found, so the alert can be recognised again later.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (LXButton* b : window->findChildren<LXButton*>())
            if (window->isVisible() && b->title() == deleteTitle)
                firstOk = b;
    ASSERT_TRUE(firstOk);
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Cancel"))));
    // Cancel hides the alert window without destroying it, so firstOk is still valid further down.
    EXPECT_FALSE(firstOk->window()->isVisible());
    EXPECT_EQ(project->imageCount(), 4);
    // Flushing deferred deletes here ensures that an alert destroyed on cancel could not pass the
    // identity check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    o.frameDeleteBtn->click();
    chooser()->actionReceived(chooser()->deleteBtn());
    EXPECT_TRUE(firstOk->window()->isVisible()) << "the same alert again";
    ASSERT_TRUE(tapAlertButton(deleteTitle));
    // Confirming removes exactly one page, taking the count from 4 to 3.
    EXPECT_EQ(project->imageCount(), 3);
}

TEST_F(EditorCommandsTest, AConfirmationGoesUnansweredWithTheEditorsWindow)
{
    growTo(2);
    bind();
    editor->outlets().frameDeleteBtn->click();
    chooser()->actionReceived(chooser()->deleteBtn());
    // True while any visible top-level window shows a visible button titled Delete, which is the
    // open confirmation.
    const auto offered = [] {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            for (const LXButton* button : window->findChildren<LXButton*>()) {
                if (window->isVisible() && button->isVisible() && button->title() == LocalizedString(QStringLiteral("Delete")))
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(offered());
    // The editor is destroyed while its question is still open, and its deferred deletes are
    // flushed.
    editor.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(offered()) << "the question went with its window";
    // The unanswered question deleted nothing, so both pages remain.
    EXPECT_EQ(project->imageCount(), 2);
}

TEST_F(EditorCommandsTest, ClearEmptiesTheEditedLayerOfThePageAfterItsConfirmation)
{
    growTo(2);
    bind();
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    stroke(Qt::blue);
    // The first notice marks the stroke as stored, so the layer file can be read.
    ASSERT_TRUE(waitUntil([&] { return notices.notices.size() == 1; }));
    ASSERT_EQ(pixel(read(layPath(2, LayPositionForeground)), 150, 150), kBlue);

    editor->outlets().frameClearBtn->click();
    ASSERT_TRUE(chooser());
    chooser()->actionReceived(chooser()->clearBtn());
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Clear"))));
    // The second notice marks the cleared layer as stored; the fully transparent pixel then reads
    // as 0.
    ASSERT_TRUE(waitUntil([&] { return notices.notices.size() == 2; }));
    EXPECT_EQ(pixel(read(layPath(2, LayPositionForeground)), 150, 150), 0u);
    EXPECT_EQ(project->imageCount(), 2);
}

// What changed on the desk by the time a Clear is confirmed: it no longer shows the page the question asked about.
enum class MovedOn { ThePageTurned, AnotherProjectOpened };

const char* nameOf(MovedOn moved)
{
    // Used both by PrintTo for failure messages and as the suffix of each instantiated test's
    // name.
    return moved == MovedOn::ThePageTurned ? "ThePageTurned" : "AnotherProjectOpened";
}
// Found by argument-dependent lookup, so gtest prints the parameter by its name instead of its raw
// bytes.
void PrintTo(MovedOn moved, std::ostream* out)
{
    *out << nameOf(moved);
}

// Runs the commands fixture once for each MovedOn value.
class EditorClearAfterMoveTest : public EditorCommandsTest, public testing::WithParamInterface<MovedOn> {};

// A Clear confirmed after the page turned, or after another project opened, while its question was open clears
// nothing: not the page now shown, and not the page it asked about.
TEST_P(EditorClearAfterMoveTest, ClearsNothing)
{
    // The same red patch goes into the foreground of pages 1 and 2, so whichever page shows
    // afterwards has red at (150, 150).
    const QByteArray red = ImageData::dataOfPNGFile(patch(Qt::red, {100, 100, 200, 200}));
    growTo(2);
    ASSERT_TRUE(ChangeStore::writeAll({{layPath(1, LayPositionForeground), red},
                                       {layPath(2, LayPositionForeground), red}}));
    bind();
    editor->gotoPage(2);
    // Page 2 must be fully loaded before the question is asked about it.
    ASSERT_TRUE(waitUntil([&] { return !canvas()->isLoading() && pixel(canvas()->image(), 150, 150) == kRed; }));
    editor->outlets().frameClearBtn->click();
    ASSERT_TRUE(chooser());
    chooser()->actionReceived(chooser()->clearBtn());

    if (GetParam() == MovedOn::ThePageTurned) {
        editor->gotoPage(1);
    } else {
        // The other project also gets a red page 1, and the posted notice tells the editor that
        // the current model changed.
        ASSERT_TRUE(model.createProject(projectName + QStringLiteral("Other"), std::nullopt));
        const std::shared_ptr<ProjectDataModel> other = model.currentProjectDataModel();
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(ChangeStore::writeAll({{other->layFullPathAtPage(1, false, LayPositionForeground), red}}));
        NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    }
    const std::shared_ptr<ProjectDataModel> shown = editor->prjModel();
    ASSERT_NE(shown, nullptr);
    const QString shownLay = shown->layFullPathAtPage(editor->cuPage(), false, LayPositionForeground);
    // The page now shown must differ from the one the question named, or the check below would
    // prove nothing.
    ASSERT_NE(shownLay, layPath(2, LayPositionForeground));
    ASSERT_TRUE(waitUntil([&] { return !canvas()->isLoading() && pixel(canvas()->image(), 150, 150) == kRed; }));
    // A project switch may take the question about the project it leaves away with it.
    const bool answered = tapAlertButton(LocalizedString(QStringLiteral("Clear")));
    // Only a project switch may leave no Clear button to press.
    EXPECT_TRUE(answered || GetParam() == MovedOn::AnotherProjectOpened);

    EXPECT_EQ(pixel(canvas()->image(), 150, 150), kRed);
    editor->waitForStores();
    // Every pending store is drained, so any clear that did happen would already be on disk.
    StoreQueue::shared().waitForIdle();
    EXPECT_EQ(pixel(read(shownLay), 150, 150), kRed);
    EXPECT_EQ(pixel(read(layPath(2, LayPositionForeground)), 150, 150), kRed);
    EXPECT_EQ(project->imageCount(), 2);
}

// Instantiations are named WhileAsked/ThePageTurned and WhileAsked/AnotherProjectOpened through
// nameOf.
INSTANTIATE_TEST_SUITE_P(WhileAsked, EditorClearAfterMoveTest,
                         testing::Values(MovedOn::ThePageTurned, MovedOn::AnotherProjectOpened),
                         [](const testing::TestParamInfo<MovedOn>& param) { return std::string(nameOf(param.param)); });

TEST_F(EditorCommandsTest, UndoWaitsForTheStoreOfTheStrokeBeforeIt)
{
    growTo(1);
    bind();
    stroke(Qt::blue);
    // At once, with the store possibly still on its way: the step undoes that stroke, not the one before.
    editor->buttonPressed(editor->outlets().undoBtn);
    // Both the canvas and the layer file end up transparent: the undo waited for the stroke's
    // store and then reverted that stroke itself.
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), 0u);
    EXPECT_EQ(pixel(read(layPath(1, LayPositionForeground)), 150, 150), 0u);
    EXPECT_TRUE(editor->outlets().redoBtn->isEnabled());
}

TEST_F(EditorCommandsTest, TheSpeedSliderSetsTheSpeedAndTheEndOfADragSavesIt)
{
    growTo(1);
    bind();
    Slider* slider = editor->outlets().fpsSliderBar;
    ASSERT_EQ(slider->delegate(), editor.get());
    // The speed is frames per second over 12: 24 gives 2.0, 6 gives 0.5 and 1 gives 1/12, and the
    // label shows the frame rate.
    const struct {
        float framesPerSecond;
        float speed;
        const char* label;
    } cases[] = {{24, 2.0f, "24 FPS"}, {1, 1.0f / 12, "1 FPS"}, {6, 0.5f, "6 FPS"}};
    for (const auto& c : cases) {
        // Each drag starts from 12; the value change sets the speed and the label at once, and
        // only the finish is checked on disk.
        slider->delegate()->sliderDidBeginSlider(slider, 12);
        slider->delegate()->sliderValueDidChanged(slider, c.framesPerSecond);
        EXPECT_FLOAT_EQ(project->animationSpeed(), c.speed);
        EXPECT_EQ(editor->outlets().fpsMark->text(), QString::fromLatin1(c.label));
        slider->delegate()->sliderDidFinishSlider(slider, c.framesPerSecond);
        const auto onDisk = reread();
        ASSERT_NE(onDisk, nullptr);
        EXPECT_FLOAT_EQ(onDisk->animationSpeed(), c.speed) << c.label;
    }
}

TEST_F(EditorCommandsTest, TheDesksSpeedBarSetsTheSpeedByDragAndNothingWithoutAProject)
{
    growTo(1);
    bind();
    Slider* bar = editor->outlets().fpsSliderBar;
    ASSERT_TRUE(bar->isVisibleTo(editor->view())) << "the desk shows its speed bar";
    // The bar holds frames per second, so its value is the speed times 12.
    EXPECT_FLOAT_EQ(bar->value(), project->animationSpeed() * 12);
    // A press and a release at the same x, at mid-height, set the slider from that point alone.
    const auto drag = [](Slider* slider, qreal x) {
        const QPointF at(x, slider->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
    };
    // The right end gives 24 FPS, a speed of 2.0; the left end at 695 gives 1 FPS, a speed of
    // 1/12.
    drag(bar, bar->width());
    EXPECT_FLOAT_EQ(project->animationSpeed(), 2.0f);
    EXPECT_EQ(editor->outlets().fpsMark->text(), QStringLiteral("24 FPS"));
    const auto onDisk = reread();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_FLOAT_EQ(onDisk->animationSpeed(), 2.0f);
    drag(bar, 0);
    EXPECT_FLOAT_EQ(project->animationSpeed(), 1.0f / 12);

    // An editor with no project moves its bar but writes no speed and shows none.
    DesktopViewController bare(model, undo);
    Slider* unbound = bare.outlets().fpsSliderBar;
    // The bar is sized and enabled so that the drag lands on it.
    unbound->resize(120, 26);
    unbound->setEnabled(true);
    const QString before = bare.outlets().fpsMark->text();
    drag(unbound, 60);
    EXPECT_EQ(bare.outlets().fpsMark->text(), before);
    // The bound project's speed stays at the 1/12 left by the last drag above.
    EXPECT_FLOAT_EQ(project->animationSpeed(), 1.0f / 12);
}

TEST_F(EditorCommandsTest, TheDesksRollerStepsThroughTheStepButtons)
{
    growTo(3);
    bind();
    RollView* roller = editor->outlets().rollView;
    ASSERT_TRUE(roller->isVisibleTo(editor->view())) << "the desk shows its roller";
    ASSERT_EQ(roller->delegate(), editor.get());
    ASSERT_EQ(editor->outlets().fullRollView->delegate(), editor.get());
    editor->gotoPage(1);
    // The label shows the current page over the page count, each padded to three digits.
    EXPECT_EQ(roller->labelText(), QStringLiteral("001/003"));
    roller->rollForward();
    roller->rollForward();
    EXPECT_EQ(editor->cuPage(), 3);
    EXPECT_EQ(roller->labelText(), QStringLiteral("003/003"));
    roller->rollBack();
    EXPECT_EQ(editor->cuPage(), 2);

    // A roller that counts no pages, or a standing one, turns nothing; nor does a turn while its step
    // button takes no clicks.
    editor->rollViewDidRoll(roller, RollStatusForward, 0);
    editor->rollViewDidRoll(roller, RollStatusIdle, 1);
    EXPECT_EQ(editor->cuPage(), 2);
    // With the step button disabled, a forward roll turns nothing either.
    editor->outlets().stepForward->setEnabled(false);
    roller->rollForward();
    EXPECT_EQ(editor->cuPage(), 2);
}

TEST_F(EditorCommandsTest, ASecondToastReplacesTheFirstAndHoldsFromItsOwnStart)
{
    growTo(1);
    bind();
    editor->showAlertWithTitle(QStringLiteral("one"));
    // Half the first line's hold is over (or all of it, on a machine that got here late).
    ASSERT_TRUE(waitUntil([&] { return editorToast()->remainingHoldMsec() <= EditorToast::kHoldMsec / 2; }));
    QElapsedTimer second;
    second.start();
    editor->showAlertWithTitle(QStringLiteral("two"));
    const int remaining = editorToast()->remainingHoldMsec();
    EXPECT_EQ(toast(), QStringLiteral("two"));
    // The hold starts again: what is left cannot be what the first line had left, however slow the run. A
    // timer may fall due a twentieth early.
    EXPECT_GE(remaining, EditorToast::kHoldMsec * 19 / 20 - second.elapsed() - 1);
    ASSERT_TRUE(waitUntil([&] { return toast().isEmpty(); }));
    // The second line stays for at least one full hold, measured from its own start.
    EXPECT_GE(second.elapsed(), EditorToast::kHoldMsec);
}

// The line and its box leave together: the text stays while any of the box is still seen.
TEST_F(EditorCommandsTest, TheToastsTextFadesOutWithItsBox)
{
    growTo(1);
    bind();
    editor->showAlertWithTitle(QStringLiteral("Stop"));
    const QWidget* box = editorToast()->alertView();
    // Set at any poll where the text was already empty while the box could still be seen.
    bool textLeftFirst = false;
    ASSERT_TRUE(waitUntil([&] {
        textLeftFirst = textLeftFirst || (toast().isEmpty() && ViewAlpha::alpha(box) > 0.0);
        return toast().isEmpty();
    }));
    EXPECT_FALSE(textLeftFirst);
    // When the text empties, the box's alpha has reached 0.
    EXPECT_EQ(ViewAlpha::alpha(box), 0.0);
}

}  // namespace
