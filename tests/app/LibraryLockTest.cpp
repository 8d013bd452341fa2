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

#include <csignal>

namespace {

using State = LibraryLock::State;

// A second taker finds the library in use, with where its holder takes files and who holds it; the library is
// free again once the holder lets go, and a lock left by a program that is gone is taken over.
TEST(LibraryLockTest, ASecondTakerFindsTheLibraryInUseUntilTheHolderLetsGoOrIsGone)
{
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    {
        LibraryLock holder(library.path());
        ASSERT_EQ(holder.take(QStringLiteral("/run/user/1000/peltra-1000.socket")), State::Held);
        LibraryLock second(library.path());
        EXPECT_EQ(second.take(QStringLiteral("/elsewhere.socket")), State::InUse);
        EXPECT_EQ(second.holderAddress(), QStringLiteral("/run/user/1000/peltra-1000.socket"));
        EXPECT_EQ(second.holderPid(), QCoreApplication::applicationPid());
        EXPECT_TRUE(second.inUseMessage().contains(library.path())) << second.inUseMessage().toStdString();
        EXPECT_TRUE(second.inUseMessage().contains(QString::number(QCoreApplication::applicationPid())));
    }
    EXPECT_FALSE(QFileInfo::exists(library.filePath(QStringLiteral("Peltra.lock.address"))));
    {
        LibraryLock next(library.path());
        EXPECT_EQ(next.take(QString()), State::Held);
        EXPECT_TRUE(next.holderAddress().isEmpty()) << "a holder that takes no files writes no address";
    }

    // A holder killed with the lock in its hands.
    EXPECT_EQ(ChildProcess::run(
                  [&] {
                      auto* held = new LibraryLock(library.path());
                      return held->take(QStringLiteral("/gone.socket")) == State::Held;
                  },
                  {}),
              true);
    ASSERT_TRUE(QFileInfo::exists(library.filePath(QStringLiteral("Peltra.lock"))));
    LibraryLock after(library.path());
    EXPECT_EQ(after.take(QStringLiteral("/here.socket")), State::Held);
    EXPECT_EQ(after.holderAddress(), QStringLiteral("/here.socket"));
}

class SecondStartTest : public ::testing::Test {
protected:
    SecondStartTest()
    {
        for (const char* folder : {"data", "config", "home", "run1", "run2"})
            QDir().mkpath(m_root.filePath(QLatin1String(folder)));
        for (const char* runtime : {"run1", "run2"})
            QFile::setPermissions(m_root.filePath(QLatin1String(runtime)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ~SecondStartTest() override
    {
        for (QProcess* program : {&m_first, &m_second}) {
            if (program->state() != QProcess::NotRunning) {
                program->kill();
                program->waitForFinished();
            }
        }
    }

    QString library() const { return m_root.filePath(QStringLiteral("data/Peltra")); }
    QString defaults() const { return m_root.filePath(QStringLiteral("config/Peltra/Defaults.plist")); }

    // The program on this test's data and configuration folders, with the runtime folder given.
    void start(QProcess& program, const QString& runtime, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(runtime));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PELTRA_EXECUTABLE), arguments);
        ASSERT_TRUE(program.waitForStarted());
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
    QProcess m_first;
    QProcess m_second;
};

// A second start of the program on a library another one holds, each with a runtime folder of its own, hands
// its file to the one that holds the library and ends; that one opens it.
TEST_F(SecondStartTest, HandsItsFilesToTheProgramThatHoldsTheLibrary)
{
    const QString file = m_root.filePath(QStringLiteral("Walk.pt"));
    {
        const std::shared_ptr<ProjectDataModel> walk = ProjectDataModel::initWithProjectName(QStringLiteral("Walk"));
        ASSERT_NE(walk, nullptr);
        ASSERT_TRUE(walk->saveData());
        QString error;
        ASSERT_TRUE(walk->saveToFile(file, &error)) << error.toStdString();
    }
    start(m_first, QStringLiteral("run1"), {});
    const QString address = library() + QStringLiteral("/Peltra.lock.address");
    ASSERT_TRUE(waitWhileRunning(m_first, [&] { return QFileInfo::exists(address) && QFileInfo::exists(defaults()); }))
        << "the first program ended before it started";

    start(m_second, QStringLiteral("run2"), {file});
    ASSERT_TRUE(m_second.waitForFinished(120000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    const auto listed = [&] {
        return PropertyList::read(defaults()).value_or(QVariant()).toMap().value(QStringLiteral("ProjectsNameArrayKey"))
            .toStringList().contains(QStringLiteral("Walk"));
    };
    EXPECT_TRUE(waitWhileRunning(m_first, listed)) << "the file handed over was not opened";
    end(m_first);
    EXPECT_FALSE(QFileInfo::exists(library() + QStringLiteral("/Peltra.lock")));
}

// A second start on a library held by a program that takes no files says that the library is in use and ends,
// touching nothing of it: what an earlier run left there stays for the holder to sweep.
TEST_F(SecondStartTest, SaysTheLibraryIsInUseAndLeavesItAlone)
{
    const QString left = library() + QStringLiteral("/Projects/Walk/") + ScratchName::make(QStringLiteral("Project.plist"), QStringLiteral("Earlie"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(left).path()));
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    LibraryLock holder(library());
    ASSERT_EQ(holder.take(QString()), State::Held);
    const auto entries = [this] {
        QStringList found;
        QDirIterator it(m_root.filePath(QStringLiteral("data")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        return found;
    };
    const QStringList before = entries();

    m_second.setProcessChannelMode(QProcess::SeparateChannels);
    start(m_second, QStringLiteral("run2"), {});
    QByteArray told;
    ASSERT_TRUE(waitWhileRunning(m_second, [&] {
        told += m_second.readAllStandardError();
        return told.contains("is in use");
    })) << told.toStdString();
    EXPECT_TRUE(told.contains(library().toUtf8())) << told.toStdString();
    // Its message waits for the person; the library is as it was meanwhile, and once it has ended.
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFileInfo::exists(defaults()));
    end(m_second);
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFileInfo::exists(defaults()));
}

}  // namespace
