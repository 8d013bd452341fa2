#include "LXSystem-sdk/LXQueueFile.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

LXQueueFile::LXQueueFile(QString fileName, QString listKey) : m_fileName(std::move(fileName)), m_listKey(std::move(listKey))
{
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
    const std::optional<QVariant> root = PropertyList::read(path());
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return {};
    return root->toMap().value(m_listKey).toList();
}

bool LXQueueFile::add(const QVariant& record, QVariantList& memory, qsizetype maxRecords)
{
    if (const QVariantList stored = list(); !stored.isEmpty())
        memory = stored;
    memory.append(record);
    memory = newest(memory, maxRecords);
    return write(memory);
}

QVariantList LXQueueFile::newest(const QVariantList& records, qsizetype maxRecords)
{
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
        if (const qsizetype at = remaining.indexOf(record); at >= 0)
            remaining.removeAt(at);
    }
    memory = remaining;
    return write(remaining);
}

bool LXQueueFile::writeRoot(const QString& fileName, const QVariant& root)
{
    if (!QDir().mkpath(AppPaths::libraryDir()) || !PropertyList::write(pathOf(fileName), root)) {
        qWarning("LXQueueFile: %s could not be written", qUtf8Printable(fileName));
        return false;
    }
    return true;
}
