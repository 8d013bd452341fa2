/*
 * Converts between a QDateTime and the 32-bit entry date field. Reading back takes the program's
 * own seconds count, or a DOS date and time when that count would lie more than a day in the
 * future.
 */
#include "model/ZipDate.h"

#include <algorithm>
#include <limits>

namespace {

// Writers in a zone east of the reader give counts up to a day ahead of the reader's clock.
constexpr qint64 kClockSlackSeconds = 24 * 60 * 60;

}  // namespace

uint32_t ZipDate::fieldFromTime(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    const qint64 seconds = epoch().secsTo(time);
    return static_cast<uint32_t>(std::clamp<qint64>(seconds, 0, std::numeric_limits<uint32_t>::max()));
}

QDateTime ZipDate::timeFromField(uint32_t field, const QDateTime& now)
{
    if (field == 0)
        return {};
    const QDateTime counted = epoch().addSecs(field);
    if (counted.secsTo(now) >= -kClockSlackSeconds)
        return counted;
    return fromDosDateTime(field);
}

QDateTime ZipDate::epoch()
{
    return QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
}

QDateTime ZipDate::fromDosDateTime(uint32_t field)
{
    const uint32_t date = field >> 16;
    const uint32_t time = field & 0xffffu;
    // Example: field 0x00210000 gives date 0x21, so day 1, month 1, year 1980, and time 0,
    // midnight. A month or day of 0 makes the date invalid and the result empty.
    const QDate day(1980 + static_cast<int>(date >> 9), static_cast<int>((date >> 5) & 0x0fu),
                    static_cast<int>(date & 0x1fu));
    const QTime clock(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 0x3fu),
                      static_cast<int>((time & 0x1fu) * 2));
    if (!day.isValid() || !clock.isValid())
        return {};
    return QDateTime(day, clock, Qt::LocalTime);
}
