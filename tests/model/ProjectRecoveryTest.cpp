// The pure parts of rebuilding a damaged project: which keys of a "Project.plist" hold values of the wrong
// kind, which names cannot name a page's files, and how lay pictures go back onto pages.

#include "model/LayRecovery.h"
#include "model/ProjectFileNames.h"
#include "model/ProjectPlistCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// By default a valid page with two lay names and an icon; the cases pass other lay values to
// damage it.
QVariantMap page(const QVariant& lays = QVariantList{"20260101000000001", "20260101000000002"})
{
    return {{"LaysArray", lays}, {"IconName", "20260101000000003"}};
}

// Every case replaces one key of an otherwise accepted list and expects damagedKeys to name only
// that key, or nothing. The cases show that reals are accepted where whole numbers are expected
// and numbers where flags are, and that keys the check does not know are never named.
TEST(ProjectPlistCheckTest, NamesTheKeysOfTheWrongKind)
{
    // A lay record of accepted kinds, reused as the element of the "lays that are a list" case.
    const QVariantMap lay{{"LayPosition", 1}, {"RefPageArray", QVariantList{1}}, {"isLayOpen", true}};
    // Each key here holds a value the check accepts, so any name in the answer comes from the
    // case's replacement alone.
    const QVariantMap whole{
        {"AppVersion", 140},
        {"FrameLayCount", 2},
        {"AnimationSpeed", 0.5},
        {"ImagesArray", QVariantList{page()}},
        {"temporarysArray", QVariantList{}},
        {"LaysDictionary", QVariantMap{{"20260101000000001", lay}}},
        {"BackgroundName", "SSBackground000"},
        {"BackgroundColor", QVariantList{0.0, 0.0, 0.0, 1.0}},
        {"BackgroundType", 1},
        {"Description", "walk"},
        {"ProjectDataVersion", 200},
        {"DataType", 5},
        {"isBackgroundOpen", true},
        {"FutureKey", QVariantMap{}},
    };
    const struct {
        const char* label;
        const char* key;
        QVariant value;
        bool damaged;
    } cases[] = {
        {"a whole file", "AppVersion", 140, false},
        {"a number stored as a real", "FrameLayCount", 2.0, false},
        {"a flag stored as a number", "isBackgroundOpen", 1, false},
        {"pages that are a string", "ImagesArray", "pages", true},
        {"a page that is a number", "ImagesArray", QVariantList{page(), 7}, true},
        {"a page whose lays are a string", "ImagesArray", QVariantList{page("lays")}, true},
        {"a lay name that is a number", "temporarysArray", QVariantList{page(QVariantList{"1", 2})}, true},
        {"lays that are a list", "LaysDictionary", QVariantList{lay}, true},
        {"a lay whose marks hold a string", "LaysDictionary",
         QVariantMap{{"x", QVariantMap{{"RefPageArray", QVariantList{"one"}}}}}, true},
        {"a speed that is a string", "AnimationSpeed", "fast", true},
        {"a colour that is a number", "BackgroundColor", 3, true},
        {"a description that is a number", "Description", 4, true},
        {"an unknown key of any kind", "FutureKey", 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh copy per case, so one replacement never carries into the next case.
        QVariantMap plist = whole;
        plist.insert(QLatin1String(c.key), c.value);
        EXPECT_EQ(ProjectPlistCheck::damagedKeys(plist), c.damaged ? QStringList{QLatin1String(c.key)} : QStringList());
    }
    // A map with no keys at all must name nothing.
    EXPECT_TRUE(ProjectPlistCheck::damagedKeys({}).isEmpty()) << "a missing key is no damage";
}

// A name from a list leads to a file: "<lay>.png", "<icon>Icon.png" and "<icon>Snapshot.png".
TEST(ProjectFileNamesTest, NamesThatLeadToTheProgramsOwnFilesOrToALaysPictureCannotBeUsed)
{
    // Builds a page with only its lays and icon set; nothing else on it matters to the check.
    const auto pageOf = [](const QStringList& lays, const QString& icon) {
        PageInfo page;
        page.laysArray = lays;
        page.iconName = icon;
        return page;
    };
    // records holds the names of lay records; lays and icons are the names expected back as
    // unusable. They are compared as whole lists, so their order is checked too.
    const struct {
        const char* label;
        QList<PageInfo> pages;
        QList<PageInfo> setAside;
        QStringList records;
        QStringList lays;
        QStringList icons;
    } cases[] = {
        {"names as the program makes them", {pageOf({"20260101000000001", "20260101000000002"}, "20260101000000003")},
         {}, {"20260101000000001"}, {}, {}},
        {"lays named after the background's picture, its icon and the plain colour's picture",
         {pageOf({"background", "backgroundIcon"}, "i"), pageOf({"BCBackgroundColor", "b"}, "j")}, {}, {},
         {"background", "backgroundIcon", "BCBackgroundColor"}, {}},
        {"a set-aside page's lay, and a record's", {}, {pageOf({"a", "background"}, "i")}, {"BCBackgroundColor"},
         {"BCBackgroundColor", "background"}, {}},
        {"an icon whose icon is the background's", {pageOf({"a", "b"}, "background")}, {}, {}, {}, {"background"}},
        // The icon gives way: it is drawn again from the lays.
        {"lays named after the page's icon and snapshot", {pageOf({"I1Icon", "I1Snapshot"}, "I1")}, {}, {}, {}, {"I1"}},
        {"a lay named after another page's snapshot", {pageOf({"a", "b"}, "I1")}, {pageOf({"I1Snapshot", "c"}, "j")}, {},
         {}, {"I1"}},
        {"a record named after a page's icon", {pageOf({"a", "b"}, "I1")}, {}, {"I1Icon"}, {}, {"I1"}},
        {"names that are no file names", {pageOf({"../x", ""}, "../i")}, {}, {}, {"../x", ""}, {"../i"}},
        {"a name met again is named once", {pageOf({"background", "b"}, "i"), pageOf({"background", "b"}, "i")},
         {pageOf({"c", "background"}, "background")}, {"background"}, {"background"}, {"background"}},
        {"names only like the program's", {pageOf({"Background", "backgroundIcon2"}, "Project.plist")}, {},
         {"audio", "Project.plist", "I1Icon"}, {}, {}},
    };
    // From the cases: names that only resemble the program's, such as "Background", stay usable
    // because matching is case-sensitive. A name met on several pages or in several lists is
    // returned once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProjectFileNames::Unusable found = ProjectFileNames::unusable(c.pages, c.setAside, c.records);
        EXPECT_EQ(found.lays, c.lays);
        EXPECT_EQ(found.icons, c.icons);
    }
}

// A lay renamed for its name keeps its drawing, whatever the name: the drawing is where the project file's entry
// "<lay>.png" was unpacked, and never outside the folder, behind a link, or anything but a regular file.
TEST(ProjectFileNamesTest, ALaysDrawingIsFoundWhateverItsName)
{
    // The folder holds a subfolder, a directory named "folder.png", a symlink to a file outside, a
    // symlink back to the root, and a FIFO, none of which may count as a drawing.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Walk"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/folder.png")));
    // Writes seven bytes and reports whether both the open and the full write succeeded.
    const auto write = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("drawing") == 7;
    };
    // Dotted names cover lay names such as ".", ".." and "" whose "<lay>.png" is still a plain
    // file in the folder.
    for (const char* name : {".hidden.png", "..png", "...png", ".png", "background.png", "sub/x.png"})
        ASSERT_TRUE(write(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    ASSERT_TRUE(write(root.filePath(QStringLiteral("outside.png"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.png")), folder + QStringLiteral("/linked.png")));
    ASSERT_TRUE(QFile::link(root.path(), folder + QStringLiteral("/up")));
    // mkfifo gives a special file named like a lay picture; drawingOf must refuse it because it is
    // not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.png")).constData(), 0600), 0);
    const struct {
        const char* lay;
        const char* drawing;  // in the folder; empty for none
    } cases[] = {
        {".hidden", ".hidden.png"},   {".", "..png"},         {"..", "...png"},       {"", ".png"},
        {"background", "background.png"}, {"sub/x", "sub/x.png"}, {"sub\\x", "sub/x.png"}, {"./sub//x", "sub/x.png"},
        {"missing", ""},              {"../outside", ""},     {"linked", ""},         {"up/outside", ""},
        {"fifo", ""},                 {"folder", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lay);
        // The expected answer is the full path inside the folder, or an empty string when there is
        // no drawing.
        const QString expected = *c.drawing ? folder + QLatin1Char('/') + QLatin1String(c.drawing) : QString();
        EXPECT_EQ(ProjectFileNames::drawingOf(folder, QString::fromUtf8(c.lay)), expected);
    }
}

// From the labels, each lay carries a name, a position on the page (0 when unknown) and a mark (0
// when none). pages() lays them out on pages of the given width, with "" for an empty place.
TEST(LayRecoveryTest, LaysGoBackOntoTheirPagesOrEachOntoOneOfItsOwn)
{
    using Lay = LayRecovery::Lay;
    const struct {
        const char* label;
        QList<Lay> lays;
        QList<QStringList> pages;
    } cases[] = {
        {"nothing known: a page each, in name order, at the middle ground",
         {{"b", 0, 0}, {"a", 0, 0}},
         {{"a", ""}, {"b", ""}}},
        {"records: lays of one mark share a page, pages in mark order",
         {{"m2", 1, 2}, {"f2", 2, 2}, {"m1", 1, 1}, {"f1", 2, 1}},
         {{"m1", "f1"}, {"m2", "f2"}}},
        {"a position without a mark keeps the position on a page of its own",
         {{"f", 2, 0}},
         {{"", "f"}}},
        {"two lays claiming one place: the second gets a page of its own",
         {{"a", 1, 1}, {"b", 1, 1}},
         {{"a", ""}, {"b", ""}}},
        {"a position out of range counts as unknown",
         {{"x", 7, 1}},
         {{"x", ""}}},
        {"marked pages come before the unknown ones",
         {{"0", 0, 0}, {"z", 2, 5}},
         {{"", "z"}, {"0", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each page has two places; a position beyond 2, such as 7, is treated as unknown, and
        // unknown lays take the first place here.
        EXPECT_EQ(LayRecovery::pages(c.lays, 2), c.pages);
    }
    // With pages of no places, nothing can be laid out and the answer is empty.
    EXPECT_TRUE(LayRecovery::pages({{"a", 1, 1}}, 0).isEmpty());
}

// A lay file name is exactly seventeen digits then ".png": sixteen digits, a non-digit, an "Icon"
// suffix or another extension is refused.
TEST(LayRecoveryTest, OnlySeventeenDigitsAndPngNameALay)
{
    EXPECT_TRUE(LayRecovery::isLayFileName("20260101120000000.png"));
    for (const char* name : {"20260101120000000Icon.png", "2026010112000000.png", "20260101120000000.jpg",
                             "background.png", "2026010112000000x.png", "Project.plist"})
        EXPECT_FALSE(LayRecovery::isLayFileName(QLatin1String(name))) << name;
}

}  // namespace
