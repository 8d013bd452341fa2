#include "editor/KeyShortcuts.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr qint64 kSmallestSteppedSize = 2;
constexpr qint64 kLargestSteppedSize = 64;

constexpr Qt::KeyboardModifiers kCounted = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// What a row takes besides the key alone: any modifier, or Shift for a character typed with it on most
// keyboards ("~" is Shift with the key of "`").
enum class With { Nothing, Shift, Anything };

// A row matches by the characters typed or by the key itself; `keypadKeys` match only on the keypad.
struct KeyRow {
    std::initializer_list<const char*> texts;
    std::initializer_list<int> keys;
    std::initializer_list<int> keypadKeys;
    With with;
    ShortcutAction action;
};

// In the order asked: the first row that matches wins.
const KeyRow kRows[] = {
    {{"n", "N"}, {}, {}, With::Nothing, ShortcutAction::NewPage},
    {{"d", "D"}, {}, {}, With::Nothing, ShortcutAction::DuplicatePage},
    {{"c", "C"}, {}, {}, With::Nothing, ShortcutAction::ClearPage},
    {{"p", "P"}, {}, {}, With::Nothing, ShortcutAction::ProjectManager},
    {{"f", "F"}, {}, {}, With::Nothing, ShortcutAction::FrameManager},
    {{"b", "B"}, {}, {}, With::Nothing, ShortcutAction::BackgroundManager},
    {{"w", "W"}, {}, {}, With::Nothing, ShortcutAction::FullScreen},
    // The keypad's decimal point reads "." or "," by the layout, and Delete with Num Lock off.
    {{}, {Qt::Key_Backspace, Qt::Key_Delete}, {Qt::Key_Period, Qt::Key_Comma}, With::Nothing,
     ShortcutAction::DeletePage},
    {{"0", "`"}, {}, {}, With::Nothing, ShortcutAction::Eraser},
    {{"~"}, {}, {}, With::Shift, ShortcutAction::Eraser},
    {{"1"}, {}, {}, With::Nothing, ShortcutAction::Pen},
    {{"2"}, {}, {}, With::Nothing, ShortcutAction::Brush1},
    {{"3"}, {}, {}, With::Nothing, ShortcutAction::Brush2},
    {{"4"}, {}, {}, With::Nothing, ShortcutAction::Brush3},
    {{"5"}, {}, {}, With::Nothing, ShortcutAction::Brush4},
    {{"6"}, {}, {}, With::Nothing, ShortcutAction::FountainPen},
    {{"7"}, {}, {}, With::Nothing, ShortcutAction::Fill},
    {{" "}, {}, {}, With::Nothing, ShortcutAction::PlayOrStop},
    {{"l", "L"}, {}, {}, With::Nothing, ShortcutAction::Loop},
    {{"+"}, {}, {}, With::Anything, ShortcutAction::SizeUp},
    {{"-"}, {}, {}, With::Anything, ShortcutAction::SizeDown},
    {{"v", "V"}, {}, {}, With::Nothing, ShortcutAction::OnionSkin},
    {{}, {Qt::Key_PageUp, Qt::Key_Up}, {}, With::Nothing, ShortcutAction::PreviousPage},
    {{}, {Qt::Key_PageDown, Qt::Key_Down}, {}, With::Nothing, ShortcutAction::NextPage},
    {{}, {Qt::Key_Left}, {}, With::Nothing, ShortcutAction::FirstPage},
    {{}, {Qt::Key_Right}, {}, With::Nothing, ShortcutAction::LastPage},
    // Shift+Tab arrives as its own key.
    {{}, {Qt::Key_Tab, Qt::Key_Backtab}, {}, With::Anything, ShortcutAction::SwitchLayer},
};

bool rowMatches(const KeyRow& row, int key, const QString& text, bool keypad)
{
    const auto contains = [](std::initializer_list<int> list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    if (contains(row.keys, key) || (keypad && contains(row.keypadKeys, key)))
        return true;
    return std::any_of(row.texts.begin(), row.texts.end(),
                       [&text](const char* typed) { return text == QLatin1String(typed); });
}

}  // namespace

namespace KeyShortcuts {

std::optional<ShortcutAction> actionForKey(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & kCounted;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const KeyRow& row : kRows) {
        const bool taken = row.with == With::Anything || held == Qt::NoModifier
                           || (row.with == With::Shift && held == Qt::ShiftModifier);
        if (taken && rowMatches(row, key, text, keypad))
            return row.action;
    }
    return std::nullopt;
}

qint64 steppedSize(qint64 size, int step)
{
    return std::clamp(size + step, kSmallestSteppedSize, kLargestSteppedSize);
}

}  // namespace KeyShortcuts
