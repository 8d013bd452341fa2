#pragma once

#include <QCursor>
#include <QImage>

#include <chrono>
#include <functional>
#include <optional>

// The one object through which the application changes the mouse cursor: a cursor made from an image, the
// hidden cursor, the arrow, and a lock that makes all of those changes be ignored for a while (panels over
// the canvas lock it so that the canvas underneath does not hide the cursor while the pointer is on them).
// Main thread only. The cursor is shown through the application's override cursor, at most one level.
class PTCursor {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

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
    // Whether changes are allowed: no open-ended lock, and a timed one has run out.
    bool canClear() const;

    // The clock timed locks run on (the system's steady clock unless a test drives its own); an empty
    // clock restores the system's.
    void setClock(Clock clock);

private:
    void showCursor(const QCursor& cursor);
    void dropOverride();

    std::optional<QCursor> m_cursor;
    Clock m_clock;
    // Until when a timed lock refuses changes; none without one.
    std::optional<std::chrono::steady_clock::time_point> m_lockedUntil;
    bool m_lockedOpenEnded = false;
    bool m_isEmpty = false;
    bool m_overrideSet = false;
};
