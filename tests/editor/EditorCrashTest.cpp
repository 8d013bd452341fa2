// SIGKILL at random moments while a person clicks layers' eyes, makes new pages and copies pages: the
// store worker draws their images after the window has moved on, and whenever the process ends the project
// must reopen whole, with no change but the ones in flight lost and every page's images showing its layers
// once the project is bound again.

#include "model/ProjectInvariants.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/ChangeStore.h"
#include "editor/DesktopViewController.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "panels/ImageButton.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "support/SpawnedTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The child is this test binary run with one test and these variables.
const char* const kLibraryVariable = "PELTRA_EDITOR_LOOP_LIBRARY";
const char* const kDefaultsVariable = "PELTRA_EDITOR_LOOP_DEFAULTS";
const char* const kUndoVariable = "PELTRA_EDITOR_LOOP_UNDO";
const char* const kSeedVariable = "PELTRA_EDITOR_LOOP_SEED";
const QByteArray kReady = QByteArrayLiteral("EDITOR-LOOP-READY");
constexpr int kRounds = 8;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

QImage half(const QColor& color, bool left)
{
    QImage image = MyTools::createContext(QSizeF(gDrawingSize));
    QPainter(&image).fillRect(left ? QRect(0, 0, 640, 960) : QRect(640, 0, 640, 960), color);
    return image;
}

// Whether a picture shows red on its left half and blue on its right half, as the visible layers ask.
QStringList mismatches(const QImage& picture, bool middleShown, bool frontShown, const QString& what)
{
    QStringList problems;
    if (picture.isNull())
        return {what + QStringLiteral(" is missing")};
    const QRgb left = picture.pixel(picture.width() / 4, picture.height() / 2);
    const QRgb right = picture.pixel(picture.width() * 3 / 4, picture.height() / 2);
    if ((left == kRed) != middleShown)
        problems.append(what + QStringLiteral(" shows the middle ground wrongly"));
    if ((right == kBlue) != frontShown)
        problems.append(what + QStringLiteral(" shows the foreground wrongly"));
    return problems;
}

// Eyes, new pages, copies and page steps pressed on the desk in a loop until the parent kills the process.
TEST(EditorCrashChild, PageCommandLoop)
{
    if (qEnvironmentVariableIsEmpty(kLibraryVariable))
        GTEST_SKIP() << "started by EditorCrashSafety only";
    // Killed, this process never cleans its own private roots: they go now.
    const QString ownRoot = QFileInfo(AppPaths::libraryDir()).path();
    AppPaths::setLibraryDir(qEnvironmentVariable(kLibraryVariable));
    QDir(ownRoot).removeRecursively();

    UserDefaults defaults(qEnvironmentVariable(kDefaultsVariable));
    PTDataModel model(defaults);
    model.waitForLibraries();
    PTUndoManager undo(qEnvironmentVariable(kUndoVariable));
    DesktopViewController editor(model, undo);
    editor.view()->resize(1280, 750);
    editor.layOutDesk(QRect(100, 100, 800, 600));
    editor.currentDataModelUpdataNotification();
    ASSERT_TRUE(editor.prjModel());
    const ModelViewOutlets& o = editor.outlets();
    std::mt19937 random(static_cast<unsigned>(qEnvironmentVariableIntValue(kSeedVariable)));
    ImageButton* const buttons[] = {o.openForeGroundBtn, o.openMiddleGroundBtn, o.openForeGroundBtn,
                                    o.openMiddleGroundBtn, o.frameNewBtn, o.frameCopyBtn, o.frameCopyBtn,
                                    o.stepBackward, o.stepForward};
    std::fputs(kReady.constData(), stdout);
    std::fflush(stdout);
    for (int i = 0; i < 100000; ++i) {
        ImageButton* button = buttons[std::uniform_int_distribution<size_t>(0, std::size(buttons) - 1)(random)];
        if (button->isEnabled())
            button->click();
        QCoreApplication::processEvents();
    }
}

TEST(EditorCrashSafety, KilledWhileEyesNewPagesAndCopiesAreStoredTheProjectReopensWhole)
{
    QTemporaryDir scratch;
    const QString defaultsPath = scratch.filePath(QStringLiteral("Defaults.plist"));
    QString name;
    QSet<QString> written;
    {
        UserDefaults defaults(defaultsPath);
        PTDataModel model(defaults);
        model.waitForLibraries();
        name = QStringLiteral("Crash%1").arg(QCoreApplication::applicationPid());
        model.createProject(name, std::nullopt);
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        ASSERT_NE(project, nullptr);
        while (project->imageCount() < 4)
            project->createImageAtPage(project->imageCount() + 1);
        for (qint64 page = 1; page <= 4; ++page) {
            ASSERT_TRUE(ChangeStore::writeAll(
                {{project->layFullPathAtPage(page, false, 1), ImageData::dataOfPNGFile(half(Qt::red, true))},
                 {project->layFullPathAtPage(page, false, 2), ImageData::dataOfPNGFile(half(Qt::blue, false))}}));
            ASSERT_TRUE(project->redrawPageImages(page, false));
            for (qint64 position : {1, 2})
                written.insert(QFileInfo(project->layFullPathAtPage(page, false, position)).fileName());
        }
        ASSERT_TRUE(project->saveData());
        model.saveData();
    }

    std::mt19937 timing(2025);
    for (int round = 0; round < kRounds; ++round) {
        QProcess child;
        QProcessEnvironment environment = SpawnedTest::environment();
        environment.insert(QLatin1String(kLibraryVariable), AppPaths::libraryDir());
        environment.insert(QLatin1String(kDefaultsVariable), defaultsPath);
        environment.insert(QLatin1String(kUndoVariable), scratch.filePath(QStringLiteral("Undo%1").arg(round)));
        environment.insert(QLatin1String(kSeedVariable), QString::number(round));
        child.setProcessEnvironment(environment);
        // The loop runs for a long time: it must not outlive a test run that is stopped or crashes.
        const pid_t parent = getpid();
        child.setChildProcessModifier([parent] {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EditorCrashChild.PageCommandLoop")});
        QByteArray output;
        while (!output.contains(kReady) && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains(kReady)) << output.toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(20, 400)(timing));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(20000));

        ProjectDataModel::LoadResult result{};
        const auto reopened = ProjectDataModel::initWithProjectName(name, &result);
        ASSERT_NE(reopened, nullptr);
        ASSERT_EQ(result, ProjectDataModel::LoadResult::Read) << "round " << round;
        QStringList problems = ProjectInvariants::violations(*reopened, written);
        // What the kill cut short is drawn when the project is bound again; then every page shows its layers.
        reopened->redrawStalePageImages();
        for (qint64 page = 1; page <= reopened->imageCount(); ++page) {
            const QString where = QStringLiteral("page %1: ").arg(page);
            if (reopened->pageImagesStale(page))
                problems.append(where + QStringLiteral("images still stale"));
            if (!QFileInfo::exists(reopened->layFullPathAtPage(page, false, 1)))
                continue;  // a new page, never drawn, has no images
            const bool middle = reopened->isOpenWithPage(page, 1);
            const bool front = reopened->isOpenWithPage(page, 2);
            problems += mismatches(ImageData::imageWithContentsOfFile(reopened->snapshotFullPathAtPage(page, false)),
                                   middle, front, where + QStringLiteral("snapshot"));
            problems += mismatches(ImageData::imageWithContentsOfFile(reopened->iconFullPathAtPage(page, false)),
                                   middle, front, where + QStringLiteral("icon"));
        }
        ASSERT_TRUE(problems.isEmpty()) << "round " << round << ":\n" << problems.join(u'\n').toStdString();
        // What the redraw wrote is on disk before the next child opens the project.
        ASSERT_TRUE(reopened->saveData());
        StoreQueue::shared().waitForIdle();
    }
}

}  // namespace
