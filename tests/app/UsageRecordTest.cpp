// The services library's usage time as the program drives it: an interval of use ends when the editor
// window is minimised, never at a quit, so with no service address set (nothing is ever sent) no queue grows
// run after run.

#include "ShellFixture.h"

#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXSystemManager.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

qsizetype queuedIntervals(const QString& queueFile)
{
    const std::optional<QVariant> root = PropertyList::read(queueFile);
    return root ? root->toMap().value(QStringLiteral("user_information")).toList().size() : 0;
}

using UsageRecordTest = ShellFixture;

TEST_F(UsageRecordTest, MinimisingTheWindowRecordsAnIntervalAndAQuitRecordsNone)
{
    LXSystemManager::resetSharedManagers();
    LXDefaults::remove(LXDefaults::kAppName);
    launch();
    ASSERT_TRUE(waitUntil([] { return LXDefaults::contains(LXDefaults::kAppName); })) << "the services started";
    const QString queue = LXQueueFile::pathOf(QString::fromLatin1(LXCollectionInfo::kQueueFileName));
    EXPECT_EQ(queuedIntervals(queue), 0);

    PTMainWindow* window = delegate->mainWindow();
    window->showMinimized();
    EXPECT_TRUE(waitUntil([&] { return queuedIntervals(queue) == 1; }));
    window->showNormal();
    // What a quit sets off, whichever way it comes (the menu, the window's close, a termination signal).
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(queuedIntervals(queue), 1);
    window->showMinimized();
    EXPECT_TRUE(waitUntil([&] { return queuedIntervals(queue) == 2; }));
}

// The program itself, started and ended run after run as a person who never minimises it would, with no
// service address set, as it starts by default: its quits queue no usage at all.
TEST(UsageQuitTest, RunsThatEndWithoutAHideQueueNoUsage)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* folder : {"runtime", "data", "config", "home"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QLatin1String(folder))));
    // A runtime folder of the user's own: any other, and the program would hand its start to a running one.
    ASSERT_TRUE(QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const QString defaults = root.filePath(QStringLiteral("config/Peltra/Defaults.plist"));
    const QString queue = root.filePath(QStringLiteral("data/Peltra/StatisticsInfo.plist"));
    const auto servicesStarted = [&defaults] {
        const std::optional<QVariant> stored = PropertyList::read(defaults);
        return stored && stored->toMap().contains(QString::fromLatin1(LXDefaults::kAppName));
    };

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        // The key the services write as they start, taken away so that this run's start shows.
        if (const std::optional<QVariant> stored = PropertyList::read(defaults)) {
            QVariantMap values = stored->toMap();
            values.remove(QString::fromLatin1(LXDefaults::kAppName));
            ASSERT_TRUE(PropertyList::write(defaults, values));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(PELTRA_EXECUTABLE), {});
        ASSERT_TRUE(program.waitForStarted());
        const bool started = waitUntil([&] { return servicesStarted() || program.state() != QProcess::Running; }, 120000);
        EXPECT_TRUE(started && servicesStarted()) << "the program ended or hung before its services started";
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        // Only a quit that hangs meets this limit; it is there so that one fails instead of never ending.
        const bool ended = program.waitForFinished(120000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(queuedIntervals(queue), 0);
    }
}

}  // namespace
