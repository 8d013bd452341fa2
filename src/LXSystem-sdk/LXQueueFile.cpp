/*
 * Reads and rewrites one property-list queue file in the Library folder, holding every read to
 * limits derived from Bounds. add and removeSent both start from list(), so the file, not the
 * caller's memory, decides what is kept. Both end in write, which replaces the whole file through
 * writeRoot.
 */
#include "LXSystem-sdk/LXQueueFile.h"

#include "platform/AppPaths.h"
#include "platform/CopyAside.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

LXQueueFile::LXQueueFile(QString fileName, QString listKey) : LXQueueFile(std::move(fileName), std::move(listKey), Bounds())
{
}

LXQueueFile::LXQueueFile(QString fileName, QString listKey, Bounds bounds)
    : m_fileName(std::move(fileName)), m_listKey(std::move(listKey)), m_bounds(bounds)
{
}

qint64 LXQueueFile::maxFileBytes() const
{
    constexpr qint64 kWrapping = 4096;
    // With the default bounds this is 200 × 4096 + 4096 = 823296 bytes; the extra 4096 leaves room
    // for the dictionary and list around the records.
    return qint64(m_bounds.maxRecords) * m_bounds.maxRecordBytes + kWrapping;
}

QString LXQueueFile::pathOf(const QString& fileName)
{
    return QDir(AppPaths::libraryDir()).filePath(fileName);
}

bool LXQueueFile::exists() const
{
    return QFileInfo::exists(path());
}

QVariantList LXQueueFile::list() const
{
    const QString file = path();
    if (!QFileInfo::exists(file))
        return {};
    // The reader's limits: 200 records allow 200 × 64 + 16 = 12816 values, and no single text may
    // be longer than one record.
    PropertyList::Bounds bounds;
    bounds.maxBytes = maxFileBytes();
    // A record is a dictionary of a few texts and numbers.
    bounds.maxValues = qint64(m_bounds.maxRecords) * 64 + 16;
    bounds.maxTextLength = m_bounds.maxRecordBytes;
    PropertyList::Report report;
    const std::optional<QVariant> root = PropertyList::read(file, bounds, &report);
    if (!root) {
        // Grown past what the queue holds: kept aside, the queue starts empty. A file larger than its bound is
        // moved, not read.
        if (report.beyondBounds) {
            // Size decides what happens. A file over maxFileBytes is moved, so it no longer exists
            // for the next read; one within size but over another bound is only copied and stays
            // in place.
            const bool tooLarge = QFileInfo(file).size() > bounds.maxBytes;
            qWarning("LXQueueFile: %s holds more than it can (%s)", qUtf8Printable(m_fileName), qUtf8Printable(report.error));
            if (tooLarge)
                CopyAside::moveAway(file, QStringLiteral(".damaged"));
            else
                CopyAside::keep(file, QStringLiteral(".damaged"));
        }
        return {};
    }
    // A root that is not a dictionary, such as a bare list, counts as an empty queue, and the file
    // is left untouched.
    if (root->typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantList records = root->toMap().value(m_listKey).toList();
    QVariantList kept;
    for (const QVariant& record : records) {
        // Each record is measured in its XML form. One over maxRecordBytes is skipped rather than
        // failing the whole read.
        if (PropertyList::toData(record).size() <= m_bounds.maxRecordBytes)
            kept.append(record);
    }
    kept = newest(kept, m_bounds.maxRecords);
    // A copy is kept whenever anything was left out, including texts the reader cut; the file
    // itself changes only on the next write.
    if (kept.size() < records.size() || report.textsCut > 0) {
        qWarning("LXQueueFile: %s held %lld records beyond what it keeps", qUtf8Printable(m_fileName),
                 static_cast<long long>(records.size() - kept.size()));
        CopyAside::keep(file, QStringLiteral(".damaged"));
    }
    return kept;
}

bool LXQueueFile::add(const QVariant& record, QVariantList& memory, qsizetype maxRecords)
{
    // An empty stored list (file missing, {} after an upload, or unreadable) leaves `memory` as
    // the caller had it, so records held only in memory are not lost.
    if (const QVariantList stored = list(); !stored.isEmpty())
        memory = stored;
    memory.append(record);
    // Example: 200 records and a maximum of 200. The append makes 201, and newest drops the first.
    memory = newest(memory, maxRecords);
    return write(memory);
}

QVariantList LXQueueFile::newest(const QVariantList& records, qsizetype maxRecords)
{
    // Example: 5 records with a maximum of 3 gives mid(2), the last three. A negative maximum
    // counts as 0 and gives an empty list.
    return records.mid(std::max<qsizetype>(records.size() - std::max<qsizetype>(maxRecords, 0), 0));
}

bool LXQueueFile::write(const QVariantList& list)
{
    QVariantMap root;
    if (!list.isEmpty())
        root.insert(m_listKey, list);
    return writeRoot(m_fileName, root);
}

bool LXQueueFile::removeSent(const QVariantList& sent, QVariantList& memory)
{
    QVariantList remaining = list();
    for (const QVariant& record : sent) {
        // Each sent record removes one equal entry, the first found. Two identical stored records
        // of which only one was sent leave one behind.
        if (const qsizetype at = remaining.indexOf(record); at >= 0)
            remaining.removeAt(at);
    }
    memory = remaining;
    return write(remaining);
}

bool LXQueueFile::writeRoot(const QString& fileName, const QVariant& root)
{
    // The folder is made first, because a first write on a fresh machine may find no Library
    // folder.
    if (!QDir().mkpath(AppPaths::libraryDir()) || !PropertyList::write(pathOf(fileName), root)) {
        qWarning("LXQueueFile: %s could not be written", qUtf8Printable(fileName));
        return false;
    }
    return true;
}
