#include "ShortcutDocument.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

struct Shortcut {
    const char* keys;
    const char* command;
};

// The menu's key equivalents; Ctrl stands where the original names Command.
const Shortcut kShortcuts[] = {
    {"Ctrl+O", "Open a project file"},
    {"Ctrl+N", "New project"},
    {"Ctrl+S", "Save the project"},
    {"Ctrl+Shift+S", "Save the project as"},
    {"Ctrl+Z", "Undo"},
    {"Ctrl+Shift+Z", "Redo"},
    {"Ctrl+Q", "Quit Peltra"},
};

}  // namespace

bool drawShortcutDocument(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Peltra keyboard shortcuts"));
    writer.setCreator(QStringLiteral("Peltra"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont title(QStringLiteral("Sans"));
    title.setPixelSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QPointF(60, 80), QStringLiteral("Peltra keyboard shortcuts"));
    QFont body(QStringLiteral("Sans"));
    body.setPixelSize(14);
    painter.setFont(body);
    qreal y = 130;
    for (const Shortcut& shortcut : kShortcuts) {
        painter.drawText(QPointF(60, y), QString::fromLatin1(shortcut.keys));
        painter.drawText(QPointF(220, y), QString::fromLatin1(shortcut.command));
        y += 26;
    }
    return painter.end();
}
