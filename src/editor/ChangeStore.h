#pragma once

#include "editor/LayImageCache.h"
#include "editor/StoreTarget.h"
#include "platform/SerialQueue.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class PTUndoManager;

// Stores finished changes, one at a time and in the order they ended, on the store worker (StoreQueue). A store renders
// every file in memory first (the edited layer's PNG, the page's 800 x 600 snapshot of all its layer
// positions, shown or hidden, and its 133 x 93 icon; or the background's image and icon), then records the
// undo entry for the target, then writes the files, each to a temporary sibling that is renamed into place
// only once all of them are whole. A failure before the renames leaves every old file as it was. The page's
// other layers stay decoded between stores (LayImageCache), so a stroke does not read them from disk again.
//
// Until its files are written, a store's image stands for the layer file it goes to (queuedImage): a page
// shown again right after a stroke takes it from there instead of waiting for the file. Whoever is about to
// change what a store writes (undo, redo, a page-list change, quitting) waits for the stores first, or
// queues its work behind them (afterStores: a page step's or a project switch's history); the worker's later
// jobs ("Project.plist" writes of the page operations since) are not waited for. A project file is made on a
// worker of its own, which waits there instead of the window, and learns whether a drawing of its project
// was lost on the way.
class ChangeStore {
public:
    struct File {
        QString path;
        QByteArray data;
    };
    // Runs on the worker once the store is over; true when every file was written.
    using Done = std::function<void(bool stored)>;

    explicit ChangeStore(PTUndoManager& undoManager);
    // Finishes every store queued.
    ~ChangeStore();
    ChangeStore(const ChangeStore&) = delete;
    ChangeStore& operator=(const ChangeStore&) = delete;

    // Queues the store of `image` (a full 1280 x 960 layer) to `target`.
    void store(const StoreTarget& target, const QImage& image, Done done = {});
    // Returns once every store and job queued so far is over.
    void waitForIdle();
    // The same, returning at `deadline` at the latest: true when they are over.
    bool waitForIdle(QDeadlineTimer deadline);
    // The files of the stores not over yet (StoreTarget::imagePath), oldest first. Any thread.
    QStringList queuedPaths() const;
    // Runs `job` on the store worker once every store queued so far is over; waited for as a store.
    void afterStores(std::function<void()> job);
    // For another thread, never the store worker: returns once every store queued before this call is over.
    std::function<void()> idleWait();
    // The newest image queued for the file `path` (StoreTarget::imagePath) while its store is not over; null
    // when none is, and the file then holds the newest. Any thread.
    QImage queuedImage(const QString& path) const;
    // For another thread, never the store worker: a wait that returns once every store queued so far is over,
    // true unless a store to `project` failed since the last such wait for it answered (a project file
    // made then would not hold what the canvas showed). The wait may outlive this store.
    using StoredWait = std::function<bool()>;
    StoredWait storedWait(const std::shared_ptr<ProjectDataModel>& project);

    // One whole store on the calling thread: render, record, write. `lays` holds the page's other layers.
    static bool storeNow(PTUndoManager& undoManager, LayImageCache& lays, const StoreTarget& target,
                         const QImage& image);
    // The files of a store, in memory; empty when the target has no such page or a bitmap or an encoding
    // could not be made.
    static std::optional<QList<File>> render(LayImageCache& lays, const StoreTarget& target, const QImage& image);
    // The page snapshot: every layer position drawn scaled in order, `image` standing in for `layPosition`
    // and the others taken from `lays`, which then keeps only those.
    static QImage snapshotOf(LayImageCache& lays, const ProjectDataModel& project, qint64 page, qint64 layPosition,
                             const QImage& image);
    // A picture drawn scaled into a cleared 133 x 93 bitmap.
    static QImage iconOf(const QImage& picture);
    // All the files or none: nothing is renamed into place until every file is whole beside its target. They
    // are written and renamed in the order given, so a file made from others comes after them.
    static bool writeAll(const QList<File>& files);

private:
    class Failures;

    PTUndoManager& m_undoManager;
    // Worker only.
    LayImageCache m_lays;
    SerialQueue& m_queue;
    std::atomic<quint64> m_lastStore = 0;  // the worker's ticket of the last store queued
    struct Queued {
        quint64 number = 0;
        QImage image;
    };
    mutable std::mutex m_queuedMutex;
    // By image path, each store's image until its files are written (or failed).
    QHash<QString, Queued> m_queued;
    quint64 m_queuedCount = 0;  // main thread
    // Shared with the waits handed out.
    std::shared_ptr<Failures> m_failures;
};
