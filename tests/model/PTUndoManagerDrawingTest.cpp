/*
 * These tests cover PTUndoManager's drawing entries on a bound three-page project. They check
 * where its folders live and their permissions, and that recording keeps the old images while
 * leaving project files alone. They also check that undo and redo restore every byte, that an
 * entry never drawn over undoes cleanly, and that the background form works without a project.
 * Finally they cover which targets are refused and when the history survives or is cleared. SetUp
 * binds the manager to the project, and pageFiles gives page 2's lay, icon and snapshot paths in
 * the order the tests index by.
 */
#include "ProjectTestSupport.h"
#include "UndoTestSupport.h"

#include "platform/AtomicFile.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Bytes = std::optional<QByteArray>;

// A bound three-page project whose files all exist, and the paths of page 2's images.
class UndoDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = ProjectTestSupport::projectWithPages(3);
        ASSERT_NE(model, nullptr);
        // Binding the project name and model lets onPage targets and addTempWithPage resolve to
        // files. Tests that rebind with nullptr expect page stores to be refused.
        manager.resetWithJobName(model->curProjectName(), model);
    }

    QStringList pageFiles(qint64 position) const
    {
        // The order lay, icon, snapshot must match the kept names built in the undo/redo test:
        // imageName, then iconName plus Icon, then iconName plus Snapshot.
        return {model->layFullPathAtPage(2, false, position), model->iconFullPathAtPage(2, false),
                model->snapshotFullPathAtPage(2, false)};
    }

    static QList<Bytes> contents(const QStringList& paths)
    {
        QList<Bytes> result;
        for (const QString& path : paths)
            result.append(UndoTestSupport::fileBytes(path));
        return result;
    }

    // What the editor does after recording: every image replaced by a rename, never written in place.
    static void drawOver(const QStringList& paths, const QColor& color)
    {
        for (const QString& path : paths)
            ASSERT_TRUE(AtomicFile::write(path, UndoTestSupport::pngOf(color)));
    }

    static QSet<QString> undoFolder() { return UndoTestSupport::undoFiles(QStringLiteral("UndoDirectory")); }
    static QSet<QString> redoFolder() { return UndoTestSupport::undoFiles(QStringLiteral("RedoDirectory")); }

    std::shared_ptr<ProjectDataModel> model;
    PTUndoManager manager;
};

TEST_F(UndoDrawing, TheFoldersLieInThePrivateTemporaryFolderAndStartEmpty)
{
    // All group and other permission bits must be clear on the root folder, leaving access to the
    // owner alone.
    const QString root = PTUndoManager::defaultDirectory();
    EXPECT_EQ(root, QDir(AppPaths::temporaryDir()).filePath(QStringLiteral("TempUndoDirectory")));
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // The given name gets .png appended inside the UndoDirectory or RedoDirectory subfolder.
    EXPECT_EQ(manager.undoPathWithFileName(QStringLiteral("n")), root + QStringLiteral("/UndoDirectory/n.png"));
    EXPECT_EQ(manager.redoPathWithFileName(QStringLiteral("n")), root + QStringLiteral("/RedoDirectory/n.png"));

    // Files of an earlier run are discarded when a manager starts.
    QFile stale(manager.undoPathWithFileName(QStringLiteral("stale")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // Constructing another manager is enough to discard the stale file; the object is used for
    // nothing else.
    const PTUndoManager next;
    EXPECT_FALSE(stale.exists());
}

TEST_F(UndoDrawing, UndoAndRedoRestoreEveryImageByteForByte)
{
    struct Case {
        qint64 position;
        bool layHadFile;
    };
    // The second case deletes the lay file first, so it covers a layer with no image before
    // drawing, and before[0] records that absence.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.position);
        const QStringList paths = pageFiles(c.position);
        if (!c.layHadFile) {
            ASSERT_TRUE(QFile::remove(paths[0]));
        }
        const QList<Bytes> before = contents(paths);

        ASSERT_TRUE(manager.addTempWithDrawingTarget(UndoDrawingTarget::onPage(model->curProjectName(), 2, c.position)));
        // Recording alone changes no project file: a failure before the new images are written loses nothing.
        EXPECT_EQ(contents(paths), before);
        // cuPage reports the page the latest entry was recorded on.
        EXPECT_EQ(manager.cuPage(), 2);

        drawOver(paths, Qt::red);
        const QList<Bytes> drawn = contents(paths);
        // The last entry is the one just recorded.
        const UndoEntry entry = manager.undoArray().last();
        const QStringList kept = {entry.imageName, entry.iconName + QStringLiteral("Icon"),
                                  entry.iconName + QStringLiteral("Snapshot")};
        // The kept images are the old ones, untouched by the writes.
        EXPECT_EQ(UndoTestSupport::fileBytes(manager.undoPathWithFileName(kept[1])), before[1]);

        // Undo puts the old bytes back in the project and moves the drawn ones into the redo
        // folder under the same kept names.
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(contents(paths), before);
        for (qsizetype i = 0; i < kept.size(); ++i)
            EXPECT_EQ(UndoTestSupport::fileBytes(manager.redoPathWithFileName(kept[i])), drawn[i]);

        // Redo swaps them again: drawn bytes return to the project, the old ones return to the
        // undo folder, and the redo folder empties.
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(contents(paths), drawn);
        for (qsizetype i = 0; i < kept.size(); ++i)
            EXPECT_EQ(UndoTestSupport::fileBytes(manager.undoPathWithFileName(kept[i])), before[i]);
        EXPECT_TRUE(redoFolder().isEmpty());

        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(contents(paths), before);
        // Rebinding before the next case gives it a fresh history.
        manager.resetWithJobName(model->curProjectName(), model);
    }
}

// The editor failed to write anything after recording: the page is as it was, and undoing the entry leaves
// nothing behind in the undo folder.
TEST_F(UndoDrawing, ADrawingNeverWrittenIsUndoneCleanly)
{
    const QStringList paths = pageFiles(1);
    const QList<Bytes> before = contents(paths);
    // This records page 2, position 1 of the bound project without naming the project.
    ASSERT_TRUE(manager.addTempWithPage(2, 1));
    EXPECT_EQ(contents(paths), before);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(contents(paths), before);
    EXPECT_TRUE(undoFolder().isEmpty());
    // Undo still moves the three kept images to the redo folder, though they are identical to the
    // untouched page.
    EXPECT_EQ(redoFolder().size(), 3);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(contents(paths), before);
    EXPECT_TRUE(redoFolder().isEmpty());
}

TEST_F(UndoDrawing, TheBackgroundFormNeedsNoProject)
{
    // QTemporaryDir removes these files when the test ends.
    QTemporaryDir backgrounds;
    const QStringList paths = {backgrounds.filePath(QStringLiteral("US1.png")), backgrounds.filePath(QStringLiteral("US1Icon.png"))};
    drawOver(paths, Qt::blue);
    const QList<Bytes> before = contents(paths);
    // A null model is enough here, because the background target carries its own file paths.
    manager.resetWithJobName(QStringLiteral("US1"), nullptr);

    ASSERT_TRUE(manager.addTempWithDrawingTarget(UndoDrawingTarget::onBackground(QStringLiteral("US1"), paths[0], paths[1])));
    const UndoEntry entry = manager.undoArray().last();
    // The background's icon is kept under the plain icon name.
    EXPECT_EQ(UndoTestSupport::fileBytes(manager.undoPathWithFileName(entry.iconName)), before[1]);
    drawOver(paths, Qt::yellow);
    const QList<Bytes> drawn = contents(paths);

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(contents(paths), before);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(contents(paths), drawn);
}

TEST_F(UndoDrawing, ATargetThatIsNotThereRecordsNothing)
{
    const QString name = model->curProjectName();
    const struct {
        const char* what;
        UndoDrawingTarget target;
    } cases[] = {
        {"another project", UndoDrawingTarget::onPage(QStringLiteral("other"), 2, 1)},
        {"page 0", UndoDrawingTarget::onPage(name, 0, 1)},
        {"page past the end", UndoDrawingTarget::onPage(name, 4, 1)},
        {"position 0", UndoDrawingTarget::onPage(name, 2, 0)},
        {"position 3", UndoDrawingTarget::onPage(name, 2, 3)},
        {"background without files", UndoDrawingTarget::onBackground(QStringLiteral("US1"), QString(), QString())},
    };
    // Each refused target must leave both the history and the undo folder empty.
    for (const auto& c : cases) {
        EXPECT_FALSE(manager.addTempWithDrawingTarget(c.target)) << c.what;
        EXPECT_FALSE(manager.canUndo()) << c.what;
        EXPECT_TRUE(undoFolder().isEmpty()) << c.what;
    }
    // Once the project is no longer bound, a late store of one of its pages is refused as well.
    manager.resetWithJobName(QStringLiteral("US1"), nullptr);
    // The project name is no longer bound, so its page can no longer be resolved.
    EXPECT_FALSE(manager.addTempWithDrawingTarget(UndoDrawingTarget::onPage(name, 2, 1)));
    EXPECT_FALSE(manager.addTempWithPage(2, 1));
}

TEST_F(UndoDrawing, ANewRecordingEmptiesTheRedoHistoryAndARebindingKeepsTheHistory)
{
    ASSERT_TRUE(manager.addTempWithPage(2, 1));
    drawOver(pageFiles(1), Qt::red);
    ASSERT_TRUE(manager.undo());
    ASSERT_TRUE(manager.canRedo());
    EXPECT_FALSE(redoFolder().isEmpty());

    // A fresh recording after an undo drops the redo history and deletes its files.
    ASSERT_TRUE(manager.addTempWithPage(3, 1));
    EXPECT_FALSE(manager.canRedo());
    EXPECT_TRUE(redoFolder().isEmpty());

    // The same project handed over again keeps the history; another project starts a fresh one.
    manager.setCurrentJobName(model->curProjectName(), model);
    EXPECT_TRUE(manager.canUndo());
    manager.resetWithJobName(QStringLiteral("other"), nullptr);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_TRUE(undoFolder().isEmpty());
}

}  // namespace
