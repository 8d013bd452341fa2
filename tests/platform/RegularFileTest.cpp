/*
 * Checks RegularFile against each kind of path a read may meet: a plain file, a StuckFifo, a
 * folder, a missing name and symbolic links to a file, a folder, a FIFO or nothing. readAll is
 * driven through a table of limit and link mode, expecting either the byte count or no data plus a
 * phrase in the reason. kindOf is checked on the same sorts of entries. Each test ends by asking
 * the FIFO whether it ever released a reader.
 */
#include "platform/RegularFile.h"

#include "support/StuckFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Links = RegularFile::Links;

// Only a regular file is read, whole and within its limit; a FIFO is refused at once instead of waited for
// until someone writes to it; a link is followed to a file the user chose, and refused in the program's own
// folders.
TEST(RegularFileTest, ReadsOnlyARegularFileWithinItsLimit)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString plain = root.filePath(QStringLiteral("plain.png"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Exactly 5000 bytes, so a limit of 5000 reads the whole file and 4999 is refused as "too
        // large".
        file.write(QByteArray(5000, 'p'));
    }
    const StuckFifo fifo(root.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    const QString link = root.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(plain, link));
    const QString linkToFifo = root.filePath(QStringLiteral("pipeLink.png"));
    // A link to the FIFO shows that Followed judges the target ("not a regular file") while
    // Refused stops at the link itself ("is a link").
    ASSERT_TRUE(QFile::link(fifo.path(), linkToFifo));
    const struct {
        const char* label;
        QString path;
        qint64 limit;
        Links links;
        // nullopt means readAll must return no data at all, not an empty array.
        std::optional<qsizetype> size;
        const char* reason;
    } cases[] = {
        {"a regular file", plain, 5000, Links::Followed, 5000, ""},
        {"a regular file, links refused", plain, 5000, Links::Refused, 5000, ""},
        {"one byte over the limit", plain, 4999, Links::Followed, std::nullopt, "too large"},
        {"a FIFO", fifo.path(), 5000, Links::Followed, std::nullopt, "not a regular file"},
        {"a folder", root.path(), 5000, Links::Followed, std::nullopt, "not a regular file"},
        {"nothing there", root.filePath(QStringLiteral("gone.png")), 5000, Links::Followed, std::nullopt,
         "cannot be opened"},
        {"a link, followed", link, 5000, Links::Followed, 5000, ""},
        {"a link, refused", link, 5000, Links::Refused, std::nullopt, "is a link"},
        {"a link to a FIFO, followed", linkToFifo, 5000, Links::Followed, std::nullopt, "not a regular file"},
        {"a link to a FIFO, refused", linkToFifo, 5000, Links::Refused, std::nullopt, "is a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString why;
        const std::optional<QByteArray> data = RegularFile::readAll(c.path, c.limit, &why, nullptr, c.links);
        // Only the size is compared, so a partial read would show up as a different count.
        EXPECT_EQ(data ? std::optional<qsizetype>(data->size()) : std::nullopt, c.size);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
    // Checked after every case, including both FIFO reads, has already returned.
    EXPECT_FALSE(fifo.releasedAReader());
}

// What a walk of the program's folders meets is told without following a link and without opening it.
TEST(RegularFileTest, KindsAreToldWithoutFollowingALink)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString plain = root.filePath(QStringLiteral("plain.png"));
    // It stays empty; only its existence and type matter here.
    QFile(plain).open(QIODevice::WriteOnly);
    const StuckFifo fifo(root.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(fifo.isMade());
    // mknod with S_IFSOCK leaves a socket node without a listener; like the FIFO, it must come
    // back as Special.
    ASSERT_EQ(::mknod(QFile::encodeName(root.filePath(QStringLiteral("socket"))).constData(), S_IFSOCK | 0600, 0), 0);
    ASSERT_TRUE(QFile::link(plain, root.filePath(QStringLiteral("toFile"))));
    ASSERT_TRUE(QFile::link(root.path(), root.filePath(QStringLiteral("toFolder"))));
    // "gone" is never created, so this link dangles yet must still be Link, while "gone" itself is
    // Missing.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("dangling"))));
    using Kind = RegularFile::Kind;
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"plain.png", Kind::Regular}, {"pipe", Kind::Special},   {"socket", Kind::Special},
        {"toFile", Kind::Link},       {"toFolder", Kind::Link},  {"dangling", Kind::Link},
        {"gone", Kind::Missing},      {".", Kind::Folder},
    };
    // filePath(".") names the root folder itself, hence Kind::Folder.
    for (const auto& c : cases)
        EXPECT_EQ(RegularFile::kindOf(root.filePath(QString::fromLatin1(c.name))), c.kind) << c.name;
    EXPECT_FALSE(fifo.releasedAReader());
}

}  // namespace
