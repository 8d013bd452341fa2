#include "ShellFixture.h"

#include "app/WriteFailureReporter.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/SerialQueue.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace {

using Failure = AtomicFile::Failure;

class WriteFailureTest : public ShellFixture {};

TEST(WriteFailureMessageTest, NamesWhatWasNotSavedAndWhy)
{
    const QString page = QDir(AppPaths::projectsDir()).filePath(QStringLiteral("Walk/20260101120000000.png"));
    const QString file = QStringLiteral("/home/a/Walk.pt");
    const struct {
        QString path;
        Failure failure;
        const char* subject;
        const char* cause;
    } cases[] = {
        {page, Failure::NoSpace, "The last change to “Walk”", "no space left on the disk"},
        {AppPaths::defaultsPath(), Failure::NoPermission, "The preferences", "no permission to write"},
        {file, Failure::ReadOnly, "“Walk.pt”", "the disk is read-only"},
        {file, Failure::Other, "“Walk.pt”", "The system said: Input/output error"},
    };
    for (const auto& c : cases) {
        const QString message = WriteFailureReporter::messageFor(c.path, c.failure, QStringLiteral("Input/output error"));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.subject))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String(c.cause))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String("What was saved before is kept"))) << qPrintable(message);
    }
}

TEST_F(WriteFailureTest, APageOperationOnAFullDiskIsToldOnce)
{
    launch();
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_TRUE(project);
    const QString name = project->curProjectName();
    {
        const FileSizeLimit full(0);
        // The operations hand "Project.plist" to the store worker, whose writes fail on the full disk.
        project->createImageAtPage(1);
        StoreQueue::shared().waitForIdle();
        project->moveImageFrom(1, 2);
        StoreQueue::shared().waitForIdle();
    }
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(QStringLiteral("no space left")) != nullptr; }));
    EXPECT_NE(alertButtonNaming(QStringLiteral("The last change to “%1”").arg(name)), nullptr);
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        shown += window->isVisible()
            && std::any_of(labels.cbegin(), labels.cend(),
                           [](const QLabel* label) { return label->text().contains(QLatin1String("no space left")); });
    }
    EXPECT_EQ(shown, 1) << "every failure of the operation is told by one alert";
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("no space left")));
}

TEST_F(WriteFailureTest, AStoreThatFailsOnAWorkerIsToldOnTheMainThread)
{
    launch();
    const QString name = model.currentProjectDataModel()->curProjectName();
    const QString lay = model.currentProjectDataModel()->layFullPathAtPage(1, false, 2);
    {
        const FileSizeLimit full(0);
        // As the store queue of the editor writes a stroke.
        std::thread store([&] { EXPECT_FALSE(AtomicFile::write(lay, QByteArray(100, 'x'))); });
        store.join();
    }
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(QStringLiteral("no space left")) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("The last change to “%1”").arg(name)));
}

// A store failed on the worker just before the quit: its notice is still on its way to the window when the
// quit reports, which tells it all the same before the program ends.
TEST_F(WriteFailureTest, AQuitTellsAFailureTheWorkerHadJustQueued)
{
    launch();
    const QString lay = model.currentProjectDataModel()->layFullPathAtPage(1, false, 2);
    {
        const FileSizeLimit full(0);
        std::thread store([&] { EXPECT_FALSE(AtomicFile::write(lay, QByteArray(100, 'x'))); });
        store.join();
    }
    bool told = false;
    const QObject reader;
    QTimer::singleShot(0, &reader, [&] {
        told = alertButtonNaming(QStringLiteral("no space left")) != nullptr;
        closeAlertNaming(QString());  // whatever it says: the quit goes on once it is closed
    });
    delegate->applicationWillTerminate();
    EXPECT_TRUE(told);
}

TEST_F(WriteFailureTest, AQuitThatCannotSaveSaysSoBeforeItEnds)
{
    launch();
    bool told = false;
    // The quit waits for the alert; the person reads it and closes it.
    const QObject reader;
    QTimer::singleShot(0, &reader, [&] {
        told = alertButtonNaming(QStringLiteral("could not be saved")) != nullptr;
        closeAlertNaming(QString());  // whatever it says: the quit goes on once it is closed
    });
    {
        const FileSizeLimit full(0);
        delegate->applicationWillTerminate();
    }
    EXPECT_TRUE(told);
}

}  // namespace
