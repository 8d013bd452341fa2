#pragma once

class QWidget;
class QWindow;

// The top-level widget whose window a window-system event names. An application-wide filter meets every event
// of every window this way; the list of top-level widgets is made from every widget in the program (a library of
// thousands of project cards), so the widget is found through the window's own id instead.
class WindowWidget {
public:
    // Null for a window of no widget, or one not made yet (asking never makes it).
    static QWidget* of(const QWindow* window);
};
