#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// One of the services library's files in the Library folder that keep what is still to be sent until the
// service accepts it: a property list (XML) whose dictionary holds the list of records under one key. The
// file is always written whole and atomically; after an accepted upload it holds an empty dictionary.
//
// A queue holds what its records can be and no more: a file grown past that by another program is moved aside
// unread ("<name>.damaged"), and records beyond it (one too large, or more than the queue keeps) are left out
// of what is read, with the file as it was kept aside first; the next write leaves them out of the file.
class LXQueueFile {
public:
    struct Bounds {
        qsizetype maxRecords = 200;
        // A record as the file's XML form holds it.
        qint64 maxRecordBytes = 4096;
    };

    LXQueueFile(QString fileName, QString listKey);
    LXQueueFile(QString fileName, QString listKey, Bounds bounds);

    // The file at this name in the Library folder.
    static QString pathOf(const QString& fileName);

    QString path() const { return pathOf(m_fileName); }
    QString listKey() const { return m_listKey; }
    bool exists() const;
    Bounds bounds() const { return m_bounds; }
    // The most a file of this queue holds.
    qint64 maxFileBytes() const;
    // The file's list, within the bounds; empty when the file is missing, holds {}, or holds something else.
    QVariantList list() const;
    // Adds one record: the file's list, when it has entries, becomes `memory`; the record is appended; the
    // oldest records go while more than `maxRecords` are left; the file is rewritten as {key: memory}.
    // Answers whether the file was written.
    bool add(const QVariant& record, QVariantList& memory, qsizetype maxRecords);
    // Writes {key: list}, or {} for an empty list.
    bool write(const QVariantList& list);
    // After an accepted upload: the records that went out (`sent`, as read from the file) leave the file and
    // `memory`; records added while the upload was under way stay for the next one.
    bool removeSent(const QVariantList& sent, QVariantList& memory);

    // The newest `maxRecords` of `records` (all of them when there are no more), in their order.
    static QVariantList newest(const QVariantList& records, qsizetype maxRecords);
    // Writes `root` to the Library file `fileName` atomically (the two registration files that are not lists).
    static bool writeRoot(const QString& fileName, const QVariant& root);

private:
    QString m_fileName;
    QString m_listKey;
    Bounds m_bounds;
};
