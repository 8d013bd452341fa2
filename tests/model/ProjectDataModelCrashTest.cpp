#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "RandomPageEditor.h"

#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "support/SpawnedTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
const char* const kLibraryVariable = "PELTRA_PAGE_LOOP_LIBRARY";
const char* const kProjectVariable = "PELTRA_PAGE_LOOP_PROJECT";
const char* const kSeedVariable = "PELTRA_PAGE_LOOP_SEED";
const char* const kPictureVariable = "PELTRA_PAGE_LOOP_PICTURE";
const char* const kLogVariable = "PELTRA_PAGE_LOOP_LOG";
const QByteArray kReady = QByteArrayLiteral("PAGE-LOOP-READY");
constexpr int kRounds = 20;

QSet<QString> loggedNames(const QString& log)
{
    QFile file(log);
    QSet<QString> names;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                names.insert(QString::fromUtf8(line));
        }
    }
    return names;
}

// Page operations in a loop until the parent kills the process. Every file the loop draws is logged
// once it is whole, so the parent knows which files a page may never lose.
TEST(ProjectCrashChild, PageOperationLoop)
{
    if (qEnvironmentVariableIsEmpty(kLibraryVariable))
        GTEST_SKIP() << "started by ProjectCrashSafety only";
    // Killed, this process never cleans its own private roots: they go now.
    const QString ownRoot = QFileInfo(AppPaths::libraryDir()).path();
    AppPaths::setLibraryDir(qEnvironmentVariable(kLibraryVariable));
    QDir(ownRoot).removeRecursively();

    ProjectDataModel::LoadResult result{};
    const auto model = ProjectDataModel::initWithProjectName(qEnvironmentVariable(kProjectVariable), &result);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(result, ProjectDataModel::LoadResult::Read);
    QFile log(qEnvironmentVariable(kLogVariable));
    ASSERT_TRUE(log.open(QIODevice::Append));
    RandomPageEditor editor(model, qEnvironmentVariableIntValue(kSeedVariable), qEnvironmentVariable(kPictureVariable));
    std::fputs(kReady.constData(), stdout);
    std::fflush(stdout);
    QSet<QString> written = loggedNames(log.fileName());
    for (int i = 0; i < 100000; ++i) {
        editor.step();
        const QSet<QString> before = written;
        ProjectTestSupport::drawMissingFiles(*model, &written);
        for (const QString& name : written - before)
            log.write(name.toUtf8() + '\n');
        log.flush();
    }
}

// SIGKILL at random moments of page operations: the project must always reopen from a whole
// "Project.plist" that passes every check, and no page may have lost a file.
TEST(ProjectCrashSafety, KilledDuringPageOperationsTheProjectReopensWhole)
{
    QTemporaryDir scratch;
    const QString picture = scratch.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(ProjectTestSupport::writePng(picture, ProjectTestSupport::filledImage(QSize(8, 6), Qt::magenta)));
    const QString log = scratch.filePath(QStringLiteral("written.log"));
    QSet<QString> written;
    QString name;
    {
        const auto model = ProjectTestSupport::projectWithPages(6, &written);
        ASSERT_NE(model, nullptr);
        name = model->curProjectName();
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& each : written)
            file.write(each.toUtf8() + '\n');
    }

    std::mt19937 timing(2024);
    for (int round = 0; round < kRounds; ++round) {
        QProcess child;
        QProcessEnvironment environment = SpawnedTest::environment();
        environment.insert(QLatin1String(kLibraryVariable), AppPaths::libraryDir());
        environment.insert(QLatin1String(kProjectVariable), name);
        environment.insert(QLatin1String(kSeedVariable), QString::number(round));
        environment.insert(QLatin1String(kPictureVariable), picture);
        environment.insert(QLatin1String(kLogVariable), log);
        child.setProcessEnvironment(environment);
        // The loop runs for a long time: it must not outlive a test run that is stopped or crashes.
        const pid_t parent = getpid();
        child.setChildProcessModifier([parent] {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProjectCrashChild.PageOperationLoop")});
        QByteArray output;
        while (!output.contains(kReady) && child.waitForReadyRead(20000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains(kReady)) << output.toStdString() << child.readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(1, 80)(timing));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(20000));

        ProjectDataModel::LoadResult result{};
        const auto reopened = ProjectDataModel::initWithProjectName(name, &result);
        ASSERT_NE(reopened, nullptr);
        ASSERT_EQ(result, ProjectDataModel::LoadResult::Read) << "round " << round;
        EXPECT_FALSE(QFileInfo::exists(reopened->plistFilePath() + QStringLiteral(".damaged")));
        const QStringList problems = ProjectInvariants::violations(*reopened, loggedNames(log));
        ASSERT_TRUE(problems.isEmpty()) << "round " << round << ":\n" << problems.join(u'\n').toStdString();
    }
}

}  // namespace
