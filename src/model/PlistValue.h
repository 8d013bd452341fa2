#pragma once

#include <QString>
#include <QVariant>

// Tolerant reads of values taken from property lists that come from disk: a missing key or a value of the
// wrong kind reads as 0, false or empty instead of failing, and numbers are accepted whichever numeric
// kind (integer, real, boolean, or a string of digits) a file stored them as.
class PlistValue {
public:
    PlistValue() = delete;

    // Reals are truncated toward zero; values that are not numbers, or out of range, read as 0.
    static qint64 integerValue(const QVariant& value);
    // Not-a-number and infinities read as 0.
    static double doubleValue(const QVariant& value);
    static bool boolValue(const QVariant& value);
    // Only a string reads as a string; anything else is empty.
    static QString stringValue(const QVariant& value);
    static bool isNumber(const QVariant& value);
};
