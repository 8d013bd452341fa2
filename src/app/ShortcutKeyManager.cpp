/*
 * A process-wide event filter, created lazily and able to be destroyed, that offers each event a
 * QWindow receives to the handlers registered for that event's type, newest first, and swallows
 * the event when one of them answers false. Registrations live in a hash from event type to a list
 * kept in creation order. addTarget appends to it, postEvent walks a copy backwards, and
 * removeMatching prunes by target, window, type and operation, dropping entries whose target has
 * been destroyed as it goes. The filter is installed only if a QCoreApplication exists when the
 * manager is built.
 */
#include "app/ShortcutKeyManager.h"

#include "panels/WindowWidget.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Held in a function-local static so that releaseKeyManager can reset it and the next
// sharedKeyManager call builds a fresh one.
std::unique_ptr<ShortcutKeyManager>& sharedInstance()
{
    static std::unique_ptr<ShortcutKeyManager> instance;
    return instance;
}

}  // namespace

ShortcutKeyManager& ShortcutKeyManager::sharedKeyManager()
{
    std::unique_ptr<ShortcutKeyManager>& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<ShortcutKeyManager>();
    return *instance;
}

void ShortcutKeyManager::releaseKeyManager()
{
    sharedInstance().reset();
}

ShortcutKeyManager::ShortcutKeyManager()
{
    initLocalMonitor();
}

ShortcutKeyManager::~ShortcutKeyManager()
{
    removeLocalMonitor();
}

void ShortcutKeyManager::initLocalMonitor()
{
    // Clears even when already monitoring, so a restart always begins with no registrations.
    m_masks.clear();
    // Without an application object nothing is installed and m_monitoring stays false, so a later
    // call can still install the filter.
    if (!m_monitoring && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_monitoring = true;
    }
}

void ShortcutKeyManager::removeLocalMonitor()
{
    if (m_monitoring && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // Reset unconditionally, so that initLocalMonitor can install the filter again afterwards.
    m_monitoring = false;
}

bool ShortcutKeyManager::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches the window first and is then handed down to its widgets: asking at the window asks once.
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        // The event's type serves as the registration mask, e.g. QEvent::KeyPress; a false answer
        // from postEvent makes the filter return true, which stops delivery.
        if (!postEvent(event, WindowWidget::of(window), static_cast<uint>(event->type())))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void ShortcutKeyManager::addTarget(QObject* target, QWidget* window, uint mask, const QString& selector,
                                   Handler handler)
{
    if (!target || !handler)
        return;
    // Duplicates are kept, so the same target registered twice is asked twice. A null window marks
    // the registration as hearing every window.
    m_masks[mask].append({target, window, window == nullptr, selector, std::move(handler)});
}

bool ShortcutKeyManager::postEvent(QEvent* event, const QWidget* window, uint mask)
{
    const auto found = m_masks.constFind(mask);
    if (found == m_masks.constEnd())
        return true;
    // A handler may add or remove registrations: the walk goes over the list as it was.
    const QList<ShortcutRegistration> registrations = *found;
    // With A and then B registered for one type, B is asked first; if B answers false, A is never
    // asked.
    for (auto it = registrations.crbegin(); it != registrations.crend(); ++it) {
        if (!it->target)
            continue;
        // A window-bound registration is skipped when the event has no window, or when its own
        // window was destroyed: its QPointer is then null and cannot equal a live window.
        if (!it->anyWindow && (!window || it->window != window))
            continue;
        if (!it->handler(event))
            return false;
    }
    return true;
}

void ShortcutKeyManager::removeTarget(QObject* target)
{
    removeMatching(target, nullptr, nullptr, QString());
}

void ShortcutKeyManager::removeTarget(QObject* target, QWidget* window)
{
    removeMatching(target, window, nullptr, QString());
}

void ShortcutKeyManager::removeTarget(QObject* target, QWidget* window, uint mask)
{
    removeMatching(target, window, &mask, QString());
}

void ShortcutKeyManager::removeTarget(QObject* target, QWidget* window, uint mask, const QString& selector)
{
    removeMatching(target, window, &mask, selector);
}

void ShortcutKeyManager::removeMatching(QObject* target, QWidget* window, const uint* mask, const QString& selector)
{
    for (auto it = m_masks.begin(); it != m_masks.end();) {
        // A null mask visits every type's list.
        if (!mask || it.key() == *mask) {
            it->removeIf([&](const ShortcutRegistration& r) {
                // A registration whose target is gone goes too.
                return !r.target || (r.target == target && (!window || r.window == window)
                                     && (selector.isEmpty() || r.selector == selector));
            });
        }
        // Lists left empty, whether visited or not, are erased, so the hash never keeps a type
        // with no registrations.
        it = it->isEmpty() ? m_masks.erase(it) : std::next(it);
    }
}

qsizetype ShortcutKeyManager::registrationCount() const
{
    qsizetype count = 0;
    for (const QList<ShortcutRegistration>& list : m_masks)
        count += list.size();
    // Also counts registrations whose target is gone but which have not yet been pruned.
    return count;
}
