#include "TestFiles.h"

#include "model/UndoFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class Before { Missing, Empty, Files, Link, LeftBehind };

struct ResetCase {
    const char* name;
    Before before;
};

}  // namespace

// Emptying the undo folder leaves it an empty folder of its own at once, whatever stood there. Once the
// deletions behind it have run, nothing else is left in the root: neither what the folder held nor what an
// earlier session set aside and ended before deleting. What a link points to, and the other folder, are
// never touched.
TEST(UndoFoldersTest, ResetEmptiesTheFolderAndDeletesWhatItHeldBehind)
{
    const ResetCase cases[] = {
        {"nothing there", Before::Missing},  {"an empty folder", Before::Empty},
        {"files and a sub-folder", Before::Files}, {"a link to a folder elsewhere", Before::Link},
        {"a folder an earlier session set aside", Before::LeftBehind},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QString root = scratch.filePath(QStringLiteral("TempUndoDirectory"));
        const QString undo = root + QStringLiteral("/UndoDirectory");
        const QString elsewhere = scratch.filePath(QStringLiteral("elsewhere/keep.png"));
        TestFiles::write(elsewhere, "kept");
        TestFiles::write(root + QStringLiteral("/RedoDirectory/redo.png"), "redo");
        switch (c.before) {
        case Before::Missing: break;
        case Before::Empty: ASSERT_TRUE(QDir().mkpath(undo)); break;
        case Before::Files:
            TestFiles::write(undo + QStringLiteral("/a.png"), "a");
            TestFiles::write(undo + QStringLiteral("/sub/b.png"), "b");
            break;
        case Before::Link: ASSERT_TRUE(QFile::link(QFileInfo(elsewhere).path(), undo)); break;
        case Before::LeftBehind:
            ASSERT_TRUE(QDir().mkpath(undo));
            TestFiles::write(root + QStringLiteral("/.deleting-1a2b/old.png"), "old");
            break;
        }

        UndoFolders folders(root);
        ASSERT_TRUE(folders.reset(UndoFolders::Folder::Undo));
        const QFileInfo folder(undo);
        EXPECT_TRUE(folder.isDir() && !folder.isSymLink());
        EXPECT_TRUE(TestFiles::entriesOf(undo).isEmpty());

        UndoFolders::waitForSetAside();
        EXPECT_EQ(TestFiles::entriesOf(root), (QStringList{QStringLiteral("RedoDirectory"), QStringLiteral("UndoDirectory")}));
        EXPECT_EQ(TestFiles::read(root + QStringLiteral("/RedoDirectory/redo.png")), "redo");
        EXPECT_EQ(TestFiles::read(elsewhere), "kept");
        // The history is the user's alone.
        const QFileDevice::Permissions others = QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        EXPECT_EQ(int(QFileInfo(root).permissions() & others), 0);
    }
}

// Bringing a kept picture back puts it in the target's place and the kept name goes; nothing kept empties the
// target. A target that cannot be replaced or emptied (a folder with something in it stands there) is told,
// and the kept picture stays for another try: an undo that says it brought a drawing back has brought it back.
TEST(UndoFoldersTest, BringingBackReplacesTheTargetOrSaysItCouldNot)
{
    enum class Target { File, Missing, FullFolder };
    const struct {
        const char* name;
        bool kept;
        Target target;
        bool broughtBack;
        QByteArray targetHolds;
    } cases[] = {
        {"a kept picture over the target", true, Target::File, true, "kept"},
        {"a kept picture where there was none", true, Target::Missing, true, "kept"},
        {"nothing kept: the target goes", false, Target::File, true, ""},
        {"a folder in the target's place", true, Target::FullFolder, false, ""},
        {"nothing kept, a folder in the target's place", false, Target::FullFolder, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QString kept = scratch.filePath(QStringLiteral("Undo/kept.png"));
        const QString target = scratch.filePath(QStringLiteral("Project/target.png"));
        if (c.kept)
            TestFiles::write(kept, "kept");
        switch (c.target) {
        case Target::File: TestFiles::write(target, "earlier"); break;
        case Target::Missing: ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path())); break;
        case Target::FullFolder: TestFiles::write(target + QStringLiteral("/inside.png"), "inside"); break;
        }
        EXPECT_EQ(UndoFolders::bringBack(c.kept ? kept : QString(), target), c.broughtBack);
        if (c.broughtBack) {
            EXPECT_EQ(QFileInfo(target).isFile(), !c.targetHolds.isEmpty());
            EXPECT_EQ(TestFiles::read(target), c.targetHolds);
            EXPECT_FALSE(QFileInfo::exists(kept));
        } else {
            EXPECT_TRUE(QFileInfo(target).isDir());
            if (c.kept) {
                EXPECT_EQ(TestFiles::read(kept), "kept") << "kept for another try";
            }
        }
    }
}
