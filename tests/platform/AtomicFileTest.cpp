#include "platform/AtomicFile.h"
#include "platform/ScratchName.h"

#include "support/ChildProcess.h"
#include "support/SyncSpy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Failure = AtomicFile::Failure;

// Around Qt's 16 KiB write buffer, where a lost last flush once went unnoticed, and well past it.
constexpr qint64 kSizes[] = {1, 100, 4 * 1024, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, 40 * 1024, 300 * 1024};

QByteArray bytes(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>('a' + i % 26);
    return data;
}

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("File.plist")) const { return m_dir.filePath(name); }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    void writeEarlier() const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }

    QTemporaryDir m_dir;
};

TEST_F(AtomicFileTest, WritesEverySizeWholeInOneCallOrStreamed)
{
    for (const qint64 size : kSizes) {
        const QByteArray data = bytes(size);
        ASSERT_TRUE(AtomicFile::write(path(), data)) << size;
        EXPECT_EQ(contents(path()), data) << size;

        AtomicFile streamed(path());
        ASSERT_TRUE(streamed.open());
        for (qint64 at = 0; at < size; at += 1000)
            streamed.device()->write(data.mid(at, 1000));
        ASSERT_TRUE(streamed.commit()) << size;
        EXPECT_EQ(contents(path()), data) << size;
        EXPECT_EQ(streamed.failure(), Failure::None);
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("File.plist")});
}

// The disk fills up one byte before the end: the earlier file stays whole and no sibling is left, for every
// size and either way of writing.
TEST_F(AtomicFileTest, AFailedLastByteFailsTheWriteAndKeepsTheEarlierFile)
{
    writeEarlier();
    for (const qint64 size : kSizes) {
        const QByteArray data = bytes(size);
        const ChildProcess::Conditions full{.fileSizeLimit = size - 1};
        EXPECT_EQ(ChildProcess::run(
                      [&] {
                          Failure failure = Failure::None;
                          return !AtomicFile::write(path(), data, &failure) && failure == Failure::NoSpace;
                      },
                      full),
                  true)
            << size;
        EXPECT_EQ(ChildProcess::run(
                      [&] {
                          AtomicFile streamed(path());
                          if (!streamed.open())
                              return false;
                          for (qint64 at = 0; at < size; at += 1000)
                              streamed.device()->write(data.mid(at, 1000));
                          return !streamed.commit() && streamed.failure() == Failure::NoSpace
                              && !streamed.errorString().isEmpty();
                      },
                      full),
                  true)
            << size;
        EXPECT_EQ(contents(path()), "earlier") << size;
        EXPECT_EQ(entries(), QStringList{QStringLiteral("File.plist")}) << size;
    }
}

// The bytes reach the disk before the name does: the file is synced whole while the target still holds the
// earlier version, whichever way it was written. A disk that reports a lost write only at that sync (a
// network file system, a quota) fails the write, and the earlier file stays.
TEST_F(AtomicFileTest, TheBytesAreSyncedBeforeTheRenameAndAFailedSyncKeepsTheEarlierFile)
{
    const QByteArray data = bytes(40 * 1024);
    QList<QByteArray> synced;
    QList<QByteArray> targetWhenSynced;
    const auto watch = [&](int descriptor) {
        synced.append(contents(QStringLiteral("/proc/self/fd/%1").arg(descriptor)));
        targetWhenSynced.append(contents(path()));
        return SyncSpy::systemSync(descriptor);
    };
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "in one call");
        writeEarlier();
        synced.clear();
        targetWhenSynced.clear();
        const SyncSpy spy(watch);
        if (streamed) {
            AtomicFile file(path());
            ASSERT_TRUE(file.open());
            for (qsizetype at = 0; at < data.size(); at += 1000)
                file.device()->write(data.mid(at, 1000));
            ASSERT_TRUE(file.commit());
        } else {
            ASSERT_TRUE(AtomicFile::write(path(), data));
        }
        ASSERT_FALSE(synced.isEmpty());
        for (qsizetype i = 0; i < synced.size(); ++i) {
            EXPECT_TRUE(synced[i] == data) << "synced " << synced[i].size() << " of " << data.size() << " bytes";
            EXPECT_EQ(targetWhenSynced[i], "earlier") << "synced after the rename";
        }
        EXPECT_TRUE(contents(path()) == data);
    }

    writeEarlier();
    {
        const SyncSpy lostWrite(SyncSpy::lostWrite);
        Failure failure = Failure::None;
        EXPECT_FALSE(AtomicFile::write(path(), data, &failure));
        EXPECT_EQ(failure, Failure::Other);
    }
    EXPECT_EQ(contents(path()), "earlier");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("File.plist")});
}

TEST_F(AtomicFileTest, ACancelledOrUncommittedWriteLeavesTheEarlierFile)
{
    writeEarlier();
    {
        AtomicFile cancelled(path());
        ASSERT_TRUE(cancelled.open());
        ASSERT_TRUE(cancelled.write(bytes(100)));
        cancelled.cancel();
        EXPECT_FALSE(cancelled.commit());
    }
    {
        AtomicFile dropped(path());
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write(bytes(100)));
    }
    EXPECT_EQ(contents(path()), "earlier");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("File.plist")});
}

// While a write is under way the only other file beside the target is its sibling, named as the program's own
// (what a kill leaves is known by its name at the next start); a replaced file keeps its rights, and a target
// that is a link stays one, the file it points to taking the bytes.
TEST_F(AtomicFileTest, TheSiblingIsNamedAsTheProgramsOwnAndAReplacedFileKeepsItsRightsAndItsLink)
{
    writeEarlier();
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    {
        AtomicFile file(path());
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write(bytes(100)));
        QStringList siblings = entries();
        siblings.removeOne(QStringLiteral("File.plist"));
        ASSERT_EQ(siblings.size(), 1);
        EXPECT_TRUE(ScratchName::isOfThisRun(siblings.first())) << qPrintable(siblings.first());
        EXPECT_EQ(ScratchName::subjectOf(siblings.first()), QStringLiteral("File.plist"));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(contents(path()), bytes(100));
    EXPECT_EQ(QFileInfo(path()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    ASSERT_TRUE(QFile::link(path(), path(QStringLiteral("Linked.plist"))));
    ASSERT_TRUE(AtomicFile::write(path(QStringLiteral("Linked.plist")), "through the link"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Linked.plist"))).isSymLink());
    EXPECT_EQ(contents(path()), "through the link");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("File.plist"), QStringLiteral("Linked.plist")}));
}

TEST_F(AtomicFileTest, AFolderThatCannotBeWrittenFailsWithPermissionForRootToo)
{
    // "nobody" must reach the folder to find it closed to writing.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));
    writeEarlier();
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ(ChildProcess::run(
                  [&] {
                      Failure failure = Failure::None;
                      return !AtomicFile::write(path(), bytes(10), &failure) && failure == Failure::NoPermission;
                  },
                  {.unprivileged = true}),
              true);
    EXPECT_EQ(contents(path()), "earlier");
    Failure failure = Failure::None;
    EXPECT_FALSE(AtomicFile::write(path(QStringLiteral("Missing/File.plist")), bytes(10), &failure));
    EXPECT_EQ(failure, Failure::Other);
}

}  // namespace
