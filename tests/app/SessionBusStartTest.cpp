// A start where the environment names no session bus: the bus library would launch one and wait for it, and
// the program would wait with it. The program starts without a bus instead.

#include "app/SessionBusChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using Choice = SessionBusChoice::Choice;

TEST(SessionBusChoiceTest, OnlyABusTheEnvironmentNamesIsUsed)
{
    const struct {
        const char* label;
        QByteArray address;
        QByteArray runtime;
        bool socket;
        Choice expected;
    } cases[] = {
        {"an address", "unix:path=/run/user/1000/bus", "", false, Choice::NamedBus},
        {"the per-user socket", "", "/run/user/1000", true, Choice::NamedBus},
        {"a runtime folder without the socket", "", "/run/user/1000", false, Choice::NoBus},
        {"nothing at all", "", "", true, Choice::NoBus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray asked;
        const auto variable = [&c](const char* name) {
            return QByteArray(name) == "DBUS_SESSION_BUS_ADDRESS" ? c.address
                   : QByteArray(name) == "XDG_RUNTIME_DIR"       ? c.runtime
                                                                 : QByteArray();
        };
        const auto socket = [&c, &asked](const QByteArray& path) {
            asked = path;
            return c.socket;
        };
        EXPECT_EQ(SessionBusChoice::choose(variable, socket), c.expected);
        if (c.address.isEmpty() && !c.runtime.isEmpty()) {
            EXPECT_EQ(asked, c.runtime + "/bus");
        }
    }
}

// The program itself, started where no bus is named and the bus library's launcher never answers: it comes
// up and ends on a termination signal like any other start, saving as it goes.
TEST(SessionBusStartTest, TheProgramStartsAndEndsWhereNoBusIsNamed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A launcher that never answers, for as long as the program that started it lives.
    const QString tools = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(tools));
    {
        QFile launcher(tools + QStringLiteral("/dbus-launch"));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        launcher.write("#!/bin/sh\nwhile kill -0 $PPID 2>/dev/null; do sleep 1; done\n");
        launcher.close();
        ASSERT_TRUE(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    for (const char* folder : {"runtime", "data", "config", "home"})
        ASSERT_TRUE(QDir().mkpath(root.filePath(QLatin1String(folder))));
    // A runtime folder of the user's own: any other, and the program would look for the socket of a running
    // program elsewhere and hand its start to that one.
    ASSERT_TRUE(QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    // The bus library launches only for a display; the program itself draws offscreen.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(PELTRA_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted());
    // The first start lists its first project in the preferences before it builds the window.
    const QString defaults = root.filePath(QStringLiteral("config/Peltra/Defaults.plist"));
    while (program.state() == QProcess::Running && !QFileInfo::exists(defaults))
        program.waitForFinished(100);
    ASSERT_TRUE(QFileInfo::exists(defaults)) << "the program ended before it started";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // Only a start that hangs meets this limit; it is there so that one fails instead of never ending.
    const bool ended = program.waitForFinished(120000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the program hung waiting for a session bus";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

}  // namespace
