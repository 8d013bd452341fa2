#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The user defaults: one property list at AppPaths::defaultsPath(). Typed getters answer 0 / false /
// empty for missing keys or other types. Thread-safe.
//
// The file holds lists that grow with the library (thousands of project names), while most writes change one
// number (the current project): a write whose changes are small beside the file goes to a small file of
// changes beside it instead (changesPath()), which names the write of the whole file it applies to. The whole
// file is written again once the changes are no longer small; reading applies the changes only over the file
// they were made for, so changes left over from an earlier file (a crash between the two writes) never undo a
// newer one.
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

    // Writes the values atomically, in the file or, when the changes since the file was written are small
    // beside it, in the file of changes; false when they could not be written.
    bool synchronize();
    // Re-reads the file (tests, and after the path changed). A file that exists but is no readable property
    // list is copied aside ("<file>.unreadable", CopyAside) and read as empty.
    void reload();
    QString path() const;
    // "DefaultsChanges.plist" beside the file.
    QString changesPath() const;
    // The file was there but could not be read at the last (re)load, and the copy of it kept then (empty
    // when none could be made).
    bool wasUnreadable() const;
    QString unreadableCopy() const;
    // Keeps a copy of the file as it stands ("<file><suffix>", CopyAside) before anything writes over it: the
    // copy, or nothing when none could be made, and then no write replaces the file until one is made first.
    std::optional<QString> keepAsideBeforeWriting(const QString& suffix);

    // The key of the file that numbers its writes, which its changes name.
    static const QString kWriteNumberKey;

private:
    // The values as the file holds them, and its write number; -1 when there is no file. Guarded by
    // m_writeMutex once the file is read.
    struct Stored {
        QVariantMap values;
        qint64 number = -1;
    };
    // Caller holds m_mutex.
    void readLocked();
    // Caller holds m_writeMutex: writes the whole file, or the changes when small; false when nothing was written.
    bool writeValues(const QVariantMap& values);
    bool writeFile(const QString& path, const QByteArray& data);

    QMutex m_writeMutex;  // one write at a time
    mutable QMutex m_mutex;
    QString m_path;
    QVariantMap m_values;
    Stored m_stored;
    bool m_unreadable = false;
    QString m_unreadableCopy;
    QString m_copyDue;  // the suffix of a copy asked for and not made yet
};
