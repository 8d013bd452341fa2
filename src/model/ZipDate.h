#pragma once

#include <QDateTime>

#include <cstdint>

// The date field of a project-file entry holds the file's modification time as seconds since
// 1 January 1980, 00:00 local time: a plain count in the 32 bits where ZIP tools keep a DOS date and time.
class ZipDate {
public:
    // The field for `time`, clamped to the field's range. Times before the epoch give 0 ("no time").
    static uint32_t fieldFromTime(const QDateTime& time);
    // The time the field stands for; invalid for 0. A count that would lie in the future cannot have been
    // written that way, so it is read as the DOS date and time that other ZIP tools store there.
    static QDateTime timeFromField(uint32_t field, const QDateTime& now = QDateTime::currentDateTime());

private:
    static QDateTime epoch();
    static QDateTime fromDosDateTime(uint32_t field);
};
