/*
 * Tests a key/value store kept in a property-list file. Values set on one instance survive
 * synchronize() and are read back by a new instance over the same path. Getters answer zero, false
 * or empty for missing keys and convert only between numeric kinds, and a save creates missing
 * folders and reports failure. Further cases cover copying a damaged file aside before it is
 * overwritten (also under a size limit), concurrent writers, a side file of small changes beside a
 * large file, and the shared instance. Each fixture test works in its own temporary folder, so no
 * file outlives its test.
 */
#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Answers an empty array when the file cannot be opened, so a missing file and an empty one
// compare equal; tests that must tell them apart check existence with QFileInfo instead.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh QTemporaryDir, which is removed with everything in it when the fixture is
// destroyed; path() names the store's file there, and that file exists only once a test or a save
// creates it.
class UserDefaultsTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Defaults.plist")); }

    QTemporaryDir m_dir;
};

TEST_F(UserDefaultsTest, KeepsEveryKindOfValueThroughTheFile)
{
    // A nested map holding a real and a string; dictionaryForKey must give it back whole and equal
    // after the round trip.
    const QVariantMap brush{{QStringLiteral("size"), 12.5}, {QStringLiteral("name"), QStringLiteral("Pencil")}};
    // A UTC time parsed from ISO text, so the reread QDateTime must keep both the instant and the
    // zone to compare equal.
    const QDateTime saved = QDateTime::fromString(QStringLiteral("2024-02-29T13:45:10Z"), Qt::ISODate);
    UserDefaults defaults(path());
    defaults.setObject(QStringLiteral("name"), QStringLiteral("Peltra"));
    defaults.setInteger(QStringLiteral("count"), -7);
    defaults.setDouble(QStringLiteral("scale"), 0.25);
    defaults.setBool(QStringLiteral("flag"), true);
    defaults.setObject(QStringLiteral("recent"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    defaults.setObject(QStringLiteral("brush"), brush);
    defaults.setObject(QStringLiteral("saved"), saved);
    // Nothing is in the file before this save, so the second instance below reads only what it
    // wrote.
    ASSERT_TRUE(defaults.synchronize());

    UserDefaults reread(path());
    EXPECT_EQ(reread.stringForKey(QStringLiteral("name")), QStringLiteral("Peltra"));
    EXPECT_EQ(reread.integerForKey(QStringLiteral("count")), -7);
    EXPECT_EQ(reread.doubleForKey(QStringLiteral("scale")), 0.25);
    EXPECT_TRUE(reread.boolForKey(QStringLiteral("flag")));
    EXPECT_EQ(reread.arrayForKey(QStringLiteral("recent")), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(reread.dictionaryForKey(QStringLiteral("brush")), brush);
    EXPECT_EQ(reread.objectForKey(QStringLiteral("saved")).toDateTime(), saved);

    defaults.removeObjectForKey(QStringLiteral("count"));
    defaults.setObject(QStringLiteral("name"), QVariant());  // an empty value removes the key as well
    ASSERT_TRUE(defaults.synchronize());
    // reload() makes the already open instance read the file again, so the removals are seen
    // without building a new instance.
    reread.reload();
    EXPECT_FALSE(reread.objectForKey(QStringLiteral("count")).isValid());
    EXPECT_FALSE(reread.objectForKey(QStringLiteral("name")).isValid());
    // A key untouched by the removals keeps its value through the rewrite.
    EXPECT_TRUE(reread.boolForKey(QStringLiteral("flag")));
}

TEST_F(UserDefaultsTest, MissingKeysAnswerZeroFalseOrEmpty)
{
    // A const instance over a file that does not exist: every getter works on a const object and
    // falls back to its type's empty value.
    const UserDefaults defaults(path());
    const QString key = QStringLiteral("missing");
    EXPECT_FALSE(defaults.objectForKey(key).isValid());
    EXPECT_TRUE(defaults.stringForKey(key).isEmpty());
    EXPECT_EQ(defaults.integerForKey(key), 0);
    EXPECT_EQ(defaults.doubleForKey(key), 0.0);
    EXPECT_FALSE(defaults.boolForKey(key));
    EXPECT_TRUE(defaults.arrayForKey(key).isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey(key).isEmpty());
}

TEST_F(UserDefaultsTest, GettersConvertBetweenNumbersOnly)
{
    // Expected integer for a real far beyond the 64-bit range: the conversion saturates at the
    // largest qint64 instead of wrapping.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Each row stores one value and lists what the string, integer, real and bool getters must
    // answer: reals truncate toward zero (2.9 gives 2, -2.9 gives -2, 0.25 gives 0 yet true),
    // bools count as 1 and 0, and a numeric string, list or byte array answers 0 and false; only
    // the string gives itself back as a string.
    const struct {
        const char* what;
        QVariant stored;
        QString string;
        qint64 integer;
        double real;
        bool flag;
    } cases[] = {
        {"real", 2.9, {}, 2, 2.9, true},
        {"negative real", -2.9, {}, -2, -2.9, true},
        {"small real", 0.25, {}, 0, 0.25, true},
        {"huge real", 1e300, {}, kMax, 1e300, true},
        {"true", true, {}, 1, 1.0, true},
        {"false", false, {}, 0, 0.0, false},
        {"integer", qint64(-5), {}, -5, -5.0, true},
        {"int", int(3), {}, 3, 3.0, true},
        {"numeric string", QStringLiteral("12"), QStringLiteral("12"), 0, 0.0, false},
        {"list", QVariantList{1}, {}, 0, 0.0, false},
        {"data", QByteArray("1"), {}, 0, 0.0, false},
    };
    UserDefaults defaults(path());
    // The row's label is the key, so every row writes its own key and a failing check names the
    // row.
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.what);
        defaults.setObject(key, c.stored);
        EXPECT_EQ(defaults.stringForKey(key), c.string) << c.what;
        EXPECT_EQ(defaults.integerForKey(key), c.integer) << c.what;
        EXPECT_EQ(defaults.doubleForKey(key), c.real) << c.what;
        EXPECT_EQ(defaults.boolForKey(key), c.flag) << c.what;
        // No stored kind in the table is a map, so dictionaryForKey must be empty for every row.
        EXPECT_TRUE(defaults.dictionaryForKey(key).isEmpty()) << c.what;
    }
    // A string is not taken as an array, nor a map as a list.
    EXPECT_TRUE(defaults.arrayForKey(QStringLiteral("numeric string")).isEmpty());
    defaults.setObject(QStringLiteral("map"), QVariantMap{{QStringLiteral("a"), 1}});
    EXPECT_TRUE(defaults.arrayForKey(QStringLiteral("map")).isEmpty());
}

TEST_F(UserDefaultsTest, SynchronizeMakesTheFolderAndReportsFailure)
{
    // Two folder levels that do not exist under the temporary folder: the save has to create them.
    UserDefaults nested(m_dir.filePath(QStringLiteral("Config/Peltra/Defaults.plist")));
    nested.setInteger(QStringLiteral("count"), 1);
    EXPECT_TRUE(nested.synchronize());

    // A folder sitting at the file's own path makes writing the file impossible, and synchronize()
    // must answer false.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Defaults.plist")));
    UserDefaults blocked(path());
    blocked.setInteger(QStringLiteral("count"), 1);
    EXPECT_FALSE(blocked.synchronize());
}

TEST_F(UserDefaultsTest, UnreadableFileIsKeptBeforeItIsReplaced)
{
    // Opens a dict and a key but closes neither, so the file cannot be parsed.
    const QByteArray garbage("<plist><dict><key>half");
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // The broken file gives an empty store; none of its half-written key is taken.
    UserDefaults defaults(path());
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("half")).isValid());
    defaults.setBool(QStringLiteral("flag"), true);
    ASSERT_TRUE(defaults.synchronize());

    // The broken bytes must sit unchanged under the same name with .unreadable appended once the
    // new file is written.
    QFile kept(path() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(defaults.wasUnreadable());
    EXPECT_EQ(defaults.unreadableCopy(), kept.fileName());
    // New instances read the rewritten file, which parses, so they see the flag and are not marked
    // unreadable.
    EXPECT_TRUE(UserDefaults(path()).boolForKey(QStringLiteral("flag")));
    EXPECT_FALSE(UserDefaults(path()).wasUnreadable());

    // Damaged again, otherwise: that copy is kept too, the first one stays.
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage + "again");
    }
    // Here the copy is made while the instance is built, before any save: .unreadable is taken, so
    // this copy gets a 1 appended and the first copy keeps its bytes.
    UserDefaults again(path());
    EXPECT_EQ(again.unreadableCopy(), path() + QStringLiteral(".unreadable1"));
    EXPECT_EQ(contentsOf(path() + QStringLiteral(".unreadable1")), garbage + "again");
    EXPECT_EQ(contentsOf(path() + QStringLiteral(".unreadable")), garbage);
}

// A file that could not be read, or that was to be kept aside (it held values of the wrong kind), is written
// over only once its copy is kept: while no copy can be made (a full disk), a save fails and leaves the file as
// it was, and the first save that can make one makes it first.
TEST_F(UserDefaultsTest, AFileToBeKeptIsNotReplacedWhileNoCopyOfItCanBeMade)
{
    // Both files exceed 4096 bytes, beyond the 1024-byte limit set below, so no copy of them fits;
    // asked marks the file that parses but is to be kept aside under suffix at the test's request.
    const struct {
        const char* label;
        QByteArray contents;
        QString suffix;
        bool asked;
    } cases[] = {
        {"unreadable", "<plist><dict><key>" + QByteArray(4096, 'x'), QStringLiteral(".unreadable"), false},
        {"asked to be kept",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>list</key><string>" + QByteArray(4096, 'x') +
             "</string></dict></plist>",
         QStringLiteral(".damaged"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The temporary folder is emptied and remade per case, so the file list checked below
        // holds only this case's files.
        QDir(m_dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.path()));
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.contents), c.contents.size());
        }
        // The limit stands for the full disk of the comment above; it is held in an optional so
        // reset() can lift it partway through the case.
        std::optional<FileSizeLimit> full;
        full.emplace(1024);
        UserDefaults defaults(path());
        // Only the garbage file counts as unreadable, and in both cases no copy exists yet, since
        // it would exceed the limit.
        EXPECT_EQ(defaults.wasUnreadable(), !c.asked);
        EXPECT_TRUE(defaults.unreadableCopy().isEmpty());
        if (c.asked) {
            // Under the limit the call answers nullopt, yet the request stands: the save after the
            // limit is lifted still makes the .damaged copy.
            EXPECT_EQ(defaults.keepAsideBeforeWriting(c.suffix), std::nullopt);
            // The value of the wrong kind is put right, so what would be written is small enough to be.
            defaults.removeObjectForKey(QStringLiteral("list"));
        }
        defaults.setBool(QStringLiteral("flag"), true);
        // The save fails, the file keeps its original bytes and the folder holds that file alone,
        // hidden files included, so no partial copy or temporary file is left behind.
        EXPECT_FALSE(defaults.synchronize());
        EXPECT_EQ(contentsOf(path()), c.contents);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Defaults.plist")});

        // With the limit gone, the same instance's next save makes the copy under the case's
        // suffix and then writes its values.
        full.reset();
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(contentsOf(path() + c.suffix), c.contents);
        EXPECT_TRUE(UserDefaults(path()).boolForKey(QStringLiteral("flag")));
    }
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 200;
    // One shared instance written from four threads, each with its own keys named thread-index,
    // saving every 50 keys while the others keep writing; all 800 keys must reach the file with
    // their values.
    UserDefaults defaults(path());
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&defaults, t] {
            for (int i = 0; i < kKeys; ++i) {
                defaults.setInteger(QStringLiteral("%1-%2").arg(t).arg(i), i);
                if (i % 50 == 0)
                    defaults.synchronize();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    // This save runs after every writer has joined, so it holds all 800 values whatever the saves
    // in the threads missed.
    ASSERT_TRUE(defaults.synchronize());
    const UserDefaults reread(path());
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(reread.integerForKey(QStringLiteral("%1-%2").arg(t).arg(i)), i);
    }
}

// A file holding a long list (the names of thousands of projects): a write that changes a number writes a small
// file of changes beside it and leaves the file as it is; the next reading sees the newest values; a change as large
// as the list writes the whole file again; and changes left from an earlier file, or over a file gone, are not read.
TEST_F(UserDefaultsTest, SmallChangesOfALargeFileAreWrittenBesideIt)
{
    // 5000 names of about 40 characters make the file large next to any single number change.
    QVariantList names;
    for (int i = 0; i < 5000; ++i)
        names.append(QStringLiteral("Project %1 with a name of some length").arg(i));
    const QString list = QStringLiteral("ProjectsNameArrayKey");
    const QString index = QStringLiteral("DocumentCurrentIndexKey");
    UserDefaults defaults(path());
    defaults.setObject(list, names);
    defaults.setInteger(index, 0);
    ASSERT_TRUE(defaults.synchronize());
    // changesPath() names the side file; right after a whole write it does not exist.
    const QString changes = defaults.changesPath();
    EXPECT_FALSE(QFileInfo::exists(changes));
    const QByteArray whole = contentsOf(path());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool wholeWritten;
    };
    // Each step makes one change and says whether the whole file must be rewritten: only replacing
    // the list does, while number changes and key removals go to the side file.
    const Step steps[] = {
        {"a number", [&] { defaults.setInteger(index, 7); }, false},
        {"another key", [&] { defaults.setInteger(QStringLiteral("LayPositionKey"), 1); }, false},
        {"a key removed", [&] { defaults.removeObjectForKey(QStringLiteral("LayPositionKey")); }, false},
        {"the list", [&] { names.removeLast(); defaults.setObject(list, names); }, true},
        {"a number again", [&] { defaults.setInteger(index, 9); }, false},
    };
    QByteArray file = whole;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(defaults.synchronize());
        // After a whole write the file differs from before and the side file is gone, as the file
        // itself now holds everything; its bytes become the new reference.
        if (step.wholeWritten) {
            EXPECT_NE(contentsOf(path()), file);
            EXPECT_FALSE(QFileInfo::exists(changes));
            file = contentsOf(path());
        } else {
            EXPECT_EQ(contentsOf(path()), file);
            EXPECT_LT(QFileInfo(changes).size(), 2048);
        }
        // A fresh reader must lay the side file over the main file to answer exactly what the
        // writer holds, removed keys included.
        const UserDefaults read(path());
        EXPECT_EQ(read.integerForKey(index), defaults.integerForKey(index));
        EXPECT_EQ(read.objectForKey(QStringLiteral("LayPositionKey")), defaults.objectForKey(QStringLiteral("LayPositionKey")));
        EXPECT_EQ(read.arrayForKey(list), names);
    }

    // Changes made for an earlier file: a crash came between the whole file's write and their removal.
    const QByteArray latest = contentsOf(changes);
    // The side file's last bytes (holding index 9) were kept just above; changing the list forces
    // a whole write, which removes the side file.
    defaults.setInteger(index, 4);
    defaults.setObject(list, names.mid(1));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_FALSE(QFileInfo::exists(changes));
    {
        // Writing the kept bytes back puts changes made for the earlier file beside the new one,
        // as a crash between write and removal would.
        QFile stale(changes);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(latest);
    }
    // The stale changes must be ignored: readers answer the whole file's 4 and shortened list, not
    // 9.
    EXPECT_EQ(UserDefaults(path()).integerForKey(index), 4);
    EXPECT_EQ(UserDefaults(path()).arrayForKey(list), names.mid(1));
    // A new small change replaces the stale side file, so a reader then sees 3.
    defaults.setInteger(index, 3);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(path()).integerForKey(index), 3);
    // The file removed (the person resets the preferences): its changes alone are not read.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFileInfo::exists(changes));
    // With the main file removed, the side file alone is not read and the key answers the missing
    // default 0, not 3.
    EXPECT_EQ(UserDefaults(path()).integerForKey(index), 0);
}

TEST(UserDefaultsStandardTest, IsThePropertyListInTheConfigFolder)
{
    // The shared instance's file is the defaults path AppPaths gives, and every call returns the
    // same object.
    EXPECT_EQ(UserDefaults::standardUserDefaults().path(), AppPaths::defaultsPath());
    EXPECT_EQ(&UserDefaults::standardUserDefaults(), &UserDefaults::standardUserDefaults());
}

}  // namespace
