// Page operations hand "Project.plist" to the store worker. A gate holds that worker, so a test sees what
// the operations left on disk before it ran, then what it wrote.

#include "ProjectTestSupport.h"
#include "TestFiles.h"

#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "platform/SerialQueue.h"
#include "support/FileSizeLimit.h"
#include "support/QueueGate.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

namespace {

// The folder's "Project.plist" holds what the model holds.
void expectOnDisk(const ProjectDataModel& model)
{
    const auto reread = ProjectDataModel::initWithProjectName(model.curProjectName());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->imagesArray(), model.imagesArray());
    EXPECT_EQ(reread->temporarysArray(), model.temporarysArray());
    EXPECT_EQ(reread->laysDictionary().keys(), model.laysDictionary().keys());
}

// Every file a page names: its lays, icon and snapshot.
QStringList filesOf(const ProjectDataModel& model, const PageInfo& page)
{
    const QDir folder(model.projectDicPath());
    QStringList files{folder.filePath(page.iconName + QStringLiteral("Icon.png")),
                      folder.filePath(page.iconName + QStringLiteral("Snapshot.png"))};
    for (const QString& lay : page.laysArray)
        files.append(folder.filePath(lay + QStringLiteral(".png")));
    return files;
}

TEST(ProjectBackgroundSave, OperationsWriteNothingThemselvesAndTheWorkerWritesTheNewestStateOnce)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    const QByteArray before = TestFiles::read(model->plistFilePath());
    SerialQueue& store = StoreQueue::shared();
    QueueGate gate(store);
    const quint64 first = store.async([] {});
    ASSERT_TRUE(model->createImageAtPage(2));
    ASSERT_TRUE(model->copyImageAtPage(1));
    ASSERT_TRUE(model->moveImageFrom(1, 5));
    ASSERT_TRUE(model->deleteImageAtPage(3, false));
    ASSERT_TRUE(model->moveImageToTemporaryWithPage(1));
    const quint64 last = store.async([] {});
    EXPECT_EQ(last - first, 2u) << "the operations queued one write between the two markers";
    EXPECT_EQ(TestFiles::read(model->plistFilePath()), before);
    gate.drain();
    expectOnDisk(*model);
}

// A write made now (quitting, a project file) takes the newest state; the write still queued for the
// worker finds it written and adds nothing, and no state older than the one on disk is ever written.
TEST(ProjectBackgroundSave, AWriteNowTakesTheNewestStateWhileOthersRunOnAnyThread)
{
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(model, nullptr);
    {
        QueueGate gate(StoreQueue::shared());
        ASSERT_TRUE(model->createImageAtPage(3));
        ASSERT_TRUE(model->saveData());
        const QByteArray written = TestFiles::read(model->plistFilePath());
        expectOnDisk(*model);
        gate.drain();
        EXPECT_EQ(TestFiles::read(model->plistFilePath()), written);
    }

    // As a project file's save does on its own worker, while the page list keeps changing.
    std::atomic<bool> done = false;
    std::thread saver([&] {
        while (!done)
            model->saveData();
    });
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(model->createImageAtPage(1 + i % 3));
        ASSERT_TRUE(model->moveImageFrom(1, 2 + i % 4));
        if (i % 3 == 0) {
            ASSERT_TRUE(model->deleteImageAtPage(2, false));
        }
    }
    done = true;
    saver.join();
    ProjectTestSupport::waitForWrites();
    expectOnDisk(*model);
}

// The plist on disk names only files that exist: a deleted page's files go once a list without them is
// written, and not at all when a change names them again before that.
TEST(ProjectBackgroundSave, FilesOfADeletedPageGoOnlyOnceTheListWithoutThemIsOnDisk)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    const PageInfo second = *model->pageInfoWithPage(2);
    const PageInfo third = *model->pageInfoWithPage(3);
    {
        QueueGate gate(StoreQueue::shared());
        ASSERT_TRUE(model->deleteImageAtPage(3, false));
        ASSERT_TRUE(model->deleteImageAtPage(2, false));
        // Put back under its own names, as undo does.
        ASSERT_TRUE(model->insertImageWithLays(second.laysArray, second.iconName, 2));
        for (const QString& file : filesOf(*model, second) + filesOf(*model, third))
            EXPECT_TRUE(QFileInfo::exists(file)) << "the list on disk still names " << file.toStdString();
        gate.drain();
    }
    for (const QString& file : filesOf(*model, second))
        EXPECT_TRUE(QFileInfo::exists(file)) << "named again: " << file.toStdString();
    for (const QString& file : filesOf(*model, third))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    expectOnDisk(*model);
}

// The list without a deleted page cannot be written (a full disk): the page's files stay while the list on
// disk names them, and go once a list without them is written.
TEST(ProjectBackgroundSave, FilesOfADeletedPageStayWhileTheListWithoutThemCouldNotBeWritten)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    const PageInfo third = *model->pageInfoWithPage(3);
    {
        const FileSizeLimit full(0);
        ASSERT_TRUE(model->deleteImageAtPage(3, false));
        StoreQueue::shared().waitForIdle();
    }
    for (const QString& file : filesOf(*model, third))
        EXPECT_TRUE(QFileInfo::exists(file)) << "the list on disk still names " << file.toStdString();
    ASSERT_TRUE(model->saveData());
    for (const QString& file : filesOf(*model, third))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    expectOnDisk(*model);
}

TEST(ProjectBackgroundSave, AProjectFileHoldsTheChangeTheWorkerHasNotWrittenYet)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath(QStringLiteral("Walk.pt"));
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(model, nullptr);
    {
        QueueGate gate(StoreQueue::shared());
        ASSERT_TRUE(model->createImageAtPage(3));
        ASSERT_TRUE(model->saveToFile(file));
    }
    const auto opened = ProjectDataModel::initWithPTFilePath(file, ProjectTestSupport::uniqueProjectName());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->imagesArray(), model->imagesArray());
}

// A page deleted while a project file is packed: until the archive is written, the list on disk stays the
// one packed and every file it names stays, so the archive holds the project whole as it was when the save
// began; the list without the page is written once the save is over.
TEST(ProjectBackgroundSave, APageDeletedWhileAProjectFileIsPackedLeavesTheArchiveWhole)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath(QStringLiteral("Walk.pt"));
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    const QList<PageInfo> packed = model->imagesArray();
    const PageInfo third = *model->pageInfoWithPage(3);
    const QByteArray listBefore = TestFiles::read(model->plistFilePath());
    bool deleted = false;
    QStringList changedMeanwhile;
    // The archive is under way: the window deletes the page and the store's worker does whatever it may.
    const auto midway = [&](double) {
        if (std::exchange(deleted, true))
            return;
        EXPECT_TRUE(model->deleteImageAtPage(3, false));
        StoreQueue::shared().waitForIdle();
        if (TestFiles::read(model->plistFilePath()) != listBefore)
            changedMeanwhile.append(model->plistFilePath());
        for (const QString& named : filesOf(*model, third)) {
            if (!QFileInfo::exists(named))
                changedMeanwhile.append(named);
        }
    };
    QString error;
    ASSERT_TRUE(model->saveToFile(file, &error, midway)) << error.toStdString();
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(changedMeanwhile.isEmpty()) << changedMeanwhile.join(u' ').toStdString();

    const auto opened = ProjectDataModel::initWithPTFilePath(file, ProjectTestSupport::uniqueProjectName());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->imagesArray(), packed);
    for (const PageInfo& page : opened->imagesArray()) {
        for (const QString& named : filesOf(*opened, page))
            EXPECT_TRUE(QFileInfo::exists(named)) << "the archive lacks " << named.toStdString();
    }
    ProjectTestSupport::waitForWrites();
    expectOnDisk(*model);
}

// The worker's write failed on a full disk and nothing has asked for one since: a project file made once
// the disk has room writes the list first, rather than packing the older one still on disk.
TEST(ProjectBackgroundSave, AProjectFileAfterAFailedWriteHoldsTheNewestList)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath(QStringLiteral("Walk.pt"));
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(model, nullptr);
    const QByteArray before = TestFiles::read(model->plistFilePath());
    {
        const FileSizeLimit full(0);
        ASSERT_TRUE(model->createImageAtPage(3));
        StoreQueue::shared().waitForIdle();
    }
    ASSERT_EQ(TestFiles::read(model->plistFilePath()), before) << "the worker's write failed";
    ASSERT_TRUE(model->saveToFile(file));
    const auto opened = ProjectDataModel::initWithPTFilePath(file, ProjectTestSupport::uniqueProjectName());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->imagesArray(), model->imagesArray());
    expectOnDisk(*model);
}

}  // namespace
