#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

// The one issuer of 17-digit "yyyyMMddHHmmssSSS" names (local time) for the whole process. A name is never
// equal to or below the last one handed out, even when the clock steps back.
class UniqueName {
public:
    using Clock = std::function<QDateTime()>;

    static UniqueName& shared();
    static QString next() { return shared().issue(); }

    explicit UniqueName(Clock clock = {});
    QString issue();
    void setClock(Clock clock);

private:
    QMutex m_mutex;
    Clock m_clock;
    QDateTime m_last;
};
