// Lays and marks of ProjectDataModel: lay records, the marks that decide when a lay's PNG goes, lay
// replacement and the renaming that prepares a project for merging into another.

#include "model/ProjectDataModel.h"
#include "model/FileTree.h"

#include "platform/SafePath.h"

#include <QFile>
#include <QHash>

#include <limits>

#include <unistd.h>

QString ProjectDataModel::createLay(const QString& name, qint64 position)
{
    const EditScope scope(*this);
    if (position < 1 || position > m_plist.frameLayCount || !SafePath::isSafeComponent(name))
        return {};
    const QString stored = rightNameWithName(name);
    if (!SafePath::isSafeComponent(stored + QStringLiteral(".png")))
        return {};
    LayInfo lay;
    lay.layPosition = position;
    noteNameLocked(stored);
    m_plist.laysDictionary.insert(stored, lay);
    return stored;
}

QString ProjectDataModel::rightNameWithName(const QString& name) const
{
    const Lock lock(m_mutex);
    const QString copy = QStringLiteral("copy");
    QString candidate = name;
    qint64 floor = 1;
    while (m_plist.laysDictionary.contains(candidate)) {
        const qsizetype at = candidate.indexOf(copy);
        if (at < 0) {
            candidate += QStringLiteral("copy1");
            continue;
        }
        const qsizetype digitsStart = at + copy.size();
        qsizetype digitsEnd = digitsStart;
        while (digitsEnd < candidate.size() && candidate[digitsEnd] >= u'0' && candidate[digitsEnd] <= u'9')
            ++digitsEnd;
        bool ok = false;
        const qint64 value = candidate.mid(digitsStart, digitsEnd - digitsStart).toLongLong(&ok);
        // A number below the running floor (or none at all) is set to the floor, so every match moves the
        // candidate on and the search always ends.
        if (ok && value >= floor && value < std::numeric_limits<qint64>::max())
            floor = value + 1;
        candidate = candidate.left(digitsStart) + QString::number(floor) + candidate.mid(digitsEnd);
    }
    return candidate;
}

qint64 ProjectDataModel::pageIdLocked(qint64 page) const
{
    // No page has identity 0.
    return page >= 1 && page <= m_plist.pageIds.size() ? m_plist.pageIds[page - 1] : 0;
}

void ProjectDataModel::addMark(qint64 page, const QString& lay)
{
    const EditScope scope(*this);
    if (const qint64 id = pageIdLocked(page))
        addMarkLocked(id, lay);
}

void ProjectDataModel::addMarkLocked(qint64 pageId, const QString& lay)
{
    LayInfo* record = m_plist.laysDictionary.find(lay);
    if (record && !record->refPageArray.contains(pageId))
        record->refPageArray.append(pageId);
}

bool ProjectDataModel::removeMark(qint64 page, const QString& lay)
{
    const EditScope scope(*this);
    removeMarkLocked(pageIdLocked(page), lay);
    return false;
}

void ProjectDataModel::removeMarkLocked(qint64 pageId, const QString& lay)
{
    LayInfo* record = m_plist.laysDictionary.find(lay);
    if (!record)
        return;
    record->refPageArray.removeAll(pageId);
    if (record->refPageArray.isEmpty() && !checkLayUsed(lay))
        deleteLay(lay);
}

QHash<qint64, qint64> ProjectDataModel::pageNumbers(const QList<qint64>& pageIds)
{
    QHash<qint64, qint64> numbers;
    numbers.reserve(pageIds.size());
    for (qsizetype i = 0; i < pageIds.size(); ++i)
        numbers.insert(pageIds[i], i + 1);
    return numbers;
}

LayInfo ProjectDataModel::withMarkNumbers(LayInfo lay, const QHash<qint64, qint64>& numbers, qint64 shift)
{
    for (qint64& mark : lay.refPageArray)
        mark = numbers.value(mark) + shift;
    return lay;
}

QMap<QString, LayInfo> ProjectDataModel::laysWithMarkNumbers(const PlistState& state)
{
    const QHash<qint64, qint64> numbers = pageNumbers(state.pageIds);
    QMap<QString, LayInfo> lays;
    state.laysDictionary.forEach([&](const QString& name, const LayInfo& lay) {
        lays.insert(name, withMarkNumbers(lay, numbers, state.markShift));
    });
    return lays;
}

void ProjectDataModel::deleteLay(const QString& name)
{
    const EditScope scope(*this);
    m_plist.laysDictionary.remove(name);
    removeFileLaterLocked(name + QStringLiteral(".png"));
}

bool ProjectDataModel::replaceLay(const QString& oldLay, const std::optional<QString>& newLay, qint64 page)
{
    const EditScope scope(*this);
    PageInfo* info = pageLocked(page, false);
    if (!info || (newLay && !SafePath::isSafeComponent(*newLay)))
        return false;
    const qsizetype index = info->laysArray.indexOf(oldLay);
    if (index < 0)
        return false;
    if (newLay == oldLay)
        return true;
    if (newLay) {
        noteNameLocked(*newLay);
        info->laysArray[index] = *newLay;
        if (!m_plist.laysDictionary.contains(*newLay))
            createLay(*newLay, index + 1);
        addMark(page, *newLay);
    } else {
        info->laysArray.removeAt(index);
    }
    // The page keeps its mark on a lay it still names at another position.
    if (!info->laysArray.contains(oldLay))
        removeMark(page, oldLay);
    return true;
}

void ProjectDataModel::linkFileLocked(const QString& fromName, const QString& toName)
{
    // The old name stays valid until the property list that no longer names it is on disk.
    linkFile(fileInFolderLocked(fromName), fileInFolderLocked(toName));
}

bool ProjectDataModel::linkFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() || !QFile::exists(from))
        return false;
    // A second name for the same file costs nothing. Both names stay independent: every writer of a
    // project's images replaces the file by a rename and never writes into it.
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || FileTree::copy(from, to);
}

void ProjectDataModel::renameAllWithPageStart(qint64 pageStart)
{
    const EditScope scope(*this);
    m_plist.markShift += pageStart;

    QHash<QString, QString> lays;
    for (const QString& old : m_plist.laysDictionary.keys()) {
        const QString renamed = freshLayNameLocked();
        m_plist.laysDictionary.insert(renamed, m_plist.laysDictionary.take(old));
        lays.insert(old, renamed);
        linkFileLocked(old + QStringLiteral(".png"), renamed + QStringLiteral(".png"));
        removeFileLaterLocked(old + QStringLiteral(".png"));
    }
    QHash<QString, QString> icons;
    for (PageInfo& page : m_plist.imagesArray) {
        for (QString& lay : page.laysArray)
            lay = lays.value(lay, lay);
        // A key frame and its duplicates share one icon name, and keep sharing the new one.
        auto icon = icons.constFind(page.iconName);
        if (icon == icons.constEnd()) {
            icon = icons.insert(page.iconName, freshIconNameLocked());
            for (const char* suffix : {"Icon.png", "Snapshot.png"}) {
                linkFileLocked(page.iconName + QLatin1String(suffix), *icon + QLatin1String(suffix));
            }
            removeFileLaterForIconLocked(page.iconName);
        }
        page.iconName = *icon;
    }
}
