#include "editor/KeyShortcuts.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr qint64 kSmallestSteppedSize = 2;
constexpr qint64 kLargestSteppedSize = 64;

// A row matches by the characters typed or by the key itself; `keypadKeys` match only on the keypad.
struct KeyRow {
    std::initializer_list<const char*> texts;
    std::initializer_list<int> keys;
    std::initializer_list<int> keypadKeys;
    bool withAnyModifier;
    ShortcutAction action;
};

// In the order asked: the first row that matches wins.
const KeyRow kRows[] = {
    {{"n", "N"}, {}, {}, false, ShortcutAction::NewPage},
    {{"d", "D"}, {}, {}, false, ShortcutAction::DuplicatePage},
    {{"c", "C"}, {}, {}, false, ShortcutAction::ClearPage},
    {{"p", "P"}, {}, {}, false, ShortcutAction::ProjectManager},
    {{"f", "F"}, {}, {}, false, ShortcutAction::FrameManager},
    {{"b", "B"}, {}, {}, false, ShortcutAction::BackgroundManager},
    {{"w", "W"}, {}, {}, false, ShortcutAction::FullScreen},
    // The keypad's decimal point reads "." or "," by the layout, and Delete with Num Lock off.
    {{}, {Qt::Key_Backspace, Qt::Key_Delete}, {Qt::Key_Period, Qt::Key_Comma}, false, ShortcutAction::DeletePage},
    {{"0", "`", "~"}, {}, {}, false, ShortcutAction::Eraser},
    {{"1"}, {}, {}, false, ShortcutAction::Pen},
    {{"2"}, {}, {}, false, ShortcutAction::Brush1},
    {{"3"}, {}, {}, false, ShortcutAction::Brush2},
    {{"4"}, {}, {}, false, ShortcutAction::Brush3},
    {{"5"}, {}, {}, false, ShortcutAction::Brush4},
    {{"6"}, {}, {}, false, ShortcutAction::FountainPen},
    {{"7"}, {}, {}, false, ShortcutAction::Fill},
    {{" "}, {}, {}, false, ShortcutAction::PlayOrStop},
    {{"l", "L"}, {}, {}, false, ShortcutAction::Loop},
    {{"+"}, {}, {}, true, ShortcutAction::SizeUp},
    {{"-"}, {}, {}, true, ShortcutAction::SizeDown},
    {{"v", "V"}, {}, {}, false, ShortcutAction::OnionSkin},
    {{}, {Qt::Key_PageUp, Qt::Key_Up}, {}, false, ShortcutAction::PreviousPage},
    {{}, {Qt::Key_PageDown, Qt::Key_Down}, {}, false, ShortcutAction::NextPage},
    {{}, {Qt::Key_Left}, {}, false, ShortcutAction::FirstPage},
    {{}, {Qt::Key_Right}, {}, false, ShortcutAction::LastPage},
    // Shift+Tab arrives as its own key.
    {{}, {Qt::Key_Tab, Qt::Key_Backtab}, {}, true, ShortcutAction::SwitchLayer},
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
    constexpr Qt::KeyboardModifiers kCounted =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool modified = (modifiers & kCounted) != Qt::NoModifier;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const KeyRow& row : kRows) {
        if ((row.withAnyModifier || !modified) && rowMatches(row, key, text, keypad))
            return row.action;
    }
    return std::nullopt;
}

qint64 steppedSize(qint64 size, int step)
{
    return std::clamp(size + step, kSmallestSteppedSize, kLargestSteppedSize);
}

}  // namespace KeyShortcuts
