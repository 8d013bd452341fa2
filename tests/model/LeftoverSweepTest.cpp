#include "PTDataModelFixture.h"
#include "TestFiles.h"

#include "model/LeftoverSweep.h"
#include "model/ProjectJournal.h"
#include "platform/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class LeftoverSweepTest : public PTDataModelFixture {
protected:
    // A file or folder under the data root, written before or after the moment a start takes as its own.
    void make(const QString& path, bool beforeTheStart) const
    {
        const QString full = root() + "/" + path;
        if (path.endsWith('/')) {
            ASSERT_TRUE(QDir().mkpath(full + "inside"));
        } else {
            TestFiles::write(full, "left");
        }
        const timespec time{QDateTime::currentSecsSinceEpoch() + (beforeTheStart ? -3600 : 3600), 0};
        const timespec times[2] = {time, time};
        for (const QString& entry : {full + "inside", full}) {
            if (QFileInfo::exists(entry)) {
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(entry).constData(), times, 0), 0) << qPrintable(entry);
            }
        }
    }
};

}  // namespace

// What a run cut short leaves is swept at the next start: temporary siblings of the files the program writes and
// the staging folders of project changes, when older than the start; never a file of another kind, one this run
// writes, or a staging folder a change under way still needs.
TEST_F(LeftoverSweepTest, WhatARunCutShortLeftGoesAndNothingElse)
{
    const struct {
        const char* path;
        bool beforeTheStart;
        bool swept;
    } cases[] = {
        {"Library/Projects/Walk/20240101120000000Icon.png.AbCdEf", true, true},
        {"Library/Projects/Walk/Project.plist.Xy12Zq", true, true},
        {"Library/Projects/Walk/background.png.staged", true, true},
        {"Library/Caches/UserData/Background/US1/US1.png.qWeRtY", true, true},
        {"Library/ExtendUserInfo.plist.abcdef", true, true},
        {"Config/Defaults.plist.ZZZZZZ", true, true},
        {"Library/Projects/.duplicate-Ab12Cd/", true, true},
        {"Library/Projects/.delete-Ab12Cd/", true, true},
        {"Library/Projects/Walk/Project.plist.Qwerty", false, false},
        {"Library/Projects/.duplicate-Zz99Yy/", false, false},
        {"Library/Projects/.delete-InUse1/", true, false},
        {"Library/Projects/Walk/notes.txt.abcdef", true, false},
        {"Library/Projects/Walk/Project.plist.damaged", true, false},
        {"Library/Projects/Walk/Project.plist", true, false},
        {"Library/Projects/Walk.png.abcdef/", true, false},
        {"Library/Projects/.Walk-unpack-Ab12Cd/", true, true},
        {"Library/Projects/.Walk-unpack-Cd34Ef/", false, false},
        {"Library/Projects/.Walk-unpack-short/", true, false},
        {"outside/page.png", true, false},
    };
    for (const auto& c : cases)
        make(c.path, c.beforeTheStart);
    // A link is removed as a link, never followed.
    ASSERT_TRUE(QFile::link(root() + "/outside", library() + "/Projects/.Run-unpack-Zz99Yy"));
    LeftoverSweep::sweep({library(), root() + "/Config"}, {".delete-InUse1"}, QDateTime::currentDateTime());
    for (const auto& c : cases) {
        const QString path = root() + "/" + QString::fromLatin1(c.path);
        EXPECT_NE(QFileInfo::exists(path), c.swept) << c.path;
    }
}

// A start sweeps while it alone uses the library; a start that may share it with another program sweeps nothing.
TEST_F(LeftoverSweepTest, AStartSweepsOnlyWhileItAloneUsesTheLibrary)
{
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "shared");
        make("Library/Projects/Walk/Project.plist.AbCdEf", true);
        LeftoverSweep::setEnabled(alone);
        startWithProjects({});
        stop();
        LeftoverSweep::setEnabled(true);
        EXPECT_NE(QFileInfo::exists(projectFolder("Walk") + "/Project.plist.AbCdEf"), alone);
    }
}
