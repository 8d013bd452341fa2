/*
 * Builds project models, reads a deferred one, removes page pictures that no page names, and
 * answers the model's properties, lookups, key frames and visibility. Lookups take Lock on m_mutex
 * and answer copies. Changes take EditScope, which nests and hands any save it asked for to the
 * worker once the outermost scope ends. A model from initWithProjectNameToRead starts with its
 * gate closed: readListed calls admit, runs the test hook, loads and cleans the folder, and opens
 * the gate last, so other threads see only a loaded and cleaned model.
 */
#include "model/ProjectDataModel.h"
#include "model/LayRecovery.h"
#include "model/ProjectPlistBounds.h"

#include "platform/SafePath.h"
#include "platform/UniqueName.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <utility>

ProjectDataModel::ProjectDataModel() = default;

// The load result is reported even when the name is refused; only Refused answers null, so a
// NoFolder or Damaged load still yields a usable model.
std::shared_ptr<ProjectDataModel> ProjectDataModel::initWithProjectName(const QString& name, LoadResult* result)
{
    auto model = std::make_shared<ProjectDataModel>();
    const LoadResult loaded = model->setCurProjectName(name);
    if (result)
        *result = loaded;
    return loaded == LoadResult::Refused ? nullptr : model;
}

std::shared_ptr<ProjectDataModel> ProjectDataModel::initWithProjectNameToRead(const QString& name)
{
    if (!SafePath::isSafeComponent(name))
        return nullptr;
    auto model = std::make_shared<ProjectDataModel>();
    // Nobody else holds the model yet: its name is set before the gate closes.
    model->m_curProjectName = name;
    // From here every other thread's Lock waits until readListed opens the gate.
    model->m_mutex.close();
    return model;
}

namespace {

// The test hook has its own mutex, so it can be set while readings run on other threads.
struct ReadListedHook {
    std::mutex mutex;
    std::function<void(const QString&)> hook;
};

ReadListedHook& readListedHook()
{
    static ReadListedHook hook;
    return hook;
}

}  // namespace

void ProjectDataModel::setReadListedHook(std::function<void(const QString& name)> hook)
{
    const std::lock_guard lock(readListedHook().mutex);
    readListedHook().hook = std::move(hook);
}

ProjectDataModel::LoadResult ProjectDataModel::readListed()
{
    // A model whose gate is already open (read before, or never closed) answers Read without
    // reading again.
    if (m_mutex.isOpen())
        return LoadResult::Read;
    m_mutex.admit();
    // The hook is copied under its mutex and called outside it, so a hook that holds a reading
    // back does not also block setReadListedHook.
    std::function<void(const QString&)> hook;
    {
        const std::lock_guard lock(readListedHook().mutex);
        hook = readListedHook().hook;
    }
    if (hook)
        hook(curProjectName());
    // The gate opens in the destructor, after the cleaning below, and also when setCurProjectName
    // or the cleaning throws, so waiting threads are never left blocked.
    const struct Opener {
        GatedMutex& gate;
        ~Opener() { gate.open(); }
    } opener{m_mutex};
    // Loading under the model's own name reads its folder as initWithProjectName would.
    const LoadResult result = setCurProjectName(curProjectName());
    // Before anyone may draw on the project: what a run ended between writing the list and removing the pictures
    // it no longer names (a page deleted) left goes now. Only after a list that read whole.
    if (result == LoadResult::Read)
        removePicturesNoPageNames();
    return result;
}

void ProjectDataModel::removePicturesNoPageNames()
{
    const Lock lock(m_mutex);
    // Any Recovery record stops the cleaning, even when the result was Read, so a list that needed
    // repair never causes a file to be removed.
    if (m_recovery)
        return;
    // What a page or a set-aside page names; a lay's record that no page uses any more names no picture.
    QSet<QString> named;
    // For a page with laysArray {"A", "B"} and iconName "X", the names kept are A.png, B.png,
    // XIcon.png and XSnapshot.png.
    for (const QList<PageInfo>* pages : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        for (const PageInfo& page : *pages) {
            for (const QString& lay : page.laysArray)
                named.insert(lay + QStringLiteral(".png"));
            named.insert(page.iconName + QStringLiteral("Icon.png"));
            named.insert(page.iconName + QStringLiteral("Snapshot.png"));
        }
    }
    const QString folder = projectDicPath();
    if (folder.isEmpty())
        return;
    // The program's own page pictures only, by the names it gives them; never a file of another name.
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::System)) {
        if ((LayRecovery::isLayFileName(file) || LayRecovery::isPageImageFileName(file)) && !named.contains(file)) {
            // A name that fileInFolderLocked maps to an empty path is skipped; a failed removal
            // only warns, and the file stays until a later cleaning.
            if (const QString path = fileInFolderLocked(file); !path.isEmpty() && !QFile::remove(path))
                qWarning("ProjectDataModel: cannot remove %s, which no page names", qUtf8Printable(path));
        }
    }
}

QString ProjectDataModel::dateString()
{
    return UniqueName::next();
}

// --- Properties ---

QString ProjectDataModel::curProjectName() const
{
    // Known before the model is read: the name never waits for a reading.
    const std::lock_guard lock(m_nameMutex);
    return m_curProjectName;
}

int ProjectDataModel::frameLayCount() const
{
    const Lock lock(m_mutex);
    return m_plist.frameLayCount;
}

float ProjectDataModel::animationSpeed() const
{
    const Lock lock(m_mutex);
    return m_plist.animationSpeed;
}

// Like the other plain setters, this holds Lock rather than EditScope, so nothing is saved until
// some other change asks for a save.
void ProjectDataModel::setAnimationSpeed(float speed)
{
    const Lock lock(m_mutex);
    m_plist.animationSpeed = speed;
}

QList<PageInfo> ProjectDataModel::imagesArray() const
{
    const Lock lock(m_mutex);
    return m_plist.imagesArray;
}

QList<PageInfo> ProjectDataModel::temporarysArray() const
{
    const Lock lock(m_mutex);
    return m_plist.temporarysArray;
}

QMap<QString, LayInfo> ProjectDataModel::laysDictionary() const
{
    const Lock lock(m_mutex);
    // Marks are stored as page identities; this converts them to page numbers for the caller.
    return laysWithMarkNumbers(m_plist);
}

// The list is taken as given and then repaired under the same scope; what the repair reports is
// dropped.
void ProjectDataModel::setImagesArray(const QList<PageInfo>& pages)
{
    const EditScope scope(*this);
    m_plist.imagesArray = pages;
    repairLocked();
}

void ProjectDataModel::setTemporarysArray(const QList<PageInfo>& pages)
{
    const EditScope scope(*this);
    m_plist.temporarysArray = pages;
    repairLocked();
}

void ProjectDataModel::setLaysDictionary(const QMap<QString, LayInfo>& lays)
{
    const EditScope scope(*this);
    m_plist.laysDictionary = LayTable::fromMap(lays);
    repairLocked();
}

std::optional<QString> ProjectDataModel::audioName() const
{
    const Lock lock(m_mutex);
    return m_plist.audioName;
}

void ProjectDataModel::setAudioName(const std::optional<QString>& name)
{
    const Lock lock(m_mutex);
    m_plist.audioName = name;
}

std::optional<QString> ProjectDataModel::description() const
{
    const Lock lock(m_mutex);
    return m_plist.description;
}

void ProjectDataModel::setDescription(const std::optional<QString>& text)
{
    // No longer than a project's list keeps it: what is stored reads back the same.
    std::optional<QString> kept = text;
    // Cutting can split a surrogate pair. With a limit of 4, "abc" followed by one astral
    // character (5 UTF-16 units) is cut to "abc" plus a lone high surrogate, which is then
    // chopped, leaving "abc".
    if (kept && kept->size() > ProjectPlistBounds::kLongestDescription) {
        kept->truncate(ProjectPlistBounds::kLongestDescription);
        if (kept->back().isHighSurrogate())
            kept->chop(1);
    }
    // Written when it changes, as the other settings of a project are: a kill later keeps it.
    const EditScope scope(*this);
    // The comparison is made after cutting, so a text that equals the stored one once cut asks for
    // no save.
    if (m_plist.description == kept)
        return;
    m_plist.description = std::move(kept);
    requestSaveLocked();
}

std::optional<QString> ProjectDataModel::curBackgroundName() const
{
    const Lock lock(m_mutex);
    return m_plist.curBackgroundName;
}

std::optional<QColor> ProjectDataModel::curBackgroundColor() const
{
    const Lock lock(m_mutex);
    return m_plist.curBackgroundColor;
}

int ProjectDataModel::backgroundType() const
{
    const Lock lock(m_mutex);
    return m_plist.backgroundType;
}

ProjectDataModel::BackgroundChoice ProjectDataModel::backgroundChoice() const
{
    const Lock lock(m_mutex);
    return {m_plist.curBackgroundName, m_plist.curBackgroundColor, m_plist.backgroundType};
}

void ProjectDataModel::restoreBackgroundChoice(const BackgroundChoice& choice)
{
    // Only EditScope is held here and no save is requested, so a restored choice reaches disk only
    // with a later save.
    const EditScope scope(*this);
    m_plist.curBackgroundName = choice.name;
    m_plist.curBackgroundColor = choice.color;
    m_plist.backgroundType = choice.type;
}

qint64 ProjectDataModel::dataVersion() const
{
    const Lock lock(m_mutex);
    return m_plist.dataVersion;
}

void ProjectDataModel::setDataVersion(qint64 version)
{
    const Lock lock(m_mutex);
    m_plist.dataVersion = version;
}

qint64 ProjectDataModel::dataType() const
{
    const Lock lock(m_mutex);
    return m_plist.dataType;
}

void ProjectDataModel::setDataType(qint64 type)
{
    const Lock lock(m_mutex);
    m_plist.dataType = type;
}

bool ProjectDataModel::backgroundEnabled() const
{
    const Lock lock(m_mutex);
    return m_plist.backgroundEnabled;
}

void ProjectDataModel::setBackgroundEnabled(bool enabled)
{
    const Lock lock(m_mutex);
    m_plist.backgroundEnabled = enabled;
}

void ProjectDataModel::setBackgroundOpen(bool open)
{
    setBackgroundEnabled(open);
}

bool ProjectDataModel::isOpenOfBackground() const
{
    return backgroundEnabled();
}

// --- Lookups ---

QList<PageInfo>& ProjectDataModel::listLocked(bool mark)
{
    // The caller holds m_mutex; true selects the set-aside list.
    return mark ? m_plist.temporarysArray : m_plist.imagesArray;
}

const QList<PageInfo>& ProjectDataModel::listLocked(bool mark) const
{
    return mark ? m_plist.temporarysArray : m_plist.imagesArray;
}

PageInfo* ProjectDataModel::pageLocked(qint64 page, bool mark)
{
    QList<PageInfo>& list = listLocked(mark);
    // Pages count from 1: page 1 is index 0, while 0, negatives and size + 1 answer null.
    return page >= 1 && page <= list.size() ? &list[page - 1] : nullptr;
}

const PageInfo* ProjectDataModel::pageLocked(qint64 page, bool mark) const
{
    const QList<PageInfo>& list = listLocked(mark);
    return page >= 1 && page <= list.size() ? &list[page - 1] : nullptr;
}

qint64 ProjectDataModel::imageCount() const
{
    const Lock lock(m_mutex);
    return m_plist.imagesArray.size();
}

qint64 ProjectDataModel::temporaryCount() const
{
    const Lock lock(m_mutex);
    return m_plist.temporarysArray.size();
}

std::optional<PageInfo> ProjectDataModel::pageInfoWithPage(qint64 page) const
{
    return pageInfoWithPage(page, false);
}

std::optional<PageInfo> ProjectDataModel::pageInfoWithTempPage(qint64 page) const
{
    return pageInfoWithPage(page, true);
}

std::optional<PageInfo> ProjectDataModel::pageInfoWithPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info ? std::optional<PageInfo>(*info) : std::nullopt;
}

std::optional<QStringList> ProjectDataModel::laysAtPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info ? std::optional<QStringList>(info->laysArray) : std::nullopt;
}

std::optional<LayInfo> ProjectDataModel::layInfoWithLayName(const QString& name) const
{
    const Lock lock(m_mutex);
    const LayInfo* lay = m_plist.laysDictionary.constFind(name);
    if (!lay)
        return std::nullopt;
    // Identities are turned into numbers with the current pageIds and raised by markShift, as
    // laysDictionary does for every lay.
    return withMarkNumbers(*lay, pageNumbers(m_plist.pageIds), m_plist.markShift);
}

bool ProjectDataModel::checkLayUsed(const QString& name) const
{
    const Lock lock(m_mutex);
    if (!m_plist.laysDictionary.contains(name))
        return false;
    // Only set-aside pages are checked; a recorded lay used only by page-list pages answers false.
    return std::any_of(m_plist.temporarysArray.cbegin(), m_plist.temporarysArray.cend(),
                       [&name](const PageInfo& page) { return page.laysArray.contains(name); });
}

// --- Key frames ---

void ProjectDataModel::setKeyFrame(bool keyFrame, qint64 page)
{
    const EditScope scope(*this);
    // Only the page list is changed; a page out of range changes nothing.
    if (PageInfo* info = pageLocked(page, false))
        info->frameInfo = keyFrame ? PageInfo::kKeyFrame : PageInfo::kDuplicate;
}

bool ProjectDataModel::keyFrameWithPage(qint64 page, bool mark)
{
    const EditScope scope(*this);
    PageInfo* info = pageLocked(page, mark);
    if (!info)
        return false;
    // A page-list page with frameInfo unset is written as a key frame, which is why a lookup takes
    // EditScope; a set-aside page stays unset.
    if (!info->frameInfo && !mark)
        info->frameInfo = PageInfo::kKeyFrame;
    return info->isKeyFrame();
}

bool ProjectDataModel::keyFrameWithPage(qint64 page)
{
    return keyFrameWithPage(page, false);
}

qint64 ProjectDataModel::keyFramePageWithPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const QList<PageInfo>& list = listLocked(mark);
    // With 5 pages and key frames at 1 and 4, page 5 or page 9 (clamped to 5) answers 4, and page
    // 3 answers 1. Page 1 is answered even when it is not a key frame. An empty list clamps to 1
    // and answers 1.
    qint64 current = std::clamp<qint64>(page, 1, std::max<qint64>(list.size(), 1));
    while (current > 1 && current <= list.size() && !list[current - 1].isKeyFrame())
        --current;
    return current;
}

qint64 ProjectDataModel::keyFramePageWithPage(qint64 page) const
{
    return keyFramePageWithPage(page, false);
}

qint64 ProjectDataModel::keyFrameDupCountWithPage(qint64 page, bool mark)
{
    const EditScope scope(*this);
    QList<PageInfo>& list = listLocked(mark);
    if (page < 1 || page > list.size())
        return 0;
    // The search walks back to the nearest key frame and writes a missing repeatNumber as 1. It
    // answers 0 for a page out of range or when no key frame lies at or before it.
    for (qint64 current = page; current >= 1; --current) {
        PageInfo& info = list[current - 1];
        if (!info.isKeyFrame())
            continue;
        if (!info.repeatNumber)
            info.repeatNumber = 1;
        return *info.repeatNumber;
    }
    return 0;
}

qint64 ProjectDataModel::keyFrameDupCountWithPage(qint64 page)
{
    return keyFrameDupCountWithPage(page, false);
}

// --- Visibility ---

bool ProjectDataModel::setLay(const QString& name, bool open)
{
    const EditScope scope(*this);
    // An empty name is refused before any lookup.
    LayInfo* lay = name.isEmpty() ? nullptr : m_plist.laysDictionary.find(name);
    if (!lay)
        return false;
    lay->isLayOpen = open;
    return true;
}

bool ProjectDataModel::isOpenWithLayName(const QString& name) const
{
    if (name.isEmpty())
        return false;
    const Lock lock(m_mutex);
    const LayInfo* lay = m_plist.laysDictionary.constFind(name);
    // An unknown lay, or one with isLayOpen unset, counts as open; only an empty name answers
    // false.
    return !lay || lay->isLayOpen.value_or(true);
}

bool ProjectDataModel::setPage(qint64 page, qint64 layPosition, bool open)
{
    if (!setLayOpenAtPage(page, layPosition, open))
        return false;
    // The images are redrawn only after the visibility has actually changed, and with no lock held
    // here.
    updateThumImageWithPage(page);
    return true;
}

bool ProjectDataModel::setLayOpenAtPage(qint64 page, qint64 layPosition, bool open)
{
    const EditScope scope(*this);
    // Read only: the page list is not copied away from a save still writing it.
    const PageInfo* info = std::as_const(*this).pageLocked(page, false);
    // The position must lie within both frameLayCount and the page's lays. setLay opens a further
    // EditScope while this scope still holds m_mutex.
    return info && layPosition >= 1 && layPosition <= m_plist.frameLayCount && layPosition <= info->laysArray.size()
        && setLay(info->laysArray[layPosition - 1], open);
}

bool ProjectDataModel::isOpenWithPage(qint64 page, qint64 layPosition) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, false);
    if (!info || layPosition < 1 || layPosition > info->laysArray.size())
        return false;
    const LayInfo* lay = m_plist.laysDictionary.constFind(info->laysArray[layPosition - 1]);
    // Unlike isOpenWithLayName, a lay with no record counts as hidden here.
    return lay && lay->isLayOpen.value_or(true);
}
