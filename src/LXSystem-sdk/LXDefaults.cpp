/*
 * Reads and writes the library's values in the standard user defaults, saving after every write
 * unless a Batch is open on the same thread, in which case one save runs when the outermost Batch
 * ends. textForm turns stored or received values into text, and isValidId checks ids before they
 * are used.
 */
#include "LXSystem-sdk/LXDefaults.h"

#include "platform/UserDefaults.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

QString keyText(const char* key)
{
    return QString::fromLatin1(key);
}

// Batches open on this thread, and whether a write waits for the last of them to end.
thread_local int t_batchDepth = 0;
// Both counters are per thread, so a Batch on one thread never holds back another thread's writes.
thread_local bool t_savePending = false;

void synchronize()
{
    // A failed save only logs a warning; callers are not told.
    if (!UserDefaults::standardUserDefaults().synchronize())
        qWarning("LXDefaults: the user defaults could not be written");
}

void save()
{
    if (t_batchDepth > 0) {
        t_savePending = true;
        return;
    }
    synchronize();
}

}  // namespace

LXDefaults::Batch::Batch()
{
    ++t_batchDepth;
}

LXDefaults::Batch::~Batch()
{
    // With nested batches the inner end drops the depth from 2 to 1 and returns; the outer end
    // reaches 0 and saves only if a write was held back, clearing the flag.
    if (--t_batchDepth > 0 || !std::exchange(t_savePending, false))
        return;
    synchronize();
}

QString LXDefaults::text(const char* key)
{
    return textForm(UserDefaults::standardUserDefaults().objectForKey(keyText(key)));
}

bool LXDefaults::boolean(const char* key)
{
    return UserDefaults::standardUserDefaults().boolForKey(keyText(key));
}

bool LXDefaults::contains(const char* key)
{
    return UserDefaults::standardUserDefaults().objectForKey(keyText(key)).isValid();
}

void LXDefaults::setText(const char* key, const QString& value)
{
    UserDefaults::standardUserDefaults().setObject(keyText(key), value);
    save();
}

void LXDefaults::setBoolean(const char* key, bool value)
{
    UserDefaults::standardUserDefaults().setBool(keyText(key), value);
    save();
}

void LXDefaults::setReceived(const char* key, const QVariant& value)
{
    // Only these scalar types are stored as they are; every other type removes the key.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        UserDefaults::standardUserDefaults().setObject(keyText(key), value);
        save();
        return;
    default:
        remove(key);
    }
}

void LXDefaults::remove(const char* key)
{
    UserDefaults::standardUserDefaults().removeObjectForKey(keyText(key));
    save();
}

QString LXDefaults::textForm(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN or infinity has no text form and gives empty.
        if (!std::isfinite(number))
            return {};
        // 42.0 gives "42". The bound stays under 2^53, about 9.007e15, where every whole double is
        // an exact integer.
        if (number == std::trunc(number) && std::fabs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        // 1.5 gives "1.5", the shortest text that reads back as the same double.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return {};
    }
}

bool LXDefaults::isValidId(const QString& text)
{
    // The pattern is built once and reused on every call.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(text).hasMatch();
}
