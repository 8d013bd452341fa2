/*
 * Tests StampLibrary against a temporary folder. A fixture builds the library on a
 * FakeLibraryOwner, with its stamp root under the temporary directory, and gives helpers to write
 * set records as property lists and to stage download files. The tests cover installing the
 * bundled shapes set on first load, reading picture lists from a record or from a thumbnails
 * folder, and keeping every name and record component inside the stamp root. They also cover the
 * restore calls that take over unpacked content, and adding sets to the list with a save through
 * the owner. A final test checks StampInfo's property-list round trip on its own.
 */
#include "model/StampLibrary.h"

#include "FakeLibraryOwner.h"
#include "platform/PropertyList.h"
#include "ResourcesOverride.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString shapeName(int i)
{
    // Two digits padded with zero, so 7 gives shape_07.png and the names sort in number order.
    return QStringLiteral("shape_%1.png").arg(i, 2, 10, QLatin1Char('0'));
}

class StampLibraryTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_dir and m_owner exist before m_library receives
    // them.
    StampLibraryTest() : m_library(m_owner, m_dir.filePath("Library/Caches/UserData/Stamps")) {}

    QString setFolder(const QString& name) const { return QDir(m_library.stampRoot()).filePath(name); }
    // Downloads are staged beside the stamp root, not under it, so a restore really moves files
    // in.
    QString download(const QString& relative) const { return m_dir.filePath("download/" + relative); }
    void writeRecord(const QString& name, const QVariantMap& record) const
    {
        QDir().mkpath(setFolder(name));
        // An ASSERT inside a helper returns only from the helper; the test body goes on after a
        // failed write.
        ASSERT_TRUE(PropertyList::write(QDir(setFolder(name)).filePath("StampInfo.plist"), record));
    }

    QTemporaryDir m_dir;
    FakeLibraryOwner m_owner;
    StampLibrary m_library;
};

}  // namespace

TEST_F(StampLibraryTest, FirstStartInstallsShapesFromTheBundle)
{
    const QString bundle = m_dir.filePath("bundle");
    // Each shape gets its own contents, so a later read shows which file a path points to.
    for (int i = 1; i <= 9; ++i) {
        if (i != 5)  // a missing resource is skipped
            TestFiles::write(QDir(bundle).filePath(shapeName(i)), "shape " + QByteArray::number(i));
    }
    TestFiles::write(QDir(bundle).filePath("icon_shapes.png"), "poster");
    // The bundle folder stands in as the resources folder until this object goes out of scope at
    // the end of the test.
    const ResourcesOverride resources(bundle);
    // Mine is already listed, so loading adds Shapes after it and saves once through the owner.
    m_library.setStamps({"Mine"});
    m_library.loadStamps();

    EXPECT_EQ(m_library.stamps(), (QStringList{"Mine", "Shapes"}));
    EXPECT_EQ(m_owner.saves, 1);
    const QString base = setFolder("Shapes");
    EXPECT_EQ(TestFiles::entriesOf(base), (QStringList{"Shapes", "ShapesThumbnail", "ShapesThumbnail.png", "StampInfo.plist"}));
    EXPECT_EQ(TestFiles::read(QDir(base).filePath("ShapesThumbnail.png")), "poster");
    const QVariantMap record = PropertyList::read(QDir(base).filePath("StampInfo.plist"))->toMap();
    EXPECT_EQ(record, (QVariantMap{{"StampPosterImageName", "ShapesThumbnail.png"},
                                   {"StampThumnailsComponent", "ShapesThumbnail"},
                                   {"StampImagesComponent", "Shapes"}}));
    QStringList expected;
    for (int i = 1; i <= 9; ++i) {
        if (i != 5)
            expected << shapeName(i);
    }
    EXPECT_EQ(TestFiles::entriesOf(QDir(base).filePath("ShapesThumbnail")), expected);
    EXPECT_EQ(TestFiles::entriesOf(QDir(base).filePath("Shapes")), expected);
    EXPECT_EQ(m_library.thumbnailNamesWithStampName("Shapes"), expected);
    // Index 7 holds shape 9, not 8, because the list skips the missing 5: indexes 0 to 7 map to
    // shapes 1, 2, 3, 4, 6, 7, 8 and 9.
    EXPECT_EQ(TestFiles::read(m_library.imagePathWithStampName("Shapes", 7)), "shape 9");
    EXPECT_EQ(TestFiles::read(m_library.thumbnailPathWithStampName("Shapes", 0)), "shape 1");
    // Index 8 is past the eight names, so the path comes back empty.
    EXPECT_EQ(m_library.thumbnailPathWithStampName("Shapes", 8), QString());
    EXPECT_EQ(m_library.posterImagePathWithStampName("Shapes"), QDir(base).filePath("ShapesThumbnail.png"));
}

TEST_F(StampLibraryTest, ListedShapesAreNotReinstalled)
{
    // With Shapes already listed, nothing is installed: no folder, no save, and the lookups below
    // find no record.
    m_library.setStamps({"Shapes"});
    m_library.loadStamps();
    EXPECT_EQ(m_library.stamps(), QStringList{"Shapes"});
    EXPECT_FALSE(QFileInfo::exists(setFolder("Shapes")));
    EXPECT_EQ(m_owner.saves, 0);
    EXPECT_TRUE(m_library.thumbnailNamesWithStampName("Shapes").isEmpty());
    EXPECT_EQ(m_library.posterImagePathWithStampName("Shapes"), QString());
}

TEST_F(StampLibraryTest, PictureListComesFromTheRecordOrTheThumbnailsFolder)
{
    // When a record lists StampImageNames, that list is used as given and the unlisted file in
    // thumbs is ignored. The name that climbs out of the set stays in the list but gets no path.
    writeRecord("Listed", {{"StampThumnailsComponent", "thumbs"},
                           {"StampImagesComponent", "images"},
                           {"StampImageNames", QVariantList{"x.png", "y.png", "../../escape.png"}}});
    TestFiles::write(QDir(setFolder("Listed")).filePath("thumbs/unlisted.png"), "");
    writeRecord("Walked", {{"StampThumnailsComponent", "thumbs"}, {"StampImagesComponent", "images"}});
    const QString thumbs = QDir(setFolder("Walked")).filePath("thumbs");
    for (const char* file : {"a.PNG", "b.jpeg", "c.gif", "notes.txt", "sub/d.jpg", ".hidden.png"})
        TestFiles::write(QDir(thumbs).filePath(file), "");
    // The link's target does not exist; the check below expects it to be left out.
    QFile::link(m_dir.filePath("elsewhere.png"), QDir(thumbs).filePath("link.png"));
    m_library.setStamps({"Listed", "Walked"});
    m_library.loadStamps();

    EXPECT_EQ(m_library.thumbnailNamesWithStampName("Listed"), (QStringList{"x.png", "y.png", "../../escape.png"}));
    EXPECT_EQ(m_library.thumbnailPathWithStampName("Listed", 1), QDir(setFolder("Listed")).filePath("thumbs/y.png"));
    EXPECT_EQ(m_library.imagePathWithStampName("Listed", 0), QDir(setFolder("Listed")).filePath("images/x.png"));
    EXPECT_EQ(m_library.thumbnailPathWithStampName("Listed", 2), QString()) << "a listed name may not escape";
    // Index 3 is past the three listed names.
    EXPECT_EQ(m_library.thumbnailPathWithStampName("Listed", 3), QString());
    // Walking the folder keeps only a.PNG, b.jpeg and sub/d.jpg. The gif, the text file, the
    // hidden file and the link are dropped, extensions match in any case, and files in subfolders
    // appear by their relative path.
    EXPECT_EQ(m_library.thumbnailNamesWithStampName("Walked"), (QStringList{"a.PNG", "b.jpeg", "sub/d.jpg"}));
    EXPECT_EQ(m_library.imagePathWithStampName("Walked", 2), QDir(setFolder("Walked")).filePath("images/sub/d.jpg"));
    EXPECT_TRUE(m_library.thumbnailNamesWithStampName("Unknown").isEmpty());
}

TEST_F(StampLibraryTest, RecordComponentsAndNamesNeverLeaveTheRoot)
{
    // Every component in this record points out of the set folder: a parent-relative poster, an
    // absolute path and the parent folder itself.
    writeRecord("Bad", {{"StampPosterImageName", "../../poster.png"},
                        {"StampThumnailsComponent", "/etc"},
                        {"StampImagesComponent", ".."}});
    m_library.setStamps({"Bad", "../escape", "a/b", "Good"});
    // Names that are not one plain path element are dropped. Bad stays because its name is fine;
    // only its record is unusable.
    EXPECT_EQ(m_library.stamps(), (QStringList{"Bad", "Good"}));
    EXPECT_EQ(m_library.posterImagePathWithStampName("Bad"), QString());
    EXPECT_EQ(m_library.stampThumbnailsDirectoryWithStampName("Bad"), QString());
    EXPECT_EQ(m_library.stampImagesDirectoryWithStampName("Bad"), QString());
    EXPECT_TRUE(m_library.posterImageExistWithStampName("Bad")) << "the key is there, only unusable";

    // Each bad name, the empty one included, gets no path, and restoring or adding it changes
    // neither the list nor the disk.
    for (const char* name : {"../escape", "..", "a/b", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_library.stampPathWithStampName(name), QString());
        m_library.restoreImages(download("images"), name);
        m_library.addStampToLocal(name);
    }
    EXPECT_EQ(m_library.stamps(), (QStringList{"Bad", "Good"}));
    // The stamp root is Library/Caches/UserData/Stamps, so ../escape would have landed in this
    // folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("Library/Caches/UserData/escape")));

    TestFiles::write(download("images/one.png"), "1");
    m_library.restoreImages(download("images"), "Bad");
    EXPECT_TRUE(QFileInfo::exists(download("images/one.png"))) << "an unusable recorded name moves nothing";
}

TEST_F(StampLibraryTest, SetFolderReplacesAPlainFileOfItsName)
{
    // A plain file sits where the set folder belongs. Asking for the set's path replaces it with a
    // folder, while the poster lookup below creates nothing.
    TestFiles::write(setFolder("Clash"), "a file");
    EXPECT_EQ(m_library.stampPathWithStampName("Clash"), setFolder("Clash"));
    EXPECT_TRUE(QFileInfo(setFolder("Clash")).isDir());
    EXPECT_EQ(m_library.stampPathWithStampName("Fresh"), setFolder("Fresh"));
    EXPECT_TRUE(QFileInfo(setFolder("Fresh")).isDir());
    EXPECT_EQ(m_library.posterImagePathWithStampName("Other"), QString());
    EXPECT_FALSE(QFileInfo::exists(setFolder("Other"))) << "looking a path up makes no folder";
}

// The restores take over what the content-pack installer unpacked. The installer offers a folder and then
// the entries inside it, which have moved with the folder: those later offers must not delete anything.
TEST_F(StampLibraryTest, RestoresReplaceContentOnlyWhenTheSourceExists)
{
    TestFiles::write(download("Pack/thumbs/a.png"), "thumb a");
    TestFiles::write(download("Pack/poster.png"), "poster");
    m_library.restoreThumbnails(download("Pack/thumbs"), "Pack");
    m_library.restorePosterImage(download("Pack/poster.png"), "Pack");
    // The thumbs folder has already moved out of the download area, so this offer finds no source
    // and leaves the poster as it was.
    m_library.restorePosterImage(download("Pack/thumbs/a.png"), "Pack");  // gone with its folder
    EXPECT_EQ(TestFiles::read(QDir(setFolder("Pack")).filePath("thumbs/a.png")), "thumb a");
    EXPECT_EQ(TestFiles::read(QDir(setFolder("Pack")).filePath("poster.png")), "poster");
    EXPECT_FALSE(QFileInfo::exists(download("Pack/thumbs")));
    const QVariantMap record = PropertyList::read(QDir(setFolder("Pack")).filePath("StampInfo.plist"))->toMap();
    // The record gains one key per restored source, named after the source's last path element.
    EXPECT_EQ(record, (QVariantMap{{"StampThumnailsComponent", "thumbs"}, {"StampPosterImageName", "poster.png"}}));

    TestFiles::write(download("Pack/images/sub/x.png"), "x");
    m_library.restoreImages(download("Pack/images"), "Pack");
    m_library.restoreImages(download("Pack/images/sub"), "Pack");  // gone with its parent
    EXPECT_EQ(TestFiles::read(QDir(setFolder("Pack")).filePath("images/sub/x.png")), "x");

    // A second pack for the same set replaces the content under the recorded name.
    TestFiles::write(download("Again/newthumbs/b.png"), "thumb b");
    // The new content goes under the recorded name thumbs: a.png is replaced by b.png, and no
    // newthumbs folder appears.
    m_library.restoreThumbnails(download("Again/newthumbs"), "Pack");
    EXPECT_EQ(TestFiles::entriesOf(QDir(setFolder("Pack")).filePath("thumbs")), QStringList{"b.png"});
    EXPECT_FALSE(QFileInfo::exists(QDir(setFolder("Pack")).filePath("newthumbs")));
    EXPECT_EQ(TestFiles::entriesOf(setFolder("Pack")), (QStringList{"StampInfo.plist", "images", "poster.png", "thumbs"}));

    // A missing source changes no content but still records the new key.
    m_library.restoreImages(download("nothing"), "Fresh");
    // Even without a source, the record is written and the set folder is created holding nothing
    // else.
    const QVariantMap fresh = PropertyList::read(QDir(setFolder("Fresh")).filePath("StampInfo.plist"))->toMap();
    EXPECT_EQ(fresh, (QVariantMap{{"StampImagesComponent", "nothing"}}));
    EXPECT_EQ(TestFiles::entriesOf(setFolder("Fresh")), QStringList{"StampInfo.plist"});
}

TEST_F(StampLibraryTest, AddingASetListsItOnceAndSaves)
{
    writeRecord("Pack", {{"StampPosterImageName", "p.png"}});
    m_library.setStamps({"Shapes"});
    m_library.addStampToLocal("Pack");
    // Adding Pack a second time does not list it again but still saves, so the count of saves is
    // 2.
    m_library.addStampToLocal("Pack");
    EXPECT_EQ(m_library.stamps(), (QStringList{"Shapes", "Pack"}));
    EXPECT_EQ(m_library.stampCount(), 2);
    EXPECT_EQ(m_owner.saves, 2);
    EXPECT_EQ(m_library.posterNameWithStampName("Pack"), "p.png");
    // This is true even though no p.png was written: only the record's key is checked.
    EXPECT_TRUE(m_library.posterImageExistWithStampName("Pack"));
    EXPECT_FALSE(m_library.thumbnailExistWithStampName("Pack"));
    EXPECT_FALSE(m_library.imagesExistWithStampName("Pack"));
    EXPECT_EQ(m_library.stampImagesPathComponentWithStampName("Pack"), QString());
}

TEST(StampInfoRecord, KeepsUnknownKeysAndSetsAsideWrongKinds)
{
    // StampImagesComponent holds a number, which is the wrong kind. The field reads as unset, yet
    // toPlist still returns the stored map, the number and the unknown Future key included.
    const QVariantMap stored{{"StampPosterImageName", "p.png"},
                             {"StampImagesComponent", 12},
                             {"StampImageNames", QVariantList{"a.png", "b.png"}},
                             {"Future", true}};
    const StampInfo info = *StampInfo::fromPlist(stored);
    EXPECT_EQ(info.stampPosterImageName, "p.png");
    EXPECT_FALSE(info.stampImagesComponent);
    EXPECT_FALSE(info.stampThumnailsComponent);
    EXPECT_EQ(info.stampImageNames, (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(info.toPlist(), stored);
    // A property list that is a list, not a map, gives no record.
    EXPECT_FALSE(StampInfo::fromPlist(QVariantList{}));
}
