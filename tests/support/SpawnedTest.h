#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

// Runs one test of this test binary in a process of its own: a new start of the program, not a copy of this
// one. A copy made by fork() while other threads run holds their locks (the allocator's among them) with no
// thread left to free them, so a child that starts threads of its own can wait forever; a new start has no
// such state. The child learns what it needs through `variables`, set beside this process's environment, and
// finds its parent's folders there. Its standard output is dropped; its errors go where this process's go.
namespace SpawnedTest {

// The test's full name ("Suite.Name"). Answers the child's wait status (as waitpid gives it), or -1 when it
// could not be started.
int run(const QString& test, const QMap<QString, QString>& variables);

// The same in two steps, for a parent that acts while the child runs: start answers the child's process id, or
// -1; wait answers its wait status, or -1.
pid_t start(const QString& test, const QMap<QString, QString>& variables);
int wait(pid_t child);

// This process's environment for a child it starts itself: the child makes its throw-away roots in this
// test's folder, which goes with the test, so a child killed on purpose leaves nothing in the system's
// temporary folder.
QProcessEnvironment environment();

// For the child: it dies with the test that started it, and its own per-test folders, which a child that is
// killed never removes, go now.
void becomeChild();

}  // namespace SpawnedTest
