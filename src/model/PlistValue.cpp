/*
 * Converts loosely typed QVariant values into integers, reals, booleans and strings, falling back
 * to 0, false or empty. Integer and boolean reads go through the real read, so a numeric string
 * counts as a number.
 */
#include "model/PlistValue.h"

#include <cmath>

bool PlistValue::isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

double PlistValue::doubleValue(const QVariant& value)
{
    if (!isNumber(value) && value.typeId() != QMetaType::QString)
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

qint64 PlistValue::integerValue(const QVariant& value)
{
    // Signed integers and booleans convert exactly; unsigned, real and string values pass through
    // a double and lose precision past 2^53.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    // Truncation, as a real read where an integer is expected always has been; the range test keeps the
    // conversion defined.
    const double number = std::trunc(doubleValue(value));
    constexpr double limit = 9.2e18;
    // The bound lies below 2^63, so the cast never overflows; an unsigned 1e19, for example, reads
    // 0.
    return std::fabs(number) < limit ? static_cast<qint64>(number) : 0;
}

bool PlistValue::boolValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || integerValue(value) != 0;
    }
    // A real 0.5 reads true here, while the string "0.5" truncates to 0 above and reads false.
    return isNumber(value) && doubleValue(value) != 0;
}

QString PlistValue::stringValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
