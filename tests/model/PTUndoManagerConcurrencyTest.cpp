/*
 * This stress test has three workers record drawing undo entries on their own pages and overwrite
 * those pages' images. Meanwhile the main thread randomly records page changes, undoes and redoes.
 * Once the workers finish, the undo and redo folders must each hold exactly the files named by the
 * draw entries of their histories, as keptNames derives them. Undoing everything must then empty
 * the undo folder.
 */
#include "ProjectTestSupport.h"
#include "UndoTestSupport.h"

#include "platform/AtomicFile.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

// The names a history's drawing entries keep in their folder.
QSet<QString> keptNames(const QList<UndoEntry>& history)
{
    QSet<QString> names;
    for (const UndoEntry& entry : history) {
        // Only draw entries own files, so page-set entries add nothing.
        if (entry.type != UndoTypeDraw)
            continue;
        // Each draw entry accounts for three files: an imageName of x gives x.png, and an iconName
        // of y gives yIcon.png and ySnapshot.png.
        names.insert(entry.imageName + QStringLiteral(".png"));
        names.insert(entry.iconName + QStringLiteral("Icon.png"));
        names.insert(entry.iconName + QStringLiteral("Snapshot.png"));
    }
    return names;
}

// Stores of finished strokes on worker threads while the main thread records page changes, undoes and
// redoes: every step runs whole, so each folder holds exactly the files of its history's entries.
TEST(UndoConcurrency, RecordingsFromWorkersMeetUndoAndRedo)
{
    constexpr int kWorkers = 3;
    constexpr int kStrokes = 40;
    // There is one page per worker, so no two workers ever record or write the same page.
    auto model = ProjectTestSupport::projectWithPages(kWorkers);
    ASSERT_NE(model, nullptr);
    PTUndoManager manager;
    manager.resetWithJobName(model->curProjectName(), model);
    const QString name = model->curProjectName();

    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
        workers.emplace_back([&, worker] {
            // Pages are numbered from 1, so worker 0 draws on page 1 and worker 2 on page 3.
            const qint64 page = worker + 1;
            for (int stroke = 0; stroke < kStrokes; ++stroke) {
                // The layer position alternates with stroke parity: stroke 0 uses 1, stroke 1 uses
                // 2. Images are written only after a recording succeeds, the way the editor does.
                if (manager.addTempWithDrawingTarget(UndoDrawingTarget::onPage(name, page, 1 + stroke % 2))) {
                    const QByteArray drawn = UndoTestSupport::pngOf(QColor::fromRgb(worker * 80, stroke * 5, 0));
                    AtomicFile::write(model->layFullPathAtPage(page, false, 1 + stroke % 2), drawn);
                    AtomicFile::write(model->snapshotFullPathAtPage(page, false), drawn);
                    AtomicFile::write(model->iconFullPathAtPage(page, false), drawn);
                }
            }
            // running counts the workers still drawing, and the main loop stops once it reaches
            // zero.
            --running;
        });
    }
    // Seed 7 fixes the operation sequence, though not how it interleaves with the workers. Undo is
    // picked half the time, and page set and redo a quarter each.
    std::mt19937 random(7);
    while (running > 0) {
        switch (random() % 4) {
        case 0:
            manager.addTempWithPageSet(1, 2);
            break;
        case 1:
        case 2:
            manager.undo();
            break;
        default:
            manager.redo();
            break;
        }
    }
    for (std::thread& worker : workers)
        worker.join();

    // Checked only after every worker has joined, so no store is still in flight.
    EXPECT_EQ(UndoTestSupport::undoFiles(QStringLiteral("UndoDirectory")), keptNames(manager.undoArray()));
    EXPECT_EQ(UndoTestSupport::undoFiles(QStringLiteral("RedoDirectory")), keptNames(manager.redoArray()));
    // Undoing the whole history must move every kept file into the redo folder, leaving the undo
    // folder empty and the redo folder matching the redo history.
    while (manager.canUndo())
        ASSERT_TRUE(manager.undo());
    EXPECT_TRUE(UndoTestSupport::undoFiles(QStringLiteral("UndoDirectory")).isEmpty());
    EXPECT_EQ(UndoTestSupport::undoFiles(QStringLiteral("RedoDirectory")), keptNames(manager.redoArray()));
}

}  // namespace
