#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The user defaults: one property list at AppPaths::defaultsPath(). Typed getters answer 0 / false /
// empty for missing keys or other types. Thread-safe.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();

    explicit UserDefaults(QString path);

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void removeObjectForKey(const QString& key);

    // Writes the file atomically; false when it could not be written.
    bool synchronize();
    // Re-reads the file (tests, and after the path changed). A file that exists but is no readable property
    // list is copied aside ("<file>.unreadable", CopyAside) and read as empty.
    void reload();
    QString path() const;
    // The file was there but could not be read at the last (re)load, and the copy of it kept then (empty
    // when none could be made).
    bool wasUnreadable() const;
    QString unreadableCopy() const;
    // Keeps a copy of the file as it stands ("<file><suffix>", CopyAside) before anything writes over it: the
    // copy, or nothing when none could be made, and then no write replaces the file until one is made first.
    std::optional<QString> keepAsideBeforeWriting(const QString& suffix);

private:
    QMutex m_writeMutex;  // one write at a time
    mutable QMutex m_mutex;
    QString m_path;
    QVariantMap m_values;
    bool m_unreadable = false;
    QString m_unreadableCopy;
    QString m_copyDue;  // the suffix of a copy asked for and not made yet
};
