#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

// The window registry: the application's windows by slot (WindowIndex), so that the editor and the panels
// reach the windows of the shell without depending on it. The shell and the panels register their windows;
// a window that is destroyed leaves its slot empty. Main thread only.
class WindowManager {
public:
    static WindowManager& sharedWindowManager();

    // The window registered in that slot, or null.
    QWidget* windowAtIndex(int index) const;
    // Registers (or, with null, clears) a slot; the registry does not own the window.
    void setWindow(QWidget* window, int index);

private:
    QMap<int, QPointer<QWidget>> m_windowInfo;
};
