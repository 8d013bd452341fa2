/*
 * Exercises BackgroundLibrary over a temporary directory: the two-letter name prefixes that set a
 * background's type and rights, the seven built-ins, page-to-frame path resolution, the refusal of
 * names, file names and formats that would reach outside a background's folder, and the create,
 * delete, duplicate, import, install and adopt operations. The fixture gives the library a user
 * root and a caches root under the temporary directory, plus a FakeLibraryOwner whose edited name
 * and save count the tests read after each call. Most tests first run listBuiltIns, which writes
 * the built-in records to disk, lists their names and only then loads, because loading reads
 * records only for names already listed. The last test reads paths and records on a second thread
 * while the main thread adds backgrounds.
 */
#include "model/BackgroundLibrary.h"

#include "FakeLibraryOwner.h"
#include "model/ImageData.h"
#include "model/ZipArchiveWriter.h"
#include "platform/PropertyList.h"
#include "ResourcesOverride.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Each test gets a fresh temporary directory, owner and library, so no names or files carry over
// between tests.
class BackgroundLibraryTest : public ::testing::Test {
protected:
    // m_dir and m_owner are declared before m_library, so C++ constructs them first and the paths
    // taken from m_dir here are valid; reordering those fields would hand the library paths from a
    // directory not yet constructed.
    BackgroundLibraryTest()
        : m_library(m_owner, m_dir.filePath("Library/UserData/Background"),
                    m_dir.filePath("Library/Caches/UserData/Background"))
    {
    }

    // A background folder with its record, written where the library looks for it.
    void installRecord(const BackgroundInfo& info, const QString& root)
    {
        // The folder is named after the background and sits inside the given root; mkpath also
        // creates any missing parent, such as the root itself.
        const QString folder = QDir(root).filePath(info.backgroundName);
        QDir().mkpath(folder);
        // ASSERT_TRUE inside a void helper only leaves the helper on failure; the calling test
        // keeps running with no record on disk.
        ASSERT_TRUE(PropertyList::write(QDir(folder).filePath("BackgroundInfo.plist"), info.toPlist()));
    }
    void listBuiltIns()
    {
        // Built-in names start with SS, SD or SC, for which backgroundInCaches is true, so their
        // records belong under the caches root.
        for (const BackgroundInfo& info : BackgroundLibrary::builtInBackgrounds())
            installRecord(info, m_library.cachesBackgroundRoot());
        // The name list is set before loadBackgrounds, which reads records for listed names;
        // loading first would leave the built-ins without records.
        m_library.setBackgroundsNameArray(BackgroundLibrary::builtInBackgroundNames());
        m_library.loadBackgrounds();
    }
    // Where a US background's folder lives; used to check files that are created, moved or
    // deleted.
    QString userFolder(const QString& name) const { return QDir(m_library.userBackgroundRoot()).filePath(name); }

    QTemporaryDir m_dir;
    FakeLibraryOwner m_owner;
    BackgroundLibrary m_library;
};

}  // namespace

// The first two characters alone decide the type: SS 1, US 2, SD 3, UD 4, SC 5, UC 6. They are
// compared case-sensitively, so ssBackground000 gets type 0, as do unknown or too short names, and
// none of these has any rights. Of the typed names, only US lives outside the caches and is
// editable, and only SS and US can be duplicated.
TEST(BackgroundLibraryNames, TypeAndRightsFollowThePrefix)
{
    struct Case {
        const char* name;
        int type;
        bool inCaches, canEdit, canDuplicate;
    };
    const Case cases[] = {
        {"SSBackground000", 1, true, false, true},     {"US20240101120000123", 2, false, true, true},
        {"SDBackground000_", 3, true, false, false},   {"UDmine", 4, true, false, false},
        {"SCBackground000_", 5, true, false, false},   {"UCmine", 6, true, false, false},
        {"S", 0, false, false, false},                 {"", 0, false, false, false},
        {"ssBackground000", 0, false, false, false},   {"XYBackground", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BackgroundLibrary::backgroundTypeWithBackgroundName(c.name), c.type);
        EXPECT_EQ(BackgroundLibrary::backgroundInCaches(c.name), c.inCaches);
        EXPECT_EQ(BackgroundLibrary::canEdit(c.name), c.canEdit);
        EXPECT_EQ(BackgroundLibrary::canDuplicate(c.name), c.canDuplicate);
    }
}

// The list order is fixed: one SC background, four SD ones, then two SS ones, with index 1 being
// SDBackground000_ and index 6 SSBackground001.
TEST(BackgroundLibraryNames, BuiltInsAreTheSevenInListOrder)
{
    const QList<BackgroundInfo> builtIns = BackgroundLibrary::builtInBackgrounds();
    ASSERT_EQ(builtIns.size(), 7);
    // The counts add up to 154 frames, each of which needs an image and an icon in the bundle.
    const qint64 counts[] = {30, 30, 31, 31, 30, 1, 1};
    const int types[] = {5, 3, 3, 3, 3, 1, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(builtIns[i].backgroundCount, counts[i]);
        EXPECT_EQ(builtIns[i].backgroundType, types[i]);
    }
    // Animated formats carry one %d for the frame number, and the icon format adds Icon before the
    // extension; the static formats have no %d.
    EXPECT_EQ(builtIns[1].backgroundFormat, "SDBackground000_%d.jpg");
    EXPECT_EQ(builtIns[1].backgroundIconFormat, "SDBackground000_%dIcon.jpg");
    EXPECT_EQ(builtIns[6].backgroundFormat, "SSBackground001.png");
    EXPECT_EQ(builtIns[6].backgroundIconFormat, "SSBackground001Icon.png");
}

// Per-page paths: looping backgrounds wrap, stopping ones hold their last frame, static ones ignore the page.
TEST_F(BackgroundLibraryTest, ResolvesThePictureOfEachPage)
{
    listBuiltIns();
    const QString caches = m_library.cachesBackgroundRoot();
    struct Case {
        const char* name;
        qint64 page;
        bool icon;
        QString expected;  // relative to the caches root; empty for no path
    };
    // Pages start at 1, and page p uses frame p - 1. Looping SD names wrap by the count:
    // SDBackground000_ has 30 frames, so page 31 gives (31 - 1) % 30 = 0, and SDBackground001_ has
    // 31, so page 62 gives 61 % 31 = 30. The stopping SC name clamps at count - 1, so pages 31 and
    // 100 both give frame 29. Page 0 or below, an empty name and a name with no loaded record give
    // no path.
    const Case cases[] = {
        {"SDBackground000_", 1, false, "SDBackground000_/SDBackground000_0.jpg"},
        {"SDBackground000_", 30, false, "SDBackground000_/SDBackground000_29.jpg"},
        {"SDBackground000_", 31, false, "SDBackground000_/SDBackground000_0.jpg"},
        {"SDBackground001_", 62, false, "SDBackground001_/SDBackground001_30.jpg"},
        {"SDBackground000_", 2, true, "SDBackground000_/SDBackground000_1Icon.jpg"},
        {"SDBackground000_", 0, false, ""},
        {"SDBackground000_", -5, false, ""},
        {"SCBackground000_", 31, false, "SCBackground000_/SCBackground000_29.jpg"},
        {"SCBackground000_", 100, true, "SCBackground000_/SCBackground000_29Icon.jpg"},
        {"SCBackground000_", 3, false, "SCBackground000_/SCBackground000_2.jpg"},
        {"SSBackground000", 7, false, "SSBackground000/SSBackground000.png"},
        {"SSBackground000", 7, true, "SSBackground000/SSBackground000Icon.png"},
        {"", 1, false, ""},
        {"SDunlisted_", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " page " + std::to_string(c.page));
        // The icon flag chooses between the frame path and its icon path, which use the same frame
        // number.
        const QString path = c.icon ? m_library.dynamicBackgroundIconFullPathWithBackgroundName(c.name, c.page)
                                    : m_library.dynamicBackgroundFullPathWithBackgroundName(c.name, c.page);
        // An empty expectation stands for a null QString, the answer the library gives when it has
        // no path.
        EXPECT_EQ(path, c.expected.isEmpty() ? QString() : QDir(caches).filePath(c.expected));
    }
    // The page-less lookup answers frame 0 for an animated background.
    EXPECT_EQ(m_library.backgroundFullPathWithBackgroundName("SCBackground000_"),
              QDir(caches).filePath("SCBackground000_/SCBackground000_0.jpg"));
    EXPECT_EQ(m_library.backgroundFullPathWithBackgroundName(""), QString());
    EXPECT_EQ(m_library.backgroundIconFullPathWithBackgroundName(""), QString());
}

// Formats come from files on disk: "%d" is replaced as text, nothing else is interpreted, and the result
// must be one file name inside the background's folder.
TEST_F(BackgroundLibraryTest, FormatsFromFilesAreTextNeverPrintfFormats)
{
    struct Case {
        const char* format;
        QString expected;  // file name in the folder; empty for no path
    };
    // Each format is used as given for both the frame and the icon. Page 3 is frame 2, and icon
    // page 8 is (8 - 1) % 5 = 2 with five looping frames, so both lookups expect the same file
    // name. Every %d becomes 2, giving %x%p22.jpg, while %s, %n, %x and %p stay literal; a format
    // with a slash, a .. or a leading dot, or an empty one, gives no path.
    const Case cases[] = {
        {"%s%n_%d.jpg", "%s%n_2.jpg"},
        {"%x%p%d%d.jpg", "%x%p22.jpg"},
        {"frame.jpg", "frame.jpg"},
        {"../../evil_%d.jpg", ""},
        {"sub/%d.jpg", ""},
        {"..", ""},
        {".hidden%d", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        BackgroundInfo info;
        info.backgroundName = "SDhostile_";
        info.backgroundFormat = QString::fromUtf8(c.format);
        info.backgroundIconFormat = QString::fromUtf8(c.format);
        info.backgroundCount = 5;
        info.backgroundType = 3;
        // Every row overwrites the same SDhostile_ record and reloads, so each lookup sees only
        // this row's format.
        installRecord(info, m_library.cachesBackgroundRoot());
        m_library.setBackgroundsNameArray({"SDhostile_"});
        m_library.loadBackgrounds();
        const QString expected = c.expected.isEmpty()
                                     ? QString()
                                     : QDir(m_library.cachesBackgroundRoot()).filePath("SDhostile_/" + c.expected);
        EXPECT_EQ(m_library.dynamicBackgroundFullPathWithBackgroundName("SDhostile_", 3), expected);
        EXPECT_EQ(m_library.dynamicBackgroundIconFullPathWithBackgroundName("SDhostile_", 8), expected);
    }
}

// Names reach paths from the user defaults and from callers; none may lead out of its root.
TEST_F(BackgroundLibraryTest, UnusableNamesNeverBecomePaths)
{
    // Only USgood survives the setter; the rest are empty or dot names, or hold a slash or a
    // backslash.
    m_library.setBackgroundsNameArray({"US/../..", "..", ".", "", "USgood", "a\\b"});
    EXPECT_EQ(m_library.backgroundsNameArray(), QStringList{"USgood"});
    // Direct lookups refuse the same shapes, and also a name starting with a dot; they answer null
    // paths and add nothing.
    for (const char* name : {"US/../..", "US/../../x", "..", "US\\..", ".US"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_library.backgroundDirectoryPathWithBGName(name), QString());
        EXPECT_EQ(m_library.backgroundInfoFilePathWithBGName(name), QString());
        EXPECT_FALSE(m_library.addBackground(name));
    }
    // A static picture's file name is checked too: ../x.png would leave the US folder and is
    // refused, while x.png resolves inside it.
    EXPECT_EQ(m_library.staticBackgroundFilePathWithBGName("USgood", "../x.png"), QString());
    EXPECT_EQ(m_library.staticBackgroundFilePathWithBGName("USgood", "x.png"), QDir(userFolder("USgood")).filePath("x.png"));
}

TEST_F(BackgroundLibraryTest, RecordlessNamesStayListedWithNeutralAnswers)
{
    listBuiltIns();
    // The appended name has no record on disk, and loading keeps it listed rather than dropping
    // it.
    m_library.setBackgroundsNameArray(m_library.backgroundsNameArray() << "USnorecord");
    m_library.loadBackgrounds();
    EXPECT_TRUE(m_library.backgroundsNameArray().contains("USnorecord"));
    EXPECT_FALSE(m_library.backgroundInfoWithBGName("USnorecord"));
    // Without a record, the count falls back to 1 and the type to 0, and no picture path is given.
    EXPECT_EQ(m_library.backgroundCountWithBGName("USnorecord"), 1u);
    EXPECT_EQ(m_library.backgroundTypeWithBGName("USnorecord"), 0);
    EXPECT_EQ(m_library.backgroundFullPathWithBackgroundName("USnorecord"), QString());
    // backgroundsWithType goes by the loaded records in list order; recordless names are not
    // counted even for type 0, which therefore yields 0.
    EXPECT_EQ(m_library.backgroundsWithType(3),
              (QStringList{"SDBackground000_", "SDBackground001_", "SDBackground002_", "SDBackground003_"}));
    // Type 1 matches the two SS built-ins.
    EXPECT_EQ(m_library.backgroundsCountWithType(1), 2);
    EXPECT_EQ(m_library.backgroundsCountWithType(0), 0);
    EXPECT_EQ(m_library.backgroundFormatWithBGName("SSBackground000"), "SSBackground000.png");
    EXPECT_EQ(m_library.backgroundThumFormatWithBGName("SSBackground000"), "SSBackground000Icon.png");
}

TEST_F(BackgroundLibraryTest, CreatesAnEmptyUserBackgroundAndEntersEditing)
{
    listBuiltIns();
    // With true, the new background is also handed to the owner for editing, and the owner sees
    // exactly one save.
    const QString name = m_library.createEmptyBackground(true);
    ASSERT_TRUE(name.startsWith("US"));
    // The name is US plus 17 more characters, 19 in all, the same length as the US example in the
    // prefix table.
    EXPECT_EQ(name.size(), 19);
    EXPECT_EQ(m_library.backgroundsNameArray().last(), name);
    // The new folder holds only its record, since an empty user background has no picture yet.
    EXPECT_EQ(TestFiles::entriesOf(userFolder(name)), QStringList{"BackgroundInfo.plist"});
    EXPECT_EQ(m_owner.edited, name);
    EXPECT_EQ(m_owner.saves, 1);
    EXPECT_EQ(*m_library.backgroundInfoWithBGName(name), BackgroundInfo::userStatic(name));
    // The record is both held in memory and written to disk, and both equal
    // BackgroundInfo::userStatic for the name.
    EXPECT_EQ(BackgroundInfo::fromPlist(*PropertyList::read(m_library.backgroundInfoFilePathWithBGName(name))),
              BackgroundInfo::userStatic(name));

    // Two creations in quick succession must still get distinct names.
    const QString second = m_library.createEmptyBackground(false);
    EXPECT_NE(second, name);
    EXPECT_EQ(m_owner.edited, name) << "without the flag editing is not entered";
}

TEST_F(BackgroundLibraryTest, CreatesABackgroundStretchedFromAPicture)
{
    // A 4:1 picture, red on the left half and blue on the right.
    QImage picture(400, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(200, 0, 200, 100, Qt::blue);
    const QString name = m_library.createBackgroundWithImage(picture, false);
    ASSERT_FALSE(name.isEmpty());
    const QImage image = ImageData::imageWithContentsOfFile(m_library.backgroundFullPathWithBackgroundName(name));
    // The picture is stretched to 1280 x 960 regardless of its 4:1 shape, so the halves stay
    // halves: x = 320 lies in the red left half and x = 960 in the blue right half, both at
    // mid-height 480.
    ASSERT_EQ(image.size(), QSize(1280, 960));
    EXPECT_EQ(QColor(image.pixel(320, 480)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(960, 480)), QColor(Qt::blue));
    const QImage icon = ImageData::imageWithContentsOfFile(m_library.backgroundIconFullPathWithBackgroundName(name));
    // The icon is a 133 x 93 version, and x = 10 at mid-height 46 lies in its red half.
    EXPECT_EQ(icon.size(), QSize(133, 93));
    EXPECT_EQ(QColor(icon.pixel(10, 46)), QColor(Qt::red));
    // With false, the owner is not asked to edit the new background.
    EXPECT_TRUE(m_owner.edited.isEmpty());

    const QStringList before = m_library.backgroundsNameArray();
    // A null image yields no name and leaves the list as it was.
    EXPECT_EQ(m_library.createBackgroundWithImage(QImage(), true), QString());
    EXPECT_EQ(m_library.backgroundsNameArray(), before);
}

TEST_F(BackgroundLibraryTest, DeletesOnlyUserBackgroundsThatAreNotBeingEdited)
{
    listBuiltIns();
    const QString kept = m_library.createEmptyBackground(false);
    const QString edited = m_library.createEmptyBackground(true);
    // Counted after the two creations, so the check at the end sees only the saves caused by
    // deletions.
    const int saves = m_owner.saves;
    // A folder beside the user root that a crafted name would reach.
    const QString outside = m_dir.filePath("Library/UserData/x");
    QDir().mkpath(outside);

    struct Case {
        QString name;
        bool deleted;
    };
    // Built-ins of any kind, the background being edited and names that climb out of the user root
    // are all refused; only the unedited user background goes.
    const Case cases[] = {
        {"SSBackground000", false}, {"SDBackground000_", false}, {edited, false},
        {"US/../x", false},         {"US/../../UserData", false}, {kept, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Captured per row, so a refusal can be shown to leave the list unchanged.
        const QStringList before = m_library.backgroundsNameArray();
        EXPECT_EQ(m_library.deleteBackgroundWithName(c.name), c.deleted);
        if (c.deleted) {
            EXPECT_FALSE(m_library.backgroundsNameArray().contains(c.name));
            EXPECT_FALSE(m_library.backgroundInfoWithBGName(c.name));
            EXPECT_FALSE(QFileInfo::exists(userFolder(c.name)));
        } else {
            EXPECT_EQ(m_library.backgroundsNameArray(), before);
        }
    }
    EXPECT_TRUE(QFileInfo::exists(userFolder(edited)));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_library.cachesBackgroundRoot()).filePath("SSBackground000")));
    EXPECT_TRUE(QFileInfo::exists(outside));
    // Exactly one more save, so only the successful deletion saved.
    EXPECT_EQ(m_owner.saves, saves + 1);

    // Clearing the owner's edited name ends editing, and the library then allows the deletion.
    m_owner.edited.clear();
    EXPECT_TRUE(m_library.deleteBackgroundWithName(edited)) << "once editing has ended it can go";
}

TEST_F(BackgroundLibraryTest, DuplicatesStaticBackgroundsAsEditableCopies)
{
    listBuiltIns();
    const QString folder = QDir(m_library.cachesBackgroundRoot()).filePath("SSBackground001");
    // The library's files hold plain text, so reading the same text back from the copy shows the
    // files are copied byte for byte rather than decoded.
    TestFiles::write(QDir(folder).filePath("SSBackground001.png"), "image bytes");
    TestFiles::write(QDir(folder).filePath("SSBackground001Icon.png"), "icon bytes");

    // Duplicating gives a new US name whose files sit under the user root; it is editable and is
    // appended to the list.
    const QString copy = m_library.duplicateBackgroundWithName("SSBackground001");
    ASSERT_TRUE(copy.startsWith("US"));
    EXPECT_EQ(TestFiles::read(m_library.backgroundFullPathWithBackgroundName(copy)), "image bytes");
    EXPECT_EQ(TestFiles::read(m_library.backgroundIconFullPathWithBackgroundName(copy)), "icon bytes");
    EXPECT_TRUE(m_library.backgroundFullPathWithBackgroundName(copy).startsWith(m_library.userBackgroundRoot()));
    EXPECT_TRUE(BackgroundLibrary::canEdit(copy));
    EXPECT_EQ(m_library.backgroundsNameArray().last(), copy);

    const QStringList before = m_library.backgroundsNameArray();
    // SD names cannot be duplicated and an unknown prefix is refused too; neither touches the
    // list.
    EXPECT_EQ(m_library.duplicateBackgroundWithName("SDBackground001_"), QString());
    EXPECT_EQ(m_library.duplicateBackgroundWithName("XYother"), QString());
    EXPECT_EQ(m_library.backgroundsNameArray(), before);
}

// What a project's own copy becomes when a background is assigned or refreshed.
TEST_F(BackgroundLibraryTest, ReplacesAProjectsCopiesForStaticBackgroundsOnly)
{
    listBuiltIns();
    const QString folder = QDir(m_library.cachesBackgroundRoot()).filePath("SSBackground000");
    TestFiles::write(QDir(folder).filePath("SSBackground000.png"), "library image");
    const QString project = m_dir.filePath("Projects/P");
    // The project's own copies of its background picture and icon, which the library overwrites or
    // removes.
    const QString image = QDir(project).filePath("background.png");
    const QString icon = QDir(project).filePath("backgroundIcon.png");

    struct Case {
        const char* name;
        QByteArray image;  // the copy afterwards; empty for none
        QByteArray icon;
    };
    const Case cases[] = {
        {"SSBackground000", "library image", ""},  // the library has no icon file: the old one still goes
        {"SDBackground000_", "", ""},               // animated: read from the library, no copies
    };
    // Old copies are rewritten before each row, so every row starts from the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles::write(image, "old image");
        TestFiles::write(icon, "old icon");
        m_library.replaceProjectCopies(c.name, image, icon);
        EXPECT_EQ(TestFiles::read(image), c.image);
        EXPECT_EQ(QFileInfo::exists(icon), !c.icon.isEmpty());
    }
    // With no project paths, the call leaves the library's own picture in place.
    m_library.replaceProjectCopies("SSBackground000", QString(), QString());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("SSBackground000.png")));
}

// First-run installation from the bundle: a folder in the caches root for each built-in, with every file
// found and the record with the full count; a missing bundle file is skipped. What an install of an earlier
// version was cut short in goes, and a folder of the user's of that name holding anything else stays.
TEST_F(BackgroundLibraryTest, InstallsTheBuiltInsFromTheBundle)
{
    const QString bundle = m_dir.filePath("bundle");
    // The bundle holds only three of the built-in files; every other file an install would look
    // for is missing.
    TestFiles::write(QDir(bundle).filePath("SDBackground000_0.jpg"), "frame 0");
    TestFiles::write(QDir(bundle).filePath("SDBackground000_29Icon.jpg"), "icon 29");
    TestFiles::write(QDir(bundle).filePath("SSBackground001.png"), "static");
    const QDir caches(m_library.cachesBackgroundRoot());
    const QString cutShort = caches.filePath(".SSBackground001.install-Ab12Cd/SSBackground001.png");
    const QString users = caches.filePath(".SSBackground001.install-Cd34Ef/notes.txt");
    TestFiles::write(cutShort, "half");
    TestFiles::write(users, "the user's");
    // Kept alive until the end of the test, so installation reads its files from the bundle folder
    // written above.
    const ResourcesOverride resources(bundle);
    const QList<LibraryInstaller::Folder> folders = m_library.builtInFolders();
    QStringList destinations;
    for (const LibraryInstaller::Folder& folder : folders)
        destinations.append(folder.destination);
    EXPECT_EQ(m_library.builtInDestinations(), destinations) << "the owner marks them installed by these";
    // Installation is expected to report seven results, one per built-in folder.
    ASSERT_EQ(LibraryInstaller::install(folders).size(), 7);

    const auto cachedFolder = [this](const QString& name) {
        return QDir(m_library.cachesBackgroundRoot()).filePath(name);
    };
    for (const BackgroundInfo& info : BackgroundLibrary::builtInBackgrounds()) {
        SCOPED_TRACE(info.backgroundName.toStdString());
        const QString folder = cachedFolder(info.backgroundName);
        // Each installed record equals its built-in info exactly, count included, even where frame
        // files were missing.
        EXPECT_EQ(BackgroundInfo::fromPlist(*PropertyList::read(QDir(folder).filePath("BackgroundInfo.plist"))), info);
    }
    EXPECT_EQ(TestFiles::read(cachedFolder("SDBackground000_/SDBackground000_0.jpg")), "frame 0");
    EXPECT_EQ(TestFiles::read(cachedFolder("SDBackground000_/SDBackground000_29Icon.jpg")), "icon 29");
    EXPECT_EQ(TestFiles::read(cachedFolder("SSBackground001/SSBackground001.png")), "static");
    // SDBackground001_ had no files in the bundle, so its folder holds only the record.
    EXPECT_EQ(TestFiles::entriesOf(cachedFolder("SDBackground001_")), QStringList{"BackgroundInfo.plist"});
    // Nothing is installed under the user root.
    EXPECT_FALSE(QFileInfo::exists(userFolder("SSBackground001")));
    EXPECT_TRUE(m_library.backgroundsNameArray().isEmpty()) << "the owner lists them";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(cutShort).path()));
    EXPECT_EQ(TestFiles::read(users), "the user's");
}

TEST_F(BackgroundLibraryTest, AdoptsAUserBackgroundOfTheOldFlatLayout)
{
    // The old layout kept user pictures flat in Library/Background, as <name>.png and
    // <name>Icon.png.
    const QString old = m_dir.filePath("Library/Background");
    TestFiles::write(QDir(old).filePath("US001.png"), "picture");
    TestFiles::write(QDir(old).filePath("US001Icon.png"), "icon");
    ASSERT_TRUE(m_library.adoptOldUserBackground("US001", old));
    EXPECT_EQ(m_library.backgroundsNameArray(), QStringList{"US001"});
    EXPECT_EQ(*m_library.backgroundInfoWithBGName("US001"), BackgroundInfo::userStatic("US001"));
    EXPECT_EQ(TestFiles::read(userFolder("US001/US001.png")), "picture");
    EXPECT_EQ(TestFiles::read(userFolder("US001/US001Icon.png")), "icon");
    // The old folder ends up empty, because the files are moved, not copied.
    EXPECT_TRUE(TestFiles::entriesOf(old).isEmpty());
    // A name with a path part is refused before anything is moved or listed.
    EXPECT_FALSE(m_library.adoptOldUserBackground("../US002", old));
    EXPECT_EQ(m_library.backgroundsNameArray(), QStringList{"US001"});
}

// An archive named after its background unpacks into the background's folder; the archive's name is a
// name from outside and may not lead anywhere else.
TEST_F(BackgroundLibraryTest, AddsABackgroundFromAnArchive)
{
    const QString content = m_dir.filePath("content");
    TestFiles::write(QDir(content).filePath("USpacked.png"), "picture");
    ASSERT_TRUE(PropertyList::write(QDir(content).filePath("BackgroundInfo.plist"),
                                    BackgroundInfo::userStatic("USpacked").toPlist()));
    // Packs every file of the content folder into an archive protected with the password secret.
    const auto pack = [&](const QString& archive) {
        ZipArchiveWriter writer(archive, "secret");
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.addFolder(content, [](const QString&) { return true; }));
        ASSERT_TRUE(writer.commit());
    };
    pack(m_dir.filePath("USpacked.zip"));
    // The archive name ...zip yields the background name .., which must be refused.
    pack(m_dir.filePath("...zip"));

    // A wrong password fails without unpacking or listing anything.
    EXPECT_FALSE(m_library.addBackgroundWithZipFile(m_dir.filePath("USpacked.zip"), "wrong"));
    EXPECT_FALSE(QFileInfo::exists(userFolder("USpacked/USpacked.png")));
    EXPECT_FALSE(m_library.addBackgroundWithZipFile(m_dir.filePath("...zip"), "secret"));
    EXPECT_TRUE(m_library.backgroundsNameArray().isEmpty());

    ASSERT_TRUE(m_library.addBackgroundWithZipFile(m_dir.filePath("USpacked.zip"), "secret"));
    EXPECT_EQ(m_library.backgroundsNameArray(), QStringList{"USpacked"});
    EXPECT_EQ(TestFiles::read(m_library.backgroundFullPathWithBackgroundName("USpacked")), "picture");
}

TEST_F(BackgroundLibraryTest, KeepsUnknownRecordKeysAndRepairsCounts)
{
    const QVariantMap stored{{"BackgroundName", "UDx"}, {"BackgroundFormat", "UDx%d.png"},
                             {"BackgroundIconFormat", "UDx%dIcon.png"}, {"BackgroundType", 4},
                             {"BackgroundCount", 0}, {"Future", "kept"}};
    // A stored count of 0 reads as one frame, yet toPlist gives back the stored map untouched,
    // including the count of 0 and the unknown Future key.
    const BackgroundInfo info = *BackgroundInfo::fromPlist(stored);
    EXPECT_EQ(info.frameCount(), 1);
    EXPECT_EQ(info.toPlist(), stored);
    // A property list that is not a dictionary yields no record.
    EXPECT_FALSE(BackgroundInfo::fromPlist(QVariant(QString("not a record"))));
    installRecord(info, m_library.cachesBackgroundRoot());
    m_library.setBackgroundsNameArray({"UDx"});
    m_library.loadBackgrounds();
    // With one frame, every page, here 9, resolves to frame 0, which is UDx0.png.
    EXPECT_EQ(m_library.dynamicBackgroundFullPathWithBackgroundName("UDx", 9),
              QDir(m_library.cachesBackgroundRoot()).filePath("UDx/UDx0.png"));
}

// The editor's page loads resolve paths on worker threads while the background manager adds backgrounds.
TEST_F(BackgroundLibraryTest, PathLookupsOnOtherThreadsReadWholeRecords)
{
    listBuiltIns();
    // The reader thread walks pages upward and reads every listed record while the main thread
    // appends 40 user backgrounds; a lookup that saw a half-updated record would give a path not
    // ending in .jpg, and wrong counts those.
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::thread reader([&] {
        qint64 page = 1;
        // stop is atomic, so the reader sees the main thread's store, and join makes wrong final
        // before it is read.
        while (!stop) {
            if (!m_library.dynamicBackgroundFullPathWithBackgroundName("SDBackground000_", page++).endsWith(".jpg"))
                ++wrong;
            const QStringList names = m_library.backgroundsNameArray();
            for (const QString& name : names)
                m_library.backgroundInfoWithBGName(name);
        }
    });
    for (int i = 0; i < 40; ++i)
        m_library.createEmptyBackground(false);
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    // All 40 creations were kept, and only they are type 2, since no built-in is a US background.
    EXPECT_EQ(m_library.backgroundsCountWithType(2), 40);
}
