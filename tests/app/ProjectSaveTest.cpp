// Saving projects into project files from the Project menu and the project strip: what goes in, where it
// goes, and what a failed save leaves.

#include "ShellFixture.h"

#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "managers/ProjectSaver.h"
#include "model/ImageData.h"
#include "model/ProjectPlistBounds.h"
#include "model/StoreQueue.h"
#include "panels/ActivityView.h"
#include "panels/AlertQueue.h"
#include "panels/PTMenuUpdate.h"
#include "platform/LocalizedString.h"
#include "support/QueueGate.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

using ProjectSaveTest = ShellFixture;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file-size limit of the process for as long as it lives; writes past it fail (as on a full disk)
// instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// The project grows past what a disk of `room` bytes has left: random bytes do not deflate.
void growPast(const ProjectDataModel& project, qsizetype room)
{
    QByteArray noise(room * 2, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QFile grown(QDir(project.projectDicPath()).filePath(QStringLiteral("noise.png")));
    ASSERT_TRUE(grown.open(QIODevice::WriteOnly) && grown.write(noise) == noise.size());
}

// Save writes the stroke still on the canvas into the project file; a save that fails is told, not hidden.
TEST_F(ProjectSaveTest, SaveFlushesThePendingStrokeAndAFailedSaveIsTold)
{
    launch();
    QDir(root.path()).mkdir(QStringLiteral("saves"));
    const QString file = root.filePath(QStringLiteral("saves/Saved.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    QFile::remove(file);
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    stroke(view);
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(file); }));
    const std::shared_ptr<ProjectDataModel> reread = ProjectDataModel::initWithPTFilePath(file);
    ASSERT_NE(reread, nullptr);
    const QImage lay = ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, 2));
    ASSERT_FALSE(lay.isNull());
    EXPECT_GT(qAlpha(lay.pixel(640, 480)), 200) << "the stroke is in the saved file";

    // A save asked for just before quitting is still made.
    QFile::remove(file);
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    delegate->applicationWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(file));

    // The folder of the recorded file is gone: nothing can be written there.
    QDir(root.filePath(QStringLiteral("saves"))).removeRecursively();
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Saved.pt")) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Saved.pt")));
}

// The archive is written on a worker: the save hands it over and the window goes on, the busy indicator
// running until the file is whole and recorded.
TEST_F(ProjectSaveTest, TheArchiveIsWrittenWhileTheWindowRuns)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Live.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    QFile::remove(file);
    ProjectSaver* saver = delegate->projectSaver();
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    saver->runPendingSave();
    EXPECT_TRUE(saver->isWriting()) << "its outcome comes back through the event loop";
    EXPECT_TRUE(ActivityView::sharedInstance()->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_EQ(model.cuttentPTFilePath(), file);
}

// The disk fills up while the archive is written: the earlier file stays as it was, byte for byte, no
// temporary file is left beside it, and the user is told.
TEST_F(ProjectSaveTest, AFailedSaveKeepsTheEarlierFileAndIsTold)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Kept.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QByteArray earlier = contents(file);
    ASSERT_FALSE(earlier.isEmpty());
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    growPast(*current, 256 * 1024);
    {
        const FileSizeLimit limit(256 * 1024);
        PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
        ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Kept.pt")) != nullptr; }));
        // The failed write's own alert may come before the save's outcome.
        ASSERT_TRUE(waitUntil([&] { return !delegate->projectSaver()->isWriting(); }));
    }
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("Kept*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kept.pt")});
    EXPECT_EQ(model.cuttentPTFilePath(), file);
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Kept.pt")));
}

// A Save As whose file cannot be written (the disk fills up) leaves the project's file as it was: the next
// Save goes to the file that holds the project, not to the one that failed.
TEST_F(ProjectSaveTest, AFailedSaveAsKeepsTheProjectsFile)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Home.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QString elsewhere = root.filePath(QStringLiteral("Elsewhere.pt"));
    ProjectSaver* saver = delegate->projectSaver();
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    growPast(*current, 256 * 1024);
    {
        const FileSizeLimit limit(256 * 1024);
        answerNextFileDialog(elsewhere);
        PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
        saver->runPendingSave();
        ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(model.cuttentPTFilePath(), file);
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Elsewhere.pt")) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Elsewhere.pt")));

    QFile::remove(file);
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    saver->runPendingSave();
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

// A second save asked for while the first still waits for its moment: the first is made then, not dropped.
// A Save that comes while the Save As's file is still being written goes to the new file once the Save As is
// recorded, so the project keeps the file it was saved as.
TEST_F(ProjectSaveTest, ASaveAskedForWhileAnotherWaitsMakesBoth)
{
    launch();
    const QString file = root.filePath(QStringLiteral("First.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QString copy = root.filePath(QStringLiteral("Second.pt"));
    ProjectSaver* saver = delegate->projectSaver();
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    {
        // The Save As's archive waits for the stroke to be stored, which waits here.
        QueueGate gate(StoreQueue::shared());
        stroke(view);
        answerNextFileDialog(copy);
        PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
        ASSERT_TRUE(saver->hasPendingSave()) << "the Save As waits for its moment";
        PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
        ASSERT_TRUE(saver->isWriting()) << "the Save As was handed to the worker";
        saver->runPendingSave();
        gate.drain();
    }
    ASSERT_TRUE(waitUntil([&] { return !saver->hasPendingSave() && !saver->isWriting(); }));
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the Save As was made";
    EXPECT_EQ(model.cuttentPTFilePath(), copy) << "the project keeps the file it was saved as";
}

// A save asked for while the pen is still down (a key pressed mid-stroke) holds the stroke as far as it is
// drawn.
TEST_F(ProjectSaveTest, ASaveInTheMiddleOfAStrokeHoldsWhatIsDrawn)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Midway.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    const auto send = [view](QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    const QPointF from(view->width() * 0.2, view->height() * 0.5);
    const QPointF to(view->width() * 0.8, view->height() * 0.5);
    send(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 20; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 20.0);
    ProjectSaver* saver = delegate->projectSaver();
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    saver->runPendingSave();
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    send(QEvent::MouseButtonRelease, to);
    const std::shared_ptr<ProjectDataModel> reread = ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(reread, nullptr);
    const QImage lay = ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, model.layPosition()));
    ASSERT_FALSE(lay.isNull());
    EXPECT_GT(qAlpha(lay.pixel(640, 480)), 200) << "the stroke so far is in the saved file";
}

// The window hands the project's list to the store's worker and goes on; the archive holds the newest list
// even while that worker is still busy with earlier writes.
TEST_F(ProjectSaveTest, TheArchiveHoldsTheNewestListWhileTheStoresWorkerIsBusy)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Newest.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    ProjectSaver* saver = delegate->projectSaver();
    {
        const QueueGate gate(StoreQueue::shared());
        ASSERT_TRUE(project->createImageAtPage(1));
        ASSERT_TRUE(project->createImageAtPage(3));
        PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
        saver->runPendingSave();
        ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    }
    const std::shared_ptr<ProjectDataModel> reread = ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->imagesArray(), project->imagesArray());
}

// The list cannot be written (a folder stands in its place): the save is refused, the earlier file stays as
// it was and the user is told.
TEST_F(ProjectSaveTest, AListThatCannotBeWrittenFailsTheSaveAndKeepsTheEarlierFile)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Listless.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QByteArray earlier = contents(file);
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    const QString plist = project->plistFilePath();
    ASSERT_TRUE(QFile::remove(plist));
    ASSERT_TRUE(QDir().mkpath(QDir(plist).filePath(QStringLiteral("in-the-way"))));
    ProjectSaver* saver = delegate->projectSaver();
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    saver->runPendingSave();
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("Listless*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Listless.pt")});
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // By the alert of the failed write, or the save's own when that one is not on screen.
    EXPECT_TRUE(closeAlertNaming(project->curProjectName()) || closeAlertNaming(QStringLiteral("Listless.pt")));
    QDir(plist).removeRecursively();
}

// A save asked for right after a stroke, while the store's worker still holds it: the window goes on at once
// (the archive's worker waits for the store, not the window) and the archive holds the layer as drawn.
TEST_F(ProjectSaveTest, ASaveRightAfterAStrokeHoldsItWithoutTheWindowWaitingForTheStore)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Fresh.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QByteArray earlier = contents(file);
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    ProjectSaver* saver = delegate->projectSaver();
    QImage drawn;
    {
        const QueueGate gate(StoreQueue::shared());
        stroke(view);
        drawn = view->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
        saver->runPendingSave();
        EXPECT_TRUE(saver->isWriting());
        EXPECT_EQ(contents(file), earlier) << "nothing is packed before the stroke is stored";
    }
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    const std::shared_ptr<ProjectDataModel> reread = ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(reread, nullptr);
    const QImage lay = ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, model.layPosition()));
    EXPECT_EQ(lay.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
}

// The stroke cannot be stored (a folder stands where its layer goes, as a full data disk refuses it): Save As
// to another place still writes the file, whole, with what is stored, and the user reads what it lacks. Once
// the layer can be written, the next stroke and save carry it.
TEST_F(ProjectSaveTest, AStrokeThatCannotBeStoredIsLeftOutOfSaveAsAndTheUserIsTold)
{
    launch();
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->createImageAtPage(2));
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    ASSERT_EQ(editor()->cuPage(), 1);
    const QString lay = project->layFullPathAtPage(1, false, model.layPosition());
    QFile::remove(lay);
    ASSERT_TRUE(QDir().mkpath(QDir(lay).filePath(QStringLiteral("in-the-way"))));
    stroke(view);
    const QString file = root.filePath(QStringLiteral("Unstored.pt"));
    answerNextFileDialog(file);
    PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(file) && !ActivityView::sharedInstance()->isAnimating(); }));
    EXPECT_EQ(model.cuttentPTFilePath(), file) << "the file written whole is the project's own";
    const std::shared_ptr<ProjectDataModel> reread =
        ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->imageCount(), 2) << "what is stored: both pages";
    EXPECT_TRUE(ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, model.layPosition())).isNull())
        << "the stroke that was not stored is not in the file";
    // What the file lacks, in the save's own alert (the failed store has its own, told one after the other).
    ASSERT_TRUE(waitUntil([&] {
        if (alertButtonNaming(QStringLiteral("Not in it: the newest drawing")))
            return true;
        closeAlertNaming(project->curProjectName());
        return false;
    }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Not in it: the newest drawing")));
    closeAlertNaming(project->curProjectName());

    QDir(lay).removeRecursively();
    stroke(view);
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    delegate->projectSaver()->runPendingSave();
    ASSERT_TRUE(waitUntil([&] { return !delegate->projectSaver()->isWriting(); }));
    const std::shared_ptr<ProjectDataModel> again =
        ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(again, nullptr);
    const QImage saved = ImageData::imageWithContentsOfFile(again->layFullPathAtPage(1, false, model.layPosition()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GT(qAlpha(saved.pixel(640, 480)), 200) << "the stroke is in the saved file";
    EXPECT_EQ(alertButtonNaming(QStringLiteral("Not in it")), nullptr);
}

// A save after a drawing that could not be stored, once the person closed the alert of that failed store:
// the file is written with what is stored, and nothing else would tell that the drawing is not in it, so the
// save's own alert does.
TEST_F(ProjectSaveTest, ASaveAfterAFailedStoreSaysWhatTheFileLacks)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Refused.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    const QString lay = project->layFullPathAtPage(1, false, model.layPosition());
    QFile::remove(lay);
    ASSERT_TRUE(QDir().mkpath(QDir(lay).filePath(QStringLiteral("in-the-way"))));
    stroke(view);
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(project->curProjectName()) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(project->curProjectName()));

    ProjectSaver* saver = delegate->projectSaver();
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    saver->runPendingSave();
    ASSERT_TRUE(waitUntil([&] { return !saver->isWriting(); }));
    const std::shared_ptr<ProjectDataModel> reread =
        ProjectDataModel::initWithPTFilePath(file, uniqueName(QStringLiteral("Reread")));
    ASSERT_NE(reread, nullptr) << "the file is whole";
    EXPECT_EQ(reread->imageCount(), project->imageCount());
    EXPECT_TRUE(ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, model.layPosition())).isNull())
        << "the stroke that was not stored is not in the file";
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Not in it: the newest drawing")) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Refused.pt")));
    QDir(lay).removeRecursively();
}

// Save As on a data disk too full for the project's list (a list that large needs more room than its
// deflated copy in the file): with nothing changed since the list was written the file is saved with no
// word of a left-out change; after a page is added, which the full disk keeps off the list, the save says the
// newest change to the pages is not in it.
TEST_F(ProjectSaveTest, SaveAsOnAFullDiskSpeaksOfALeftOutChangeOnlyWhenOneWas)
{
    launch();
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    project->setDescription(QString(ProjectPlistBounds::kLongestDescription, QLatin1Char('a')));
    ASSERT_TRUE(project->saveData());
    const QString leftOut = LocalizedString(QStringLiteral("ProjectPlistNotWritten"));
    const struct {
        const char* label;
        std::function<void()> change;
        bool told;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"a page added", [&project] { ASSERT_TRUE(project->createImageAtPage(2)); }, true},
    };
    ProjectSaver* saver = delegate->projectSaver();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = root.filePath(uniqueName(QStringLiteral("Full")) + QStringLiteral(".pt"));
        {
            const FileSizeLimit full(8 * 1024);
            c.change();
            answerNextFileDialog(file);
            PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
            saver->runPendingSave();
            ASSERT_TRUE(waitUntil([&] { return !saver->isWriting() && model.cuttentPTFilePath() == file; }));
        }
        // The failed write of the list has an alert of its own; they are read and answered one after the other.
        bool told = false;
        const AlertQueue& alerts = AlertQueue::of(delegate->mainWindow());
        ASSERT_TRUE(waitUntil([&] {
            told = told || alertButtonNaming(leftOut) != nullptr;
            closeAlertNaming(QString());
            return !alerts.shown() && alerts.waiting().isEmpty();
        }));
        EXPECT_EQ(told, c.told);
    }
}

// A Save As asked for right before quitting is made, and its file is the project's own by the time the quit
// writes the defaults, so the next start's Save goes there.
TEST_F(ProjectSaveTest, ASaveAsRightBeforeQuittingIsMadeAndRecorded)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Before.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const QString last = root.filePath(QStringLiteral("Last.pt"));
    answerNextFileDialog(last);
    PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
    ASSERT_TRUE(delegate->projectSaver()->hasPendingSave());
    delegate->applicationWillTerminate();
    EXPECT_TRUE(QFileInfo::exists(last));
    EXPECT_EQ(model.cuttentPTFilePath(), last);
}

TEST_F(ProjectSaveTest, WithoutACurrentProjectSaveAndSaveAsDoNothing)
{
    launch();
    ASSERT_NE(ActivityView::sharedInstance(), nullptr);
    model.setDocumentCurrentIndex(-1);
    // Were a panel to run, it would be answered with this file.
    const QString file = root.filePath(QStringLiteral("Nothing.pt"));
    const std::unique_ptr<QTimer> watch(answerNextFileDialog(file));
    PTMenuUpdate::projectMenuItemWithTag(3)->trigger();
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // A panel runs modally within the trigger, and a save it asks for starts the busy indicator at once.
    PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    delegate->applicationWillTerminate();
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Save As from the strip writes the opened project, with what the canvas shows, under the typed name with
// the project extension; the file opens again whole and becomes the project's file for the menu's Save.
TEST_F(ProjectSaveTest, SaveAsFromTheStripWritesTheOpenedProjectThatOpensAgainWhole)
{
    launch();
    PTFileManagerViewController* strip = delegate->fileViewController();
    strip->loadView();
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->createImageAtPage(2));
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    stroke(view);

    const QString name = uniqueName(QStringLiteral("Walk"));
    const QString file = root.filePath(name + QStringLiteral(".pt"));
    QStringList proposed;
    answerNextFileDialog(root.filePath(name), &proposed);
    ASSERT_NE(strip->opendProjectView(), nullptr);
    strip->saveFileBtn()->click();
    EXPECT_TRUE(proposed.size() == 1) << "panel answered";
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(file) && !ActivityView::sharedInstance()->isAnimating(); }));
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(QFileInfo(proposed.constFirst()).completeBaseName(), project->curProjectName()) << "never saved: its name";
    EXPECT_EQ(model.cuttentPTFilePath(), file);

    const std::shared_ptr<ProjectDataModel> reread = ProjectDataModel::initWithPTFilePath(file);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->imageCount(), project->imageCount());
    const QImage lay = ImageData::imageWithContentsOfFile(reread->layFullPathAtPage(1, false, 2));
    ASSERT_FALSE(lay.isNull());
    EXPECT_GT(qAlpha(lay.pixel(640, 480)), 200) << "the stroke is in the saved file";

    // The menu's Save As now starts where the file is, with its name.
    answerNextFileDialog(file, &proposed);
    PTMenuUpdate::projectMenuItemWithTag(4)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !ActivityView::sharedInstance()->isAnimating(); }));
    EXPECT_EQ(proposed, QStringList{file});
}

}  // namespace
