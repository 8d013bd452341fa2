/*
 * Starts one test of this binary as a fresh program through posix_spawn, with a gtest filter
 * naming that test. Its environment is this process's, plus TMPDIR while a test runs, plus the
 * given variables. Its standard output goes to /dev/null. run is start followed by wait, and
 * becomeChild is called on the spawned side.
 */
#include "support/SpawnedTest.h"

#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int SpawnedTest::run(const QString& test, const QMap<QString, QString>& variables)
{
    return wait(start(test, variables));
}

QProcessEnvironment SpawnedTest::environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Outside a test root() is empty, so the inherited TMPDIR passes on unchanged.
    if (!TestFolders::root().isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), TestFolders::root());
    return environment;
}

pid_t SpawnedTest::start(const QString& test, const QMap<QString, QString>& variables)
{
    QProcessEnvironment set = environment();
    // insert replaces an entry of the same name, so a given variable overrides the inherited one.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        set.insert(it.key(), it.value());
    std::vector<std::string> entries;
    for (const QString& each : set.toStringList())
        entries.push_back(QFile::encodeName(each).toStdString());
    // These pointers point into the strings held by entries, which must outlive posix_spawn; the
    // closing null ends the list as exec requires.
    std::vector<char*> envp;
    for (std::string& each : entries)
        envp.push_back(each.data());
    envp.push_back(nullptr);

    std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    std::string filter = "--gtest_filter=" + test.toStdString();
    char* argv[] = {program.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file action applies only in the child, so this process's standard output stays as it is.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, and child is meaningful only
    // when it returns 0.
    return spawned == 0 ? child : -1;
}

int SpawnedTest::wait(pid_t child)
{
    if (child < 0)
        return -1;
    int status = 0;
    // The wait is retried after a signal interrupts it, so the child's status is not lost.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

void SpawnedTest::becomeChild()
{
    // The kernel sends SIGKILL to this process once its parent ends, so no child outlives the test
    // run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QDir(TestFolders::root()).removeRecursively();
}
