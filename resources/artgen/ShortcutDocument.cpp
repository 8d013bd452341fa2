/*
 * Writes a PDF list of keyboard shortcuts to a given path. The list is a title, then a heading for
 * each group followed by one line per shortcut, with the keys at the left margin and the command
 * in a second column. Sheet keeps the baseline of the next item and starts a fresh page whenever
 * that item would pass kBottom. It borrows the caller's writer and painter, which must stay alive
 * and begun while it writes.
 */
#include "ShortcutDocument.h"

#include "editor/KeyShortcutList.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Both strings are literals, read as UTF-8 when the line is drawn.
struct Shortcut {
    const char* keys;
    const char* command;
};

// The menu's key equivalents; Ctrl stands where the original names Command.
const Shortcut kMenuShortcuts[] = {
    {"Ctrl+O", "Open a project file"},
    {"Ctrl+N", "New project"},
    {"Ctrl+S", "Save the project"},
    {"Ctrl+Shift+S", "Save the project as"},
    {"Ctrl+Z", "Undo"},
    {"Ctrl+Shift+Z", "Redo"},
    {"Ctrl+Q", "Quit Peltra"},
};

constexpr qreal kLeft = 60;
constexpr qreal kCommandColumn = 240;
constexpr qreal kLineHeight = 20;
constexpr qreal kSectionGap = 14;
constexpr qreal kTop = 80;
constexpr qreal kBottom = 800;  // of an A4 page at 72 dots per inch, 842 high

// Writes line after line, going on to a new page at the bottom of one.
class Sheet {
public:
    Sheet(QPdfWriter& writer, QPainter& painter)
        : m_writer(writer)
        , m_painter(painter)
        , m_body(QStringLiteral("Sans"))
        , m_heading(QStringLiteral("Sans"))
    {
        m_body.setPixelSize(12);
        m_heading.setPixelSize(15);
        m_heading.setBold(true);
    }

    // Drawn at the current baseline with no room check, so it belongs first on a page; it advances
    // two line heights.
    void title(const QString& text)
    {
        QFont font(QStringLiteral("Sans"));
        font.setPixelSize(24);
        font.setBold(true);
        m_painter.setFont(font);
        m_painter.drawText(QPointF(kLeft, m_y), text);
        m_y += 2 * kLineHeight;
    }
    void heading(const QString& text)
    {
        // A heading never stands alone at the foot of a page.
        room(kSectionGap + 3 * kLineHeight);
        // Passing this check means the heading ends at baseline 762 at most, and its first line
        // then needs only 782 of the 800, so at least one line always follows it.
        m_y += kSectionGap;
        m_painter.setFont(m_heading);
        m_painter.drawText(QPointF(kLeft, m_y), text);
        m_y += kLineHeight + 4;
    }
    void line(const char* keys, const char* command)
    {
        room(kLineHeight);
        m_painter.setFont(m_body);
        m_painter.drawText(QPointF(kLeft, m_y), QString::fromUtf8(keys));
        m_painter.drawText(QPointF(kCommandColumn, m_y), QString::fromUtf8(command));
        m_y += kLineHeight;
    }

private:
    void room(qreal height)
    {
        // Example: at baseline 790 a 20-point line would reach 810, past 800, so the page breaks
        // and the line goes at baseline 80.
        if (m_y + height <= kBottom)
            return;
        m_writer.newPage();
        m_y = kTop;
    }

    QPdfWriter& m_writer;
    QPainter& m_painter;
    QFont m_body;
    QFont m_heading;
    qreal m_y = kTop;
};

}  // namespace

bool drawShortcutDocument(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, the unit the page constants above are measured
    // in.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Peltra keyboard shortcuts"));
    writer.setCreator(QStringLiteral("Peltra"));
    QPainter painter;
    // If the painter cannot open the file, the function returns false before anything is drawn.
    if (!painter.begin(&writer))
        return false;
    Sheet sheet(writer, painter);
    sheet.title(QStringLiteral("Peltra keyboard shortcuts"));
    sheet.heading(QStringLiteral("Menus"));
    for (const Shortcut& shortcut : kMenuShortcuts)
        sheet.line(shortcut.keys, shortcut.command);
    // The desk's keys act in the drawing window, not while a text field takes the typing.
    sheet.heading(QStringLiteral("Drawing desk (keys alone, not while typing in a field)"));
    for (const ShortcutEntry& entry : kShortcutEntries)
        sheet.line(entry.keys, entry.what);
    sheet.heading(QStringLiteral("Space bar held over the canvas"));
    for (const HoldEntry& entry : kSpaceHoldEntries)
        sheet.line(entry.keys, entry.what);
    sheet.heading(QStringLiteral("Scroll wheel over the desk"));
    for (const WheelEntry& entry : kWheelEntries)
        sheet.line(entry.keys, entry.what);
    // Ending the painter finishes the file, and its result is returned.
    return painter.end();
}
