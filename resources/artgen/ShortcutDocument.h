#pragma once

#include <QString>

// The keyboard-shortcut document the Help menu opens: one A4 page listing the main menu's key equivalents.
bool drawShortcutDocument(const QString& path);
