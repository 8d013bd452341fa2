// The desk's keyboard shortcuts and scroll wheel acting on the editor: each key does what a click on its
// button does, only while that button is enabled, and only in the desk's own window outside text fields;
// the wheel sizes the brush, sets its opacity or turns pages, one notch a step.

#include "EditorFixture.h"

#include "media/PTPlayView.h"
#include "model/ExtenDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/RollView.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <ostream>
#include <tuple>

namespace {

// What a key can change on the desk, read at once.
struct Desk {
    // The current page, counted from 1: FirstPage gives 1 and LastPage gives 6 on the six-page
    // project.
    qint64 page = 0;
    // The project's page count, so a new or duplicated page shows as 7.
    qint64 count = 0;
    int brush = 0;
    qint64 size = 0;
    // The onion-skin display state that V cycles.
    qint64 onion = 0;
    // Which layer is drawn on, switched by Tab.
    qint64 lay = 0;
    bool loop = false;
    bool playing = false;
    bool editBackground = false;
    // True only while the background menu is the desk view's child and not hidden.
    bool backgroundMenu = false;
    bool fullScreen = false;
    // Notifications seen by the spy, one for each time the manager was asked to open.
    qsizetype fileManagerNotices = 0;
    qsizetype frameManagerNotices = 0;
    // "Delete" wins when both alerts show, since desk() checks it last.
    QString alert;  // the title of the confirming button of the alert on screen
    // Comparing whole desks lets one expectation catch any change that should not have happened.
    bool operator==(const Desk&) const = default;
};

// Lets gtest print both desks when an EXPECT_EQ on desks fails.
std::ostream& operator<<(std::ostream& out, const Desk& d)
{
    return out << "page " << d.page << "/" << d.count << ", brush " << d.brush << " size " << d.size << ", onion "
               << d.onion << ", lay " << d.lay << ", loop " << d.loop << ", playing " << d.playing
               << ", background " << d.editBackground << " menu " << d.backgroundMenu << ", full screen " << d.fullScreen << ", managers "
               << d.fileManagerNotices << "/" << d.frameManagerNotices << ", alert \"" << d.alert.toStdString()
               << "\"";
}

// Where the key is typed.
enum class Where { Desk, DeskEditingBackground, RootWindow };

// consumed is what keyDownMonitorHandler must return. change edits a copy of the desk as it was
// before the key, giving the desk expected after it.
struct KeyCase {
    const char* name;
    int key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    Where where;
    bool consumed;
    // What the key changes, applied to the desk as it was.
    std::function<void(Desk&)> change;
    // Runs before the desk is read, so its effects are part of the "before" desk.
    std::function<void(DesktopViewController&)> setup = {};
};

// gtest prints the parameter with this; only the name, since the std::function members cannot be
// printed.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Drives a real editor through its key monitor and wheel events, and reads the results back as
// Desk snapshots.
class EditorKeysTest : public EditorFixture {
protected:
    // Every row in kKeyCases assumes this start: six pages on page 3, so NewPage lands on 4 of 7
    // and Up on 2.
    void SetUp() override
    {
        // Stops here if the fixture's own setup failed, rather than growing a project that isn't
        // there.
        ASSERT_NO_FATAL_FAILURE(EditorFixture::SetUp());
        growTo(6);
        bind();
        editor->gotoPage(3);
    }
    // Cancels any alert the test opened, stops playback, hides the view and unregisters the root
    // window, so nothing carries into the next test.
    void TearDown() override
    {
        // Keeps tapping while a Cancel was found, in case alerts are stacked.
        while (tapAlertButton(LocalizedString(QStringLiteral("Cancel")))) {
        }
        editor->outlets().playView->stop();
        editor->view()->hide();
        WindowManager::sharedWindowManager().setWindow(nullptr, WindowIndexRoot);
    }

    // Reads everything a shortcut can change at one moment, for whole-desk comparisons.
    Desk desk() const
    {
        Desk d;
        d.page = editor->cuPage();
        d.count = project->imageCount();
        // The size read next is the current tool's, so a change of tool changes it too.
        d.brush = canvas()->brushType();
        d.size = canvas()->brushSize();
        d.onion = editor->displayState();
        d.lay = model.layPosition();
        d.loop = editor->session().isCircle();
        d.playing = editor->outlets().playView->isPlaying();
        d.editBackground = model.editBackground();
        const QWidget* menu = editor->backgroundManager()->backgroundMenuView();
        d.backgroundMenu = menu->parentWidget() == editor->view() && !menu->isHidden();
        // Full screen is a property of the top-level window, not of the view.
        d.fullScreen = editor->view()->window()->isFullScreen();
        d.fileManagerNotices = fileManagerNotices.notices.size();
        d.frameManagerNotices = frameManagerNotices.notices.size();
        // Only the two confirming titles the shortcuts can raise are looked for.
        for (const char* title : {"Clear", "Delete"}) {
            if (alertShows(LocalizedString(QString::fromLatin1(title))))
                d.alert = QString::fromLatin1(title);
        }
        return d;
    }
    // Scans every top-level widget for a visible LXButton with this title in a visible window,
    // wherever the alert was put up.
    static bool alertShows(const QString& title)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (LXButton* button : window->findChildren<LXButton*>()) {
                if (window->isVisible() && button->isVisible() && button->title() == title)
                    return true;
            }
        }
        return false;
    }

    // A tap of the space bar on the desk's window: pressed and released, as the keyboard sends it through
    // every filter of the application. The canvas's hold tells it a tap once the release stands alone.
    void tapSpace()
    {
        // Shown first so the view has a native window handle to send to.
        QWidget* view = editor->view();
        view->show();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            // Sent to the QWindow rather than the widget, so the press and release take the same
            // route as real typing, through the application's filters and the key monitor.
            QApplication::sendEvent(view->windowHandle(), &key);
        }
        // The tap counts only once the canvas lets go of its hold; waiting keeps later checks from
        // running before play starts or stops.
        ASSERT_TRUE(waitUntil([this] { return !canvas()->holdSpace(); }));
    }

    // Types the key into the window, as the key monitor hands it over; true when it was consumed.
    bool type(int key, const QString& text, Qt::KeyboardModifiers modifiers, const QWidget* window)
    {
        // Calls the monitor's handler directly with the given window, so tests can claim the key
        // came from any window without real focus.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        return editor->keyDownMonitorHandler(&press, window);
    }
    // Key code 0, so only the text can pick the shortcut; used for letter keys typed into the
    // desk's window.
    bool type(const QString& text) { return type(0, text, Qt::NoModifier, editor->view()->window()); }

    // No pixel delta, no buttons, no scroll phase and not inverted, so only the angle and
    // modifiers decide the outcome. The event is sent straight to the view at the given point, and
    // the result is whether it was accepted.
    bool turnWheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPointF at = QPointF(50, 50))
    {
        QWidget* view = editor->view();
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        return QApplication::sendEvent(view, &wheel);
    }

    // Counts the notifications the project manager key should post.
    NoticeSpy fileManagerNotices{kShowFileManagerNotification};
    NoticeSpy frameManagerNotices{kShowPicManagerNotification};
};

// Runs the same test body once for each row of kKeyCases.
class EditorKeyTableTest : public EditorKeysTest, public testing::WithParamInterface<KeyCase> {};

// One row per shortcut on the desk (a 6-page project on page 3, the foreground edited).
const KeyCase kKeyCases[] = {
    {"NewPage", Qt::Key_N, "n", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 4, d.count = 7; }},
    {"NewPageWithCapsLock", Qt::Key_N, "N", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.page = 4, d.count = 7; }},
    {"DuplicatePage", Qt::Key_D, "d", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 4, d.count = 7; }},
    {"ClearAsksFirst", Qt::Key_C, "c", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.alert = "Clear"; }},
    {"ProjectManager", Qt::Key_P, "p", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.fileManagerNotices = 1; }},
    {"FrameManager", Qt::Key_F, "f", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.frameManagerNotices = 1; }},
    // The manager keys press the desk's buttons, so a button that takes no click takes no key either.
    {"ProjectManagerButtonDisabled", Qt::Key_P, "p", Qt::NoModifier, Where::Desk, true, [](Desk&) {},
     [](DesktopViewController& e) { e.fileButton()->setEnabled(false); }},
    {"FrameManagerButtonDisabled", Qt::Key_F, "f", Qt::NoModifier, Where::Desk, true, [](Desk&) {},
     [](DesktopViewController& e) { e.picButton()->setEnabled(false); }},
    {"BackgroundManager", Qt::Key_B, "b", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.backgroundMenu = true; }},
    {"FullScreen", Qt::Key_W, "w", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.fullScreen = true; }},
    {"DeleteAsksFirst", Qt::Key_Delete, "\x7f", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.alert = "Delete"; }},
    {"BackspaceDeletes", Qt::Key_Backspace, "\b", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.alert = "Delete"; }},
    {"KeypadPointDeletes", Qt::Key_Period, ".", Qt::KeypadModifier, Where::Desk, true,
     [](Desk& d) { d.alert = "Delete"; }},
    {"Eraser", Qt::Key_0, "0", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.brush = BrushTypeEraser; }},
    {"EraserByTilde", Qt::Key_AsciiTilde, "~", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.brush = BrushTypeEraser; }},
    {"Pen", Qt::Key_1, "1", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.brush = BrushTypePen; },
     [](DesktopViewController& e) { e.brushSelected(BrushTypeFill); }},
    {"Brush1FromTheKeypad", Qt::Key_2, "2", Qt::KeypadModifier, Where::Desk, true,
     [](Desk& d) { d.brush = BrushTypeBrush1; }},
    {"Brush4", Qt::Key_5, "5", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.brush = BrushTypeBrush4; }},
    {"FountainPen", Qt::Key_6, "6", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.brush = BrushTypeBrush5; }},
    {"Fill", Qt::Key_7, "7", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.brush = BrushTypeFill; }},
    // The space bar is the canvas's hold, which tells a tap (the play key) from a hold (a pan).
    {"SpaceIsLeftToTheCanvas", Qt::Key_Space, " ", Qt::NoModifier, Where::Desk, false, [](Desk&) {}},
    {"Loop", Qt::Key_L, "l", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.loop = !d.loop; }},
    {"PlusStopsAt64", Qt::Key_Plus, "+", Qt::ShiftModifier, Where::Desk, true, [](Desk& d) { d.size = 64; },
     [](DesktopViewController& e) { e.setSize(63); }},
    {"PlusAbove64ComesDownTo64", Qt::Key_Plus, "+", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.size = 64; },
     [](DesktopViewController& e) { e.setSize(100); }},
    {"MinusGoesBelowTheBrushesMinimumToTwo", Qt::Key_Minus, "-", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.size = 2; }, [](DesktopViewController& e) { e.setSize(3); }},
    {"OnionSkin", Qt::Key_V, "v", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.onion = DisplayStateA; }},
    {"PreviousPage", Qt::Key_Up, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 2; }},
    {"PageUp", Qt::Key_PageUp, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 2; }},
    {"NextPage", Qt::Key_Down, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 4; }},
    {"PageDown", Qt::Key_PageDown, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 4; }},
    {"FirstPage", Qt::Key_Left, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 1; }},
    {"LastPage", Qt::Key_Right, "", Qt::NoModifier, Where::Desk, true, [](Desk& d) { d.page = 6; }},
    {"TabSwitchesLayer", Qt::Key_Tab, "\t", Qt::NoModifier, Where::Desk, true,
     [](Desk& d) { d.lay = LayPositionMiddleGround; }},
    {"TheRootWindowIsTheDesks", Qt::Key_N, "n", Qt::NoModifier, Where::RootWindow, true,
     [](Desk& d) { d.page = 4, d.count = 7; }},
    // While a background is edited the tools and the clear still act.
    {"BackgroundEraser", Qt::Key_0, "0", Qt::NoModifier, Where::DeskEditingBackground, true,
     [](Desk& d) { d.brush = BrushTypeEraser; }},
    {"BackgroundClear", Qt::Key_C, "c", Qt::NoModifier, Where::DeskEditingBackground, true,
     [](Desk& d) { d.alert = "Clear"; }},

};

// Puts the desk in the row's state, predicts the desk from a snapshot plus the row's change, then
// types the key and compares whole desks.
TEST_P(EditorKeyTableTest, KeyActsAsItsButton)
{
    const KeyCase& c = GetParam();
    // For the RootWindow rows, a window that is registered as the root and given as the key's
    // window; TearDown clears the registration.
    QWidget other;
    QWidget* window = editor->view()->window();
    switch (c.where) {
    case Where::Desk:
        break;
    case Where::DeskEditingBackground:
        beginBackgroundEditing();
        break;
    case Where::RootWindow:
        WindowManager::sharedWindowManager().setWindow(&other, WindowIndexRoot);
        window = &other;
        break;
    }
    if (c.setup)
        c.setup(*editor);
    // Read after setup, so a size or tool the row set up is part of the start.
    Desk expected = desk();
    c.change(expected);
    // Each tool keeps its own size, which comes with it.
    if (expected.brush != desk().brush)
        expected.size = model.extenDataModel()->brushSize(expected.brush);

    // The desk is compared even when the key is not consumed, so a key passed on must still change
    // nothing.
    EXPECT_EQ(type(c.key, QString::fromLatin1(c.text), c.modifiers, window), c.consumed);
    EXPECT_EQ(desk(), expected);
}

// Names each instance after its row, so the names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyTableTest, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Keys that pass on, or are consumed and do nothing: none of them changes the desk.
TEST_F(EditorKeysTest, KeysThatAreNoShortcutHereChangeNothing)
{
    QWidget otherWindow;
    // Parented to the view, so the view owns and deletes it.
    auto* field = new QLineEdit(editor->view());
    QWidget* deskWindow = editor->view()->window();
    const struct {
        const char* what;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        // nullptr clears the field's focus, so the key goes to the desk itself.
        QWidget* focus;  // in the desk's window, when given
        const QWidget* window;
        bool consumed;
    } cases[] = {
        {"Shift+N", Qt::Key_N, "N", Qt::ShiftModifier, nullptr, deskWindow, false},
        {"Ctrl+N is the menu's", Qt::Key_N, "\x0e", Qt::ControlModifier, nullptr, deskWindow, false},
        {"z", Qt::Key_Z, "z", Qt::NoModifier, nullptr, deskWindow, false},
        {"n into a field of the desk", Qt::Key_N, "n", Qt::NoModifier, field, deskWindow, false},
        {"Down into a field", Qt::Key_Down, "", Qt::NoModifier, field, deskWindow, false},
        {"space into a field", Qt::Key_Space, " ", Qt::NoModifier, field, deskWindow, false},
        {"+ into a field", Qt::Key_Plus, "+", Qt::NoModifier, field, deskWindow, false},
        {"Tab into a field", Qt::Key_Tab, "\t", Qt::NoModifier, field, deskWindow, false},
        {"n into another window", Qt::Key_N, "n", Qt::NoModifier, nullptr, &otherWindow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on every row, so focus left by an earlier row does not decide a later one.
        if (c.focus)
            c.focus->setFocus();
        else
            field->clearFocus();
        const Desk before = desk();
        EXPECT_EQ(type(c.key, QString::fromLatin1(c.text), c.modifiers, c.window), c.consumed);
        EXPECT_EQ(desk(), before);
    }
    // A disabled button's key is consumed and does nothing.
    field->clearFocus();
    // With the new-page button off, "n" must still be consumed yet add no page.
    editor->outlets().frameNewBtn->setEnabled(false);
    const Desk before = desk();
    EXPECT_TRUE(type(QStringLiteral("n")));
    EXPECT_EQ(desk(), before);
}

// While a background is edited the page commands, the onion skin and the player are off; their keys are
// consumed and do nothing.
TEST_F(EditorKeysTest, BackgroundEditingTakesThePageAndPlayerKeysForNothing)
{
    // Every key below is consumed with no change to the desk, including the player's loop and the
    // onion skin.
    beginBackgroundEditing();
    const struct {
        int key;
        const char* text;
    } cases[] = {{Qt::Key_N, "n"}, {Qt::Key_D, "d"}, {Qt::Key_Delete, "\x7f"}, {Qt::Key_Down, ""},
                 {Qt::Key_Right, ""}, {Qt::Key_L, "l"}, {Qt::Key_V, "v"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Desk before = desk();
        EXPECT_TRUE(type(c.key, QString::fromLatin1(c.text), Qt::NoModifier, editor->view()->window()));
        EXPECT_EQ(desk(), before);
    }
    const Desk before = desk();
    // Goes the full event route, since space is the canvas's hold and not a monitor shortcut.
    tapSpace();
    EXPECT_EQ(desk(), before) << "a tap of the space bar plays nothing";
}

// Starting from off, four presses run A, B, C and back to off.
TEST_F(EditorKeysTest, VCyclesTheOnionSkinOffABCAndOff)
{
    const qint64 expected[] = {DisplayStateA, DisplayStateB, DisplayStateC, DisplayStateOff};
    for (const qint64 state : expected) {
        EXPECT_TRUE(type(QStringLiteral("v")));
        EXPECT_EQ(editor->displayState(), state);
    }
}

// Shift+Tab arrives as Key_Backtab with no text, and it switches back.
TEST_F(EditorKeysTest, TabSwitchesTheLayerAndBackAndIsAlwaysConsumed)
{
    ASSERT_EQ(model.layPosition(), LayPositionForeground);
    EXPECT_TRUE(type(Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, editor->view()));
    EXPECT_EQ(model.layPosition(), LayPositionMiddleGround);
    EXPECT_TRUE(type(Qt::Key_Backtab, QString(), Qt::ShiftModifier, editor->view()));
    EXPECT_EQ(model.layPosition(), LayPositionForeground);
    // Playing: the layer buttons are away, and Tab does nothing, still consumed.
    editor->setState(EditorStatePlaying);
    editor->outlets().middlegroundBtn->setEnabled(false);
    EXPECT_TRUE(type(Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, editor->view()));
    EXPECT_EQ(model.layPosition(), LayPositionForeground);
}

// Loop is turned on first, so the playback cannot end on its own between the two taps.
TEST_F(EditorKeysTest, ATapOfSpacePlaysForwardsAndStopsAForwardPlayback)
{
    PTPlayView* player = editor->outlets().playView;
    // Looping, a playback lasts until it is stopped, however slowly the machine gets to the next tap.
    ASSERT_TRUE(type(QStringLiteral("l")));
    ASSERT_TRUE(editor->session().isCircle());
    tapSpace();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isReserve());
    tapSpace();
    EXPECT_FALSE(player->isPlaying());
    // A reverse playback turns forwards.
    editor->buttonPressed(editor->outlets().reseveBtn);
    ASSERT_TRUE(player->isReserve());
    tapSpace();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isReserve());
    EXPECT_FALSE(editor->outlets().reseveBtn->isChecked());
}

// The key goes through the real QWindow route, where more than one handler could see it; one page
// more shows it was acted on once.
TEST_F(EditorKeysTest, AKeyTypedIntoTheDesksWindowReachesTheMonitorOnce)
{
    QWidget* view = editor->view();
    auto* field = new QLineEdit(view);
    view->show();
    ASSERT_TRUE(view->windowHandle());
    // Each press goes to the window, so it reaches the field when the field has focus.
    const auto send = [&](const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, text);
        QApplication::sendEvent(view->windowHandle(), &press);
    };
    send(QStringLiteral("n"));
    EXPECT_EQ(project->imageCount(), 7) << "one page for one key";
    // Into the field, the letter is typed and draws nothing.
    field->setFocus();
    send(QStringLiteral("n"));
    EXPECT_EQ(project->imageCount(), 7);
    EXPECT_EQ(field->text(), QStringLiteral("n"));
}

// The rows run in order on one editor, and the wheel's remainder carries between them. The row
// with an empty setup relies on the 60 left over from the row before it.
TEST_F(EditorKeysTest, TheWheelSizesTheBrushSetsItsOpacityAndTurnsPages)
{
    // The canvas reports opacity in its own type; it is read as float to compare with the float
    // opacities set below.
    const auto opacity = [this] { return static_cast<float>(canvas()->brushAlpha()); };
    editor->brushSelected(BrushTypeEraser);
    // The eraser's floor of 8 is what the Ctrl rows clamp down to.
    const float minimum = editor->brushMinSize();
    ASSERT_EQ(minimum, 8.0f);
    const struct {
        const char* what;
        std::function<void()> setup;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> check;
    } cases[] = {
        {"Ctrl: a notch a size", [&] { editor->setSize(20); }, {0, 120}, Qt::ControlModifier,
         [&] { EXPECT_EQ(canvas()->brushSize(), 21); }},
        {"Ctrl: up to 128", [&] { editor->setSize(127); }, {0, 360}, Qt::ControlModifier,
         [&] { EXPECT_EQ(canvas()->brushSize(), 128); }},
        {"Ctrl: down to the brush's minimum", [&] { editor->setSize(10); }, {0, -1200}, Qt::ControlModifier,
         [&] { EXPECT_EQ(canvas()->brushSize(), 8); }},
        {"Alt, as X11 turns it: a tenth down to 0.1", [&] { editor->setOpacity(0.15f); }, {-120, 0},
         Qt::AltModifier, [&] { EXPECT_FLOAT_EQ(opacity(), 0.1f); }},
        {"Alt: up to 1", [&] { editor->setOpacity(0.95f); }, {0, 240}, Qt::AltModifier,
         [&] { EXPECT_FLOAT_EQ(opacity(), 1.0f); }},
        {"alone: a notch away is the next page", [&] { editor->gotoPage(3); }, {0, 120}, Qt::NoModifier,
         [&] { EXPECT_EQ(editor->cuPage(), 4); }},
        {"alone: a notch towards is the previous page", [&] { editor->gotoPage(3); }, {0, -120}, Qt::NoModifier,
         [&] { EXPECT_EQ(editor->cuPage(), 2); }},
        {"alone: two notches are two pages", [&] { editor->gotoPage(3); }, {0, 240}, Qt::NoModifier,
         [&] { EXPECT_EQ(editor->cuPage(), 5); }},
        {"alone: half a notch is no page yet", [&] { editor->gotoPage(3); }, {0, 60}, Qt::NoModifier,
         [&] { EXPECT_EQ(editor->cuPage(), 3); }},
        {"alone: the second half makes one", [] {}, {0, 60}, Qt::NoModifier, [&] { EXPECT_EQ(editor->cuPage(), 4); }},
        {"Shift: nothing", [&] { editor->gotoPage(3); }, {0, 120}, Qt::ShiftModifier,
         [&] { EXPECT_EQ(editor->cuPage(), 3); }},
    };
    // The setup runs before each turn, so a page or size is set afresh except in the row that
    // builds on the last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        // Every turn here, Shift's included, must be accepted by the view.
        EXPECT_TRUE(turnWheel(c.angle, c.modifiers));
        c.check();
    }
    // The size reached the tool palette and the preferences too.
    editor->setSize(20);
    turnWheel({0, 120}, Qt::ControlModifier);
    EXPECT_EQ(model.extenDataModel()->brushSize(BrushTypeEraser), 21);
}

// In each mode, a turn over that mode's roller leaves the page at 3. The same turn over the other
// mode's roller is handled as desk and moves it to 4.
TEST_F(EditorKeysTest, TheWheelOverThePageRollerLeavesTheDeskAlone)
{
    // Each mode's own roller; the other's place is desk like any other.
    const ModelViewOutlets& o = editor->outlets();
    for (const auto& [full, roller, other] : {std::tuple(false, o.rollView, o.fullRollView),
                                              std::tuple(true, o.fullRollView, o.rollView)}) {
        SCOPED_TRACE(full ? "full screen" : "desk");
        editor->changeToFullScreen(full, false);
        editor->gotoPage(3);
        // The roller's top-left in view coordinates, moved 5 points in so the point lands inside
        // it.
        const QPointF onRoller = QPointF(roller->mapTo(editor->view(), QPoint(0, 0))) + QPointF(5, 5);
        // Passed on by the roller's own parts: the desk still does not turn a page for it.
        turnWheel({0, 120}, Qt::NoModifier, onRoller);
        EXPECT_EQ(editor->cuPage(), 3);
        turnWheel({0, 120}, Qt::NoModifier, QPointF(other->mapTo(editor->view(), QPoint(0, 0))) + QPointF(5, 5));
        EXPECT_EQ(editor->cuPage(), 4);
    }
}

}  // namespace
