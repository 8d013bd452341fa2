#include "platform/RegularFile.h"

#include "support/StuckFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Files named from outside: only a regular file is read, whole and within its limit; a FIFO is refused at
// once instead of waited for until someone writes to it.
TEST(RegularFileTest, ReadsOnlyARegularFileWithinItsLimit)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString plain = root.filePath(QStringLiteral("plain.png"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'p'));
    }
    const StuckFifo fifo(root.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    const struct {
        const char* label;
        QString path;
        qint64 limit;
        std::optional<qsizetype> size;
        const char* reason;
    } cases[] = {
        {"a regular file", plain, 5000, 5000, ""},
        {"one byte over the limit", plain, 4999, std::nullopt, "too large"},
        {"a FIFO", fifo.path(), 5000, std::nullopt, "not a regular file"},
        {"a folder", root.path(), 5000, std::nullopt, "not a regular file"},
        {"nothing there", root.filePath(QStringLiteral("gone.png")), 5000, std::nullopt, "cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString why;
        const std::optional<QByteArray> data = RegularFile::readAll(c.path, c.limit, &why);
        EXPECT_EQ(data ? std::optional<qsizetype>(data->size()) : std::nullopt, c.size);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
    EXPECT_FALSE(fifo.releasedAReader());
}

}  // namespace
