#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/CopyAside.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

enum class Kind { Integer, Real, Boolean, Other };

Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    default:
        return Kind::Other;
    }
}

// A real becomes an integer by truncation, as a C cast would, but NaN and out-of-range values stay
// defined: NaN is 0, and the rest saturate.
qint64 truncated(double real)
{
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(real))
        return 0;
    if (real >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (real < -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(real);
}

}  // namespace

namespace {

std::atomic<const UserDefaults*> g_standard{nullptr};

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults defaults(AppPaths::defaultsPath());
    static const bool known = (g_standard = &defaults, true);
    Q_UNUSED(known);
    return defaults;
}

UserDefaults::UserDefaults(QString path) : m_path(std::move(path))
{
    reload();
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    const QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    switch (kindOf(value)) {
    case Kind::Integer:
    case Kind::Boolean:
        return value.toLongLong();
    case Kind::Real:
        return truncated(value.toDouble());
    case Kind::Other:
        break;
    }
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return kindOf(value) == Kind::Other ? 0.0 : value.toDouble();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    switch (kindOf(value)) {
    case Kind::Boolean:
        return value.toBool();
    case Kind::Integer:
        return value.toLongLong() != 0;
    case Kind::Real:
        return value.toDouble() != 0.0;
    case Kind::Other:
        break;
    }
    return false;
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    const bool isArray = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
    return isArray ? value.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    const QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::setBool(const QString& key, bool value)
{
    setObject(key, QVariant(value));
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    const QMutexLocker lock(&m_mutex);
    m_values.remove(key);
}

bool UserDefaults::synchronize()
{
    // Writes take turns, each with the values as they stand when its turn comes, so the file ends with the
    // newest ones; a getter or setter on another thread never waits for the disk meanwhile.
    const QMutexLocker writing(&m_writeMutex);
    QVariantMap values;
    {
        const QMutexLocker lock(&m_mutex);
        // The only copy of a file that could not be read, or that was to be kept aside, is never written over.
        if (m_unreadable && m_unreadableCopy.isEmpty()) {
            m_unreadableCopy = CopyAside::keep(m_path, QStringLiteral(".unreadable")).value_or(QString());
            if (m_unreadableCopy.isEmpty())
                return false;
        }
        if (!m_copyDue.isEmpty()) {
            if (!CopyAside::keep(m_path, m_copyDue))
                return false;
            m_copyDue.clear();
        }
        values = m_values;
    }
    return QDir().mkpath(QFileInfo(m_path).path()) && PropertyList::write(m_path, values);
}

void UserDefaults::reload()
{
    // The standard defaults follow the configuration folder when it moves (each test has its own).
    if (this == g_standard.load()) {
        const QMutexLocker writing(&m_writeMutex);
        const QMutexLocker lock(&m_mutex);
        m_path = AppPaths::defaultsPath();
    }
    const QMutexLocker lock(&m_mutex);
    m_values.clear();
    m_unreadable = false;
    m_unreadableCopy.clear();
    m_copyDue.clear();
    if (!QFileInfo::exists(m_path))
        return;
    QString error;
    const std::optional<QVariant> stored = PropertyList::read(m_path, &error);
    if (stored && stored->typeId() == QMetaType::QVariantMap) {
        m_values = stored->toMap();
        return;
    }
    // The next synchronize replaces the file; a copy keeps whatever the user may still want from it.
    m_unreadable = true;
    m_unreadableCopy = CopyAside::keep(m_path, QStringLiteral(".unreadable")).value_or(QString());
    qWarning("UserDefaults: %s is unreadable (%s)", qUtf8Printable(m_path),
             qUtf8Printable(stored ? QStringLiteral("not a dictionary") : error));
}

bool UserDefaults::wasUnreadable() const
{
    const QMutexLocker lock(&m_mutex);
    return m_unreadable;
}

QString UserDefaults::unreadableCopy() const
{
    const QMutexLocker lock(&m_mutex);
    return m_unreadableCopy;
}

std::optional<QString> UserDefaults::keepAsideBeforeWriting(const QString& suffix)
{
    // Under the write lock: a write already under way finishes first, and none starts before the copy.
    const QMutexLocker writing(&m_writeMutex);
    const QMutexLocker lock(&m_mutex);
    const std::optional<QString> copy = CopyAside::keep(m_path, suffix);
    m_copyDue = copy ? QString() : suffix;
    return copy;
}

QString UserDefaults::path() const
{
    return m_path;
}
