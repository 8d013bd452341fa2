#include "canvas/PTCursor.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>
#include <climits>

PTCursor& PTCursor::sharedCursor()
{
    static PTCursor cursor;
    return cursor;
}

PTCursor::PTCursor()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { resetClear(); });
}

PTCursor::~PTCursor()
{
    m_timer.stop();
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
    if (!m_canClear)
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
    if (!m_canClear)
        return;
    m_isEmpty = false;
    m_cursor.reset();
    dropOverride();
}

void PTCursor::clearCursor()
{
    if (!m_canClear)
        return;
    showCursor(QCursor(Qt::BlankCursor));
    m_isEmpty = true;
}

void PTCursor::lockClear()
{
    m_timer.stop();
    m_canClear = false;
}

void PTCursor::lockForTimeSeconds(double seconds)
{
    m_timer.stop();
    m_canClear = false;
    const double msec = seconds > 0 ? std::min(seconds * 1000.0, static_cast<double>(INT_MAX)) : 0.0;
    m_timer.start(static_cast<int>(msec));
}

void PTCursor::resetClear()
{
    m_canClear = true;
    m_timer.stop();
}
