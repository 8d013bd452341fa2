/*
 * Checks how Resources turns a name into a file of the bundle by way of path, data and image.
 * SetUp builds a fresh bundle in a temporary folder with pictures, a text file, a file that will
 * not decode and a link pointing out. It then makes that bundle AppPaths' resources folder, and
 * TearDown puts back the folder that was set before. The tests check four things: files are found,
 * misses give empty answers, names that are not plain paths inside the bundle are refused, links
 * count only while their target stays inside, and prefetchImages gives the same answers as a plain
 * image call.
 */
#include "platform/Resources.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A bundle of our own, with a picture and a secret outside it that no name may reach.
class ResourcesTest : public ::testing::Test {
protected:
    // Every file is made before setResourcesDir, so a failed ASSERT here stops the test before the
    // bundle is ever installed.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("bundle/Shapes")));
        QImage picture(4, 3, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(bundle() + QStringLiteral("/layer_bg.png")));
        ASSERT_TRUE(picture.save(bundle() + QStringLiteral("/Shapes/star.png")));
        ASSERT_TRUE(picture.save(m_root.filePath(QStringLiteral("outside.png"))));
        writeFile(bundle() + QStringLiteral("/notes.txt"), "text");
        // The file ends in .png and exists, but its bytes do not decode as a picture, so data
        // finds it while image must answer null.
        writeFile(bundle() + QStringLiteral("/broken.png"), "\x89PNG\r\n\x1a\n truncated");
        // link.png sits inside the bundle but leads to outside.png in m_root, one folder above the
        // bundle.
        ASSERT_TRUE(
            QFile::link(m_root.filePath(QStringLiteral("outside.png")), bundle() + QStringLiteral("/link.png")));
        AppPaths::setResourcesDir(bundle());
    }
    void TearDown() override { AppPaths::setResourcesDir(m_previous); }

    QString bundle() const { return m_root.filePath(QStringLiteral("bundle")); }
    // A failed ASSERT in this void helper returns only from the helper, so SetUp goes on with the
    // test already marked as failed.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_root;
    // This is read when the fixture is built, before SetUp replaces the folder, so TearDown can
    // restore whatever an earlier test or the program had set.
    QString m_previous = AppPaths::resourcesDir();
};

TEST_F(ResourcesTest, FindsFilesInTheBundleAndItsSubfolders)
{
    // The answer is the bundle folder joined with the name exactly as it was given.
    EXPECT_EQ(Resources::path(QStringLiteral("layer_bg.png")), bundle() + QStringLiteral("/layer_bg.png"));
    EXPECT_EQ(Resources::path(QStringLiteral("Shapes/star.png")), bundle() + QStringLiteral("/Shapes/star.png"));
    EXPECT_EQ(Resources::data(QStringLiteral("notes.txt")), QByteArray("text"));
    EXPECT_EQ(Resources::image(QStringLiteral("layer_bg.png")).size(), QSize(4, 3));
    EXPECT_EQ(Resources::image(QStringLiteral("Shapes/star.png")).pixelColor(0, 0), QColor(Qt::red));
    // A picture whose name says another format is read all the same.
    ASSERT_TRUE(QFile::copy(bundle() + QStringLiteral("/layer_bg.png"), bundle() + QStringLiteral("/named.jpg")));
    // (3, 2) is the bottom-right pixel of the 4 by 3 picture, so the whole image was decoded and
    // not just its start.
    EXPECT_EQ(Resources::image(QStringLiteral("named.jpg")).pixelColor(3, 2), QColor(Qt::red));
}

TEST_F(ResourcesTest, MissingOrUndecodableAnswersEmpty)
{
    EXPECT_TRUE(Resources::path(QStringLiteral("missing.png")).isEmpty());
    EXPECT_TRUE(Resources::data(QStringLiteral("missing.png")).isEmpty());
    // notes.txt exists and data reads it, yet image still gives null because its bytes are not a
    // picture.
    for (const char* name : {"missing.png", "broken.png", "notes.txt"})
        EXPECT_TRUE(Resources::image(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheBundle)
{
    // Some of these names would resolve to a real file inside, such as "Shapes/../layer_bg.png",
    // "./layer_bg.png" and "Shapes//star.png". They are still refused, so only names already in
    // plain form are accepted, and an absolute path or an empty name never is.
    const QString names[] = {
        QStringLiteral("../outside.png"),
        QStringLiteral("Shapes/../../outside.png"),
        QStringLiteral("Shapes/../layer_bg.png"),
        QStringLiteral("./layer_bg.png"),
        m_root.filePath(QStringLiteral("outside.png")),
        QStringLiteral("Shapes//star.png"),
        QStringLiteral("link.png"),
        QString(),
    };
    // All three lookups must refuse each name, so no entry point can get around the check.
    for (const QString& name : names) {
        EXPECT_TRUE(Resources::path(name).isEmpty()) << qPrintable(name);
        EXPECT_TRUE(Resources::data(name).isEmpty()) << qPrintable(name);
        EXPECT_TRUE(Resources::image(name).isNull()) << qPrintable(name);
    }
}

// Links are judged by where they lead: into the bundle they are followed, out of it (a file, or a folder
// that a longer name goes through) they are refused. A bundle that is itself reached through a link is no
// reason to refuse anything in it.
TEST_F(ResourcesTest, LinksAreFollowedOnlyWhileTheyStayInTheBundle)
{
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("elsewhere")));
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(m_root.filePath(QStringLiteral("elsewhere/star.png"))));
    // Away leads to a folder outside the bundle, Forms to the Shapes folder inside it, alias.png
    // to a file inside it, and dangling.png to a file that does not exist. "through" is a link to
    // the bundle itself, kept in m_root.
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("elsewhere")), bundle() + QStringLiteral("/Away")));
    ASSERT_TRUE(QFile::link(bundle() + QStringLiteral("/Shapes"), bundle() + QStringLiteral("/Forms")));
    ASSERT_TRUE(QFile::link(bundle() + QStringLiteral("/layer_bg.png"), bundle() + QStringLiteral("/alias.png")));
    ASSERT_TRUE(QFile::link(bundle() + QStringLiteral("/gone.png"), bundle() + QStringLiteral("/dangling.png")));
    ASSERT_TRUE(QFile::link(bundle(), m_root.filePath(QStringLiteral("through"))));

    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"Away/star.png", false}, {"Away", false},         {"dangling.png", false}, {"link.png", false},
        {"Forms/star.png", true}, {"alias.png", true},     {"Shapes/star.png", true},
    };
    for (const auto& entry : cases) {
        const QString name = QString::fromLatin1(entry.name);
        EXPECT_EQ(!Resources::path(name).isEmpty(), entry.found) << entry.name;
        // A picture is expected only for a found name ending in .png. In this list every found
        // name ends that way, so here the answer follows found.
        EXPECT_EQ(!Resources::image(name).isNull(), entry.found && name.endsWith(QLatin1String(".png"))) << entry.name;
    }

    // The bundle is now reached through a link. TearDown still restores m_previous, so this change
    // ends with the test.
    AppPaths::setResourcesDir(m_root.filePath(QStringLiteral("through")));
    // The answer keeps the "through" prefix it was given instead of resolving to the bundle's real
    // folder.
    EXPECT_EQ(Resources::path(QStringLiteral("Shapes/star.png")),
              m_root.filePath(QStringLiteral("through/Shapes/star.png")));
    EXPECT_TRUE(Resources::path(QStringLiteral("Away/star.png")).isEmpty());
}

TEST_F(ResourcesTest, PicturesDecodedAheadAreTheOnesAskedForLaterAndNamesOutsideStayRefused)
{
    // Refused, missing and undecodable names are mixed in. Prefetching them must not make any of
    // them answer later.
    Resources::prefetchImages({QStringLiteral("layer_bg.png"), QStringLiteral("Shapes/star.png"),
                               QStringLiteral("../outside.png"), QStringLiteral("link.png"),
                               QStringLiteral("missing.png"), QStringLiteral("broken.png")});
    // Asked for after the prefetch, the picture must match the file exactly in size and colour.
    const QImage layer = Resources::image(QStringLiteral("layer_bg.png"));
    EXPECT_EQ(layer.size(), QSize(4, 3));
    EXPECT_EQ(layer.pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(Resources::image(QStringLiteral("Shapes/star.png")).size(), QSize(4, 3));
    for (const char* name : {"../outside.png", "link.png", "missing.png", "broken.png"})
        EXPECT_TRUE(Resources::image(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(ResourcesTest, APictureThatWasMissingIsFoundOnceItIsInPlace)
{
    // Neither this failed lookup nor the prefetch of a file that is not there yet may leave an
    // answer behind once the file appears.
    EXPECT_TRUE(Resources::image(QStringLiteral("later.png")).isNull());
    Resources::prefetchImages({QStringLiteral("later.png")});
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(bundle() + QStringLiteral("/later.png")));
    EXPECT_EQ(Resources::image(QStringLiteral("later.png")).pixelColor(1, 1), QColor(Qt::blue));
}

}  // namespace
