/*
 * Keeps the window registry as one shared instance. Slots map to weak QPointer entries under
 * string keys, so a destroyed window reads as null. The constructor subscribes to the hide and
 * show notices, and each notice goes through windowNamedBy to one of the application's top-level
 * windows.
 */
#include "panels/WindowManager.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QApplication>

namespace {

// The notices name their window by address (a QWidget pointer); the address is only compared with the
// application's windows, never followed, so a stale or foreign object asks for nothing.
QWidget* windowNamedBy(const Notification& notice)
{
    // A notice with no object names no window.
    if (!notice.object)
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only the addresses are compared; the notice's pointer is never dereferenced.
        if (static_cast<const void*>(window) == notice.object)
            return window;
    }
    return nullptr;
}

}  // namespace

WindowManager& WindowManager::sharedWindowManager()
{
    // Built on its first call, which also registers the notification observers.
    static WindowManager manager;
    return manager;
}

WindowManager::WindowManager()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // m_observer is the observer context, so the registrations stay tied to the registry's
    // lifetime.
    center.addObserver(kWindowShouldHiddenNotification, &m_observer,
                       [](const Notification& notice) { setHidden(true, windowNamedBy(notice)); });
    center.addObserver(kWindowShouldShowNotification, &m_observer,
                       [](const Notification& notice) { setHidden(false, windowNamedBy(notice)); });
}

QString WindowManager::keyForIndex(int index)
{
    // Slot 5 becomes the key "5".
    return QString::number(index);
}

QWidget* WindowManager::windowAtIndex(int index) const
{
    // QMap::value yields a null QPointer for an unused slot, and a cleared one for a destroyed
    // window.
    return m_windowInfo.value(keyForIndex(index));
}

void WindowManager::setWindow(QWidget* window, int index)
{
    if (window)
        m_windowInfo.insert(keyForIndex(index), window);
}

void WindowManager::setHidden(bool hidden, QWidget* window)
{
    if (!window)
        return;
    window->setVisible(!hidden);
    // Only a window being shown is activated; hiding never touches the focus.
    if (!hidden)
        window->activateWindow();
}

void WindowManager::makeKey(QWidget* window)
{
    // While a modal window is open, the keyboard stays with it.
    if (window && !QGuiApplication::modalWindow())
        window->activateWindow();
}

void WindowManager::makePlatformWindow(QWidget* window)
{
    // Skips null widgets, child widgets and windows that already have a platform window.
    if (!window || !window->isWindow() || window->internalWinId())
        return;
    const bool siblingsKeptAlien = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Set only around winId and then put back to its earlier value, so that the rest of the
    // application keeps its own setting.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    window->winId();
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsKeptAlien);
}
