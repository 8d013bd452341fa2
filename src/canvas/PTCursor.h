#pragma once

#include <QCursor>
#include <QImage>
#include <QTimer>

#include <optional>

// The one object through which the application changes the mouse cursor: a cursor made from an image, the
// hidden cursor, the arrow, and a lock that makes all of those changes be ignored for a while (panels over
// the canvas lock it so that the canvas underneath does not hide the cursor while the pointer is on them).
// Main thread only. The cursor is shown through the application's override cursor, at most one level.
class PTCursor {
public:
    static PTCursor& sharedCursor();

    PTCursor();
    ~PTCursor();
    PTCursor(const PTCursor&) = delete;
    PTCursor& operator=(const PTCursor&) = delete;

    // While locked: nothing, answers true. Otherwise false for a null image, else the image becomes the
    // cursor with its hot spot at the top-left and the cursor is shown.
    bool setCursorWithImage(const QImage& image);
    // Shows the arrow (unless locked).
    void resetCursor();
    // Hides the cursor (unless locked).
    void clearCursor();
    bool isEmptyCursor() const { return m_isEmpty; }
    bool isCustomCursor() const { return m_cursor.has_value(); }

    // Refuses changes until resetClear; a timed lock still pending is cancelled, so it cannot end this one.
    void lockClear();
    // Refuses changes for the given time; a new timed lock replaces a pending one.
    void lockForTimeSeconds(double seconds);
    // Allows changes again at once.
    void resetClear();
    bool canClear() const { return m_canClear; }

private:
    void showCursor(const QCursor& cursor);
    void dropOverride();

    std::optional<QCursor> m_cursor;
    bool m_isEmpty = false;
    bool m_canClear = true;
    bool m_overrideSet = false;
    QTimer m_timer;
};
