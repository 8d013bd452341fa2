#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Ends a control's press when its release will not come, or when what the press acts on changes under it.
// Qt gives the pressed widget no release when the press is taken from it: an alert or question that shows
// meanwhile blocks the widget's window (the release then goes nowhere), the widget or its window is hidden or
// disabled (a project being opened takes the windows' input), or its window is minimised or changes its
// state (full screen, maximised), after which the window system may give the release to another window. The
// hold watches the widget and, while a press is held, its window for these, and hands the press, once, to the
// control's ending, which ends it as its release would where the pointer last was, or puts back whole what
// the press moved: a stroke is stored with its undo step, a drag is dropped or goes back, a flag the press set
// is cleared, and the next press starts afresh. A press whose release went to another window all the same
// ends at the next event of the same pointer there: a move with the button up, or a new press.
//
// What changes what a held press acts on without the hold seeing it (another project, page or layer for the
// canvas, a desk laid out anew) ends the presses held there first, through takeWithin(): that is the one
// road, whichever key, menu or file asked for the change.
//
// The hold follows the widget's own presses and releases of `button` (the second press of a double click
// too); the control sees them as before. The moves and the release that still come after a press was taken
// (the button was held while the alert was answered with a key) belong to no press: the hold keeps them
// from the control until the button is up. It sees the widget's events before the widget's own handlers and
// before the event filters installed earlier. A hold without a button begins and ends only when told: the
// eyedropper holds the pointer from a click of its button to a right click. Main thread only.
class PressHold : public QObject {
    Q_OBJECT
public:
    using Ending = std::function<void()>;

    // The hold belongs to `widget` and goes with it.
    PressHold(QWidget* widget, Ending ending, Qt::MouseButton button = Qt::LeftButton);
    // The hold of a press on `widget` whose ending changes `owner` (a controller that takes a view's presses)
    // belongs to `owner` and goes with it; a widget gone first takes its presses with it, and the hold then
    // ends nothing.
    PressHold(QObject* owner, QWidget* widget, Ending ending);

    // A press begins without its button's event, or the hold's pointer is taken.
    void hold();
    // The control ended the press itself: nothing more is taken from it.
    void letGo();
    // The press is taken (also by the control, when something of its own cuts it short): the control ends
    // it, once, and the rest of it reaches the control no more.
    void take();
    bool isHeld() const { return m_state == State::Held; }

    // Ends every press held in the application, as their takings would: for the way out, which saves what
    // the presses changed and must not wait for releases.
    static void takeAll();
    // Ends every press of a button held on `area` or a widget inside it, as their takings would: for what
    // is about to change what those presses act on. The rest of such a press reaches nothing.
    static void takeWithin(const QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Idle, Held, Taken };

    PressHold(QObject* owner, QWidget* widget, Ending ending, Qt::MouseButton button);

    void setState(State state);
    // Whether the hold keeps `event` (a move or release of a press taken) from the control.
    bool pointerEvent(QEvent* event);
    // A change of the window's own state other than its activation: minimised, maximised, full screen or
    // back.
    static bool placeChanged(const QEvent* event, const QWidget* window);

    QPointer<QWidget> m_widget;
    Ending m_ending;
    Qt::MouseButton m_button;
    State m_state = State::Idle;
    // Whether the press held came from a tablet: the mouse events Qt makes of a tablet's press the control
    // did not take are the same press, not a new one.
    bool m_tabletPress = false;
    // The widget's window, watched while a press is held on a widget inside it.
    QPointer<QWidget> m_window;
    // Counts the presses, so that a look made later knows whether it is still about the same one.
    quint64 m_presses = 0;
};
