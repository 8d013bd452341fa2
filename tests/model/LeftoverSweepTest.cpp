#include "PTDataModelFixture.h"
#include "TestFiles.h"

#include "model/LeftoverSweep.h"
#include "platform/AppPaths.h"
#include "platform/ScratchName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A name the program made in an earlier run.
QString earlier(const QString& subject)
{
    return ScratchName::make(subject, QStringLiteral("Earlie"));
}

class LeftoverSweepTest : public PTDataModelFixture {
protected:
    // A file, or a folder holding one when the path ends in "/", under the data root, last changed an hour
    // before now or an hour after: what a sweep takes never depends on when it was made.
    void make(const QString& path, bool changedLater) const
    {
        const QString full = root() + "/" + path;
        if (path.endsWith('/')) {
            TestFiles::write(full + "inside.png", "left");
        } else {
            TestFiles::write(full, "left");
        }
        const timespec time{QDateTime::currentSecsSinceEpoch() + (changedLater ? 3600 : -3600), 0};
        const timespec times[2] = {time, time};
        for (const QString& entry : {full + "inside.png", full}) {
            if (QFileInfo::exists(entry)) {
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(entry).constData(), times, 0), 0) << qPrintable(entry);
            }
        }
    }
};

}  // namespace

// The start sweeps what earlier runs of the program left, by the marker of its names, in the folders where the
// program writes such names, and the unmarked forms of earlier versions only in the folders they made them in
// and holding only what they put there: every file of the user's stays, whatever its name and wherever it is,
// and so does what this run is writing and what a change still under way needs; a link is never followed.
TEST_F(LeftoverSweepTest, OnlyWhatEarlierRunsLeftGoesAndEveryFileOfTheUsersStays)
{
    AppPaths::setConfigDir(root() + "/Config");
    const QString inUse = earlier("delete");
    const QString stagedInUse = earlier("background.png");
    const struct {
        QString path;
        bool changedLater;
        bool swept;
    } cases[] = {
        // What earlier runs left, in each folder the program writes such names in, whatever its time.
        {"Config/" + earlier("Defaults.plist"), false, true},
        {"Library/" + earlier("ExtendUserInfo.plist"), true, true},
        {"Library/Projects/Walk/" + earlier("Project.plist"), false, true},
        {"Library/Projects/Walk/" + earlier("20240101120000000.png"), true, true},
        {"Library/Projects/Walk/" + earlier("background.png"), false, true},
        {"Library/Projects/" + earlier("delete") + "/", true, true},
        {"Library/Projects/" + earlier("Walk-unpack") + "/", false, true},
        {"Library/tmp/" + earlier("ContentPack") + "/", false, true},
        {"Library/Caches/UserData/Background/US1/" + earlier("US1.png"), false, true},
        {"Library/Caches/UserData/Stamps/" + earlier("Shapes-install") + "/", false, true},
        {"Library/CustomPhotoGallery/" + earlier("Photos.plist"), false, true},
        // The forms of earlier versions, in the folders they made them in, holding what they put in them.
        {"Library/Projects/.delete-Ab12Cd/20240101120000000.png", false, true},
        {"Library/Projects/.duplicate-Ab12Cd/Project.plist", false, true},
        {"Library/Projects/.Walk-unpack-Ab12Cd/unpacked/", false, true},
        {"Library/UserData/Background/.US1-unpack-Ab12Cd/unpacked/", false, true},
        {"Library/Caches/UserData/Background/.SS1-unpack-Ab12Cd/unpacked/", false, true},
        {"Library/tmp/ContentPack-Ab12Cd/", false, true},
        {"Library/tmp/upload-Ab12Cd/", false, true},
        // What this run writes, and what a change under way needs.
        {"Library/Projects/Walk/" + ScratchName::make("Project.plist"), false, false},
        {"Library/Projects/" + ScratchName::make("delete") + "/", false, false},
        {"Library/Projects/" + inUse + "/", false, false},
        {"Library/Projects/Walk/" + stagedInUse, false, false},
        {"Library/Projects/.delete-InUse1/", false, false},
        // The user's files and folders, of every shape.
        {"Config/Settings.plist.backup", false, false},
        {"Config/Defaults.plist.backup", false, false},
        {"Config/Settings.plist.keep01", false, false},
        {"Config/Defaults.plist.Xy12Zq", false, false},
        {"Library/Projects/Walk/20240101120000000.png.backup", false, false},
        {"Library/Projects/Walk/Project.plist.AbCdEf", false, false},
        {"Library/Projects/Walk/Project.plist.damaged", false, false},
        {"Library/Projects/Walk/background.png.staged", false, false},
        {"Library/Projects/Walk/notes.txt", false, false},
        {"Library/Projects/.Walk-unpack-short/", false, false},
        // Folders of the user's with the names of earlier forms: anywhere else, or holding anything else.
        {"Config/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/Projects/Walk/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/Caches/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/UserData/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/CustomPhotoGallery/.backup-unpack-abc123/unpacked/", false, false},
        {"Library/Projects/.backup-unpack-abc123/", false, false},
        {"Library/UserData/Background/.backup-unpack-abc123/", false, false},
        {"Library/Projects/.delete-abc123/notes.txt", false, false},
        {"Library/Projects/.duplicate-XyZ789/", false, false},
        {"Library/Projects/.delete-Old123/Old/Project.plist", false, false},
        {"Library/Projects/Walk/.delete-abc123/Project.plist", false, false},
        {"Library/Caches/.duplicate-XyZ789/Project.plist", false, false},
        {"Library/Projects/Walk.png.abcdef/", false, false},
        {"Library/Backup/frame1.png.backup", false, false},
        {"Library/Backup/drawing.png.v2done", false, false},
        {"Library/Backup/" + earlier("Project.plist"), false, false},
        {"Library/Projects/Walk/Old/" + earlier("Project.plist"), false, false},
        {"Library/ExtendUserInfo.plist.abcdef", false, false},
        {"outside/" + earlier("page.png"), false, false},
    };
    for (const auto& c : cases)
        make(c.path, c.changedLater);
    // Links: one of a leftover's name is removed as a link, and neither it nor a project folder that is a link
    // is entered.
    ASSERT_TRUE(QDir().mkpath(library() + "/Projects"));
    const QString link = library() + "/Projects/" + earlier("Run-unpack");
    ASSERT_TRUE(QFile::link(root() + "/outside", link));
    ASSERT_TRUE(QFile::link(root() + "/outside", library() + "/Projects/Linked"));
    ASSERT_TRUE(QFile::link(root() + "/outside", library() + "/Caches/Linked"));

    LeftoverSweep::sweep({inUse, stagedInUse, ".delete-InUse1"});
    for (const auto& c : cases) {
        const QString path = root() + "/" + c.path;
        EXPECT_NE(QFileInfo::exists(path), c.swept) << qPrintable(c.path);
    }
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(library() + "/Projects/Linked").isSymLink());
    EXPECT_TRUE(QFileInfo(library() + "/Caches/Linked").isSymLink());
}

// A start sweeps while it alone uses the library; a start that may share it with another program sweeps nothing.
TEST_F(LeftoverSweepTest, AStartSweepsOnlyWhileItAloneUsesTheLibrary)
{
    const QString left = "Library/Projects/Walk/" + earlier("Project.plist");
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "shared");
        make(left, false);
        LeftoverSweep::setEnabled(alone);
        startWithProjects({});
        stop();
        LeftoverSweep::setEnabled(true);
        EXPECT_NE(QFileInfo::exists(root() + "/" + left), alone);
    }
}
