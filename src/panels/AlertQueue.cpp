#include "panels/AlertQueue.h"

#include "panels/SheetWindow.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

namespace {

// The window that every window of `window`'s family belongs to, as a side window belongs to the editor's.
QWidget* familyOf(const QWidget* window)
{
    QWidget* top = window ? window->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

}  // namespace

AlertQueue::AlertQueue(QObject* parent) : QObject(parent) {}

AlertQueue& AlertQueue::of(const QWidget* window)
{
    QObject* holder = familyOf(window);
    if (!holder)
        holder = QCoreApplication::instance();
    if (auto* queue = holder->findChild<AlertQueue*>(QString(), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new AlertQueue(holder);
}

SheetWindow* AlertQueue::shown() const
{
    return m_shown;
}

bool AlertQueue::contains(const SheetWindow* sheet) const
{
    return sheet && (m_shown == sheet || m_waiting.contains(sheet));
}

QList<SheetWindow*> AlertQueue::waiting() const
{
    QList<SheetWindow*> sheets;
    for (const QPointer<SheetWindow>& sheet : m_waiting) {
        if (sheet)
            sheets.append(sheet);
    }
    return sheets;
}

bool AlertQueue::enqueue(SheetWindow* sheet)
{
    if (!sheet || contains(sheet))
        return true;
    if (const QString subject = sheet->subject(); !subject.isEmpty()) {
        const auto same = [&subject](const SheetWindow* other) { return other && other->subject() == subject; };
        if (same(m_shown) || std::any_of(m_waiting.cbegin(), m_waiting.cend(), same))
            return false;
    }
    // A question that goes without being answered (its window taken with the window it asked about) makes
    // way for the next.
    connect(sheet, &QObject::destroyed, this, &AlertQueue::scheduleNext, Qt::UniqueConnection);
    if (!m_shown && waiting().isEmpty()) {
        m_waiting.clear();
        m_shown = sheet;
        sheet->showInTurn();
        return true;
    }
    m_waiting.append(sheet);
    if (!m_shown)
        scheduleNext();
    return true;
}

void AlertQueue::remove(const SheetWindow* sheet)
{
    if (!sheet)
        return;
    m_waiting.removeAll(sheet);
    if (m_shown == sheet) {
        m_shown.clear();
        if (!waiting().isEmpty())
            scheduleNext();
    }
}

void AlertQueue::scheduleNext()
{
    if (m_nextScheduled)
        return;
    m_nextScheduled = true;
    // The answer's own event (a press on the alert's button, a key) ends first, and the window that showed
    // it is hidden before the next one takes the keyboard.
    QMetaObject::invokeMethod(this, &AlertQueue::showNext, Qt::QueuedConnection);
}

void AlertQueue::showNext()
{
    m_nextScheduled = false;
    if (m_shown)
        return;
    while (!m_waiting.isEmpty()) {
        SheetWindow* next = m_waiting.takeFirst();
        if (!next)
            continue;
        m_shown = next;
        next->showInTurn();
        return;
    }
}

void AlertQueue::cancel(const QList<SheetWindow*>& sheets)
{
    // Each cancel may close others (an alert whose answer withdraws another) or ask a new question: every
    // sheet is checked again just before its turn.
    const QList<QPointer<SheetWindow>> guarded(sheets.cbegin(), sheets.cend());
    for (const QPointer<SheetWindow>& sheet : guarded) {
        if (sheet && contains(sheet))
            sheet->cancelQuestion();
    }
}

void AlertQueue::cancelAbout(const void* about)
{
    if (!about)
        return;
    QList<SheetWindow*> sheets;
    for (SheetWindow* sheet : QList<SheetWindow*>{m_shown} + waiting()) {
        if (sheet && sheet->about() == about)
            sheets.append(sheet);
    }
    cancel(sheets);
}

void AlertQueue::cancelAllBut(const QList<const QWidget*>& keep)
{
    QList<SheetWindow*> sheets;
    for (SheetWindow* sheet : QList<SheetWindow*>{m_shown} + waiting()) {
        if (sheet && !keep.contains(sheet))
            sheets.append(sheet);
    }
    cancel(sheets);
}
