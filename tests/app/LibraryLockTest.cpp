// One program at a time on a library: the lock in the data folder, and the program itself started a second time
// on a library in use, with a runtime folder of its own so that the per-user socket does not bring the two
// together.

#include "app/LibraryLock.h"

#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/ScratchName.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using State = LibraryLock::State;

// A second taker finds the library in use, with where its holder takes files; the library is free again once
// the holder lets go, and after a holder that was killed with the lock in its hands.
TEST(LibraryLockTest, ASecondTakerFindsTheLibraryInUseUntilTheHolderLetsGoOrIsGone)
{
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    const QString address = library.filePath(QStringLiteral("Peltra.lock.address"));
    {
        LibraryLock holder(library.path());
        ASSERT_EQ(holder.take(), State::Held);
        holder.publishAddress(QStringLiteral("/run/user/1000/peltra-1000.socket"));
        LibraryLock second(library.path());
        EXPECT_EQ(second.take(), State::InUse);
        EXPECT_EQ(second.holderAddress(), QStringLiteral("/run/user/1000/peltra-1000.socket"));
        const QString told = second.inUseMessage({QStringLiteral("/home/a/Walk.pt")});
        EXPECT_TRUE(told.contains(library.path()) && told.contains(QStringLiteral("/home/a/Walk.pt"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Peltra.lock"))) << "removing the lock file is no remedy";
    }
    EXPECT_FALSE(QFileInfo::exists(address));
    {
        LibraryLock next(library.path());
        EXPECT_EQ(next.take(), State::Held);
        next.publishAddress(QString());
        EXPECT_TRUE(next.holderAddress().isEmpty()) << "a holder that takes no files writes no address";
    }

    // A holder killed with the lock in its hands leaves its address behind.
    EXPECT_EQ(ChildProcess::run(
                  [&] {
                      auto* held = new LibraryLock(library.path());
                      if (held->take() != State::Held)
                          return false;
                      held->publishAddress(QStringLiteral("/gone.socket"));
                      return true;
                  },
                  {}),
              true);
    ASSERT_TRUE(QFileInfo::exists(address));
    LibraryLock after(library.path());
    EXPECT_EQ(after.take(), State::Held);
    EXPECT_TRUE(after.holderAddress().isEmpty()) << "the address of a holder that is gone is not read as this one's";
}

// Whatever stands at the lock's name, the lock is taken, held against a second taker and given back; what
// stands there is read for nothing, and a link is never followed.
TEST(LibraryLockTest, IsTakenWhateverTheLockFileIs)
{
    const struct {
        const char* shape;
        std::function<bool(const QString& lock, const QString& elsewhere)> make;
    } shapes[] = {
        {"none yet", [](const QString&, const QString&) { return true; }},
        {"an empty file, as a power cut leaves it",
         [](const QString& lock, const QString&) { return QFile(lock).open(QIODevice::WriteOnly); }},
        {"a file holding anything",
         [](const QString& lock, const QString&) {
             QFile file(lock);
             return file.open(QIODevice::WriteOnly) && file.write("12345\nsomehost\npeltra\n\xff\xfe") > 0;
         }},
        {"a folder", [](const QString& lock, const QString&) { return QDir().mkpath(lock + QStringLiteral("/inside")); }},
        {"a dangling link",
         [](const QString& lock, const QString& elsewhere) {
             return QFile::link(elsewhere + QStringLiteral("/missing"), lock);
         }},
        {"a link to a file elsewhere",
         [](const QString& lock, const QString& elsewhere) {
             QFile target(elsewhere + QStringLiteral("/target"));
             return target.open(QIODevice::WriteOnly) && target.write("kept") == 4 && QFile::link(target.fileName(), lock);
         }},
        {"a FIFO", [](const QString& lock, const QString&) { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"left by a killed holder",
         [](const QString& lock, const QString&) {
             const QString library = QFileInfo(lock).path();
             return ChildProcess::run([&] { return (new LibraryLock(library))->take() == State::Held; }, {}) == true;
         }},
    };
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.shape);
        QTemporaryDir library;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(library.isValid() && elsewhere.isValid());
        const QString lockPath = library.filePath(QStringLiteral("Peltra.lock"));
        ASSERT_TRUE(c.make(lockPath, elsewhere.path()));
        {
            LibraryLock holder(library.path());
            ASSERT_EQ(holder.take(), State::Held);
            LibraryLock second(library.path());
            EXPECT_EQ(second.take(), State::InUse);
        }
        LibraryLock next(library.path());
        EXPECT_EQ(next.take(), State::Held);
        QStringList outside = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(outside.isEmpty() || outside == QStringList{QStringLiteral("target")}) << outside.join(u' ').toStdString();
        QFile target(elsewhere.filePath(QStringLiteral("target")));
        EXPECT_TRUE(!target.exists() || (target.open(QIODevice::ReadOnly) && target.readAll() == "kept"));
    }
}

// With no room to write, the lock is taken all the same: it writes nothing. Where not even the lock file can
// be made, the holder keeps the data folder's own lock, which every later start meets. The limits are set in
// a child, where they hold for root too.
TEST(LibraryLockTest, IsTakenWithNoRoomToWrite)
{
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    EXPECT_EQ(ChildProcess::run(
                  [&] {
                      LibraryLock holder(library.path());
                      if (holder.take() != State::Held)
                          return false;
                      holder.publishAddress(QStringLiteral("/run/user/1000/peltra-1000.socket"));
                      LibraryLock second(library.path());
                      return second.take() == State::InUse && second.holderAddress().isEmpty();
                  },
                  {.fileSizeLimit = 0}),
              true);

    QTemporaryDir bare;
    ASSERT_TRUE(bare.isValid());
    EXPECT_EQ(ChildProcess::run(
                  [&] {
                      // Room for one more open file, which the folder's lock takes: the lock file cannot be made.
                      rlimit saved{};
                      ::getrlimit(RLIMIT_NOFILE, &saved);
                      const int lowestFree = ::open("/dev/null", O_RDONLY);
                      ::close(lowestFree);
                      rlimit tight = saved;
                      tight.rlim_cur = static_cast<rlim_t>(lowestFree + 1);
                      ::setrlimit(RLIMIT_NOFILE, &tight);
                      LibraryLock holder(bare.path());
                      const State held = holder.take();
                      ::setrlimit(RLIMIT_NOFILE, &saved);
                      LibraryLock second(bare.path());
                      return held == State::Held && !QFileInfo::exists(holder.lockPath()) && second.take(0) == State::InUse;
                  },
                  {}),
              true);
}

class SecondStartTest : public ::testing::Test {
protected:
    SecondStartTest() { startOver(m_root.path()); }

    ~SecondStartTest() override
    {
        for (const std::unique_ptr<QProcess>& program : m_programs) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
        }
    }

    // Data, configuration, home and two runtime folders of their own in `base`, for the starts from now on.
    void startOver(const QString& base)
    {
        m_base = base;
        for (const char* folder : {"data", "config", "home", "run1", "run2"})
            QDir().mkpath(QDir(m_base).filePath(QLatin1String(folder)));
        for (const char* runtime : {"run1", "run2"})
            QFile::setPermissions(QDir(m_base).filePath(QLatin1String(runtime)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString library() const { return QDir(m_base).filePath(QStringLiteral("data/Peltra")); }
    QString defaults() const { return QDir(m_base).filePath(QStringLiteral("config/Peltra/Defaults.plist")); }

    // A project file named `name` beside the folders.
    QString projectFile(const QString& name) const
    {
        const QString file = QDir(m_base).filePath(name + QStringLiteral(".pt"));
        const std::shared_ptr<ProjectDataModel> project = ProjectDataModel::initWithProjectName(name);
        QString error;
        return project && project->saveData() && project->saveToFile(file, &error) ? file : QString();
    }

    // Whether the project list written names every one of `names`.
    bool listed(const QStringList& names) const
    {
        const QStringList list = PropertyList::read(defaults()).value_or(QVariant()).toMap()
                                     .value(QStringLiteral("ProjectsNameArrayKey")).toStringList();
        return std::all_of(names.cbegin(), names.cend(), [&list](const QString& name) { return list.contains(name); });
    }

    // The program on the current data and configuration folders, with the runtime folder given.
    QProcess& start(const QString& runtime, const QStringList& arguments)
    {
        QProcess& program = *m_programs.emplace_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(m_base).filePath(runtime));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(m_base).filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_base).filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HOME"), QDir(m_base).filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PELTRA_EXECUTABLE), arguments);
        EXPECT_TRUE(program.waitForStarted());
        return program;
    }

    // Waits, while the program runs, until `done` holds; the limit only ends a start that hangs.
    template <typename Predicate>
    static bool waitWhileRunning(QProcess& program, Predicate done)
    {
        const QDeadlineTimer deadline(120000);
        while (!done() && program.state() == QProcess::Running && !deadline.hasExpired())
            program.waitForFinished(50);
        return done();
    }

    static void end(QProcess& program)
    {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        EXPECT_TRUE(program.waitForFinished(120000));
    }

    QTemporaryDir m_root;
    QString m_base;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

// A second start of the program on a library another one holds, each with a runtime folder of its own, hands
// its file to the one that holds the library and ends; that one opens it.
TEST_F(SecondStartTest, HandsItsFilesToTheProgramThatHoldsTheLibrary)
{
    const QString file = projectFile(QStringLiteral("Walk"));
    ASSERT_FALSE(file.isEmpty());
    QProcess& first = start(QStringLiteral("run1"), {});
    const QString address = library() + QStringLiteral("/Peltra.lock.address");
    ASSERT_TRUE(waitWhileRunning(first, [&] { return QFileInfo::exists(address) && QFileInfo::exists(defaults()); }))
        << "the first program ended before it started";

    QProcess& second = start(QStringLiteral("run2"), {file});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(waitWhileRunning(first, [&] { return listed({QStringLiteral("Walk")}); }))
        << "the file handed over was not opened";
    end(first);
    EXPECT_FALSE(QFileInfo::exists(address));
}

// Starts at the same moment on one library, two with runtime folders of their own and a third sharing one of
// them: one runs, the others hand their files to it and end, and every file opens. Again and again, as the
// race falls differently each time.
TEST_F(SecondStartTest, StartsAtOnceLeaveOneRunningWithEveryFileOpen)
{
    const QStringList names = {QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        startOver(m_root.filePath(QStringLiteral("round%1").arg(round)));
        QStringList files;
        for (const QString& name : names)
            files << projectFile(name);
        ASSERT_FALSE(files.contains(QString()));
        std::vector<QProcess*> starts = {&start(QStringLiteral("run1"), {files.at(0)}),
                                         &start(QStringLiteral("run2"), {files.at(1)}),
                                         &start(QStringLiteral("run1"), {files.at(2)})};
        const auto running = [&starts] {
            return std::count_if(starts.cbegin(), starts.cend(),
                                 [](QProcess* program) { return program->state() != QProcess::NotRunning; });
        };
        const QDeadlineTimer deadline(120000);
        while (running() > 1 && !deadline.hasExpired()) {
            for (QProcess* program : starts)
                program->waitForFinished(20);
        }
        ASSERT_EQ(running(), 1);
        QProcess* holder = nullptr;
        for (QProcess* program : starts) {
            if (program->state() != QProcess::NotRunning) {
                holder = program;
                continue;
            }
            EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program->exitCode(), 0) << program->readAllStandardError().toStdString();
        }
        EXPECT_TRUE(waitWhileRunning(*holder, [&] { return listed(names); })) << "a file handed over was not opened";
        end(*holder);
    }
}

// A start on a library held by a program that takes no files says that the library is in use, names the file
// it did not open, and ends, touching nothing of the library: what an earlier run left there stays for the
// holder to sweep.
TEST_F(SecondStartTest, SaysTheLibraryIsInUseAndLeavesItAlone)
{
    const QString left = library() + QStringLiteral("/Projects/Walk/") + ScratchName::make(QStringLiteral("Project.plist"), QStringLiteral("Earlie"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(left).path()));
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString file = projectFile(QStringLiteral("Run"));
    ASSERT_FALSE(file.isEmpty());
    LibraryLock holder(library());
    ASSERT_EQ(holder.take(), State::Held);
    const auto entries = [this] {
        QStringList found;
        QDirIterator it(QDir(m_base).filePath(QStringLiteral("data")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        return found;
    };
    const QStringList before = entries();

    QProcess& second = start(QStringLiteral("run2"), {file});
    QByteArray told;
    ASSERT_TRUE(waitWhileRunning(second, [&] {
        told += second.readAllStandardError();
        return told.contains("is in use");
    })) << told.toStdString();
    EXPECT_TRUE(told.contains(library().toUtf8())) << told.toStdString();
    EXPECT_TRUE(told.contains("not opened: " + file.toUtf8())) << told.toStdString();
    // Its message waits for the person; the library is as it was meanwhile, and once it has ended.
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFileInfo::exists(defaults()));
    end(second);
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFileInfo::exists(defaults()));
}

}  // namespace
