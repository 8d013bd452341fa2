// The desk controller's own part: the Edit and Play menus answered by tag, its extra buttons, the clip tool
// button's open and closed states, and the true state of every control from the first frame.

#include "EditorFixture.h"
#include "TaggedMenu.h"

#include "canvas/DrawToolViewController.h"
#include "editor/DrawToolHost.h"
#include "editor/ViewAlpha.h"
#include "media/PTPlayView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "platform/NotificationNames.h"

#include <QAbstractButton>
#include <QAccessible>

#include <vector>

namespace {

// The desk with its button action recorded: what a menu item presses, not what the press then does.
class RecordingDesk : public DesktopViewController {
public:
    using DesktopViewController::DesktopViewController;
    void buttonPressed(QObject* sender) override
    {
        pressed.push_back(sender);
        // The loop flag is the one case where the item itself changes the button first.
        loopStates.push_back(outlets().loopBtn->isChecked());
    }
    std::vector<QObject*> pressed;
    std::vector<bool> loopStates;
};

class EditorDeskTest : public EditorFixture {
protected:
    static QAction* item(qint64 tag)
    {
        static QAction tagged;
        tagged.setData(tag);
        return &tagged;
    }
};

using Outlet = ImageButton* ModelViewOutlets::*;

TEST_F(EditorDeskTest, TheEditAndPlayMenusPressTheirButtonsByTagEvenWhenDisabled)
{
    for (const qint64 position : {LayPositionMiddleGround, LayPositionForeground}) {
        model.setLayPosition(position);
        RecordingDesk desk(model, undo);
        const ModelViewOutlets& o = desk.outlets();
        // Disabled buttons are pressed all the same: the menu's own items follow the mode.
        for (ImageButton* button : o.transportButtons())
            button->setEnabled(false);
        const struct {
            bool play;
            qint64 tag;
            ImageButton* expected;  // null: nothing is pressed
        } rows[] = {
            {false, 1, o.undoBtn},
            {false, 2, o.redoBtn},
            {false, 3, o.frameNewBtn},
            {false, 4, o.frameCopyBtn},
            {false, 5, o.frameDeleteBtn},
            // The layer item switches to the layer not drawn on.
            {false, 7, position == LayPositionMiddleGround ? o.foregroundBtn : o.middlegroundBtn},
            {false, 0, nullptr},
            {false, 8, nullptr},
            {true, 1, o.playBtn},
            {true, 2, o.reseveBtn},
            {true, 3, o.loopBtn},
            {true, 4, o.stepForward},
            {true, 5, o.stepBackward},
            {true, 6, o.firstFrameBtn},
            {true, 7, o.lastFrameBtn},
            {true, 0, nullptr},
            {true, -1, nullptr},
            {true, 8, nullptr},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << (row.play ? "play " : "edit ") << row.tag << " at layer " << position);
            desk.pressed.clear();
            if (row.play)
                desk.playMenuPressed(item(row.tag));
            else
                desk.editMenuPressed(item(row.tag));
            EXPECT_EQ(desk.pressed, row.expected ? std::vector<QObject*>{row.expected} : std::vector<QObject*>{});
        }
        desk.editMenuPressed(nullptr);
        desk.playMenuPressed(nullptr);
        EXPECT_TRUE(desk.pressed.empty());
    }
}

TEST_F(EditorDeskTest, TheLoopItemFlipsTheLoopButtonBeforePressingIt)
{
    RecordingDesk desk(model, undo);
    ImageButton* loop = desk.outlets().loopBtn;
    for (const bool before : {true, false}) {
        loop->setChecked(before);
        desk.loopStates.clear();
        desk.playMenuPressed(item(3));
        EXPECT_EQ(desk.loopStates, std::vector<bool>{!before});
    }
}

TEST_F(EditorDeskTest, TheMenusActOnTheBoundProjectAsTheButtonsDo)
{
    TaggedMenu menu;
    growTo(3);
    bind();
    editor->playMenuPressed(PTMenuUpdate::playMenuItemWithTag(6));
    EXPECT_EQ(editor->cuPage(), 1);
    editor->playMenuPressed(PTMenuUpdate::playMenuItemWithTag(3));
    EXPECT_TRUE(editor->outlets().loopBtn->isChecked());
    EXPECT_TRUE(editor->session().isCircle());
    EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(3)->text(), QStringLiteral("Play Once"));
    editor->editMenuPressed(PTMenuUpdate::editMenuItemWithTag(1));
    EXPECT_EQ(editor->cuPage(), 3) << "the step to page 1 is undone";
    editor->editMenuPressed(PTMenuUpdate::editMenuItemWithTag(7));
    EXPECT_EQ(model.layPosition(), LayPositionMiddleGround);
    EXPECT_EQ(PTMenuUpdate::editMenuItemWithTag(7)->text(), QStringLiteral("Foreground"));
}

TEST_F(EditorDeskTest, UndoAndRedoAreEnabledOnlyWithAStepToTakeFromTheFirstFrame)
{
    TaggedMenu menu;
    growTo(2);
    const auto undoState = [&] {
        return std::vector<bool>{editor->outlets().undoBtn->isEnabled(), editor->outlets().redoBtn->isEnabled(),
                                 PTMenuUpdate::editMenuItemWithTag(1)->isEnabled(),
                                 PTMenuUpdate::editMenuItemWithTag(2)->isEnabled()};
    };
    // Made and bound as the application does it at launch: the project, no notice.
    editor = std::make_unique<DesktopViewController>(model, undo);
    EXPECT_EQ(undoState(), (std::vector<bool>{false, false, false, false})) << "made";
    editor->setPrjModel(project);
    EXPECT_EQ(undoState(), (std::vector<bool>{false, false, false, false})) << "bound";

    editor->buttonPressed(editor->outlets().firstFrameBtn);
    EXPECT_EQ(undoState(), (std::vector<bool>{true, false, true, false})) << "a page step to undo";
    editor->buttonPressed(editor->outlets().undoBtn);
    EXPECT_EQ(undoState(), (std::vector<bool>{false, true, false, true})) << "undone: only redo";

    // The playing mode offers neither, whatever the history holds; its end offers the history again.
    editor->setState(EditorStatePlaying);
    EXPECT_EQ(undoState(), (std::vector<bool>{false, false, false, false})) << "playing";
    editor->setState(EditorStateEditing);
    EXPECT_EQ(undoState(), (std::vector<bool>{false, true, false, true})) << "editing again";
}

TEST_F(EditorDeskTest, MenuTitlesAreRightFromTheFirstFrame)
{
    for (const qint64 position : {LayPositionMiddleGround, LayPositionForeground}) {
        SCOPED_TRACE(position);
        TaggedMenu menu;
        model.setLayPosition(position);
        DesktopViewController desk(model, undo);
        EXPECT_EQ(PTMenuUpdate::editMenuItemWithTag(7)->text(),
                  position == LayPositionForeground ? QStringLiteral("Middle Ground") : QStringLiteral("Foreground"));
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(1)->text(), QStringLiteral("Play"));
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(2)->text(), QStringLiteral("Play in Reverse"));
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(3)->text(), QStringLiteral("Loop"));
        EXPECT_TRUE(PTMenuUpdate::playMenuItemWithTag(1)->isEnabled());
    }
}

TEST_F(EditorDeskTest, EveryControlOnTheDeskIsNamedInWordsAPersonReads)
{
    bind();
    QWidget* desk = editor->view();
    int checked = 0;
    for (QAbstractButton* button : desk->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(desk))
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        ++checked;
        // The name a screen reader reads, and the tool tip.
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        for (const QString& words : {button->toolTip(), accessible->text(QAccessible::Name)}) {
            EXPECT_NE(words, button->objectName());
            // An outlet's name is one word in camel case ("playBtn", "displayABtn"); words have spaces or
            // start with a capital.
            EXPECT_TRUE(words.contains(QLatin1Char(' ')) || (!words.isEmpty() && words.front().isUpper()))
                << '"' << words.toStdString() << '"';
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(EditorDeskTest, TheOnionSkinChoiceShowsWhetherOrNotTheButtonIsEnabled)
{
    bind();
    ImageButton* a = editor->outlets().displayABtn;
    const auto look = [a] { return a->grab().toImage(); };
    const QImage off = look();
    editor->buttonPressed(a);
    ASSERT_TRUE(a->isChecked());
    const QImage chosen = look();
    editor->setState(EditorStatePlaying);
    ASSERT_FALSE(a->isEnabled());
    const QImage chosenDisabled = look();
    editor->setState(EditorStateEditing);
    editor->buttonPressed(a);
    editor->setState(EditorStatePlaying);
    const QImage offDisabled = look();
    // Four looks, each its own: chosen or not is seen whether or not the button can be pressed.
    const QImage looks[] = {off, chosen, chosenDisabled, offDisabled};
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(looks[i], looks[j]) << i << " and " << j;
    }
}

TEST_F(EditorDeskTest, TheClipToolButtonIsPressedExactlyWhileTheToolIsOpen)
{
    bind();
    ImageButton* shown = editor->outlets().fullToolsVC->graphToolBtn();
    ImageButton* drawToolButton = editor->drawToolButton();
    DrawToolHost* host = editor->drawToolHost();
    const auto closed = [&] { return waitUntil([&] { return host->drawTool() == nullptr; }); };

    // Opened from the palette's button, closed by the tool's own close control.
    shown->click();
    ASSERT_NE(host->drawTool(), nullptr);
    EXPECT_TRUE(shown->isChecked());
    EXPECT_FALSE(drawToolButton->isEnabled());
    EXPECT_EQ(ViewAlpha::alpha(drawToolButton), 0.5);
    DrawToolViewController* tool = host->drawTool();
    editor->buttonPressed(drawToolButton);
    EXPECT_EQ(host->drawTool(), tool) << "a second press opens no second tool";
    host->closeTool();
    ASSERT_TRUE(closed());
    EXPECT_FALSE(shown->isChecked());
    EXPECT_TRUE(drawToolButton->isEnabled());
    EXPECT_EQ(ViewAlpha::alpha(drawToolButton), 1.0);

    // Opened by a press of the desk's button (keys and menus press it), closed from the palette.
    editor->buttonPressed(drawToolButton);
    ASSERT_NE(host->drawTool(), nullptr);
    EXPECT_TRUE(shown->isChecked());
    shown->click();
    ASSERT_TRUE(closed());
    EXPECT_FALSE(shown->isChecked());

    // Refused while the animation plays: the palette's button stays up.
    editor->setState(EditorStatePlaying);
    shown->click();
    EXPECT_EQ(host->drawTool(), nullptr);
    EXPECT_FALSE(shown->isChecked());
}

TEST_F(EditorDeskTest, TheFrameAndProjectButtonsAskTheShellForTheirManagers)
{
    bind();
    NoticeSpy pages(kShowPicManagerNotification);
    NoticeSpy projects(kShowFileManagerNotification);
    editor->picButton()->click();
    EXPECT_EQ(pages.notices.size(), 1);
    EXPECT_EQ(projects.notices.size(), 0);
    editor->fileButton()->click();
    EXPECT_EQ(pages.notices.size(), 1);
    EXPECT_EQ(projects.notices.size(), 1);
}

}  // namespace
