#include "editor/WindowHold.h"

#include <QApplication>

#include <utility>

namespace {

// An alert, a question or a file panel: it takes input from the windows it stands over itself, and the work
// of a hold must not keep the person from answering it.
bool isQuestion(const QWidget* window)
{
    return window->windowModality() != Qt::NonModal;
}

}  // namespace

void WindowHold::hold(QWidget* main)
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf(
        [main](const QWidget* window) { return (!window->isVisible() && window != main) || isQuestion(window); });
    if (main && !windows.contains(main))
        windows.append(main);
    for (QWidget* window : std::as_const(windows)) {
        if (window->isEnabled()) {
            window->setEnabled(false);
            m_windows.append(window);
        }
    }
    // A question is a window that belongs to the window it asks about, and went with it when that was held:
    // one on screen answered nothing while a project file was read, and one waiting its turn would show held.
    // One that its owner held on purpose stays held.
    for (QWidget* question : QApplication::topLevelWidgets()) {
        if (isQuestion(question) && !question->isEnabled() && !question->testAttribute(Qt::WA_ForceDisabled))
            question->setEnabled(true);
    }
}

void WindowHold::release()
{
    for (const QPointer<QWidget>& window : std::exchange(m_windows, {})) {
        if (window)
            window->setEnabled(true);
    }
}
