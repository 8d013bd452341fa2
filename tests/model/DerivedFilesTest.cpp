#include "model/DerivedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Time = DerivedFiles::Time;

struct Case {
    const char* what;
    QList<Time> pictures;
    QList<Time> made;
    bool stale;
};

}  // namespace

// Made files are written after their pictures; a change cut short between two renames leaves one missing or
// older than a picture.
TEST(DerivedFilesTest, MadeFilesAreStaleWhenMissingOrOlderThanTheNewestPicture)
{
    const Case cases[] = {
        {"written in order", {10, 20}, {20, 30}, false},
        {"no picture drawn yet", {std::nullopt, std::nullopt}, {std::nullopt}, false},
        {"no picture, old images", {}, {5}, false},
        {"the icon never written", {10}, {12, std::nullopt}, true},
        {"the newest layer renamed, its images not", {10, 40}, {20, 30}, true},
        {"the snapshot renamed, the icon not", {40}, {45, 30}, true},
        {"a missing layer does not count", {std::nullopt, 10}, {10, 10}, false},
        {"times equal to the picture's", {10}, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DerivedFiles::stale(c.pictures, c.made), c.stale);
    }
}

// On disk a made file is told by its modification time; a folder or nothing at the path is no file.
TEST(DerivedFilesTest, FilesOnDiskAreComparedByTheirModificationTimes)
{
    QTemporaryDir dir;
    const auto make = [&dir](const QString& name, qint64 secondsAgo) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.write("x") == 1 && file.flush());
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
        return path;
    };
    const QString layer = make(QStringLiteral("layer.png"), 60);
    const QString snapshot = make(QStringLiteral("Snapshot.png"), 30);
    const QString oldIcon = make(QStringLiteral("Icon.png"), 90);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    EXPECT_FALSE(DerivedFiles::stale(QStringList{layer}, QStringList{snapshot}));
    EXPECT_TRUE(DerivedFiles::stale(QStringList{layer}, QStringList{snapshot, oldIcon}));
    EXPECT_TRUE(DerivedFiles::stale(QStringList{layer}, QStringList{dir.filePath(QStringLiteral("folder"))}));
    EXPECT_TRUE(DerivedFiles::stale(QStringList{layer}, QStringList{QString()}));
    EXPECT_FALSE(DerivedFiles::stale(QStringList{dir.filePath(QStringLiteral("none.png"))}, QStringList{QString()}));
    EXPECT_LT(*DerivedFiles::modified(oldIcon), *DerivedFiles::modified(layer));
}

// A swap of versions (undo, redo) renames one file at a time: whichever rename it is cut short after, the made
// files in place are then missing or older than the picture in place, or the set is whole again.
TEST(DerivedFilesTest, ASwapCutShortAfterItsFirstRenameLeavesTheMadeFilesBehindThePicture)
{
    struct Version {
        Time picture;
        Time made;
    };
    const struct {
        const char* what;
        Version incoming;
        Version inPlace;
        bool pictureFirst;
    } cases[] = {
        {"redo: the newer drawing comes back", {20, 25}, {10, 15}, true},
        {"undo: the older drawing comes back", {10, 15}, {20, 25}, false},
        {"undo of a page's first drawing: no layer comes back", {std::nullopt, 5}, {20, 25}, false},
        {"redo of a page's first drawing: no layer in place", {20, 25}, {std::nullopt, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool first = DerivedFiles::pictureFirst(c.incoming.picture, c.inPlace.picture);
        EXPECT_EQ(first, c.pictureFirst);
        const Version cut = first ? Version{c.incoming.picture, c.inPlace.made} : Version{c.inPlace.picture, c.incoming.made};
        EXPECT_TRUE(DerivedFiles::stale({cut.picture}, {cut.made}));
        EXPECT_FALSE(DerivedFiles::stale({c.incoming.picture}, {c.incoming.made})) << "whole once every file is in";
    }
}
