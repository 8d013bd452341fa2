#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>

class OpenGLDrawViewDelegate;
class QKeyEvent;
class QWidget;

// What a canvas does instead of drawing while the space key is held: a drag pans the canvas through its
// delegate, a click with Ctrl (zoom in) or Alt (zoom out) alone zooms about the clicked point, and moving
// the pointer shows the matching zoom cursor. Points are y-up view points.
//
// The hold is watched application-wide, as the key goes to whichever widget has the focus. X11 repeats a
// held key as release and press pairs, and Qt marks a repeat's release only when its press has already
// arrived, which under load it sometimes has not: a release therefore ends the hold only when no press
// follows within kHoldEndDelayMs, and every press during the hold is one of its repeats.
//
// Where the space bar alone also stands for a command (the desk's play key), a hold begun without a
// modifier that ends before the keyboard repeated the key, with no press of the pointer in it, was a tap: it
// is reported to the tap handler instead. A press already held when the hold begins is in it too: the view
// ends that press for the hold, and that end is all the key did.
class SpacePanZoom : public QObject {
    Q_OBJECT

public:
    struct Keys {
        // One of these must be held with Space to start the hold; none: Space alone starts it.
        Qt::KeyboardModifiers holdWith;
        // Whether the space presses and releases that make the hold stop there.
        bool swallowKeys = false;
        // Any of these held during a drag: no pan.
        Qt::KeyboardModifiers stopPan;
        // Any of these held at a release: a zoom click (Ctrl or Alt alone) instead of the last pan step.
        Qt::KeyboardModifiers zoomWith;
    };
    using Zoom = std::function<void(QPointF viewPoint, double step)>;
    // Whether a space key pressed or released on its way to `receiver` is the canvas's to watch.
    using KeyFilter = std::function<bool(const QKeyEvent* event, QObject* receiver)>;

    static constexpr int kHoldEndDelayMs = 50;
    static constexpr double kZoomStep = 0.1;

    SpacePanZoom(QWidget* view, Keys keys, Zoom zoom);
    ~SpacePanZoom() override;

    void setDelegate(OpenGLDrawViewDelegate* delegate) { m_delegate = delegate; }
    // Every space key is the canvas's until a filter is given.
    void setKeyFilter(KeyFilter filter) { m_keyFilter = std::move(filter); }
    // Taps are holds like any other until a handler is given.
    void setTapHandler(std::function<void()> tapped) { m_tapped = std::move(tapped); }
    // Whether the view holds a press of the pointer now; without it, only presses made during the hold count.
    void setPressHeld(std::function<bool()> pressHeld) { m_pressHeld = std::move(pressHeld); }
    // Stops watching the space key for good: the hold never starts.
    void stopWatching();
    bool isHeld() const { return m_held; }

    void press(QPointF viewPoint);
    void drag(QPointF viewPoint, Qt::KeyboardModifiers modifiers);
    void release(QPointF viewPoint, Qt::KeyboardModifiers modifiers);
    // Sets the zoom cursor for the keys held; answers whether it changed.
    bool move(Qt::KeyboardModifiers modifiers);
    // The pointer left the view: the arrow comes back.
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void panTo(QPointF viewPoint);
    void endHold();

    QWidget* m_view;
    Keys m_keys;
    Zoom m_zoom;
    OpenGLDrawViewDelegate* m_delegate = nullptr;
    KeyFilter m_keyFilter;
    std::function<void()> m_tapped;
    std::function<bool()> m_pressHeld;
    QTimer m_holdEndTimer;
    QPointF m_oldPoint;
    int m_state = 0;
    bool m_held = false;
    // The hold may still turn out a tap: begun without a modifier, neither repeated nor used by the pointer.
    bool m_mayBeTap = false;
    bool m_isMoved = false;
    bool m_watching = true;
};
