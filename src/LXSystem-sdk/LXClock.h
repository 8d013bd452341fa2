#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The services library's two clocks: the wall clock for the dates it writes, and a monotonic clock for the
// lengths it measures, so that a clock set back or forward (or a machine that slept) never makes a length
// wrong. Tests replace either.
class LXClock {
public:
    static QDateTime now();
    // Seconds since an arbitrary start; never goes back.
    static double monotonicSeconds();
    // Empty functions bring the system clocks back.
    static void setClocks(std::function<QDateTime()> wall, std::function<double()> monotonic);

    // Local time, "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd", in digits whatever the user's locale.
    static QString dateTimeText(const QDateTime& time);
    static QString dateText(const QDateTime& time);
};
