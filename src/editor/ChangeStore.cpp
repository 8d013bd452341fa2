#include "editor/ChangeStore.h"

#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "platform/AtomicFile.h"
#include "platform/RenameHook.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Draws each picture stretched over a cleared bitmap of the size; null when the bitmap cannot be made.
QImage composed(QSize size, const QList<QImage>& pictures)
{
    QImage context = MyTools::createContext(QSizeF(size));
    if (context.isNull())
        return {};
    QPainter painter(&context);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QImage& picture : pictures) {
        if (!picture.isNull())
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture);
    }
    return context;
}

std::optional<QList<ChangeStore::File>> renderBackground(const StoreTarget& target, const QImage& image)
{
    if (target.backgroundPath.isEmpty() || target.backgroundIconPath.isEmpty())
        return std::nullopt;
    QFuture<QByteArray> imageData = QtConcurrent::run([image] { return ImageData::dataOfPNGFile(image); });
    const QByteArray iconData = ImageData::dataOfPNGFile(ChangeStore::iconOf(image));
    if (imageData.result().isEmpty() || iconData.isEmpty())
        return std::nullopt;
    // The picture first: the icon is made from it (writeAll).
    return QList<ChangeStore::File>{{target.backgroundPath, imageData.result()}, {target.backgroundIconPath, iconData}};
}

std::optional<QList<ChangeStore::File>> renderPage(LayImageCache& lays, const StoreTarget& target, const QImage& image)
{
    if (!target.project)
        return std::nullopt;
    const ProjectDataModel& project = *target.project;
    const QString layPath = project.layFullPathAtPage(target.page, false, target.layPosition);
    const QString snapshotPath = project.snapshotFullPathAtPage(target.page, false);
    const QString iconPath = project.iconFullPathAtPage(target.page, false);
    if (layPath.isEmpty() || snapshotPath.isEmpty() || iconPath.isEmpty())
        return std::nullopt;
    // The layer's PNG is the largest piece of work; it is encoded beside the snapshot's.
    QFuture<QByteArray> layData = QtConcurrent::run([image] { return ImageData::dataOfPNGFile(image); });
    const QImage snapshot = ChangeStore::snapshotOf(lays, project, target.page, target.layPosition, image);
    const QByteArray snapshotData = ImageData::dataOfPNGFile(snapshot);
    const QByteArray iconData = ImageData::dataOfPNGFile(ChangeStore::iconOf(snapshot));
    if (layData.result().isEmpty() || snapshotData.isEmpty() || iconData.isEmpty())
        return std::nullopt;
    // The layer first: the snapshot and the icon are made from it (writeAll).
    return QList<ChangeStore::File>{{layPath, layData.result()}, {snapshotPath, snapshotData}, {iconPath, iconData}};
}

}  // namespace

// The projects with a drawing that could not be stored, until a project file's wait has learnt it.
class ChangeStore::Failures {
public:
    void add(const std::shared_ptr<ProjectDataModel>& project)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_projects, [](const std::weak_ptr<ProjectDataModel>& entry) { return entry.expired(); });
        if (!contains(project))
            m_projects.push_back(project);
    }
    // True when `project` had one; it is forgotten.
    bool take(const std::shared_ptr<ProjectDataModel>& project)
    {
        const std::lock_guard lock(m_mutex);
        return std::erase_if(m_projects, [&project](const std::weak_ptr<ProjectDataModel>& entry) {
                   return same(entry, project);
               }) > 0;
    }

private:
    static bool same(const std::weak_ptr<ProjectDataModel>& entry, const std::shared_ptr<ProjectDataModel>& project)
    {
        return !entry.owner_before(project) && !project.owner_before(entry);
    }
    bool contains(const std::shared_ptr<ProjectDataModel>& project) const
    {
        return std::any_of(m_projects.begin(), m_projects.end(),
                           [&project](const std::weak_ptr<ProjectDataModel>& entry) { return same(entry, project); });
    }

    std::mutex m_mutex;
    std::vector<std::weak_ptr<ProjectDataModel>> m_projects;
};

ChangeStore::ChangeStore(PTUndoManager& undoManager)
    : m_undoManager(undoManager)
    , m_queue(StoreQueue::shared())
    , m_failures(std::make_shared<Failures>())
{
}

ChangeStore::~ChangeStore()
{
    waitForIdle();
}

void ChangeStore::store(const StoreTarget& target, const QImage& image, Done done)
{
    const QString path = target.imagePath();
    const quint64 number = ++m_queuedCount;
    if (!path.isEmpty()) {
        const std::lock_guard lock(m_queuedMutex);
        m_queued.insert(path, {number, image});
    }
    m_lastStore = m_queue.async([this, target, image, path, number, done = std::move(done)] {
        const bool stored = storeNow(m_undoManager, m_lays, target, image);
        {
            // Written or failed, the file on disk is what a reader gets from now on.
            const std::lock_guard lock(m_queuedMutex);
            const auto queued = m_queued.constFind(path);
            if (queued != m_queued.cend() && queued->number == number)
                m_queued.erase(queued);
        }
        if (!stored && target.project)
            m_failures->add(target.project);
        if (done)
            done(stored);
    });
}

void ChangeStore::waitForIdle()
{
    m_queue.waitFor(m_lastStore);
}

bool ChangeStore::waitForIdle(QDeadlineTimer deadline)
{
    return m_queue.waitFor(m_lastStore, deadline);
}

QStringList ChangeStore::queuedPaths() const
{
    const std::lock_guard lock(m_queuedMutex);
    QList<std::pair<quint64, QString>> queued;
    for (auto it = m_queued.cbegin(); it != m_queued.cend(); ++it)
        queued.append({it->number, it.key()});
    std::sort(queued.begin(), queued.end());
    QStringList paths;
    for (const auto& [number, path] : std::as_const(queued))
        paths.append(path);
    return paths;
}

void ChangeStore::afterStores(std::function<void()> job)
{
    // Waited for as a store is: an undo must not overtake what the job records.
    m_lastStore = m_queue.async(std::move(job));
}

std::function<void()> ChangeStore::idleWait()
{
    return [queue = &m_queue, ticket = m_lastStore.load()] { queue->waitFor(ticket); };
}

QImage ChangeStore::queuedImage(const QString& path) const
{
    const std::lock_guard lock(m_queuedMutex);
    return m_queued.value(path).image;
}

ChangeStore::StoredWait ChangeStore::storedWait(const std::shared_ptr<ProjectDataModel>& project)
{
    return [queue = &m_queue, ticket = m_lastStore.load(), failures = m_failures, project] {
        queue->waitFor(ticket);
        return !failures->take(project);
    };
}

bool ChangeStore::storeNow(PTUndoManager& undoManager, LayImageCache& lays, const StoreTarget& target,
                           const QImage& image)
{
    const std::optional<QList<File>> files = render(lays, target, image);
    if (!files) {
        qWarning("A finished change could not be prepared for storing; the earlier files stay.");
        return false;
    }
    // The entry keeps the files about to be replaced. Without it the change is still written: the drawing
    // matters more than one step of the history.
    if (!undoManager.addTempWithDrawingTarget(target.undoTarget()))
        qWarning("A finished change is stored without its undo step.");
    if (!writeAll(*files)) {
        qWarning("A finished change could not be written; the earlier files stay.");
        return false;
    }
    return true;
}

std::optional<QList<ChangeStore::File>> ChangeStore::render(LayImageCache& lays, const StoreTarget& target,
                                                            const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    return target.isBackground() ? renderBackground(target, image) : renderPage(lays, target, image);
}

QImage ChangeStore::snapshotOf(LayImageCache& lays, const ProjectDataModel& project, qint64 page, qint64 layPosition,
                               const QImage& image)
{
    QList<QImage> pictures;
    QStringList otherPaths;
    for (qint64 position = 1; position <= project.frameLayCount(); ++position) {
        if (position == layPosition) {
            pictures.append(image);
            continue;
        }
        const QString path = project.layFullPathAtPage(page, false, position);
        pictures.append(path.isEmpty() ? QImage() : lays.imageOfFile(path));
        otherPaths.append(path);
    }
    lays.keepOnly(otherPaths);
    return composed(kPageSnapshotSize, pictures);
}

QImage ChangeStore::iconOf(const QImage& picture)
{
    return composed(kPageIconSize, {picture});
}

bool ChangeStore::writeAll(const QList<File>& files)
{
    // Every file is written whole before any replaces its earlier version, so a full disk changes none. They
    // are written and renamed in the order given, pictures before what is made from them: cut short between
    // two renames, the store leaves a made file older than its picture, which is made again (DerivedFiles).
    std::vector<std::unique_ptr<AtomicFile>> staged;
    for (const File& file : files) {
        auto atomicFile = std::make_unique<AtomicFile>(file.path);
        if (!atomicFile->open() || !atomicFile->write(file.data))
            return false;  // the staged siblings are thrown away with their AtomicFiles
        staged.push_back(std::move(atomicFile));
    }
    bool committed = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const bool renamed = staged[i]->commit();
        if (renamed)
            RenameHook::renamed(files[i].path);
        committed = renamed && committed;
    }
    return committed;
}
