#include "support/SpawnedTest.h"

#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int SpawnedTest::run(const QString& test, const QMap<QString, QString>& variables)
{
    return wait(start(test, variables));
}

pid_t SpawnedTest::start(const QString& test, const QMap<QString, QString>& variables)
{
    QMap<QString, QString> set = variables;
    // The child's own throw-away roots lie in this test's folder, which goes with the test: a child that is
    // killed, as many of them are meant to be, leaves nothing behind in the system's temporary folder.
    if (!set.contains(QStringLiteral("TMPDIR")) && !TestFolders::root().isEmpty())
        set.insert(QStringLiteral("TMPDIR"), TestFolders::root());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string each(*entry);
        const QString name = QString::fromLocal8Bit(each.substr(0, each.find('=')));
        if (!set.contains(name))
            environment.push_back(each);
    }
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        environment.push_back((it.key() + u'=').toStdString() + QFile::encodeName(it.value()).toStdString());
    std::vector<char*> envp;
    for (std::string& each : environment)
        envp.push_back(each.data());
    envp.push_back(nullptr);

    std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    std::string filter = "--gtest_filter=" + test.toStdString();
    char* argv[] = {program.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

int SpawnedTest::wait(pid_t child)
{
    if (child < 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

void SpawnedTest::becomeChild()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QDir(TestFolders::root()).removeRecursively();
}
