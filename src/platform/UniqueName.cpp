#include "platform/UniqueName.h"

UniqueName& UniqueName::shared()
{
    static UniqueName issuer;
    return issuer;
}

UniqueName::UniqueName(Clock clock) : m_clock(std::move(clock)) {}

void UniqueName::setClock(Clock clock)
{
    const QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

QString UniqueName::issue()
{
    const QMutexLocker lock(&m_mutex);
    const QDateTime now = (m_clock ? m_clock() : QDateTime::currentDateTime()).toLocalTime();
    // Compared as wall-clock time, not as instants: names are local time, and when the local clock goes
    // back (a correction, the end of daylight saving time) the instant still advances but the name must not
    // fall behind the last one. Held without a zone (as UTC) so that stepping on is plain wall-clock arithmetic.
    QDateTime wall(now.date(), now.time(), Qt::UTC);
    if (m_last.isValid() && wall <= m_last)
        wall = m_last.addMSecs(1);
    m_last = wall;
    // "yyyyMMddHHmmssSSS" in Qt's pattern letters. A format string is applied in the C locale, so the
    // digits are ASCII whatever the user's locale.
    return wall.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}
