#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/CopyAside.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>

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

// The file of changes: the write of the whole file it applies to, the values set since and the keys removed.
const QString kChangesBaseKey = QStringLiteral("Base");
const QString kChangesValuesKey = QStringLiteral("Values");
const QString kChangesRemovedKey = QStringLiteral("Removed");
// Changes up to this share of the whole file's size are written on their own, once the file is this large (a
// library of about 800 projects); a smaller file is written whole, which costs a write of changes as much.
constexpr qint64 kChangesShare = 8;
constexpr qint64 kChangesFromSize = 64 * 1024;

QString changesPathOf(const QString& path)
{
    return QFileInfo(path).dir().filePath(QStringLiteral("DefaultsChanges.plist"));
}

}  // namespace

const QString UserDefaults::kWriteNumberKey = QStringLiteral("DefaultsWriteNumber");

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
    bool whole = false;
    {
        const QMutexLocker lock(&m_mutex);
        // The only copy of a file that could not be read, or that was to be kept aside, is never written over.
        if (m_unreadable && m_unreadableCopy.isEmpty()) {
            m_unreadableCopy = CopyAside::keep(m_path, QStringLiteral(".unreadable")).value_or(QString());
            if (m_unreadableCopy.isEmpty())
                return false;
            whole = true;
        }
        if (!m_copyDue.isEmpty()) {
            if (!CopyAside::keep(m_path, m_copyDue))
                return false;
            m_copyDue.clear();
            whole = true;
        }
        values = m_values;
    }
    if (whole)
        m_stored = {};
    return QDir().mkpath(QFileInfo(m_path).path()) && writeValues(values);
}

bool UserDefaults::writeValues(const QVariantMap& values)
{
    const qint64 fileSize = m_stored.number >= 0 ? QFileInfo(m_path).size() : 0;
    // The changes since the whole file was written, while that file is still the one written.
    if (fileSize >= kChangesFromSize) {
        QVariantMap changed;
        QVariantList removed;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (m_stored.values.value(it.key()) != it.value())
                changed.insert(it.key(), it.value());
        }
        for (auto it = m_stored.values.constBegin(); it != m_stored.values.constEnd(); ++it) {
            if (!values.contains(it.key()))
                removed.append(it.key());
        }
        const QByteArray changes = PropertyList::toData(QVariantMap{{kChangesBaseKey, m_stored.number},
                                                                    {kChangesValuesKey, changed},
                                                                    {kChangesRemovedKey, removed}});
        if (!changes.isEmpty() && changes.size() * kChangesShare <= fileSize)
            return writeFile(changesPathOf(m_path), changes);
    }
    QVariantMap numbered = values;
    // Never a number that changes left from an earlier file could name, also when that file was lost.
    const qint64 number = std::max(m_stored.number + 1, QDateTime::currentMSecsSinceEpoch());
    numbered.insert(kWriteNumberKey, number);
    if (!writeFile(m_path, PropertyList::toData(numbered)))
        return false;
    m_stored = {values, number};
    // Changes made for an earlier file no longer apply; left over, they name that file and are not read.
    QFile::remove(changesPathOf(m_path));
    return true;
}

bool UserDefaults::writeFile(const QString& path, const QByteArray& data)
{
    AtomicFile file(path);
    // A person knows the file of changes as the preferences too.
    file.tellAs(m_path);
    return !data.isEmpty() && file.open() && file.write(data) && file.commit();
}

void UserDefaults::reload()
{
    // The standard defaults follow the configuration folder when it moves (each test has its own).
    const QMutexLocker writing(&m_writeMutex);
    const QMutexLocker lock(&m_mutex);
    if (this == g_standard.load())
        m_path = AppPaths::defaultsPath();
    readLocked();
}

void UserDefaults::readLocked()
{
    m_values.clear();
    m_stored = {};
    m_unreadable = false;
    m_unreadableCopy.clear();
    m_copyDue.clear();
    if (!QFileInfo::exists(m_path))
        return;
    QString error;
    const std::optional<QVariant> stored = PropertyList::read(m_path, &error);
    if (!stored || stored->typeId() != QMetaType::QVariantMap) {
        // The next synchronize replaces the file; a copy keeps whatever the user may still want from it.
        m_unreadable = true;
        m_unreadableCopy = CopyAside::keep(m_path, QStringLiteral(".unreadable")).value_or(QString());
        qWarning("UserDefaults: %s is unreadable (%s)", qUtf8Printable(m_path),
                 qUtf8Printable(stored ? QStringLiteral("not a dictionary") : error));
        return;
    }
    m_values = stored->toMap();
    const QVariant number = m_values.take(kWriteNumberKey);
    m_stored = {m_values, number.canConvert<qint64>() ? std::max<qint64>(number.toLongLong(), 0) : 0};
    // The changes written since, when they were made for this file.
    const QString changesPath = changesPathOf(m_path);
    if (!QFileInfo::exists(changesPath))
        return;
    const QVariantMap changes = PropertyList::read(changesPath).value_or(QVariant()).toMap();
    const QVariant base = changes.value(kChangesBaseKey);
    if (!base.canConvert<qint64>() || base.toLongLong() != m_stored.number)
        return;
    const QVariantMap changed = changes.value(kChangesValuesKey).toMap();
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        if (it.key() != kWriteNumberKey)
            m_values.insert(it.key(), it.value());
    }
    for (const QVariant& key : changes.value(kChangesRemovedKey).toList())
        m_values.remove(key.toString());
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
    const QMutexLocker lock(&m_mutex);
    return m_path;
}

QString UserDefaults::changesPath() const
{
    return changesPathOf(path());
}
