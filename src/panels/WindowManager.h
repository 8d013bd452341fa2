#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The window registry: the application's windows by slot (WindowIndex), so that the editor and the panels
// reach the windows of the shell without depending on it. The shell and the panels register their windows;
// a window that is destroyed leaves its slot empty. It also hides the window that a
// kWindowShouldHiddenNotification names, and shows the one a kWindowShouldShowNotification names (the
// notice's object is the window as a QWidget pointer). Main thread only.
class WindowManager {
public:
    static WindowManager& sharedWindowManager();

    WindowManager();

    static QString keyForIndex(int index);
    // The window registered in that slot, or null.
    QWidget* windowAtIndex(int index) const;
    // Registers a window in a slot, replacing an earlier one; a null window leaves the slot as it was. The
    // registry does not own the window.
    void setWindow(QWidget* window, int index);

    // Hides, or shows and activates, a window; nothing for null.
    static void setHidden(bool hidden, QWidget* window);
    // Gives `window` the keyboard, as the side windows' placing does between the desk's windows; not while a
    // panel or an alert waits for an answer (the launch tucks the side windows away a second after it,
    // maybe over a panel opened meanwhile), whose keyboard it would take. Nothing for null.
    static void makeKey(QWidget* window);
    // Makes a hidden window's platform window now, ahead of its first showing. Asked for its id instead
    // (winId), a window with a parent makes every other widget of that parent a native window too: the main
    // window's desk and menu bar would become windows of their own, which some platforms hand the keyboard.
    static void makePlatformWindow(QWidget* window);

private:
    QObject m_observer;  // the context of the registry's notification observers
    QMap<QString, QPointer<QWidget>> m_windowInfo;
};
