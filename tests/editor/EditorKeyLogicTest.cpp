// Which key is which shortcut, how the wheel's turns add up to steps, and that the shortcut document names
// every shortcut.

#include "editor/KeyShortcuts.h"
#include "editor/WheelSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using A = ShortcutAction;

// Each row is one key press as Qt delivers it: key code, the text it types and the modifiers held,
// with the action expected or nullopt for no shortcut. The rows show that letters match by their
// text in either case ("N" with Caps Lock, "F"), and that Shift, Ctrl, Alt and Meta rule a letter
// out. Shift still counts where the character needs it (+, ~), and Ctrl does for minus and Tab.
TEST(KeyShortcutsTest, KeysAreShortcutsByTheirCharactersOrKeyAndTheModifiersHeld)
{
    // A plain key and a keypad key differ only in this flag.
    constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
    // The keypad flag never rules a key out (keypad 1 is Pen), yet it picks the delete for "." and
    // ",", which are nothing without it.
    constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;
    // The row's label, printed when its expectation fails.
    const struct {
        const char* what;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        // nullopt means the key is no shortcut and is left to whatever else handles it.
        std::optional<ShortcutAction> action;
    } cases[] = {
        {"n", Qt::Key_N, "n", kNone, A::NewPage},
        {"N with Caps Lock", Qt::Key_N, "N", kNone, A::NewPage},
        {"Shift+N", Qt::Key_N, "N", Qt::ShiftModifier, std::nullopt},
        {"Ctrl+N is the menu's", Qt::Key_N, "\x0e", Qt::ControlModifier, std::nullopt},
        {"Alt+N", Qt::Key_N, "n", Qt::AltModifier, std::nullopt},
        {"Meta+N", Qt::Key_N, "n", Qt::MetaModifier, std::nullopt},
        {"d", Qt::Key_D, "d", kNone, A::DuplicatePage},
        {"c", Qt::Key_C, "c", kNone, A::ClearPage},
        {"p", Qt::Key_P, "p", kNone, A::ProjectManager},
        {"f", Qt::Key_F, "F", kNone, A::FrameManager},
        {"b", Qt::Key_B, "b", kNone, A::BackgroundManager},
        {"w", Qt::Key_W, "w", kNone, A::FullScreen},
        {"Backspace", Qt::Key_Backspace, "\b", kNone, A::DeletePage},
        {"Delete", Qt::Key_Delete, "\x7f", kNone, A::DeletePage},
        {"keypad decimal point", Qt::Key_Period, ".", kPad, A::DeletePage},
        {"keypad decimal comma", Qt::Key_Comma, ",", kPad, A::DeletePage},
        {"keypad Delete, Num Lock off", Qt::Key_Delete, "", kPad, A::DeletePage},
        {"full stop", Qt::Key_Period, ".", kNone, std::nullopt},
        {"Ctrl+Backspace", Qt::Key_Backspace, "\b", Qt::ControlModifier, std::nullopt},
        {"0", Qt::Key_0, "0", kNone, A::Eraser},
        {"grave accent", Qt::Key_QuoteLeft, "`", kNone, A::Eraser},
        {"tilde, where the layout types it alone", Qt::Key_AsciiTilde, "~", kNone, A::Eraser},
        {"tilde, typed with Shift", Qt::Key_AsciiTilde, "~", Qt::ShiftModifier, A::Eraser},
        {"Ctrl+tilde", Qt::Key_AsciiTilde, "~", Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {"Shift+0", Qt::Key_ParenRight, ")", Qt::ShiftModifier, std::nullopt},
        {"1", Qt::Key_1, "1", kNone, A::Pen},
        {"keypad 1", Qt::Key_1, "1", kPad, A::Pen},
        {"2", Qt::Key_2, "2", kNone, A::Brush1},
        {"3", Qt::Key_3, "3", kNone, A::Brush2},
        {"4", Qt::Key_4, "4", kNone, A::Brush3},
        {"keypad 5", Qt::Key_5, "5", kPad, A::Brush4},
        {"6", Qt::Key_6, "6", kNone, A::FountainPen},
        {"7", Qt::Key_7, "7", kNone, A::Fill},
        {"8", Qt::Key_8, "8", kNone, std::nullopt},
        {"space", Qt::Key_Space, " ", kNone, A::PlayOrStop},
        {"Shift+space pans the canvas", Qt::Key_Space, " ", Qt::ShiftModifier, std::nullopt},
        {"l", Qt::Key_L, "l", kNone, A::Loop},
        {"+ typed with Shift", Qt::Key_Plus, "+", Qt::ShiftModifier, A::SizeUp},
        {"keypad +", Qt::Key_Plus, "+", kPad, A::SizeUp},
        {"Ctrl+-", Qt::Key_Minus, "-", Qt::ControlModifier, A::SizeDown},
        {"v", Qt::Key_V, "v", kNone, A::OnionSkin},
        {"Shift+V", Qt::Key_V, "V", Qt::ShiftModifier, std::nullopt},
        {"Up", Qt::Key_Up, "", kNone, A::PreviousPage},
        {"Page Up", Qt::Key_PageUp, "", kNone, A::PreviousPage},
        {"keypad Up, Num Lock off", Qt::Key_Up, "", kPad, A::PreviousPage},
        {"Shift+Up", Qt::Key_Up, "", Qt::ShiftModifier, std::nullopt},
        {"Down", Qt::Key_Down, "", kNone, A::NextPage},
        {"Page Down", Qt::Key_PageDown, "", kNone, A::NextPage},
        {"Left", Qt::Key_Left, "", kNone, A::FirstPage},
        {"Right", Qt::Key_Right, "", kNone, A::LastPage},
        {"Tab", Qt::Key_Tab, "\t", kNone, A::SwitchLayer},
        {"Shift+Tab", Qt::Key_Backtab, "", Qt::ShiftModifier, A::SwitchLayer},
        {"Ctrl+Tab", Qt::Key_Tab, "\t", Qt::ControlModifier, A::SwitchLayer},
        {"z is the navigator's", Qt::Key_Z, "z", kNone, std::nullopt},
        {"Escape", Qt::Key_Escape, "\x1b", kNone, std::nullopt},
    };
    // Keeps checking after a failing row, so one run reports every wrong key.
    for (const auto& c : cases)
        EXPECT_EQ(KeyShortcuts::actionForKey(c.key, QString::fromLatin1(c.text), c.modifiers), c.action) << c.what;
}

// The results fit adding the step and clamping to 2..64: 63+2=65 gives 64, 3-2=1 gives 2, 10-2=8,
// and 128-2=126 still comes down to 64.
TEST(KeyShortcutsTest, PlusAndMinusStepTheSizeWithinTwoToSixtyFour)
{
    const struct {
        qint64 size;
        int step;
        qint64 after;
    } cases[] = {{63, 2, 64}, {64, 2, 64}, {100, 2, 64}, {128, -2, 64}, {3, -2, 2}, {2, -2, 2}, {10, -2, 8}};
    // Prints size and step so a failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(KeyShortcuts::steppedSize(c.size, c.step), c.after) << c.size << " " << c.step;
}

// Turns use Qt's angle units, 120 to a notch. With fine turns, 40+40 make no step, the third turn
// brings 130 and one step, and the 10 left over plus 110 make the next. A reversal drops what was
// gathered: after +100, -60 and -60 make -120, one step back. A change of modifiers also drops it,
// so 60 with Ctrl leaves nothing for the next 60.
TEST(WheelStepsTest, NotchesAreStepsAndFineTurnsAddUpUntilTheyMakeOne)
{
    // One take and the target and step count it must return.
    struct Turn {
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        WheelSteps::Target target;
        int steps;
    };
    using T = WheelSteps::Target;
    // Modifiers that pick the plain page target.
    constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
    // Each case is a run of turns fed to one accumulator in order.
    const struct {
        const char* what;
        std::vector<Turn> turns;
    } cases[] = {
        {"a notch away from the user is a page on", {{{0, 120}, kNone, T::Page, 1}}},
        {"a notch towards the user is a page back", {{{0, -120}, kNone, T::Page, -1}}},
        {"two notches at once", {{{0, 240}, kNone, T::Page, 2}}},
        {"half a notch is nothing yet", {{{0, 60}, kNone, T::None, 0}}},
        {"fine turns add up",
         {{{0, 40}, kNone, T::None, 0}, {{0, 40}, kNone, T::None, 0}, {{0, 50}, kNone, T::Page, 1},
          {{0, 110}, kNone, T::Page, 1}}},
        {"a turn back starts again",
         {{{0, 100}, kNone, T::None, 0}, {{0, -60}, kNone, T::None, 0}, {{0, -60}, kNone, T::Page, -1}}},
        {"Ctrl sizes", {{{0, 120}, Qt::ControlModifier, T::Size, 1}}},
        {"Alt reads the horizontal turn X11 makes of it", {{{-120, 0}, Qt::AltModifier, T::Opacity, -1}}},
        {"Alt with a vertical turn", {{{0, 240}, Qt::AltModifier, T::Opacity, 2}}},
        {"a horizontal turn alone turns no page", {{{120, 0}, kNone, T::None, 0}}},
        {"Shift does nothing", {{{0, 120}, Qt::ShiftModifier, T::None, 0}}},
        {"Ctrl+Alt does nothing", {{{0, 120}, Qt::ControlModifier | Qt::AltModifier, T::None, 0}}},
        {"the keypad flag does not count", {{{0, 120}, Qt::KeypadModifier, T::Page, 1}}},
        {"other modifiers start again",
         {{{0, 60}, Qt::ControlModifier, T::None, 0}, {{0, 60}, kNone, T::None, 0}, {{0, 60}, kNone, T::Page, 1}}},
    };
    // A fresh WheelSteps per case, so no case inherits another's remainder.
    for (const auto& c : cases) {
        WheelSteps wheel;
        // Numbers the turns so a failure names which turn of the run went wrong.
        int index = 0;
        for (const Turn& turn : c.turns) {
            // take reports what this turn completes, given all the turns before it in the case.
            const WheelSteps::Step step = wheel.take(turn.angle, turn.modifiers);
            EXPECT_EQ(step.target, turn.target) << c.what << ", turn " << index;
            EXPECT_EQ(step.steps, turn.steps) << c.what << ", turn " << index;
            ++index;
        }
    }
}

// The third argument of steppedSize is the floor and 128 the ceiling: 127+3 gives 128, 10-10 gives
// 8, and 5-10 stays at 5. Opacity moves by tenths within 0.1..1: 0.15-0.1 comes up to 0.1,
// 0.95+0.2 comes down to 1.0, and 0.5+0.1 gives 0.6.
TEST(WheelStepsTest, SizeAndOpacityKeepToTheirRanges)
{
    EXPECT_FLOAT_EQ(WheelSteps::steppedSize(127, 3, 8), 128);
    EXPECT_FLOAT_EQ(WheelSteps::steppedSize(5, -10, 5), 5);
    EXPECT_FLOAT_EQ(WheelSteps::steppedSize(10, -10, 8), 8);
    EXPECT_FLOAT_EQ(WheelSteps::steppedSize(20, 1, 8), 21);
    EXPECT_FLOAT_EQ(WheelSteps::steppedOpacity(0.15f, -1), 0.1f);
    EXPECT_FLOAT_EQ(WheelSteps::steppedOpacity(0.95f, 2), 1.0f);
    EXPECT_FLOAT_EQ(WheelSteps::steppedOpacity(0.5f, 1), 0.6f);
    EXPECT_FLOAT_EQ(WheelSteps::steppedOpacity(0.2f, -1), 0.1f) << "never at or below a tenth";
}

// Walks the action values from 0 up to SwitchLayer. An action is checked only if its value falls
// in that range.
TEST(KeyShortcutListTest, TheDocumentNamesEveryShortcutOnce)
{
    for (int a = 0; a <= static_cast<int>(ShortcutAction::SwitchLayer); ++a) {
        // How many entries of the shortcut list name this action; zero and two both fail.
        int named = 0;
        for (const ShortcutEntry& entry : kShortcutEntries)
            named += static_cast<int>(entry.action) == a ? 1 : 0;
        // Prints the value, since the enum has no name to print.
        EXPECT_EQ(named, 1) << "action " << a;
    }
}

}  // namespace
