/*
 * Checks how the project model reads and writes its "Project.plist" property list. It covers every
 * key with its default in both XML and binary encodings, round trips, damaged, missing or
 * special-file lists, and writes that fail part way and must leave the earlier list intact. It
 * also covers deferred deletion of page files, names that would leave the project folder, and how
 * the background and audio paths are chosen. Fixtures are built as QVariantMaps, written with
 * PropertyList and loaded through initWithProjectName, whose LoadResult says how the project was
 * obtained; ProjectInvariants then checks the loaded model as a whole.
 */
#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "TestFiles.h"

#include "model/ProjectDataModel.h"
#include "model/ProjectFileNames.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "platform/SafePath.h"
#include "platform/SerialQueue.h"
#include "support/FileSizeLimit.h"
#include "support/QueueGate.h"
#include "support/StuckFifo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

// The list file's fixed name inside each project folder; tests write and read it directly.
const QString kPlist = QStringLiteral("Project.plist");

// One page record in the shape of an ImagesArray entry: two lay names and an icon name.
QVariantMap page(const QString& a, const QString& b, const QString& icon)
{
    return {{QStringLiteral("LaysArray"), QVariantList{a, b}}, {QStringLiteral("IconName"), icon}};
}

// One LaysDictionary record: the lay's position within its page and the page numbers under
// RefPageArray.
QVariantMap lay(qint64 position, QVariantList marks)
{
    return {{QStringLiteral("LayPosition"), position}, {QStringLiteral("RefPageArray"), marks}};
}

// A two-page project as the program writes it.
QVariantMap basePlist()
{
    // Each lay's position matches its slot in its page, and its RefPageArray names that page (a1
    // and a2 on page 1, b1 and b2 on page 2). The "every key as written" case therefore reads it
    // back unchanged, and every other case edits a copy.
    return {
        {QStringLiteral("AppVersion"), qint64(140)},
        {QStringLiteral("FrameLayCount"), qint64(2)},
        {QStringLiteral("AnimationSpeed"), 0.5},
        {QStringLiteral("ImagesArray"), QVariantList{page(QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("ia")),
                                                     page(QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("ib"))}},
        {QStringLiteral("temporarysArray"), QVariantList{}},
        {QStringLiteral("LaysDictionary"), QVariantMap{{QStringLiteral("a1"), lay(1, {qint64(1)})},
                                                       {QStringLiteral("a2"), lay(2, {qint64(1)})},
                                                       {QStringLiteral("b1"), lay(1, {qint64(2)})},
                                                       {QStringLiteral("b2"), lay(2, {qint64(2)})}}},
        {QStringLiteral("AudioName"), QStringLiteral("song")},
        {QStringLiteral("BackgroundColor"), QVariantList{0.0, 0.0, 0.0, 0.0}},
        {QStringLiteral("BackgroundType"), qint64(0)},
        {QStringLiteral("Description"), QStringLiteral("about")},
        {QStringLiteral("ProjectDataVersion"), qint64(200)},
        {QStringLiteral("DataType"), qint64(5)},
        {QStringLiteral("isBackgroundOpen"), false},
    };
}

// Only computes the path under the projects directory; it creates nothing.
QString folderOf(const QString& name)
{
    return QDir(AppPaths::projectsDir()).filePath(name);
}

// Writes the property list as the project's "Project.plist" in the given encoding; answers the name.
QString projectWithPlist(const QVariant& plist, PropertyList::Format format)
{
    // A unique name keeps the cases' fixtures in separate folders. mkpath comes first because
    // QFile does not create missing directories.
    const QString name = ProjectTestSupport::uniqueProjectName();
    QDir().mkpath(folderOf(name));
    QFile file(QDir(folderOf(name)).filePath(kPlist));
    // ADD_FAILURE rather than ASSERT: gtest's ASSERT macros can only be used in functions
    // returning void.
    if (!file.open(QIODevice::WriteOnly) || file.write(PropertyList::toData(plist, format)) < 0)
        ADD_FAILURE() << "cannot write the fixture";
    return name;
}

// Saves through the model, then reads the file back on its own; an unreadable file gives an empty
// map through value_or, so callers see missing keys rather than a crash.
QVariantMap savedPlist(ProjectDataModel& model)
{
    EXPECT_TRUE(model.saveData());
    return PropertyList::read(model.plistFilePath()).value_or(QVariant()).toMap();
}

// The list is written a record at a time; its bytes must be those of its values written whole.
void expectWholeForm(ProjectDataModel& model)
{
    // The file's bytes are compared with PropertyList::toData of its own parsed content. Any
    // spacing or ordering that the record-at-a-time writer adds shows up as a byte mismatch.
    const QVariantMap saved = savedPlist(model);
    ASSERT_FALSE(saved.isEmpty());
    QFile file(model.plistFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), PropertyList::toData(saved).toStdString());
}

QString colorFile(const ProjectDataModel& model)
{
    // The colour image the model keeps in the project folder; tests open it to check its pixels.
    return QDir(model.projectDicPath()).filePath(QStringLiteral("BCBackgroundColor.png"));
}

// Parameterised by encoding, so every case runs once with an XML list and once with a binary one.
class ProjectPlistFormats : public ::testing::TestWithParam<PropertyList::Format> {};

// Table-driven. Each case edits a fresh copy of basePlist, writes it in the current encoding and
// loads it. LoadResult must be Read even when the load repairs values, and the model must pass the
// invariants with an empty set of written files.
TEST_P(ProjectPlistFormats, ReadsEveryKeyWithItsDefault)
{
    using Edit = std::function<void(QVariantMap&)>;
    using Check = std::function<void(ProjectDataModel&)>;
    // Captured by the lambdas that set a background type.
    const QString type = QStringLiteral("BackgroundType");
    const struct {
        const char* what;
        Edit edit;
        Check check;
    } cases[] = {
        {"every key as written",
         [](QVariantMap&) {},
         [](ProjectDataModel& m) {
             EXPECT_EQ(m.imageCount(), 2);
             // 0.5 lies inside the accepted range and is kept. The later cases expect 5.0 to be
             // clamped to 2.0 and 0.01 to 1/12 (about 0.083), while 0 or a missing speed reads as
             // 1.0.
             EXPECT_EQ(m.animationSpeed(), 0.5f);
             EXPECT_EQ(m.audioName(), QStringLiteral("song"));
             EXPECT_EQ(m.description(), QStringLiteral("about"));
             EXPECT_FALSE(m.backgroundEnabled());
             // Pages are numbered from 1, so page 2 is the second record, the one holding b1 and
             // b2.
             EXPECT_EQ(m.laysAtPage(2, false), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
             EXPECT_EQ(m.layInfoWithLayName(QStringLiteral("b2"))->refPageArray, QList<qint64>{2});
         }},
        {"a speed up to 24 frames per second is kept",
         [](QVariantMap& p) { p[QStringLiteral("AnimationSpeed")] = 1.5; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), 1.5f); }},
        {"a speed of 0.25 is kept",
         [](QVariantMap& p) { p[QStringLiteral("AnimationSpeed")] = 0.25; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), 0.25f); }},
        {"a speed above 24 frames per second is clamped",
         [](QVariantMap& p) { p[QStringLiteral("AnimationSpeed")] = 5.0; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), 2.0f); }},
        {"a speed below one frame per second is clamped",
         [](QVariantMap& p) { p[QStringLiteral("AnimationSpeed")] = 0.01; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), float(1.0 / 12.0)); }},
        {"a missing speed is 1.0",
         [](QVariantMap& p) { p.remove(QStringLiteral("AnimationSpeed")); },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), 1.0f); }},
        {"a speed of 0 is 1.0",
         [](QVariantMap& p) { p[QStringLiteral("AnimationSpeed")] = 0.0; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.animationSpeed(), 1.0f); }},
        {"the data version is forced to 200",
         [](QVariantMap& p) { p[QStringLiteral("ProjectDataVersion")] = qint64(150); },
         [](ProjectDataModel& m) { EXPECT_EQ(m.dataVersion(), 200); }},
        {"data type 0 is this device's",
         [](QVariantMap& p) { p[QStringLiteral("DataType")] = qint64(0); },
         [](ProjectDataModel& m) { EXPECT_EQ(m.dataType(), 5); }},
        {"data type 3 is carried through",
         [](QVariantMap& p) { p[QStringLiteral("DataType")] = qint64(3); },
         [](ProjectDataModel& m) {
             // Unlike 0, which the model replaces by 5, a stored 3 is kept in memory and saved
             // again as it was.
             EXPECT_EQ(m.dataType(), 3);
             EXPECT_EQ(savedPlist(m).value(QStringLiteral("DataType")), QVariant(qint64(3)));
         }},
        {"the stored type wins over the name's prefix",
         [type](QVariantMap& p) {
             // The "SD" prefix would give type 3 (see BackgroundChoiceAndPaths), but the stored
             // type 4 is expected to win. The name is kept and no colour is set.
             p[QStringLiteral("BackgroundName")] = QStringLiteral("SDBackground000_");
             p[type] = qint64(4);
         },
         [](ProjectDataModel& m) {
             EXPECT_EQ(m.backgroundType(), 4);
             EXPECT_EQ(m.curBackgroundName(), QStringLiteral("SDBackground000_"));
             EXPECT_FALSE(m.curBackgroundColor());
         }},
        {"a stored colour without a name becomes the colour and its file",
         [type](QVariantMap& p) {
             // Four components (red, full alpha) and type 7, with no BackgroundName.
             p[QStringLiteral("BackgroundColor")] = QVariantList{1.0, 0.0, 0.0, 1.0};
             p[type] = qint64(7);
         },
         [](ProjectDataModel& m) {
             EXPECT_EQ(m.backgroundType(), 7);
             EXPECT_EQ(m.curBackgroundColor(), QColor(Qt::red));
             // The load is expected to write the colour file as a 2×2 image in that colour.
             const QImage image(colorFile(m));
             // ASSERT so that pixel(1, 1) is never read from a null image.
             ASSERT_EQ(image.size(), QSize(2, 2));
             EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
         }},
        {"a colour of three components is ignored",
         [type](QVariantMap& p) {
             // Only three components: the colour is dropped, the stored type 1 stays and no colour
             // file is made.
             p[QStringLiteral("BackgroundColor")] = QVariantList{1.0, 0.0, 0.0};
             p[type] = qint64(1);
         },
         [](ProjectDataModel& m) {
             EXPECT_FALSE(m.curBackgroundColor());
             EXPECT_EQ(m.backgroundType(), 1);
             EXPECT_FALSE(QFileInfo::exists(colorFile(m)));
         }},
        {"no background reads back transparent",
         [](QVariantMap&) {},
         [](ProjectDataModel& m) {
             // The base list's four zeros with type 0 give a transparent colour, and unlike the
             // three-component case a colour file is written, with alpha 0.
             EXPECT_EQ(m.backgroundType(), 0);
             EXPECT_EQ(m.curBackgroundColor(), QColor(0, 0, 0, 0));
             EXPECT_EQ(qAlpha(QImage(colorFile(m)).pixel(0, 0)), 0);
         }},
        {"a missing background switch reads as on",
         [](QVariantMap& p) { p.remove(QStringLiteral("isBackgroundOpen")); },
         [](ProjectDataModel& m) { EXPECT_TRUE(m.backgroundEnabled()); }},
        {"lays per page other than 2 read as 2",
         [](QVariantMap& p) { p[QStringLiteral("FrameLayCount")] = qint64(0); },
         [](ProjectDataModel& m) {
             // FrameLayCount 0 reads as 2. Creating page 3 after the two existing pages then gives
             // the new page two lays.
             EXPECT_EQ(m.frameLayCount(), 2);
             EXPECT_TRUE(m.createImageAtPage(3));
             EXPECT_EQ(m.laysAtPage(3, false)->size(), 2);
         }},
        {"a missing page list gives one new page",
         [](QVariantMap& p) { p.remove(QStringLiteral("ImagesArray")); },
         [](ProjectDataModel& m) { EXPECT_EQ(m.imageCount(), 1); }},
        {"an empty page list gives one new page",
         [](QVariantMap& p) { p[QStringLiteral("ImagesArray")] = QVariantList{}; },
         [](ProjectDataModel& m) { EXPECT_EQ(m.imageCount(), 1); }},
        {"missing lay records are rebuilt from the pages",
         [](QVariantMap& p) { p.remove(QStringLiteral("LaysDictionary")); },
         [](ProjectDataModel& m) {
             // With LaysDictionary removed, the records are rebuilt from the pages: a2's position
             // comes from its slot, and b1 is marked on page 2.
             EXPECT_EQ(m.layInfoWithLayName(QStringLiteral("a2"))->layPosition, 2);
             EXPECT_EQ(m.layInfoWithLayName(QStringLiteral("b1"))->refPageArray, QList<qint64>{2});
             EXPECT_TRUE(m.isOpenWithPage(1, 2));
         }},
        {"stale marks are recomputed",
         [](QVariantMap& p) {
             // Page 7 lies past the two pages and -2 below page 1. The load is expected to cut
             // a1's marks back to [1].
             QVariantMap lays = p[QStringLiteral("LaysDictionary")].toMap();
             lays[QStringLiteral("a1")] = lay(1, {qint64(1), qint64(7), qint64(-2)});
             p[QStringLiteral("LaysDictionary")] = lays;
         },
         [](ProjectDataModel& m) { EXPECT_EQ(m.layInfoWithLayName(QStringLiteral("a1"))->refPageArray, QList<qint64>{1}); }},
        {"a stale repeat count is reconciled and removes no following key frame",
         [](QVariantMap& p) {
             // A repeat count of 5 on the first of two pages, written under the key names as the
             // program spells them.
             QVariantList pages = p[QStringLiteral("ImagesArray")].toList();
             QVariantMap first = pages[0].toMap();
             first[QStringLiteral("kFrameInfo")] = qint64(1);
             first[QStringLiteral("kReapeatNumber")] = qint64(5);
             pages[0] = first;
             p[QStringLiteral("ImagesArray")] = pages;
         },
         [](ProjectDataModel& m) {
             // The load reports 1. Deleting page 1 after setting the count must leave page b as
             // the new page 1, so the stale count takes no following page with it.
             EXPECT_EQ(m.keyFrameDupCountWithPage(1), 1);
             m.setKeyFrameDupCount(1, 1);
             EXPECT_TRUE(m.deleteImageAtPage(1, false));
             EXPECT_EQ(m.laysAtPage(1, false), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
         }},
        {"unknown keys are kept at every level",
         [](QVariantMap& p) {
             // Unknown keys, one at the top level and one inside a page record, must both survive
             // a load and a save.
             p[QStringLiteral("FutureTop")] = QStringLiteral("t");
             QVariantList pages = p[QStringLiteral("ImagesArray")].toList();
             QVariantMap first = pages[0].toMap();
             first[QStringLiteral("FuturePage")] = qint64(3);
             pages[0] = first;
             p[QStringLiteral("ImagesArray")] = pages;
         },
         [](ProjectDataModel& m) {
             const QVariantMap saved = savedPlist(m);
             EXPECT_EQ(saved.value(QStringLiteral("FutureTop")), QVariant(QStringLiteral("t")));
             EXPECT_EQ(saved.value(QStringLiteral("ImagesArray")).toList().value(0).toMap().value(QStringLiteral("FuturePage")),
                       QVariant(qint64(3)));
         }},
    };
    for (const auto& c : cases) {
        // Names the case in any failure inside this loop iteration.
        SCOPED_TRACE(c.what);
        QVariantMap plist = basePlist();
        c.edit(plist);
        ProjectDataModel::LoadResult result{};
        const auto model = ProjectDataModel::initWithProjectName(projectWithPlist(plist, GetParam()), &result);
        // A failed load ends the test, since check needs a model.
        ASSERT_TRUE(model);
        EXPECT_EQ(result, ProjectDataModel::LoadResult::Read);
        c.check(*model);
        const QStringList problems = ProjectInvariants::violations(*model, {});
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

// The suffix makes the instances' names read Xml and Binary.
INSTANTIATE_TEST_SUITE_P(Encodings, ProjectPlistFormats,
                         ::testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary),
                         [](const ::testing::TestParamInfo<PropertyList::Format>& encoding) {
                             return encoding.param == PropertyList::Format::Xml ? "Xml" : "Binary";
                         });

TEST(ProjectStorage, WritesEveryKeyAndReadsItBack)
{
    // Changes every stored value away from its default before saving. setLay changes page 1's
    // second lay, and page 1 is then moved among the temporary pages, so both lists and the lays
    // are written.
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    model->setKeyFrameDupCount(2, 2);
    model->setAnimationSpeed(1.75f);
    model->setAudioName(QStringLiteral("tune"));
    model->setDescription(QStringLiteral("a walk <&>"));
    model->setCurBackgroundName(QStringLiteral("USmine"));
    model->setBackgroundEnabled(true);
    model->setLay(model->laysAtPage(1, false)->at(1), false);
    model->moveImageToTemporaryWithPage(1);
    const QVariantMap saved = savedPlist(*model);
    for (const char* key : {"AppVersion", "FrameLayCount", "AnimationSpeed", "ImagesArray", "temporarysArray",
                            "LaysDictionary", "AudioName", "BackgroundName", "BackgroundColor", "BackgroundType",
                            "Description", "ProjectDataVersion", "DataType", "isBackgroundOpen"})
        EXPECT_TRUE(saved.contains(QLatin1String(key))) << key;
    EXPECT_EQ(saved.value(QStringLiteral("AppVersion")), QVariant(qint64(140)));
    // The speed is set as a float but stored as a double; 1.75 is exact in both, so the reread
    // compares equal.
    EXPECT_EQ(saved.value(QStringLiteral("AnimationSpeed")).typeId(), QMetaType::Double);
    // The colour is written as four zeros even while a background name is set.
    EXPECT_EQ(saved.value(QStringLiteral("BackgroundColor")), QVariant(QVariantList{0.0, 0.0, 0.0, 0.0}));
    expectWholeForm(*model);
    // No temporary pages: an empty list, written whole.
    const auto twoPages = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(twoPages, nullptr);
    // Checks the byte form for a project with no temporary pages.
    expectWholeForm(*twoPages);

    const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->imagesArray(), model->imagesArray());
    EXPECT_EQ(reread->temporarysArray(), model->temporarysArray());
    EXPECT_EQ(reread->laysDictionary(), model->laysDictionary());
    EXPECT_EQ(reread->animationSpeed(), 1.75f);
    EXPECT_EQ(reread->audioName(), QStringLiteral("tune"));
    EXPECT_EQ(reread->description(), QStringLiteral("a walk <&>"));
    // The "US" prefix gives type 2, as in the BackgroundChoiceAndPaths table.
    EXPECT_EQ(reread->backgroundType(), 2);
    EXPECT_TRUE(reread->backgroundEnabled());
}

// Each read of a project makes its colour's file again; a file that already shows the colour is left alone,
// since the write would wait for the disk while the project opens.
TEST(ProjectStorage, ReadingAProjectRewritesItsColourFileOnlyWhenItDoesNotShowTheColour)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->setCurBackgroundColor(QColor(Qt::red)));
    ASSERT_TRUE(model->saveData());
    const QString file = colorFile(*model);
    const QByteArray written = TestFiles::read(file);
    // A 2×2 blue PNG encoded in memory; it stands for a file that shows another colour.
    QByteArray blue;
    {
        QBuffer buffer(&blue);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ProjectTestSupport::filledImage(QSize(2, 2), Qt::blue).save(&buffer, "PNG"));
    }
    // A modification time far in the past, so a rewrite shows up as a changed time.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const struct {
        const char* what;
        QByteArray onDisk;
        bool rewritten;
    } cases[] = {
        {"the file shows the colour", written, false},
        {"the file shows another colour", blue, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile onDisk(file);
        // Flushing before setFileTime keeps the close that follows from moving the time again.
        ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly) && onDisk.write(c.onDisk) == c.onDisk.size() && onDisk.flush());
        ASSERT_TRUE(onDisk.setFileTime(longAgo, QFileDevice::FileModificationTime));
        onDisk.close();
        const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->curBackgroundColor(), QColor(Qt::red));
        // The file counts as rewritten only if its modification time moved.
        EXPECT_EQ(QFileInfo(file).lastModified() != longAgo, c.rewritten);
        // Either way the content ends as the save wrote it, so a rewrite produces the same bytes.
        EXPECT_EQ(TestFiles::read(file), written);
    }
}

TEST(ProjectStorage, AFolderWithoutPlistGivesANewProjectAndNoFileUntilSaved)
{
    // The name is new, so no folder or list exists yet.
    const QString name = ProjectTestSupport::uniqueProjectName();
    ProjectDataModel::LoadResult result{};
    const auto model = ProjectDataModel::initWithProjectName(name, &result);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(result, ProjectDataModel::LoadResult::Created);
    EXPECT_EQ(model->imageCount(), 1);
    // The folder is made at once, but the list is written only on the first save.
    EXPECT_TRUE(QFileInfo(folderOf(name)).isDir());
    EXPECT_FALSE(QFileInfo::exists(model->plistFilePath()));
    EXPECT_TRUE(model->saveData());
    EXPECT_TRUE(QFileInfo::exists(model->plistFilePath()));
}

TEST(ProjectStorage, ADamagedPlistIsMovedAsideAndNeverWrittenOver)
{
    // A truncated XML list that cannot be parsed.
    const QByteArray garbage = "<?xml version=\"1.0\"?><plist><dict><key>Images";
    const QString name = ProjectTestSupport::uniqueProjectName();
    const QDir folder(folderOf(name));
    QDir().mkpath(folder.path());
    // Two passes. The first damaged list should be kept as ".damaged"; the second finds that name
    // taken and should be kept as ".damaged1". Each garbage body ends with its expected name, so
    // the kept file proves which pass it came from.
    for (const QString& aside : {QStringLiteral("Project.plist.damaged"), QStringLiteral("Project.plist.damaged1")}) {
        QFile file(folder.filePath(kPlist));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage + aside.toUtf8());
        file.close();
        ProjectDataModel::LoadResult result{};
        const auto model = ProjectDataModel::initWithProjectName(name, &result);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(result, ProjectDataModel::LoadResult::Damaged);
        EXPECT_EQ(model->imageCount(), 1);
        // The save writes a fresh list in the list's place; the damaged one must still sit beside
        // it, unchanged.
        EXPECT_TRUE(model->saveData());
        QFile kept(folder.filePath(aside));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(kept.readAll(), garbage + aside.toUtf8());
    }
    const auto reread = ProjectDataModel::initWithProjectName(name);
    ASSERT_NE(reread, nullptr);
    // After both passes, the list written by the last save reads cleanly.
    EXPECT_EQ(reread->readData(), ProjectDataModel::ReadResult::Read);
}

// A FIFO in the list's place is never opened, to read it or to keep a copy of it (either open would wait for a
// writer for ever): the project opens at once as a damaged one and is not saved over it.
TEST(ProjectStorage, AFifoInTheListsPlaceIsNeitherOpenedNorWrittenOver)
{
    const QString name = ProjectTestSupport::uniqueProjectName();
    ASSERT_TRUE(QDir().mkpath(folderOf(name)));
    const StuckFifo fifo(QDir(folderOf(name)).filePath(kPlist));
    ASSERT_TRUE(fifo.isMade());
    ProjectDataModel::LoadResult result{};
    const auto model = ProjectDataModel::initWithProjectName(name, &result);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(result, ProjectDataModel::LoadResult::Damaged);
    // The save is refused rather than writing over the special file.
    EXPECT_FALSE(model->saveData());
    // Neither the load nor the save opened the FIFO for reading.
    EXPECT_FALSE(fifo.releasedAReader());
    EXPECT_EQ(RegularFile::kindOf(fifo.path()), RegularFile::Kind::Special);
}

// A folder that lost its "Project.plist" but holds its lay pictures gets its pages back from them, one
// picture a page, and the pages are written as a whole list again.
TEST(ProjectStorage, AFolderWithoutItsListGetsItsPagesBackFromThePictures)
{
    QSet<QString> written;
    const auto model = ProjectTestSupport::projectWithPages(2, &written);
    ASSERT_NE(model, nullptr);
    ProjectTestSupport::drawMissingFiles(*model, &written);
    // The pictures must be on disk before the list is removed, or there would be nothing to
    // rebuild from.
    ProjectTestSupport::waitForWrites();
    QStringList lays;
    for (const PageInfo& page : model->imagesArray())
        lays += page.laysArray;
    ASSERT_TRUE(QFile::remove(model->plistFilePath()));

    ProjectDataModel::LoadResult result{};
    const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName(), &result);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(result, ProjectDataModel::LoadResult::Rebuilt);
    ASSERT_EQ(reread->imageCount(), lays.size());
    QStringList found;
    for (const PageInfo& page : reread->imagesArray())
        found.append(page.laysArray.first());
    // Sorted names are expected to be in creation order, so the sort gives the page order the
    // rebuild should produce.
    std::sort(lays.begin(), lays.end());
    EXPECT_EQ(found, lays) << "each picture on a page of its own, in the order they were made";
    ASSERT_TRUE(reread->recovery());
    EXPECT_TRUE(reread->recovery()->listLost);
    // One page rebuilt per picture found.
    EXPECT_EQ(reread->recovery()->pagesRebuilt, lays.size());
    // Waits for the list rewritten after the rebuild; the next load must then find a readable
    // list.
    ProjectTestSupport::waitForWrites();
    ProjectDataModel::LoadResult again{};
    ProjectDataModel::initWithProjectName(model->curProjectName(), &again);
    EXPECT_EQ(again, ProjectDataModel::LoadResult::Read);
}

TEST(ProjectStorage, SaveDataAnswersAFailedWrite)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    const QString plist = model->plistFilePath();
    // The list is replaced by a non-empty directory, which the save cannot overwrite.
    ASSERT_TRUE(QFile::remove(plist));
    ASSERT_TRUE(QDir().mkpath(QDir(plist).filePath(QStringLiteral("in-the-way"))));
    EXPECT_FALSE(model->saveData());
    // The failed save leaves the directory in place.
    EXPECT_TRUE(QFileInfo(plist).isDir());

    // A default-constructed model has no project to save to.
    ProjectDataModel bare;
    EXPECT_FALSE(bare.saveData());
}

// A long list goes to the file a piece at a time; a write that fails after some pieces leaves the earlier list
// whole and no piece behind.
TEST(ProjectStorage, ALongListThatFailsHalfWrittenLeavesTheEarlierOne)
{
    const auto model = ProjectTestSupport::projectWithPages(400);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->saveData());
    const QByteArray listBefore = TestFiles::read(model->plistFilePath());
    // 400 pages make the list larger than three 64 KiB pieces.
    ASSERT_GT(listBefore.size(), 3 * 64 * 1024) << "the list must span several pieces";
    const QSet<QString> filesBefore = ProjectTestSupport::folderFiles(*model);
    {
        // The change's own write waits behind the gate: the write the full disk stops is this save's.
        QueueGate gate(StoreQueue::shared());
        model->setDescription(QStringLiteral("changed"));
        // While this size limit of half the earlier list is in scope, the save fails part way.
        const FileSizeLimit full(listBefore.size() / 2);
        EXPECT_FALSE(model->saveData());
    }
    // Outside the scope, the list's bytes and the folder's set of files are both as they were
    // before, so no half-written file or leftover piece remains.
    EXPECT_EQ(TestFiles::read(model->plistFilePath()), listBefore);
    EXPECT_EQ(ProjectTestSupport::folderFiles(*model), filesBefore);
    // Without the limit the same change saves, and a reread sees it.
    ASSERT_TRUE(model->saveData());
    const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->description(), QStringLiteral("changed"));
}

// A value the writer cannot write, met part way through a long list (a date past the year 9999, which a binary
// list from an older file can hold), fails the save as a failed write does: the list on disk stays as it was,
// and nothing is left beside it.
TEST(ProjectStorage, AListTheWriterRefusesPartWayLeavesTheEarlierOne)
{
    QString name;
    QString path;
    {
        // The scope ends this first model before its file is edited behind its back.
        const auto written = ProjectTestSupport::projectWithPages(400);
        ASSERT_NE(written, nullptr);
        name = written->curProjectName();
        path = written->plistFilePath();
    }
    QVariantMap plist = PropertyList::read(path).value_or(QVariant()).toMap();
    QVariantList pages = plist.value(QStringLiteral("ImagesArray")).toList();
    ASSERT_EQ(pages.size(), 400);
    QVariantMap last = pages.last().toMap();
    // A value beyond what the writer accepts, placed on the last page so the failure comes late in
    // a long write.
    last.insert(QStringLiteral("ModifiedDate"), QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC));
    pages.last() = last;
    plist.insert(QStringLiteral("ImagesArray"), pages);
    // Binary, as the comment above says an older binary list can hold such a value.
    ASSERT_TRUE(PropertyList::write(path, plist, PropertyList::Format::Binary));
    const QByteArray listBefore = TestFiles::read(path);

    const auto model = ProjectDataModel::initWithProjectName(name);
    ASSERT_NE(model, nullptr);
    // The value does not stop the load; all 400 pages are read.
    ASSERT_EQ(model->imageCount(), 400);
    const QSet<QString> filesBefore = ProjectTestSupport::folderFiles(*model);
    {
        // The change's own write waits behind the gate, and finds the save has taken its turn when it runs.
        QueueGate gate(StoreQueue::shared());
        model->setDescription(QStringLiteral("changed"));
        EXPECT_FALSE(model->saveData());
    }
    EXPECT_EQ(TestFiles::read(model->plistFilePath()), listBefore);
    EXPECT_EQ(ProjectTestSupport::folderFiles(*model), filesBefore);
}

// The files of a deleted page go only once the list that no longer names them is on disk: a save that
// fails (a full disk) leaves them for the list that still does.
TEST(ProjectStorage, FilesOfADeletedPageStayUntilTheListWithoutThemIsWritten)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    const QString folder = model->projectDicPath();
    // Page 2's icon and snapshot paths, taken before deleting it.
    const QString icon = model->iconFullPathAtPage(2, false);
    const QString snapshot = model->snapshotFullPathAtPage(2, false);
    ASSERT_TRUE(QFileInfo::exists(icon) && QFileInfo::exists(snapshot));
    const QByteArray listBefore = TestFiles::read(model->plistFilePath());
    {
        // With a limit of 0, no list can be written while the deletion's work runs. waitForIdle
        // inside the scope makes that work finish while the limit still holds.
        const FileSizeLimit full(0);
        ASSERT_TRUE(model->deleteImageAtPage(2, false));
        StoreQueue::shared().waitForIdle();
    }
    // The list on disk still names page 2, so its files stay.
    EXPECT_EQ(TestFiles::read(model->plistFilePath()), listBefore);
    EXPECT_TRUE(QFileInfo::exists(icon)) << "the list on disk still names it";
    EXPECT_TRUE(QFileInfo::exists(snapshot));
    // Once a save succeeds, the list no longer names them and they go; the project folder stays.
    ASSERT_TRUE(model->saveData());
    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A save writes the list only when it holds something the list on disk does not; a change to the set-aside
// pages alone is such a change. (A repeated drawing set aside shares its lays with the drawing left in the
// list: taking it away changes nothing else.)
TEST(ProjectStorage, AChangeToTheSetAsidePagesAloneIsWritten)
{
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(model, nullptr);
    // Gives page 2 a repeat count of 1 before it is set aside, so it shares its lays with a page
    // still in the list, as the comment above describes.
    model->setKeyFrameDupCount(2, 1);
    ASSERT_TRUE(model->moveImageToTemporaryWithPage(2));
    ASSERT_TRUE(model->saveData());
    ASSERT_EQ(model->temporarysArray().size(), 1);
    // Deletes the only set-aside page. Nothing else changes, so the next save must still notice
    // this change and write it.
    ASSERT_TRUE(model->deleteImageAtPage(1, true));
    ASSERT_TRUE(model->saveData());
    const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
    ASSERT_NE(reread, nullptr);
    EXPECT_TRUE(reread->temporarysArray().isEmpty());
}

TEST(ProjectStorage, NamesThatCannotBeFolderNamesAreRefused)
{
    // A snapshot of every entry in the library folder, hidden ones included.
    const QSet<QString> before = [] {
        const QStringList names = QDir(AppPaths::libraryDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    // The empty name, dot names, names with a separator of either kind, and hidden names.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral(".hidden"), QStringLiteral("../x"), QStringLiteral("..\\x")}) {
        ProjectDataModel::LoadResult result{};
        // Each must give no model and report Refused.
        EXPECT_FALSE(ProjectDataModel::initWithProjectName(name, &result)) << name.toStdString();
        EXPECT_EQ(result, ProjectDataModel::LoadResult::Refused);
    }
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    // A rename to ".." is refused; a plain name is accepted and becomes the current name.
    EXPECT_FALSE(model->changeNameToString(QStringLiteral("..")));
    EXPECT_TRUE(model->changeNameToString(QStringLiteral("renamed")));
    EXPECT_EQ(model->curProjectName(), QStringLiteral("renamed"));
    const QStringList after = QDir(AppPaths::libraryDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // No refused name created or removed anything in the library folder, and the rename stayed
    // within it.
    EXPECT_EQ(QSet<QString>(after.cbegin(), after.cend()), before);
}

// Names in "Project.plist" come from project files made anywhere. None of them may make an operation
// read, write or delete outside the working folder.
TEST(ProjectStorage, CraftedNamesNeverReachOutsideTheWorkingFolder)
{
    QVariantMap plist = basePlist();
    // Page lay and icon names that climb one or two folders up, or name a subfolder or an absolute
    // path.
    plist[QStringLiteral("ImagesArray")] = QVariantList{
        page(QStringLiteral("../x"), QStringLiteral("../../y"), QStringLiteral("../victim")),
        page(QStringLiteral("ok1"), QStringLiteral("sub/z"), QStringLiteral("/abs")),
    };
    // A set-aside page with "..", an empty lay name and "." as its icon.
    plist[QStringLiteral("temporarysArray")] = QVariantList{page(QStringLiteral(".."), QString(), QStringLiteral("."))};
    plist[QStringLiteral("LaysDictionary")] = QVariantMap{{QStringLiteral("../x"), lay(1, {qint64(1)})}};
    plist[QStringLiteral("BackgroundName")] = QStringLiteral("../SSback");
    const QString name = projectWithPlist(plist, PropertyList::Format::Xml);

    // Files the names would reach, one folder and two folders up.
    const QDir projects(AppPaths::projectsDir());
    // Where the crafted names would land: "../x" and "../victim" in the projects folder, "../../y"
    // in the library folder.
    const QStringList sentinels = {projects.filePath(QStringLiteral("x.png")),
                                   projects.filePath(QStringLiteral("victimIcon.png")),
                                   projects.filePath(QStringLiteral("victimSnapshot.png")),
                                   QDir(AppPaths::libraryDir()).filePath(QStringLiteral("y.png"))};
    for (const QString& sentinel : sentinels)
        ASSERT_TRUE(ProjectTestSupport::writePng(sentinel, ProjectTestSupport::filledImage(QSize(2, 2), Qt::blue)));
    // Lists the plain files in both of those folders, so any created or removed file shows up in
    // the comparison.
    auto filesOutside = [&projects] {
        QStringList files = projects.entryList(QDir::Files | QDir::Hidden);
        files += QDir(AppPaths::libraryDir()).entryList(QDir::Files | QDir::Hidden);
        return files;
    };
    const QStringList before = filesOutside();

    const auto model = ProjectDataModel::initWithProjectName(name);
    ASSERT_TRUE(model);
    // The crafted background name is dropped on load, and the setter refuses it too.
    EXPECT_FALSE(model->curBackgroundName());
    EXPECT_FALSE(model->setCurBackgroundName(QStringLiteral("../SSback")));
    // Every name the model kept, with its file suffix added, must form a single safe path
    // component.
    for (const QList<PageInfo>& list : {model->imagesArray(), model->temporarysArray()}) {
        for (const PageInfo& info : list) {
            EXPECT_TRUE(SafePath::isSafeComponent(info.iconName + QStringLiteral("Icon.png"))) << info.iconName.toStdString();
            for (const QString& lay : info.laysArray)
                EXPECT_TRUE(SafePath::isSafeComponent(lay + QStringLiteral(".png"))) << lay.toStdString();
        }
    }
    // Lay paths on pages 1 and 2 resolve inside the project folder.
    for (qint64 p = 1; p <= 2; ++p) {
        for (qint64 position = 1; position <= 2; ++position)
            EXPECT_TRUE(SafePath::isInside(model->projectDicPath(), model->layFullPathAtPage(p, false, position)));
    }
    // Inserting or replacing with an unsafe name is refused.
    EXPECT_FALSE(model->insertImageWithLays({QStringLiteral("../x"), QStringLiteral("ok")}, QStringLiteral("icon"), 1));
    EXPECT_FALSE(model->insertImageWithLays({QStringLiteral("ok")}, QStringLiteral("../icon"), 1));
    EXPECT_FALSE(model->replaceLay(QStringLiteral("ok1"), QStringLiteral("../x"), 2));

    // A run of operations that each reach files by name. Afterwards every sentinel must still
    // exist, and the two folders must hold the same files as before.
    model->renameAllWithPageStart(0);
    model->copyImageAtPage(1);
    model->setPage(1, 2, false);
    model->deleteImageAtPages({1, 2, 3}, false);
    model->deleteImageAtPage(1, true);
    model->deleteLay(QStringLiteral("../x"));
    EXPECT_TRUE(model->saveData());
    for (const QString& sentinel : sentinels)
        EXPECT_TRUE(QFileInfo::exists(sentinel)) << sentinel.toStdString();
    EXPECT_EQ(filesOutside(), before);
    // Removes the sentinels so they do not leak into later tests.
    for (const QString& sentinel : sentinels)
        QFile::remove(sentinel);
}

TEST(ProjectStorage, AudioIsTheFirstOfTheKnownNames)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    const QDir folder(model->projectDicPath());
    // With no audio file in the folder, the path is empty.
    EXPECT_TRUE(model->audioPath().isEmpty());
    // Creates an empty file of the given name in the project folder.
    auto touch = [&folder](const char* name) { QFile(folder.filePath(QLatin1String(name))).open(QIODevice::WriteOnly); };
    touch("audio.WAV");
    EXPECT_EQ(model->audioPath(), folder.filePath(QStringLiteral("audio.WAV")));
    touch("audio.wav");
    touch("audio.caf");
    // Once audio.caf exists it is chosen over the WAV files, so it comes earlier in the order of
    // known names.
    EXPECT_EQ(model->audioPath(), folder.filePath(QStringLiteral("audio.caf")));
    // Each known name in turn is created, resolved, checked as a file the program keeps for
    // itself, and removed again.
    for (const char* name : {"audio.caf", "audio.CAF", "audio.wav", "audio.WAV", "audio.aif", "audio.AIF"}) {
        touch(name);
        EXPECT_TRUE(ProjectFileNames::isProgramFile(QFileInfo(model->audioPath()).fileName()));
        QFile::remove(folder.filePath(QLatin1String(name)));
    }
}

TEST(ProjectStorage, BackgroundChoiceAndPaths)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    const QDir folder(model->projectDicPath());
    // Maps each background name to the type and the paths it should give. The first one or two
    // letters of the name decide the type; no name, or an empty one, gives 0.
    const struct {
        std::optional<QString> name;
        int type;
        QString path;
        QString icon;
    } names[] = {
        {QStringLiteral("U"), 0, folder.filePath(QStringLiteral("background.png")), folder.filePath(QStringLiteral("backgroundIcon.png"))},
        {QStringLiteral("SS1"), 1, folder.filePath(QStringLiteral("background.png")), folder.filePath(QStringLiteral("backgroundIcon.png"))},
        {QStringLiteral("US1"), 2, folder.filePath(QStringLiteral("background.png")), folder.filePath(QStringLiteral("backgroundIcon.png"))},
        {QStringLiteral("SD1"), 3, {}, {}},
        {QStringLiteral("UD1"), 4, {}, {}},
        {QStringLiteral("SC1"), 5, {}, {}},
        {QStringLiteral("UC1"), 6, {}, {}},
        {std::nullopt, 0, folder.filePath(QStringLiteral("background.png")), folder.filePath(QStringLiteral("backgroundIcon.png"))},
        {QString(), 0, folder.filePath(QStringLiteral("background.png")), folder.filePath(QStringLiteral("backgroundIcon.png"))},
    };
    for (const auto& c : names) {
        // A colour is set before each name, so every row also checks that setting a name clears
        // the colour.
        model->setCurBackgroundColor(QColor(Qt::blue));
        EXPECT_TRUE(model->setCurBackgroundName(c.name));
        EXPECT_EQ(model->backgroundType(), c.type);
        // An empty name is stored as no name.
        EXPECT_EQ(model->curBackgroundName(), c.name && !c.name->isEmpty() ? c.name : std::nullopt);
        EXPECT_FALSE(model->curBackgroundColor());
        EXPECT_EQ(model->backgroundFullPath(), c.path);
        EXPECT_EQ(model->backgroundIconFullPath(), c.icon);
        // Files the program keeps for itself: no page's name may lead to them.
        for (const QString& path : {c.path, c.icon})
            EXPECT_TRUE(path.isEmpty() || ProjectFileNames::isProgramFile(QFileInfo(path).fileName())) << path.toStdString();
    }
    // A colour gives type 7 and clears the name. One colour file serves as both background and
    // icon, and it is drawn in that colour.
    EXPECT_TRUE(model->setCurBackgroundColor(QColor(0, 255, 0)));
    EXPECT_EQ(model->backgroundType(), 7);
    EXPECT_FALSE(model->curBackgroundName());
    EXPECT_EQ(model->backgroundFullPath(), folder.filePath(QStringLiteral("BCBackgroundColor.png")));
    EXPECT_EQ(model->backgroundIconFullPath(), model->backgroundFullPath());
    EXPECT_TRUE(ProjectFileNames::isProgramFile(QFileInfo(model->backgroundFullPath()).fileName()));
    EXPECT_TRUE(ProjectFileNames::isProgramFile(QFileInfo(model->plistFilePath()).fileName()));
    EXPECT_EQ(QImage(model->backgroundFullPath()).pixel(0, 0), qRgb(0, 255, 0));
    // Clearing the colour goes back to type 0.
    EXPECT_TRUE(model->setCurBackgroundColor(std::nullopt));
    EXPECT_EQ(model->backgroundType(), 0);
}

}  // namespace
