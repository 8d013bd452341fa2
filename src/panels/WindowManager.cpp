#include "panels/WindowManager.h"

WindowManager& WindowManager::sharedWindowManager()
{
    static WindowManager manager;
    return manager;
}

QWidget* WindowManager::windowAtIndex(int index) const
{
    return m_windowInfo.value(index);
}

void WindowManager::setWindow(QWidget* window, int index)
{
    if (window)
        m_windowInfo.insert(index, window);
    else
        m_windowInfo.remove(index);
}
