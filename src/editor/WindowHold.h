#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Takes input from every shown window of the application, and from `main` even while it is hidden, for
// work whose results the windows must not race (a project or a page list that is changing). The windows
// keep painting, so the busy indicator still runs. Only windows that took input are held, so holds that
// overlap give each window back when the last of them that held it ends. Alerts, questions and file panels
// are never held: each takes input from the windows it asks over already, and is answered whatever runs.
class WindowHold {
public:
    WindowHold() = default;
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;
    ~WindowHold() { release(); }

    void hold(QWidget* main);
    void release();
    bool isHolding() const { return !m_windows.isEmpty(); }

private:
    QList<QPointer<QWidget>> m_windows;
};
