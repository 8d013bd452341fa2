/*
 * Every change first asks canClear, which refuses while an open-ended lock is set or the clock has
 * not reached a timed lock's end. Shown cursors go through one application override, which
 * showCursor pushes once and then changes in place and dropOverride pops, so the override stack
 * never grows past one level.
 */
#include "canvas/PTCursor.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>

PTCursor& PTCursor::sharedCursor()
{
    static PTCursor cursor;
    return cursor;
}

PTCursor::PTCursor()
{
    setClock({});
}

PTCursor::~PTCursor() = default;

void PTCursor::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

bool PTCursor::canClear() const
{
    if (m_lockedOpenEnded)
        return false;
    return !m_lockedUntil || m_clock() >= *m_lockedUntil;
}

void PTCursor::showCursor(const QCursor& cursor)
{
    if (m_overrideSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_overrideSet = true;
    }
}

void PTCursor::dropOverride()
{
    if (m_overrideSet) {
        QGuiApplication::restoreOverrideCursor();
        m_overrideSet = false;
    }
}

bool PTCursor::setCursorWithImage(const QImage& image)
{
    // A refused change still answers true, so a caller cannot tell a locked cursor from a changed
    // one.
    if (!canClear())
        return true;
    if (image.isNull())
        return false;
    m_cursor = QCursor(QPixmap::fromImage(image), 0, 0);
    m_isEmpty = false;
    showCursor(*m_cursor);
    return true;
}

void PTCursor::resetCursor()
{
    if (!canClear())
        return;
    m_isEmpty = false;
    m_cursor.reset();
    dropOverride();
}

void PTCursor::clearCursor()
{
    if (!canClear())
        return;
    // The hidden cursor uses the same single override, so a later resetCursor pops it.
    showCursor(QCursor(Qt::BlankCursor));
    m_isEmpty = true;
}

void PTCursor::lockClear()
{
    m_lockedUntil.reset();
    m_lockedOpenEnded = true;
}

void PTCursor::lockForTimeSeconds(double seconds)
{
    // Held to a month: a longer lock is as good as open-ended, and the time stays far from overflowing.
    constexpr double kLongest = 30.0 * 24 * 3600;
    // Zero or negative time sets the end to now, which canClear already counts as ended; 5e9
    // seconds becomes 2,592,000.
    const double held = seconds > 0 ? std::min(seconds, kLongest) : 0.0;
    m_lockedOpenEnded = false;
    m_lockedUntil = m_clock() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(held));
}

void PTCursor::resetClear()
{
    m_lockedOpenEnded = false;
    m_lockedUntil.reset();
}
