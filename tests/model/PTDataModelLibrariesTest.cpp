#include "PTDataModelFixture.h"

#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "platform/SerialQueue.h"
#include "platform/NotificationNames.h"
#include "support/FileSizeLimit.h"
#include "support/NoticeSpy.h"
#include "support/SpawnedTest.h"
#include "support/WaitUntil.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <csignal>
#include <functional>
#include <random>

#include <unistd.h>

namespace {

QStringList strings(const QVariant& list)
{
    QStringList result;
    for (const QVariant& entry : list.toList())
        result.append(entry.toString());
    return result;
}

using PTDataModelLibrariesTest = PTDataModelFixture;

// The killed change runs in a child, this test binary started anew with one test and these variables.
const QString kChildRoot = QStringLiteral("PELTRA_BACKGROUND_CHILD_ROOT");
const QString kChildFirst = QStringLiteral("PELTRA_BACKGROUND_CHILD_FIRST");
const QString kChildSecond = QStringLiteral("PELTRA_BACKGROUND_CHILD_SECOND");
const QString kChildCopy = QStringLiteral("PELTRA_BACKGROUND_CHILD_COPY");
const QString kChildIcon = QStringLiteral("PELTRA_BACKGROUND_CHILD_ICON");
const QString kChildReady = QStringLiteral("PELTRA_BACKGROUND_CHILD_READY");

}  // namespace

// The libraries reach the model's background-editing state and save the model's defaults.
TEST_F(PTDataModelLibrariesTest, EditedBackgroundCannotBeDeletedAndChangesAreSaved)
{
    startWithProjects({"A"});
    const QString name = model().backgroundLibrary().createEmptyBackground(true);
    ASSERT_TRUE(name.startsWith("US"));
    EXPECT_TRUE(model().editBackground());
    EXPECT_EQ(model().editBackgroundName(), name);
    EXPECT_EQ(model().editedBackgroundName(), name);
    const PTDataModel::BackgroundEditing editing = model().backgroundEditing();
    EXPECT_TRUE(editing.editing);
    EXPECT_EQ(editing.name, name);
    EXPECT_TRUE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));

    EXPECT_FALSE(model().backgroundLibrary().deleteBackgroundWithName(name));
    model().setEditBackground(false);
    EXPECT_EQ(model().editedBackgroundName(), "");
    EXPECT_TRUE(model().backgroundLibrary().deleteBackgroundWithName(name));
    EXPECT_FALSE(model().backgroundLibrary().backgroundsNameArray().contains(name));
    EXPECT_FALSE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));
}

TEST_F(PTDataModelLibrariesTest, ProjectsGetTheirOwnCopiesOfStaticBackgrounds)
{
    start();
    const auto project = model().currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    const QString copy = projectFolder("test") + "/background.png";

    model().setBackground("SSBackground001", {project});
    EXPECT_EQ(project->backgroundType(), 1);
    const BackgroundLibrary& library = model().backgroundLibrary();
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(library.backgroundFullPathWithBackgroundName("SSBackground001")));
    EXPECT_EQ(TestFiles::read(projectFolder("test") + "/backgroundIcon.png"),
              TestFiles::read(library.backgroundIconFullPathWithBackgroundName("SSBackground001")));
    const auto reread = ProjectDataModel::initWithProjectName("test");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->curBackgroundName(), std::optional<QString>("SSBackground001"));

    // An animated background is read from the library page by page: nothing is copied.
    const auto files = QDir(projectFolder("test")).entryList(QDir::Files);
    model().setBackground("SDBackground001_", {project});
    EXPECT_EQ(project->backgroundType(), 3);
    EXPECT_EQ(QDir(projectFolder("test")).entryList(QDir::Files), files);

    // A user background's copies follow the library after it was edited.
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString user = model().backgroundLibrary().createBackgroundWithImage(red, false);
    model().setBackground(user, {project});
    EXPECT_EQ(project->backgroundType(), 2);
    QImage blue(red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(library.backgroundFullPathWithBackgroundName(user)));
    model().updateProjectsWithBGName(user);
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(library.backgroundFullPathWithBackgroundName(user)));

    // A name that cannot be a file name changes nothing.
    model().setBackground("US/../../x", {project});
    EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(user));
}

namespace {

// Two user backgrounds whose pictures are large enough for a copy to take a while, the project using the first.
struct TwoBackgrounds {
    QString first;
    QString second;
    QByteArray firstPicture;
    QByteArray secondPicture;
};

TwoBackgrounds twoLargeBackgrounds(PTDataModel& model, const std::shared_ptr<ProjectDataModel>& project)
{
    TwoBackgrounds two;
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    BackgroundLibrary& library = model.backgroundLibrary();
    two.first = library.createBackgroundWithImage(picture, false);
    two.second = library.createBackgroundWithImage(picture, false);
    two.firstPicture = TestFiles::randomBytes(4 << 20, 1);
    two.secondPicture = TestFiles::randomBytes(4 << 20, 2);
    TestFiles::write(library.backgroundFullPathWithBackgroundName(two.first), two.firstPicture);
    TestFiles::write(library.backgroundFullPathWithBackgroundName(two.second), two.secondPicture);
    model.setBackground(two.first, {project});
    return two;
}

}  // namespace

// The child's part: the library changing the copy back and forth, as background strokes and choices do, until
// the parent kills it.
TEST(PTDataModelLibrariesChild, ChangeTheCopyUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kChildRoot)))
        GTEST_SKIP() << "started by AKillNeverLeavesAProjectWithoutAWholeBackground only";
    SpawnedTest::becomeChild();
    const PTDataModelFixture::Started started =
        PTDataModelFixture::startOver(qEnvironmentVariable(qPrintable(kChildRoot)));
    const BackgroundLibrary& library = started.model->backgroundLibrary();
    const QString first = qEnvironmentVariable(qPrintable(kChildFirst));
    const QString second = qEnvironmentVariable(qPrintable(kChildSecond));
    const QString copy = qEnvironmentVariable(qPrintable(kChildCopy));
    const QString icon = qEnvironmentVariable(qPrintable(kChildIcon));
    for (int i = 0;; ++i) {
        library.replaceProjectCopies(i % 2 == 0 ? second : first, copy, icon);
        if (i == 0)
            TestFiles::write(qEnvironmentVariable(qPrintable(kChildReady)), "changing");
    }
}

// A project's copy of its background is replaced whole or not at all: killed at any moment of a change of
// background, the project holds one of the two pictures, never none and never part of one.
TEST_F(PTDataModelLibrariesTest, AKillNeverLeavesAProjectWithoutAWholeBackground)
{
    start();
    const auto project = model().currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    const TwoBackgrounds two = twoLargeBackgrounds(model(), project);
    const BackgroundLibrary& library = model().backgroundLibrary();
    const QString copy = project->backgroundFullPath();
    const QString icon = project->backgroundIconFullPath();
    const QList<QByteArray> icons = {TestFiles::read(library.backgroundIconFullPathWithBackgroundName(two.first)),
                                     TestFiles::read(library.backgroundIconFullPathWithBackgroundName(two.second))};
    std::mt19937 random(48);
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        const QString ready = QDir(root()).filePath(QStringLiteral("ready-%1").arg(kill));
        const pid_t child = SpawnedTest::start(QStringLiteral("PTDataModelLibrariesChild.ChangeTheCopyUntilKilled"),
                                               {{kChildRoot, root()},
                                                {kChildFirst, two.first},
                                                {kChildSecond, two.second},
                                                {kChildCopy, copy},
                                                {kChildIcon, icon},
                                                {kChildReady, ready}});
        ASSERT_GT(child, 0);
        const bool changing = waitUntil([&ready] { return QFileInfo::exists(ready); }, 120000);
        // The kill falls at a random moment of the changes: that moment is what the test varies, not a wait.
        if (changing)
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(random));
        ::kill(child, SIGKILL);
        SpawnedTest::wait(child);
        ASSERT_TRUE(changing) << "the child never began changing the copy";
        const QByteArray held = TestFiles::read(copy);
        EXPECT_TRUE(held == two.firstPicture || held == two.secondPicture) << "a copy of " << held.size() << " bytes";
        EXPECT_TRUE(icons.contains(TestFiles::read(icon)));
    }
}

// On a full disk a project keeps the background it had, its name and its whole picture, and the user hears
// that the change was not saved: on a new choice and when an edited background's copies are refreshed.
TEST_F(PTDataModelLibrariesTest, OnAFullDiskAProjectKeepsTheBackgroundItHad)
{
    start();
    const auto project = model().currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    const TwoBackgrounds two = twoLargeBackgrounds(model(), project);
    const QString copy = project->backgroundFullPath();
    ASSERT_EQ(TestFiles::read(copy), two.firstPicture);
    // The limit holds for every thread: what the start and the first choice left to the workers is written
    // before it, so that only the change under test meets the full disk.
    StoreQueue::shared().waitForIdle();
    NoticeSpy failures(kFileWriteFailedNotification);
    {
        const FileSizeLimit full(1024);
        model().setBackground(two.second, {project});
    }
    EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(two.first));
    EXPECT_EQ(project->backgroundType(), 2);
    EXPECT_EQ(TestFiles::read(copy), two.firstPicture);
    ASSERT_FALSE(failures.notices.isEmpty());
    EXPECT_EQ(failures.notices.first().value("Path").toString(), copy);

    // The library's picture was edited; its copy in the project cannot follow on the full disk.
    TestFiles::write(model().backgroundLibrary().backgroundFullPathWithBackgroundName(two.first), two.secondPicture);
    StoreQueue::shared().waitForIdle();
    {
        const FileSizeLimit full(1024);
        model().updateProjectsWithBGName(two.first);
    }
    EXPECT_EQ(TestFiles::read(copy), two.firstPicture);
    EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(two.first));
    model().updateProjectsWithBGName(two.first);
    EXPECT_EQ(TestFiles::read(copy), two.secondPicture);
}

namespace {

void backdate(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

QImage filled(const QColor& color)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QRgb middle(const QString& path)
{
    const QImage image(path);
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

}  // namespace

// A change cut short between the renames of a background's picture and icon (a drawn background, a project's
// copy of it) leaves the icon missing or older than the picture: the next start makes it again from the
// picture, and tells the views of that background.
TEST_F(PTDataModelLibrariesTest, AStartMakesAgainTheBackgroundIconsThatAreBehindTheirPictures)
{
    start();
    BackgroundLibrary& library = model().backgroundLibrary();
    const QString drawn = library.createBackgroundWithImage(filled(Qt::red), false);
    const QString unread = library.createBackgroundWithImage(filled(Qt::red), false);
    const QString whole = library.createBackgroundWithImage(filled(Qt::red), false);
    const auto project = model().currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    model().setBackground(drawn, {project});
    const QString copy = project->backgroundFullPath();
    const QString copyIcon = project->backgroundIconFullPath();
    const QString drawnIcon = library.backgroundIconFullPathWithBackgroundName(drawn);
    const QString unreadIcon = library.backgroundIconFullPathWithBackgroundName(unread);
    const QString wholeIcon = library.backgroundIconFullPathWithBackgroundName(whole);
    // The pictures renamed into place, the icons not: one icon old, one never written.
    for (const QString& icon : {drawnIcon, copyIcon, unreadIcon})
        backdate(icon);
    ASSERT_TRUE(filled(Qt::blue).save(library.backgroundFullPathWithBackgroundName(drawn)));
    ASSERT_TRUE(filled(Qt::blue).save(copy));
    ASSERT_TRUE(QFile::remove(wholeIcon));
    // A picture that does not read leaves its icon as it is.
    TestFiles::write(library.backgroundFullPathWithBackgroundName(unread), "not a picture");
    const QByteArray unreadBefore = TestFiles::read(unreadIcon);
    stop();

    NoticeSpy edits(kBackgroundFinishEditNotification);
    start();
    StoreQueue::shared().waitForIdle();
    EXPECT_EQ(middle(drawnIcon), qRgb(0, 0, 255));
    EXPECT_EQ(middle(copyIcon), qRgb(0, 0, 255));
    EXPECT_EQ(middle(wholeIcon), qRgb(255, 0, 0));
    EXPECT_EQ(QImage(wholeIcon).size(), kPageIconSize);
    EXPECT_EQ(TestFiles::read(unreadIcon), unreadBefore);
    ASSERT_TRUE(waitUntil([&] { return edits.notices.size() == 2; }));
    QStringList told;
    for (const QVariantMap& notice : std::as_const(edits.notices))
        told.append(notice.value("BackgroundName").toString());
    told.sort();
    QStringList remade{drawn, whole};
    remade.sort();
    EXPECT_EQ(told, remade);

    // Made once: the next start finds nothing behind its picture.
    stop();
    NoticeSpy again(kBackgroundFinishEditNotification);
    start();
    StoreQueue::shared().waitForIdle();
    EXPECT_TRUE(waitPastTimers(0));
    EXPECT_TRUE(again.notices.isEmpty());
}

namespace {

// Every file and folder of the user's backgrounds, and the project's copies of its background, each file with a
// hash of its bytes.
QStringList backgroundFiles(const BackgroundLibrary& library, const ProjectDataModel& project)
{
    QStringList files;
    const auto add = [&files](const QString& path, bool folder) {
        files.append(folder ? path : path + QLatin1Char(' ') + QString::number(qHash(TestFiles::read(path))));
    };
    QDirIterator all(library.userBackgroundRoot(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        add(path, all.fileInfo().isDir());
    }
    for (const QString& path : {project.backgroundFullPath(), project.backgroundIconFullPath()})
        add(path, false);
    files.sort();
    return files;
}

}  // namespace

// A background's picture and icon are copied together or not at all: when the icon's copy cannot be written after
// the picture's was, whether a project is given another background, an edited background's copies follow it, or a
// background is duplicated, the project keeps its earlier background, picture and icon and the library its
// backgrounds, byte for byte, and the user hears that the change was not saved.
TEST_F(PTDataModelLibrariesTest, APictureIsNeverReplacedWithoutItsIcon)
{
    start();
    const auto project = model().currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    BackgroundLibrary& library = model().backgroundLibrary();
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString first = library.createBackgroundWithImage(picture, false);
    model().setBackground(first, {project});
    picture.fill(Qt::blue);
    const QString second = library.createBackgroundWithImage(picture, false);
    // The first edited since the project took its copies. Each picture fits under the limit below; no icon does.
    TestFiles::write(library.backgroundFullPathWithBackgroundName(first),
                     TestFiles::read(library.backgroundFullPathWithBackgroundName(second)));
    for (const QString& name : {first, second})
        TestFiles::write(library.backgroundIconFullPathWithBackgroundName(name), TestFiles::randomBytes(64 << 10, 3));
    ASSERT_NE(TestFiles::read(project->backgroundFullPath()),
              TestFiles::read(library.backgroundFullPathWithBackgroundName(first)));
    // The limit holds for every thread: what the start and the first choice left to the workers is written first.
    StoreQueue::shared().waitForIdle();
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"another background given", [&] { model().setBackground(second, {project}); }},
        {"the edited background's copies", [&] { model().updateProjectsWithBGName(first); }},
        {"a duplicate", [&] { EXPECT_EQ(library.duplicateBackgroundWithName(second), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList names = library.backgroundsNameArray();
        const QStringList files = backgroundFiles(library, *project);
        NoticeSpy failures(kFileWriteFailedNotification);
        {
            const FileSizeLimit full(16 << 10);
            c.change();
        }
        EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(first));
        EXPECT_EQ(library.backgroundsNameArray(), names);
        EXPECT_EQ(backgroundFiles(library, *project), files);
        EXPECT_FALSE(failures.notices.isEmpty());
    }
}
