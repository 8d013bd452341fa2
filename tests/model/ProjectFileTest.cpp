/*
 * Checks the project file round trip of ProjectDataModel: saveToFile packs a project folder into a
 * password-protected zip archive, and initWithPTFilePath unpacks one back into the projects
 * folder. Archives come from three sources: the model's own save, writeArchive through
 * ZipArchiveWriter under any key, and ZipTestArchive for entries with hand-set sizes or checksums.
 * When Info-ZIP is installed, it checks the archives from outside. Each ProjectFileTest gets a
 * fresh scratch directory for archive files, but opened projects land in AppPaths::projectsDir, so
 * cases use uniqueProjectName to stay apart. The interrupted-save case reruns this binary as a
 * child through SpawnedTest and passes the library, project and file in three environment
 * variables; the child test skips unless they are set.
 */
#include "ProjectTestSupport.h"
#include "TestFiles.h"
#include "ZipTestArchive.h"

#include "model/ProjectDataModel.h"
#include "model/ZipArchiveWriter.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "support/SpawnedTest.h"
#include "support/SyncSpy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Contents = TestFiles::Contents;

// Name of the property list entry; several cases remove, replace or inflate this entry to build an
// archive that must fail to open.
const QString kPlist = QStringLiteral("Project.plist");

// The key the app's project files are written under, read from Settings as UTF-8 bytes, so the
// tests and Info-ZIP use the same password as the model.
QByteArray password()
{
    return Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8();
}

// Where an opened project of this name is expected to be unpacked: the projects directory joined
// with the bare name, with no extension.
QString folderOf(const QString& name)
{
    return QDir(AppPaths::projectsDir()).filePath(name);
}

// Writes an archive of the given files with our writer, under any password.
bool writeArchive(const QString& path, const Contents& files, const QByteArray& key)
{
    // The files are staged in a temporary directory because the writer takes a whole folder; the
    // directory is removed when the function returns, after commit.
    QTemporaryDir source;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        TestFiles::write(source.filePath(it.key()), it.value());
    ZipArchiveWriter writer(path, key);
    // The filter accepts every path, so stray files such as notes.txt really go into the archive
    // and the opening side must leave them out. open, addFolder and commit run in that order, and
    // the && stops at the first failure.
    return writer.open() && writer.addFolder(source.path(), [](const QString&) { return true; }) && writer.commit();
}

// The interrupted save runs in a child, this test binary started anew with one test and these variables.
const QString kChildLibrary = QStringLiteral("PELTRA_SAVE_CHILD_LIBRARY");
const QString kChildProject = QStringLiteral("PELTRA_SAVE_CHILD_PROJECT");
// Path of the archive the child overwrites; the parent reads it afterwards to see that it is
// unchanged.
const QString kChildFile = QStringLiteral("PELTRA_SAVE_CHILD_FILE");

// Gives each test a fresh scratch directory for archive files and unzip targets; projects opened
// into AppPaths::projectsDir are outside it and are not removed with it.
class ProjectFileTest : public ::testing::Test {
protected:
    // An invalid temporary directory would make every path() point nowhere, so the test stops here
    // instead of failing later with misleading file errors.
    void SetUp() override { ASSERT_TRUE(scratch.isValid()); }

    QString path(const QString& relative) const { return scratch.filePath(relative); }

    // A saved three-page project with what a project file must carry: a hidden lay, a plain background,
    // speed, description, a sound named in upper case, and a file that is not carried.
    std::shared_ptr<ProjectDataModel> richProject()
    {
        auto model = ProjectTestSupport::projectWithPages(3);
        // A null model is returned as is; every caller asserts on it.
        if (!model)
            return model;
        // Pages and lays are counted from 1: this hides lay 2 of page 2, which the opening checks
        // read back with isOpenWithPage(2, 2).
        EXPECT_TRUE(model->setPage(2, 2, false));
        EXPECT_TRUE(model->setCurBackgroundColor(QColor(255, 0, 0)));
        model->setAnimationSpeed(0.5f);
        model->setDescription(QStringLiteral("about"));
        EXPECT_TRUE(model->saveData());
        // The two files are written after saveData, straight into the folder. The upper-case sound
        // (5000 random bytes from seed 3) must still be found on opening, while notes.txt is the
        // file carried() leaves out.
        TestFiles::write(QDir(model->projectDicPath()).filePath(QStringLiteral("audio.WAV")), TestFiles::randomBytes(5000, 3));
        TestFiles::write(QDir(model->projectDicPath()).filePath(QStringLiteral("notes.txt")), "not carried");
        return model;
    }

    // The folder's files as a project file carries them.
    static Contents carried(const ProjectDataModel& model)
    {
        // Snapshot of everything in the folder minus notes.txt, the one file richProject adds that
        // a project file does not carry; it is the expected set after opening.
        Contents contents = TestFiles::contentsOf(model.projectDicPath());
        contents.remove(QStringLiteral("notes.txt"));
        return contents;
    }

    QTemporaryDir scratch;
};

TEST_F(ProjectFileTest, SavedAndOpenedUnderAnotherNameTheProjectAndItsSoundComeBack)
{
    const auto model = richProject();
    ASSERT_NE(model, nullptr);
    // A link in the folder is no file of the project, whatever it points at.
    const Contents expected = carried(*model);
    TestFiles::write(path(QStringLiteral("outside.png")), "not the project's");
    // The link is made after the expected snapshot, so the comparison at the end proves it was
    // neither saved nor recreated as Linked.png.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside.png")),
                            QDir(model->projectDicPath()).filePath(QStringLiteral("Linked.png"))));
    const QString name = ProjectTestSupport::uniqueProjectName();
    // The file takes a fresh name, not the source project's, so opening must make a new folder
    // named after the file, as curProjectName and projectDicPath show.
    const QString file = path(name + QStringLiteral(".pt"));
    QString error;
    ASSERT_TRUE(model->saveToFile(file, &error)) << error.toStdString();

    const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->curProjectName(), name);
    EXPECT_EQ(opened->projectDicPath(), folderOf(name));
    EXPECT_EQ(opened->imagesArray(), model->imagesArray());
    EXPECT_EQ(opened->laysDictionary(), model->laysDictionary());
    EXPECT_FALSE(opened->isOpenWithPage(2, 2));
    EXPECT_TRUE(opened->isOpenWithPage(2, 1));
    EXPECT_EQ(opened->backgroundType(), 7);
    ASSERT_TRUE(opened->curBackgroundColor());
    EXPECT_EQ(opened->curBackgroundColor()->rgba(), QColor(255, 0, 0).rgba());
    EXPECT_EQ(opened->animationSpeed(), 0.5f);
    EXPECT_EQ(opened->description(), QStringLiteral("about"));
    EXPECT_EQ(QFileInfo(opened->audioPath()).fileName(), QStringLiteral("audio.WAV"));
    // The whole opened folder is compared byte for byte with the snapshot: sound, property list
    // and images, and nothing else.
    EXPECT_EQ(TestFiles::contentsOf(opened->projectDicPath()), expected);
}

// A sound of several minutes, larger than any picture may be, is no bomb: it comes back whole.
TEST_F(ProjectFileTest, ALongSoundOpensWithItsProject)
{
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_TRUE(model->saveData());
    const QByteArray sound = TestFiles::wavTone(180, 44100, 2);
    // 24 shifted left by 20 is 24 MiB; the assertion keeps the case from quietly turning into a
    // small file if the tone generator changes.
    ASSERT_GT(sound.size(), qint64(24) << 20);
    TestFiles::write(QDir(model->projectDicPath()).filePath(QStringLiteral("audio.wav")), sound);
    const QString name = ProjectTestSupport::uniqueProjectName();
    const QString file = path(name + QStringLiteral(".pt"));
    QString error;
    ASSERT_TRUE(model->saveToFile(file, &error)) << error.toStdString();

    const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(QFileInfo(opened->audioPath()).fileName(), QStringLiteral("audio.wav"));
    // Compared with == instead of EXPECT_EQ so that a mismatch does not print two buffers of tens
    // of megabytes.
    EXPECT_TRUE(TestFiles::read(opened->audioPath()) == sound);
}

TEST_F(ProjectFileTest, InfoZipOpensOurProjectFileWithThePasswordOnly)
{
    if (!TestFiles::haveInfoZip())
        GTEST_SKIP() << "Info-ZIP is not installed";
    const auto model = richProject();
    ASSERT_NE(model, nullptr);
    const QString file = path(QStringLiteral("Walk.pt"));
    ASSERT_TRUE(model->saveToFile(file));

    // -P passes the password and -d the target directory; exit status 0 means unzip extracted
    // every entry without error.
    EXPECT_EQ(TestFiles::runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-P"), QString::fromLatin1(password()),
                                                           file, QStringLiteral("-d"), path(QStringLiteral("good"))}),
              0);
    const Contents expected = carried(*model);
    // These two checks make sure the comparison below covers the sound and the property list, not
    // an empty set.
    EXPECT_TRUE(expected.contains(QStringLiteral("audio.WAV")));
    EXPECT_TRUE(expected.contains(kPlist));
    EXPECT_EQ(TestFiles::contentsOf(path(QStringLiteral("good"))), expected);
    // -o overwrites without asking, so unzip never stops to wait for an answer on its input.
    EXPECT_NE(TestFiles::runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-P"),
                                                           QStringLiteral("wrong"), file, QStringLiteral("-d"), path(QStringLiteral("bad"))}),
              0);
    // Whatever unzip left in bad, it must not be the project, which shows the entries are really
    // encrypted.
    EXPECT_NE(TestFiles::contentsOf(path(QStringLiteral("bad"))), expected);
}

TEST_F(ProjectFileTest, AFolderZippedByInfoZipOpensOverAnExistingFolderOfItsName)
{
    if (!TestFiles::haveInfoZip())
        GTEST_SKIP() << "Info-ZIP is not installed";
    const auto model = richProject();
    ASSERT_NE(model, nullptr);
    const QString name = ProjectTestSupport::uniqueProjectName();
    // The extension is upper-case PT2, so opening must accept that form too, as formatWithString
    // does at the end of the file.
    const QString file = path(name + QStringLiteral(".PT2"));
    // zip runs with the project folder as its working directory (the third argument), so entry
    // names are relative to it and include every file, notes.txt too.
    ASSERT_EQ(TestFiles::runTool(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-P"),
                                                         QString::fromLatin1(password()), file, QStringLiteral(".")},
                                 model->projectDicPath()),
              0);
    // An older project of the same name: its files of the same names are replaced, the others stay.
    TestFiles::write(QDir(folderOf(name)).filePath(kPlist), "older");
    // keep.png has no counterpart in the archive and must survive the open; Project.plist has one,
    // so its older contents must be replaced.
    TestFiles::write(QDir(folderOf(name)).filePath(QStringLiteral("keep.png")), "keep");

    QString error;
    const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->curProjectName(), name);
    EXPECT_EQ(opened->imagesArray(), model->imagesArray());
    // Info-ZIP took the stray text file too; it is no part of the project and stays out.
    Contents expected = carried(*model);
    expected.insert(QStringLiteral("keep.png"), "keep");
    EXPECT_EQ(TestFiles::contentsOf(opened->projectDicPath()), expected);
}

// A three-page project (the middle ground of page 2 hidden, a red background, speed 0.5, "about", a sound)
// saved by the program's earlier writer (entry dates as counts of seconds, encryption of its own) and by
// today's on libzip: both open whole, with what Info-ZIP finds in them.
TEST_F(ProjectFileTest, ProjectFilesOfTheEarlierAndOfTodaysWriterOpen)
{
    // Both fixtures hold the same project, so one set of checks runs over each; SCOPED_TRACE names
    // the one that failed.
    for (const char* fixture : {"OldWriter.pt", "LibzipWriter.pt"}) {
        SCOPED_TRACE(fixture);
        // Each fixture is copied under a fresh name, so it opens into its own folder instead of
        // the second overwriting the first.
        const QString file = path(ProjectTestSupport::uniqueProjectName() + QStringLiteral(".pt"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELTRA_TEST_DATA_DIR "/project-files/") + QString::fromLatin1(fixture), file));
        QString error;
        const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
        ASSERT_TRUE(opened) << error.toStdString();
        EXPECT_EQ(opened->imageCount(), 3);
        EXPECT_FALSE(opened->isOpenWithPage(2, 2));
        EXPECT_TRUE(opened->isOpenWithPage(2, 1));
        ASSERT_TRUE(opened->curBackgroundColor());
        EXPECT_EQ(opened->curBackgroundColor()->rgba(), QColor(255, 0, 0).rgba());
        EXPECT_EQ(opened->animationSpeed(), 0.5f);
        EXPECT_EQ(opened->description(), QStringLiteral("about"));
        EXPECT_EQ(QFileInfo(opened->audioPath()).fileName(), QStringLiteral("audio.WAV"));
        // One pixel of this lay image is decoded and compared, so the image bytes, not only the
        // property list, must come through.
        EXPECT_EQ(QImage(opened->layFullPathAtPage(3, false, 1)).pixel(100, 300), QColor(Qt::blue).rgba());
        if (!TestFiles::haveInfoZip())
            continue;
        const QString unpacked = path(QStringLiteral("infozip-") + QString::fromLatin1(fixture));
        ASSERT_EQ(TestFiles::runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-P"),
                                                               QString::fromLatin1(password()), file, QStringLiteral("-d"), unpacked}),
                  0);
        // The model's folder must hold exactly what Info-ZIP extracts; any extra entry in a
        // fixture that the model leaves out would fail this.
        EXPECT_EQ(TestFiles::contentsOf(opened->projectDicPath()), TestFiles::contentsOf(unpacked));
    }
}

TEST_F(ProjectFileTest, OnlyWhatAProjectFileCarriesIsUnpacked)
{
    const auto source = richProject();
    ASSERT_NE(source, nullptr);
    Contents files = carried(*source);
    const Contents expected = files;
    files.insert(QStringLiteral("notes.txt"), "no part of a project");
    // A file in a subfolder must be left out as well: the expected set has no extra directory.
    files.insert(QStringLiteral("extra/tool.sh"), "no part of a project");
    const QString name = ProjectTestSupport::uniqueProjectName();
    const QString file = path(name + QStringLiteral(".pt"));
    // writeArchive takes every staged file, so the archive really holds both extras and opening is
    // what must drop them.
    ASSERT_TRUE(writeArchive(file, files, password()));
    QString error;
    const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(TestFiles::contentsOf(opened->projectDicPath()), expected);
}

TEST_F(ProjectFileTest, AFifoNamedAsAProjectFileIsRefusedAtOnce)
{
    const QString fifo = path(ProjectTestSupport::uniqueProjectName() + QStringLiteral(".pt"));
    // Opening a FIFO for reading blocks until a writer appears, so the model must check the file
    // type before reading, or this call would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(ProjectDataModel::initWithPTFilePath(fifo, &error));
    EXPECT_TRUE(error.contains(QLatin1String("not a regular file"))) << error.toStdString();
}

TEST_F(ProjectFileTest, ABadProjectFileIsReportedAndChangesNoFolder)
{
    const auto source = richProject();
    ASSERT_NE(source, nullptr);
    const QString good = path(QStringLiteral("good.pt"));
    ASSERT_TRUE(source->saveToFile(good));
    // The good file's bytes are kept for the truncated case, which writes their first half.
    const QByteArray goodBytes = TestFiles::read(good);
    Contents project = carried(*source);
    // A 64 KiB random entry gives the archive a large body, so one third of the way in is more
    // likely entry data than headers.
    project.insert(QStringLiteral("big.png"), TestFiles::randomBytes(64 * 1024, 4));

    // The user already has a project of the name the bad files carry.
    const auto existing = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(existing, nullptr);
    // Every bad file is named after this existing project, so a failed open that wrote into its
    // folder would show against before.
    const QString name = existing->curProjectName();
    const Contents before = TestFiles::contentsOf(existing->projectDicPath());
    // The projects directory is snapshotted too, so a leftover folder under any other name is
    // caught.
    const QStringList projectsBefore = TestFiles::entriesOf(AppPaths::projectsDir());

    QByteArray corrupt;
    {
        const QString file = path(QStringLiteral("big.pt"));
        ASSERT_TRUE(writeArchive(file, project, password()));
        corrupt = TestFiles::read(file);
        // XORs 16 bytes starting at one third of the archive with 0x5a; every byte changes, since
        // x ^ 0x5a equals x for no x.
        for (qsizetype at = corrupt.size() / 3; at < corrupt.size() / 3 + 16; ++at)
            corrupt[at] = static_cast<char>(corrupt[at] ^ 0x5a);
    }
    Contents noPlist = project;
    noPlist.remove(kPlist);
    Contents badPlist = project;
    badPlist.insert(kPlist, "this is no property list");
    // The project with one entry that truthfully inflates to `size` zero bytes, a small file all the same.
    const auto withBomb = [&project](const QString& file, const QString& entry, qint64 size) {
        QList<ZipTestArchive::Entry> entries;
        for (auto it = project.cbegin(); it != project.cend(); ++it) {
            // The entry to inflate is skipped among the real files and appended as zeros, so the
            // archive has exactly one entry of that name.
            if (it.key() != entry)
                entries.append(ZipTestArchive::file(it.key().toUtf8(), it.value()));
        }
        entries.append(ZipTestArchive::zeros(entry.toUtf8(), size));
        return ZipTestArchive::write(file, entries);
    };
    const struct {
        const char* label;
        std::function<bool(const QString& file)> make;
        const char* told = nullptr;  // what the message must name, when it must
    } cases[] = {
        {"another password", [&](const QString& f) { return writeArchive(f, project, "another password"); }},
        {"truncated", [&](const QString& f) { TestFiles::write(f, goodBytes.left(goodBytes.size() / 2)); return true; }},
        {"corrupt data", [&](const QString& f) { TestFiles::write(f, corrupt); return true; }},
        {"not an archive", [&](const QString& f) { TestFiles::write(f, "plain text"); return true; }},
        {"empty file", [&](const QString& f) { TestFiles::write(f, {}); return true; }},
        {"no Project.plist", [&](const QString& f) { return writeArchive(f, noPlist, password()); }},
        {"unreadable Project.plist", [&](const QString& f) { return writeArchive(f, badPlist, password()); }},
        {"missing file", [&](const QString&) { return true; }},
        {"a sound of 2 GiB", [&](const QString& f) { return withBomb(f, QStringLiteral("audio.wav"), qint64(2) << 30); },
         "\"audio.wav\""},
        {"a property list of 1 GiB", [&](const QString& f) { return withBomb(f, kPlist, qint64(1) << 30); },
         "\"Project.plist\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own directory bad1, bad2 and so on, but the file is always name.pt,
        // so every archive would open into the existing project's folder.
        const QString file = path(QStringLiteral("bad%1/%2.pt").arg(++n).arg(name));
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(c.make(file));
        QString error;
        EXPECT_FALSE(ProjectDataModel::initWithPTFilePath(file, &error));
        EXPECT_FALSE(error.isEmpty());
        if (c.told) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.told))) << error.toStdString();
        }
        // After each failure the existing folder and the list of projects must be exactly as they
        // were before.
        EXPECT_EQ(TestFiles::contentsOf(folderOf(name)), before);
        EXPECT_EQ(TestFiles::entriesOf(AppPaths::projectsDir()), projectsBefore);
    }
    // The same files under the right password are a project: the cases fail for their faults alone.
    const QString control = path(ProjectTestSupport::uniqueProjectName() + QStringLiteral(".pt"));
    // The control uses a fresh name; under name it would replace the existing project.
    ASSERT_TRUE(writeArchive(control, project, password()));
    QString error;
    EXPECT_TRUE(ProjectDataModel::initWithPTFilePath(control, &error)) << error.toStdString();
}

// The page the editor opens the project at, its last, is drawn as the editor shows it (the background,
// then the shown lays) while the rest is unpacked; a file that fails after it changes nothing all the same.
TEST_F(ProjectFileTest, TheOpeningPageIsHandedOverAsSoonAsItIsUnpacked)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->setCurBackgroundColor(QColor(255, 0, 0)));
    // Opening the background makes the red colour part of the drawn page.
    model->setBackgroundOpen(true);
    // The last page's lay names; lays[0] and lays[1] are overwritten below with PNG files named
    // after them.
    const QStringList lays = model->imagesArray().last().laysArray;
    const QDir folder(model->projectDicPath());
    // A transparent image of the drawing size whose top-left 100 by 100 square is blue.
    QImage corner = ProjectTestSupport::filledImage(gDrawingSize, Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            corner.setPixelColor(x, y, Qt::blue);
    ASSERT_TRUE(ProjectTestSupport::writePng(folder.filePath(lays[0] + QStringLiteral(".png")), corner));
    ASSERT_TRUE(ProjectTestSupport::writePng(folder.filePath(lays[1] + QStringLiteral(".png")),
                                             ProjectTestSupport::filledImage(gDrawingSize, Qt::green)));
    // Lays count from 1 here, so lay 2 of page 3 is lays[1].
    ASSERT_TRUE(model->setPage(3, 2, false));  // the green lay is hidden
    ASSERT_TRUE(model->saveData());
    const QString file = path(ProjectTestSupport::uniqueProjectName() + QStringLiteral(".pt"));
    ASSERT_TRUE(model->saveToFile(file));

    QList<QImage> pages;
    QString error;
    // This overload takes the project name, a fourth argument left default-constructed, and a
    // callback that receives the drawn opening page.
    ASSERT_TRUE(ProjectDataModel::initWithPTFilePath(file, QFileInfo(file).completeBaseName(), &error, {},
                                                     [&pages](const QImage& page) { pages.append(page); }))
        << error.toStdString();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), gDrawingSize);
    // (10, 10) lies inside the blue square of the first lay.
    EXPECT_EQ(pages[0].pixelColor(10, 10), QColor(Qt::blue));
    // (600, 600) lies outside the square: red there means the background is drawn beneath the lays
    // and the hidden green lay is skipped.
    EXPECT_EQ(pages[0].pixelColor(600, 600), QColor(255, 0, 0)) << "the background shows, the hidden lay does not";

    // The same project, its entries plain, with a damaged entry after them.
    QList<ZipTestArchive::Entry> entries;
    // These entries are written plain by ZipTestArchive, and the damaged one is appended after all
    // of them, so it is read after the opening page's files.
    const Contents files = carried(*model);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.append(ZipTestArchive::file(it.key().toUtf8(), it.value()));
    ZipTestArchive::Entry damaged = ZipTestArchive::file("late.png", "payload");
    // A wrong CRC for its data, so the entry fails only when it is read, after the callback has
    // already run.
    damaged.crc = 12345;
    entries.append(damaged);
    const QString name = ProjectTestSupport::uniqueProjectName();
    const QString bad = path(name + QStringLiteral(".pt"));
    ASSERT_TRUE(ZipTestArchive::write(bad, entries));
    const QStringList projectsBefore = TestFiles::entriesOf(AppPaths::projectsDir());
    pages.clear();
    // The file's name is passed as the project name, so a folder left under it would show in
    // projectsBefore.
    EXPECT_FALSE(ProjectDataModel::initWithPTFilePath(bad, name, &error, {},
                                                      [&pages](const QImage& page) { pages.append(page); }));
    EXPECT_EQ(pages.size(), 1) << "handed over before the damage was met";
    EXPECT_TRUE(error.contains(QStringLiteral("late.png"))) << error.toStdString();
    EXPECT_EQ(TestFiles::entriesOf(AppPaths::projectsDir()), projectsBefore) << "nothing half-made is left";
}

// The child's part: a save of the parent's project that the file-size limit kills part-way.
TEST(ProjectFileChild, SaveUnderAFileSizeLimit)
{
    // Run with the whole suite, this test does nothing; only the spawned child sees the variables
    // set.
    if (qEnvironmentVariableIsEmpty(qPrintable(kChildLibrary)))
        GTEST_SKIP() << "started by AnInterruptedSaveLeavesTheEarlierFileWhole only";
    SpawnedTest::becomeChild();
    AppPaths::setLibraryDir(qEnvironmentVariable(qPrintable(kChildLibrary)));
    ProjectDataModel::LoadResult result{};
    // The child reads the project from disk by name, which is why the parent waits for writes
    // before spawning it.
    const auto model = ProjectDataModel::initWithProjectName(qEnvironmentVariable(qPrintable(kChildProject)), &result);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(result, ProjectDataModel::LoadResult::Read);
    // A 256 KiB soft and hard limit on file size: writing past it raises SIGXFSZ, whose default
    // action, restored next, ends the process.
    const rlimit small{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    // The project holds a 1 MiB random picture, so the archive passes the limit and the process
    // dies inside this call. _Exit is reached only if it did not, and it leaves without running
    // destructors.
    model->saveToFile(qEnvironmentVariable(qPrintable(kChildFile)));
    std::_Exit(0);
}

TEST_F(ProjectFileTest, AnInterruptedSaveLeavesTheEarlierFileWhole)
{
    const auto model = richProject();
    ASSERT_NE(model, nullptr);
    // One MiB of random bytes, which hardly compress, is more than the child's 256 KiB limit, so
    // the child's save cannot finish.
    TestFiles::write(QDir(model->projectDicPath()).filePath(QStringLiteral("big.png")), TestFiles::randomBytes(1024 * 1024, 5));
    // The file sits alone in out, so anything a failed save leaves beside it shows as an extra
    // entry.
    const QString file = path(QStringLiteral("out/Walk.pt"));
    QDir().mkpath(path(QStringLiteral("out")));
    ASSERT_TRUE(model->saveToFile(file));
    const QByteArray earlier = TestFiles::read(file);

    // A folder without its property list is no project: saving it must not replace the file, and with
    // removal asked the folder must stay.
    const QString plist = model->plistFilePath();
    ASSERT_TRUE(QFile::rename(plist, plist + QStringLiteral(".aside")));
    QString error;
    EXPECT_FALSE(model->saveToFileWithRemove(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(model->projectDicPath()).isDir());
    EXPECT_EQ(TestFiles::read(file), earlier);
    // Only Walk.pt may remain: the refused save leaves no temporary file next to it.
    EXPECT_EQ(TestFiles::entriesOf(path(QStringLiteral("out"))), QStringList{QStringLiteral("Walk.pt")});
    ASSERT_TRUE(QFile::rename(plist + QStringLiteral(".aside"), plist));

    // The process dies part-way through writing the new archive (the file-size limit kills it).
    ASSERT_TRUE(model->createImageAtPage(4));
    // The child reads the project from disk: all of it must be there.
    ProjectTestSupport::waitForWrites();
    // Runs this binary again with just the child test and the three variables; the status is read
    // with the wait macros.
    const int status = SpawnedTest::run(QStringLiteral("ProjectFileChild.SaveUnderAFileSizeLimit"),
                                        {{kChildLibrary, AppPaths::libraryDir()},
                                         {kChildProject, model->curProjectName()},
                                         {kChildFile, file}});
    // Death by SIGXFSZ proves the save was cut off mid-write; a normal exit would mean the limit
    // was never reached and the next check would prove nothing.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not interrupted: " << status;
    EXPECT_EQ(TestFiles::read(file), earlier);
}

// The disk reports the lost write only as the finished archive is synced: the save answers false with the
// reason, and the earlier file stays as it was.
TEST_F(ProjectFileTest, ASaveWhoseArchiveIsLostAtTheSyncFailsAndKeepsTheEarlierFile)
{
    const auto model = richProject();
    ASSERT_NE(model, nullptr);
    const QString file = path(QStringLiteral("Walk.pt"));
    ASSERT_TRUE(model->saveToFile(file));
    const QByteArray earlier = TestFiles::read(file);
    // The list on disk is the newest: the save writes only the archive.
    ProjectTestSupport::waitForWrites();
    QString error;
    {
        // The spy lives only inside these braces, so the checks below read the file without it.
        const SyncSpy lostWrite(SyncSpy::lostWrite);
        EXPECT_FALSE(model->saveToFile(file, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TestFiles::read(file), earlier);
    // No temporary archive may be left in the scratch directory beside Walk.pt.
    EXPECT_EQ(TestFiles::entriesOf(scratch.path()), QStringList{QStringLiteral("Walk.pt")});
}

TEST_F(ProjectFileTest, SaveWithRemoveDeletesTheFolderOnlyAfterTheFileIsWritten)
{
    const auto model = ProjectTestSupport::projectWithPages(2);
    ASSERT_NE(model, nullptr);
    const QString folder = model->projectDicPath();
    // Snapshot taken before the save; the reopened folder must match it.
    const Contents contents = TestFiles::contentsOf(folder);
    const QString name = ProjectTestSupport::uniqueProjectName();
    ASSERT_TRUE(model->saveToFileWithRemove(path(name + QStringLiteral(".pt"))));
    // The folder is gone only because the file was written first, and the reopen below reads
    // everything back from that file.
    EXPECT_FALSE(QFileInfo::exists(folder));

    const auto opened = ProjectDataModel::initWithPTFilePath(path(name + QStringLiteral(".pt")));
    ASSERT_TRUE(opened);
    // Reading a project without a background writes its transparent colour file.
    Contents reopened = TestFiles::contentsOf(opened->projectDicPath());
    reopened.remove(QStringLiteral("BCBackgroundColor.png"));
    EXPECT_EQ(reopened, contents);
}

TEST_F(ProjectFileTest, TheProjectNameIsTheFileNameWithoutItsLastExtensionAndMustBeSafe)
{
    const auto model = ProjectTestSupport::projectWithPages(1);
    ASSERT_NE(model, nullptr);
    const QString good = path(QStringLiteral("good.pt"));
    ASSERT_TRUE(model->saveToFile(good));
    const QString prefix = ProjectTestSupport::uniqueProjectName();
    // The last extension is dropped in any case, and what remains is the name. So ".v2.pt" keeps
    // ".v2" and "-bare" is taken whole. "..pt" would give "." and "...pt" would give "..", both
    // path components; ".pt" gives an empty name and ".hidden.pt" a name starting with a dot; all
    // four are refused.
    const struct {
        QString fileName;
        QString projectName;  // empty: refused
    } cases[] = {
        {prefix + QStringLiteral("-walk.PT2"), prefix + QStringLiteral("-walk")},
        {prefix + QStringLiteral(" a b.pt2"), prefix + QStringLiteral(" a b")},
        {prefix + QStringLiteral(".v2.pt"), prefix + QStringLiteral(".v2")},
        {prefix + QStringLiteral("-bare"), prefix + QStringLiteral("-bare")},
        {QStringLiteral("..pt"), {}},
        {QStringLiteral("...pt"), {}},
        {QStringLiteral(".pt"), {}},
        {QStringLiteral(".hidden.pt"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        const QString file = path(QStringLiteral("names/") + c.fileName);
        // Every case holds the same good archive, so only the file name decides the outcome.
        TestFiles::write(file, TestFiles::read(good));
        const QString library = AppPaths::libraryDir();
        const QStringList libraryBefore = TestFiles::entriesOf(library);
        const QStringList projectsBefore = TestFiles::entriesOf(AppPaths::projectsDir());
        // The library and the directory above it are snapshotted, so a name resolving upward
        // through "." or ".." would show as a change.
        const QStringList aboveBefore = TestFiles::entriesOf(QFileInfo(library).path());

        QString error;
        const auto opened = ProjectDataModel::initWithPTFilePath(file, &error);
        if (c.projectName.isEmpty()) {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(TestFiles::entriesOf(AppPaths::projectsDir()), projectsBefore);
        } else {
            ASSERT_TRUE(opened) << error.toStdString();
            EXPECT_EQ(opened->curProjectName(), c.projectName);
            EXPECT_EQ(opened->projectDicPath(), folderOf(c.projectName));
            EXPECT_EQ(opened->imagesArray(), model->imagesArray());
        }
        EXPECT_EQ(TestFiles::entriesOf(library), libraryBefore);
        EXPECT_EQ(TestFiles::entriesOf(QFileInfo(library).path()), aboveBefore);
    }
}

TEST_F(ProjectFileTest, FilesOfOneNameOpenedTogetherEachReadTheirOwnProject)
{
    const QString name = ProjectTestSupport::uniqueProjectName();
    // Four archives of one name in separate directories, holding 1 to 4 pages, all open into the
    // same project folder at once; each model must still count its own file's pages.
    constexpr int kFiles = 4;
    for (int i = 1; i <= kFiles; ++i) {
        const auto model = ProjectTestSupport::projectWithPages(i);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(QDir().mkpath(path(QString::number(i))));
        ASSERT_TRUE(model->saveToFile(path(QStringLiteral("%1/%2.pt").arg(i).arg(name))));
    }
    std::shared_ptr<ProjectDataModel> opened[kFiles];
    std::vector<std::thread> threads;
    for (int i = 0; i < kFiles; ++i)
        threads.emplace_back([&, i] { opened[i] = ProjectDataModel::initWithPTFilePath(path(QStringLiteral("%1/%2.pt").arg(i + 1).arg(name))); });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kFiles; ++i) {
        ASSERT_TRUE(opened[i]);
        EXPECT_EQ(opened[i]->imageCount(), i + 1);
    }
}

TEST(ProjectFileFormatTest, FormatNumbersFollowTheExtensionInAnyCase)
{
    using Format = ProjectDataModel::ProjectFileFormat;
    const struct {
        const char* string;
        Format format;
    } cases[] = {
        {"/home/a/Walk.pt", Format::PT}, {"Walk.PT", Format::PT},  {"Walk.pdf", Format::PDF}, {"Walk.PT2", Format::PT2},
        {"a.b/Walk.pt2", Format::PT2},   {"pt", Format::Unknown},  {"", Format::Unknown},     {"Walk.zip", Format::Unknown},
        {"Walk.pt.txt", Format::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectDataModel::formatWithString(QString::fromLatin1(c.string)), c.format) << c.string;
    // The numeric values are checked, not only the names, so renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(Format::PT), 1);
    EXPECT_EQ(static_cast<int>(Format::PDF), 2);
    EXPECT_EQ(static_cast<int>(Format::PT2), 3);
    EXPECT_EQ(ProjectDataModel::extentionWithFormat(Format::PT), QStringLiteral("pt"));
    EXPECT_EQ(ProjectDataModel::extentionWithFormat(Format::PDF), QStringLiteral("pdf"));
    EXPECT_EQ(ProjectDataModel::extentionWithFormat(Format::PT2), QStringLiteral("pt2"));
    EXPECT_EQ(ProjectDataModel::extentionWithFormat(Format::Unknown), std::nullopt);
    // 7 matches no enumerator with an extension, and the conversion must answer nullopt rather
    // than an extension.
    EXPECT_EQ(ProjectDataModel::extentionWithFormat(static_cast<Format>(7)), std::nullopt);
}

}  // namespace
