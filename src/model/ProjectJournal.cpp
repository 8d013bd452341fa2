/*
 * Keeps a record of the project changes under way and, at the next start, finishes or undoes each
 * one from what is on disk. begin adds an Entry under a new number and end takes it away; writeTo
 * stores what remains in the user defaults, so a change cut short by a kill is still there at the
 * next start. settle reads that record together with the project list, and a Settling object
 * carries out each entry's step, keeping the list's names, paths and current index in line as
 * folders move. Entries whose step fails are handed back as pending, and the stored record is
 * removed. rename, remove and removeFolder are the disk steps, and each tells RenameHook of the
 * path it changed.
 */
#include "model/ProjectJournal.h"

#include "model/EarlierStaging.h"
#include "model/LayRecovery.h"
#include "model/PlistValue.h"
#include "model/ProjectPlistCheck.h"
#include "model/StringListVariant.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

// Defaults key of the list of changes under way; writeTo removes it rather than storing an empty
// list.
const QString ProjectJournal::kDefaultsKey = QStringLiteral("ProjectChangesUnderWay");
// placeOfStaged strips this suffix to find the name a staged file takes.
const QString ProjectJournal::kStagedSuffix = QStringLiteral(".staged");

namespace {

const QString kChangeKey = QStringLiteral("Change");
const QString kProjectKey = QStringLiteral("Project");
const QString kFromKey = QStringLiteral("From");
const QString kStagingKey = QStringLiteral("Staging");
const QString kAbsorbedKey = QStringLiteral("Absorbed");
const QString kFilesKey = QStringLiteral("Files");
const QString kBackgroundKey = QStringLiteral("Background");
const QString kPagesKey = QStringLiteral("Pages");

// Keys of the project list in the defaults: names and document paths run side by side, and the
// current index points into both.
const QString kProjectsNameArrayKey = QStringLiteral("ProjectsNameArrayKey");
const QString kDocumentPathArrayKey = QStringLiteral("DocumentPathArrayKey");
const QString kDocumentCurrentIndexKey = QStringLiteral("DocumentCurrentIndexKey");
const QString kPlistName = QStringLiteral("Project.plist");

using Kind = ProjectJournal::Kind;

// Both toPlist and fromPlist walk this table to turn a Kind into the text stored under "Change"
// and back.
constexpr std::array<std::pair<Kind, const char*>, 6> kKindNames{{
    {Kind::Add, "Add"},
    {Kind::Rename, "Rename"},
    {Kind::Duplicate, "Duplicate"},
    {Kind::Delete, "Delete"},
    {Kind::Combine, "Combine"},
    {Kind::Background, "Background"},
}};

// A dangling symbolic link counts as existing, so a link left in a project's place is removed or
// waited on rather than taken for free room. An empty path never exists.
bool exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A missing value gives an empty list. A list holding anything but strings is refused whole rather
// than filtered.
std::optional<QStringList> stringList(const QVariant& value)
{
    if (!value.isValid())
        return QStringList();
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QStringList strings;
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(entry.toString());
    }
    return strings;
}

QString quoted(const QString& name)
{
    return QStringLiteral("\u201c%1\u201d").arg(name);
}

QString quotedList(const QStringList& names)
{
    QStringList quotedNames;
    for (const QString& name : names)
        quotedNames.append(quoted(name));
    return quotedNames.join(QStringLiteral(", "));
}

// A project's list of pages as it is on disk; empty when it cannot be read.
QVariantMap plistOf(const QString& project)
{
    // folderOf is empty for a name that cannot be a child of Projects, so such a project reads as
    // having no list.
    const QString folder = ProjectJournal::folderOf(project);
    if (folder.isEmpty())
        return {};
    // A missing file, a file that is no property list, or a root that is no dictionary all give an
    // empty map.
    return PropertyList::read(QDir(folder).filePath(kPlistName)).value_or(QVariant()).toMap();
}

// Settles one change at a start, from what is on disk, and the list with it.
class Settling {
public:
    // Remembers the current project by name so that it can be followed through removals and
    // renames. Pads paths with empty strings so that removing an index from both lists keeps them
    // in step.
    explicit Settling(ProjectJournal::List& list) : m_list(list)
    {
        if (m_list.current >= 0 && m_list.current < m_list.names.size())
            m_currentName = m_list.names[m_list.current];
        while (m_list.paths.size() < m_list.names.size())
            m_list.paths.append(QStringLiteral(""));
    }

    // Recomputes the index only when an entry was removed: it goes to the remembered name's new
    // place, or to the last entry when that name is gone, which is -1 when the list is empty.
    ~Settling()
    {
        if (!m_currentMoved)
            return;
        const qsizetype index = m_list.names.indexOf(m_currentName);
        m_list.current = index >= 0 ? index : m_list.names.size() - 1;
    }

    Settling(const Settling&) = delete;
    Settling& operator=(const Settling&) = delete;

    // False when a step could not be carried out: the change is kept for the next start.
    bool settle(const ProjectJournal::Entry& entry)
    {
        switch (entry.kind) {
        case Kind::Add: return settleAdd(entry);
        case Kind::Rename: return settleRename(entry);
        case Kind::Duplicate: return settleDuplicate(entry);
        case Kind::Delete: return settleDelete(entry);
        case Kind::Combine: return settleCombine(entry);
        case Kind::Background: return settleBackground(entry);
        }
        return true;
    }

    // One sentence for the user per change that was finished or undone.
    QStringList sentences;

private:
    // An unreadable list lists nothing, so steps that test listed() go by the folders alone.
    bool listed(const QString& name) const { return m_list.known && m_list.names.contains(name); }

    // Answers how many entries went.
    int unlist(const QString& name, const QString& newCurrent)
    {
        // Walks backwards so that removeAt does not shift entries still to be visited; every copy
        // of the name goes.
        int removed = 0;
        for (qsizetype i = m_list.names.size() - 1; i >= 0; --i) {
            if (m_list.names[i] != name)
                continue;
            m_list.names.removeAt(i);
            m_list.paths.removeAt(i);
            m_currentMoved = true;
            ++removed;
        }
        // If the current project was the one unlisted, newCurrent takes its place, such as the
        // receiving project of a combine.
        if (removed > 0 && m_currentName == name)
            m_currentName = newCurrent;
        return removed;
    }

    // A project file unpacked and in place is listed, with its file: opening it had only the list left to
    // write. Anything else put in place and never listed (a new project, an unpacking that did not finish)
    // goes, and the user hears of it as of any other change cut short. A list that could not be read is built
    // again from the folders, and keeps it.
    bool settleAdd(const ProjectJournal::Entry& entry)
    {
        const QString folder = ProjectJournal::folderOf(entry.project);
        // Nothing to do without a readable list, when the project is already listed, or when
        // nothing was made on disk.
        if (!m_list.known || listed(entry.project) || !exists(folder))
            return true;
        const QString file = quoted(QFileInfo(entry.from).fileName());
        // An opened file (non-empty from) whose list reads as a non-empty map is kept and listed
        // with that file's path.
        if (!entry.from.isEmpty() && !plistOf(entry.project).isEmpty()) {
            m_list.names.append(entry.project);
            m_list.paths.append(entry.from);
            sentences.append(QStringLiteral("%1 was being opened when the program ended; it is in the list as %2.")
                                 .arg(file, quoted(entry.project)));
            return true;
        }
        // Otherwise the folder goes. When that fails, the entry waits for the next start.
        if (!ProjectJournal::removeFolder(folder))
            return false;
        sentences.append(entry.from.isEmpty()
                             ? QStringLiteral("Creating the project %1 was cut short when the program ended; it has "
                                              "been undone.").arg(quoted(entry.project))
                             : QStringLiteral("%1 was being opened when the program ended, and had not been unpacked "
                                              "whole; what there was of it has been removed. Open the file again to "
                                              "open it.").arg(file));
        return true;
    }

    bool settleRename(const ProjectJournal::Entry& entry)
    {
        bool finished = false;
        // The list's half. It applies only when the new name is absent and the old one present, so
        // running it a second time changes nothing.
        if (m_list.known && !m_list.names.contains(entry.project) && m_list.names.contains(entry.from)) {
            m_list.names[m_list.names.indexOf(entry.from)] = entry.project;
            if (m_currentName == entry.from)
                m_currentName = entry.project;
            finished = true;
        }
        const QString target = ProjectJournal::folderOf(entry.project);
        const QString source = ProjectJournal::folderOf(entry.from);
        // The disk's half. The folder moves only when the target is free and the old name is no
        // longer listed, so the folder of a project still listed under the old name is left alone.
        if (!target.isEmpty() && !exists(target) && exists(source) && !listed(entry.from)) {
            if (!ProjectJournal::rename(source, target))
                return false;
            finished = true;
        }
        if (finished) {
            sentences.append(QStringLiteral("Renaming %1 to %2 was cut short when the program ended; it has been "
                                            "finished.").arg(quoted(entry.from), quoted(entry.project)));
        }
        return true;
    }

    bool settleDuplicate(const ProjectJournal::Entry& entry)
    {
        const QString copy = ProjectJournal::folderOf(entry.project);
        const QString staging = ProjectJournal::folderOf(entry.staging);
        if (copy.isEmpty())
            return true;
        bool finished = false;
        // A staged copy moves into place only when the copy's name is free; whatever staging is
        // left after that is removed.
        if (exists(staging) && !exists(copy)) {
            if (!ProjectJournal::rename(staging, copy))
                return false;
            finished = true;
        }
        if (exists(staging) && !ProjectJournal::removeFolder(staging))
            return false;
        // A copy on disk that is missing from a readable list is appended with an empty document
        // path.
        if (m_list.known && exists(copy) && !m_list.names.contains(entry.project)) {
            m_list.names.append(entry.project);
            m_list.paths.append(QStringLiteral(""));
            finished = true;
        }
        if (finished) {
            sentences.append(QStringLiteral("%1, a copy being made when the program ended, has been finished and "
                                            "listed.").arg(quoted(entry.project)));
        }
        return true;
    }

    bool settleDelete(const ProjectJournal::Entry& entry)
    {
        const QString folder = ProjectJournal::folderOf(entry.project);
        const QString staging = ProjectJournal::folderOf(entry.staging);
        bool finished = false;
        // Only a project no longer listed is removed, so a delete cut short before the list was
        // written leaves the project where it is.
        if (!listed(entry.project) && exists(folder)) {
            // Out of its place first, so that a kill now leaves nothing under the project's name.
            if (staging.isEmpty() || exists(staging) || !ProjectJournal::rename(folder, staging)) {
                if (!ProjectJournal::removeFolder(folder))
                    return false;
            }
            finished = true;
        }
        // A staging folder that is still there, from this run or from the killed one, is removed
        // as well.
        if (exists(staging)) {
            if (!ProjectJournal::removeFolder(staging))
                return false;
            finished = true;
        }
        if (finished) {
            sentences.append(QStringLiteral("Deleting %1 was cut short when the program ended; it has been "
                                            "finished.").arg(quoted(entry.project)));
        }
        return true;
    }

    // The receiving project's list on disk says whether it took the pages: it holds them all, or none.
    bool settleCombine(const ProjectJournal::Entry& entry)
    {
        const QVariantMap plist = plistOf(entry.project);
        // The pages were taken when the recorded count is positive and equals the receiver's
        // ImagesArray length: with 12 recorded and 12 read the combine is finished, and with 9
        // read it is undone.
        const bool took = entry.pages > 0 && plist.value(QStringLiteral("ImagesArray")).toList().size() == entry.pages;
        bool settled = true;
        int changes = 0;
        if (took) {
            // Finishing: each absorbed project leaves the list, the current one moving to the
            // receiver, and its folder goes once it is no longer listed.
            for (const QString& name : entry.absorbed) {
                changes += unlist(name, entry.project);
                const QString folder = ProjectJournal::folderOf(name);
                if (!listed(name) && exists(folder)) {
                    // The removal comes before && so that every folder is tried even after one
                    // fails.
                    settled = ProjectJournal::removeFolder(folder) && settled;
                    ++changes;
                }
            }
        } else {
            // Undoing: pictures that no list names are removed from the receiver and from every
            // absorbed project, and each removal is counted.
            for (const QString& name : QStringList{entry.project} + entry.absorbed)
                settled = ProjectJournal::removeUnnamedPictures(name, &changes) && settled;
        }
        if (!settled)
            return false;
        // No sentence when nothing changed on disk or in the list.
        if (changes == 0)
            return true;
        sentences.append(took ? QStringLiteral("Combining %1 into %2 was cut short when the program ended; it has "
                                               "been finished.").arg(quotedList(entry.absorbed), quoted(entry.project))
                              : QStringLiteral("Combining %1 into %2 was cut short when the program ended; the "
                                               "projects are as they were before.")
                                    .arg(quotedList(entry.absorbed), quoted(entry.project)));
        return true;
    }

    // The project's list names the background it was given, or the one it had: its pictures follow it.
    bool settleBackground(const ProjectJournal::Entry& entry)
    {
        const QString folder = ProjectJournal::folderOf(entry.project);
        if (folder.isEmpty())
            return true;
        const QVariantMap plist = plistOf(entry.project);
        // given is true only when the list reads and its BackgroundName equals the recorded one.
        // Then the staged files take their places; otherwise they are deleted.
        const bool given = !plist.isEmpty() && plist.value(QStringLiteral("BackgroundName")).toString() == entry.background;
        bool settled = true;
        for (const QString& file : entry.files) {
            // A staged file's name is hidden, as no name of a project's own file is: it is held to one name of
            // the folder, and the place it takes to one the folder may hold.
            const bool oneName = !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))
                && !file.contains(QChar(0)) && file != QLatin1String(".") && file != QLatin1String("..");
            const QString staged = QDir(folder).filePath(file);
            // placeOfStaged gives the file's scratch subject, or its name without ".staged", and
            // childPath must accept that as a child of the folder.
            const std::optional<QString> place = SafePath::childPath(folder, ProjectJournal::placeOfStaged(file));
            // A file already gone was dealt with before, so it is skipped.
            if (!oneName || !place || !exists(staged))
                continue;
            settled = (given ? ProjectJournal::rename(staged, *place) : ProjectJournal::remove(staged)) && settled;
        }
        return settled;
    }

    ProjectJournal::List& m_list;
    QString m_currentName;
    bool m_currentMoved = false;
};

}  // namespace

// --- Entries ---

ProjectJournal::Entry ProjectJournal::Entry::adding(const QString& project, const QString& from)
{
    Entry entry;
    entry.kind = Kind::Add;
    entry.project = project;
    entry.from = from;
    return entry;
}

ProjectJournal::Entry ProjectJournal::Entry::renaming(const QString& project, const QString& from)
{
    // The same fields as adding; only the kind differs.
    Entry entry = adding(project, from);
    entry.kind = Kind::Rename;
    return entry;
}

ProjectJournal::Entry ProjectJournal::Entry::duplicating(const QString& copy, const QString& staging)
{
    Entry entry;
    entry.kind = Kind::Duplicate;
    entry.project = copy;
    entry.staging = staging;
    return entry;
}

ProjectJournal::Entry ProjectJournal::Entry::deleting(const QString& project, const QString& staging)
{
    // A delete records its staging name the same way a duplicate does.
    Entry entry = duplicating(project, staging);
    entry.kind = Kind::Delete;
    return entry;
}

ProjectJournal::Entry ProjectJournal::Entry::combining(const QString& project, const QStringList& absorbed, qint64 pages)
{
    Entry entry;
    entry.kind = Kind::Combine;
    entry.project = project;
    entry.absorbed = absorbed;
    entry.pages = pages;
    return entry;
}

ProjectJournal::Entry ProjectJournal::Entry::givingBackground(const QString& project, const QString& background,
                                                              const QStringList& files)
{
    Entry entry;
    entry.kind = Kind::Background;
    entry.project = project;
    entry.background = background;
    entry.files = files;
    return entry;
}

QVariantMap ProjectJournal::Entry::toPlist() const
{
    // Optional fields are written only when set, and fromPlist reads missing ones back as empty.
    // Background is written for every background change, even when it is empty.
    QVariantMap plist;
    for (const auto& [value, name] : kKindNames) {
        if (value == kind)
            plist.insert(kChangeKey, QString::fromLatin1(name));
    }
    plist.insert(kProjectKey, project);
    if (!from.isEmpty())
        plist.insert(kFromKey, from);
    if (!staging.isEmpty())
        plist.insert(kStagingKey, staging);
    if (!absorbed.isEmpty())
        plist.insert(kAbsorbedKey, StringListVariant::variants(absorbed));
    if (!files.isEmpty())
        plist.insert(kFilesKey, StringListVariant::variants(files));
    if (kind == Kind::Background)
        plist.insert(kBackgroundKey, background);
    if (pages > 0)
        plist.insert(kPagesKey, pages);
    return plist;
}

std::optional<ProjectJournal::Entry> ProjectJournal::Entry::fromPlist(const QVariant& value)
{
    // Anything but a dictionary is no entry.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap plist = value.toMap();
    Entry entry;
    const QString change = plist.value(kChangeKey).toString();
    bool known = false;
    for (const auto& [kind, name] : kKindNames) {
        if (change == QLatin1String(name)) {
            entry.kind = kind;
            known = true;
        }
    }
    const std::optional<QStringList> absorbed = stringList(plist.value(kAbsorbedKey));
    const std::optional<QStringList> files = stringList(plist.value(kFilesKey));
    // An unknown change name, or a list with a member that is not a string, rejects the whole
    // entry.
    if (!known || !absorbed || !files)
        return std::nullopt;
    entry.project = plist.value(kProjectKey).toString();
    entry.from = plist.value(kFromKey).toString();
    entry.staging = plist.value(kStagingKey).toString();
    entry.absorbed = *absorbed;
    entry.files = *files;
    entry.background = plist.value(kBackgroundKey).toString();
    entry.pages = PlistValue::integerValue(plist.value(kPagesKey));
    // Every name becomes a path: one that cannot is no record of ours.
    const bool safe = SafePath::isSafeComponent(entry.project)
        && (entry.kind != Kind::Rename || SafePath::isSafeComponent(entry.from))
        && (entry.staging.isEmpty() || isStagingName(entry.staging))
        && std::all_of(entry.absorbed.cbegin(), entry.absorbed.cend(), SafePath::isSafeComponent);
    return safe ? std::optional<Entry>(entry) : std::nullopt;
}

// --- The record of the changes under way ---

quint64 ProjectJournal::begin(const Entry& entry)
{
    const QMutexLocker lock(&m_mutex);
    // The counter only grows, so a number is never reused, and the map keeps its entries in the
    // order they were begun.
    m_entries.insert(++m_last, entry);
    return m_last;
}

void ProjectJournal::end(quint64 number)
{
    const QMutexLocker lock(&m_mutex);
    // An unknown number does nothing.
    m_entries.remove(number);
}

QList<ProjectJournal::Entry> ProjectJournal::entries() const
{
    const QMutexLocker lock(&m_mutex);
    // A copy taken under the lock, so writeTo walks it without holding the lock.
    return m_entries.values();
}

void ProjectJournal::writeTo(UserDefaults& defaults) const
{
    QVariantList recorded;
    for (const Entry& entry : entries())
        recorded.append(entry.toPlist());
    // With nothing under way the key is removed, so settle at the next start returns at once.
    if (recorded.isEmpty())
        defaults.removeObjectForKey(kDefaultsKey);
    else
        defaults.setObject(kDefaultsKey, recorded);
}

// --- The start ---

ProjectJournal::Settled ProjectJournal::settle(UserDefaults& defaults)
{
    const QVariant recorded = defaults.objectForKey(kDefaultsKey);
    // No record means the last run ended with nothing under way.
    if (!recorded.isValid())
        return {};
    const std::optional<QStringList> names = stringList(defaults.objectForKey(kProjectsNameArrayKey));
    const std::optional<QStringList> paths = stringList(defaults.objectForKey(kDocumentPathArrayKey));
    List list;
    // The list counts as known only when both names and paths read as string lists. Otherwise
    // steps act on folders but not on the list, and the list is not written back.
    list.known = names && paths;
    list.names = names.value_or(QStringList());
    list.paths = paths.value_or(QStringList());
    list.current = defaults.integerForKey(kDocumentCurrentIndexKey);
    const List before = list;
    Settled settled = settle(recorded.toList(), list);
    // Written back only when a step changed it.
    if (list.known && (list.names != before.names || list.paths != before.paths || list.current != before.current)) {
        defaults.setObject(kProjectsNameArrayKey, StringListVariant::variants(list.names));
        defaults.setObject(kDocumentPathArrayKey, StringListVariant::variants(list.paths));
        defaults.setInteger(kDocumentCurrentIndexKey, list.current);
    }
    // The record is dropped even when entries stay pending; those come back to the caller in the
    // answer's pending list.
    defaults.removeObjectForKey(kDefaultsKey);
    return settled;
}

ProjectJournal::Settled ProjectJournal::settle(const QVariantList& recorded, List& list)
{
    Settled settled;
    // The current index in list is fixed when settling is destroyed, as this function returns.
    Settling settling(list);
    for (const QVariant& value : recorded) {
        const std::optional<Entry> entry = Entry::fromPlist(value);
        // A record that does not parse is dropped, not kept pending.
        if (!entry) {
            qWarning("ProjectJournal: a record of a change under way that is not one was dropped");
            continue;
        }
        if (!settling.settle(*entry))
            settled.pending.append(*entry);
    }
    settled.sentences = settling.sentences;
    return settled;
}

// --- Steps ---

bool ProjectJournal::removeUnnamedPictures(const QString& project, int* removed)
{
    const QString folder = ProjectJournal::folderOf(project);
    const QVariantMap plist = plistOf(project);
    // A list with values of the wrong kind names less than its pages had: its reading rebuilds them from the
    // pictures, which stay.
    if (folder.isEmpty() || plist.isEmpty() || !ProjectPlistCheck::damagedKeys(plist).isEmpty())
        return true;
    // Every file name that any lay record, page or set-aside page could use: "<lay>.png",
    // "<icon>Icon.png" and "<icon>Snapshot.png".
    QSet<QString> named;
    const QVariantMap lays = plist.value(QStringLiteral("LaysDictionary")).toMap();
    for (auto it = lays.cbegin(); it != lays.cend(); ++it)
        named.insert(it.key() + QStringLiteral(".png"));
    for (const QString& key : {QStringLiteral("ImagesArray"), QStringLiteral("temporarysArray")}) {
        for (const QVariant& page : plist.value(key).toList()) {
            const QVariantMap record = page.toMap();
            for (const QVariant& lay : record.value(QStringLiteral("LaysArray")).toList())
                named.insert(lay.toString() + QStringLiteral(".png"));
            const QString icon = record.value(QStringLiteral("IconName")).toString();
            named.insert(icon + QStringLiteral("Icon.png"));
            named.insert(icon + QStringLiteral("Snapshot.png"));
        }
    }
    bool all = true;
    // QDir::System adds special files such as FIFOs; hidden files are not listed.
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::System)) {
        // Only files named like lays or page pictures are candidates; everything else stays.
        if ((!LayRecovery::isLayFileName(file) && !LayRecovery::isPageImageFileName(file)) || named.contains(file))
            continue;
        const bool gone = remove(QDir(folder).filePath(file));
        // One failed removal makes the answer false, but the rest are still tried.
        all = gone && all;
        if (gone && removed)
            ++*removed;
    }
    return all;
}


QString ProjectJournal::newStagingName(const QString& what)
{
    // Tries up to 100 fresh scratch names. Each must read as a staging name and have nothing at
    // its folder; the answer is empty when none is free.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = ScratchName::make(what);
        if (isStagingName(name) && !exists(folderOf(name)))
            return name;
    }
    return {};
}

QString ProjectJournal::folderOf(const QString& name)
{
    const QString root = AppPaths::projectsDir();
    // Staging names go straight under Projects. Any other name must be a single safe child of it,
    // or the answer is empty.
    if (isStagingName(name))
        return QDir(root).filePath(name);
    return SafePath::childPath(root, name).value_or(QString());
}

bool ProjectJournal::isStagingName(const QString& name)
{
    const QString subject = ScratchName::subjectOf(name);
    // Scratch names whose subject is duplicate or delete, and names EarlierStaging recognises.
    return subject == QLatin1String("duplicate") || subject == QLatin1String("delete")
        || EarlierStaging::isProjectChangeName(name);
}

QString ProjectJournal::placeOfStaged(const QString& file)
{
    // A scratch name gives its subject, and a ".staged" name loses the suffix:
    // "background.png.staged" gives "background.png". Anything else gives an empty name.
    if (ScratchName::isScratch(file))
        return ScratchName::subjectOf(file);
    return file.endsWith(kStagedSuffix) ? file.chopped(kStagedSuffix.size()) : QString();
}

bool ProjectJournal::rename(const QString& from, const QString& to)
{
    // Empty paths are refused before any call, and a failure is logged with both paths.
    if (from.isEmpty() || to.isEmpty()
        || std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        qWarning("ProjectJournal: cannot rename %s to %s", qUtf8Printable(from), qUtf8Printable(to));
        return false;
    }
    RenameHook::renamed(to);
    return true;
}

bool ProjectJournal::remove(const QString& path)
{
    // Already absent counts as success, so settling the same entry twice does not fail.
    if (!exists(path))
        return true;
    if (!QFile::remove(path))
        return false;
    RenameHook::renamed(path);
    return true;
}

bool ProjectJournal::removeFolder(const QString& path)
{
    const QString root = AppPaths::projectsDir();
    // Refuses an empty path and any path that is not inside Projects.
    if (path.isEmpty() || !SafePath::isInside(root, path))
        return false;
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
        // File by file, so that a kill between two leaves a folder that a start knows to finish removing.
        QDirIterator files(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo entry(files.next());
            // Links and files are removed one by one. Folders are left for removeRecursively, and
            // a link to a folder is removed as a link, never entered.
            if (entry.isSymLink() || !entry.isDir())
                remove(entry.filePath());
        }
    }
    // Removes what is left, folders included, within the bounds of root.
    const bool removed = SafePath::removeRecursively(root, path);
    if (removed)
        RenameHook::renamed(path);
    return removed;
}
