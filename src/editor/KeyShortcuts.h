#pragma once

#include "editor/KeyShortcutList.h"

#include <QString>
#include <Qt>

#include <optional>

// Which shortcut of the desk a key press is, from the characters it typed (as the keyboard layout made
// them), its key and the modifiers held. Most keys count only without a modifier (Shift, Ctrl, Alt or Meta;
// Caps Lock and the keypad do not count), so Shift+N is no shortcut while N typed with Caps Lock on is; "+",
// "-" and Tab count with any.
namespace KeyShortcuts {

std::optional<ShortcutAction> actionForKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);

// The brush size after "+" (step 2) or "-" (step -2): within 2 to 64 whatever the brush, so "+" above 64
// comes down to 64.
qint64 steppedSize(qint64 size, int step);

}  // namespace KeyShortcuts
