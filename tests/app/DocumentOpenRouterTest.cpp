// The hand-over socket itself: a socket left by a killed instance, an instance that takes nothing, many files,
// another account on either end, and a running program of an earlier build.

#include "app/DocumentOpenRouter.h"
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

class DocumentOpenRouterTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder;
};

TEST_F(DocumentOpenRouterTest, ASocketLeftByAKilledInstanceIsTakenOver)
{
    const std::optional<sockaddr_un> address = SocketStream::localAddress(path("left.socket"));
    ASSERT_TRUE(address);
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
    ::close(left);

    DocumentOpenRouter router(path("left.socket"));
    ASSERT_TRUE(router.listen());
    DocumentOpenRouter second(path("left.socket"));
    ASSERT_TRUE(second.handOver({QStringLiteral("/a.pt")}));
    EXPECT_TRUE(waitUntil([&] { return router.pendingPaths() == QStringList{QStringLiteral("/a.pt")}; }));
}

// A running instance that takes nothing (stopped in a debugger, or hung) keeps its socket; a start gives it up
// after a short while, names every file as not taken, and tries no later hand-over.
TEST_F(DocumentOpenRouterTest, AnInstanceThatTakesNothingIsGivenUp)
{
    const std::unique_ptr<SocketListener> hung = SocketListener::listenLocal(path("hung.socket"));
    ASSERT_TRUE(hung);
    DocumentOpenRouter start(path("hung.socket"));
    QStringList many;
    for (int i = 0; i < DocumentOpenRouter::kMaxPaths; ++i)
        many << QStringLiteral("/%1/%2.pt").arg(QString(16000, u'p')).arg(i);
    QStringList notTaken;
    EXPECT_FALSE(start.handOver(many, &notTaken));
    EXPECT_EQ(notTaken.size(), many.size());
    EXPECT_FALSE(start.listen()) << "the socket still answers: it is not taken away";
}

// More files than one hand-over holds go over in several, in order; a path longer than any hand-over holds is
// named as not taken, and the others still arrive.
TEST_F(DocumentOpenRouterTest, ManyFilesGoOverInSeveralHandOvers)
{
    DocumentOpenRouter router(path("router.socket"));
    ASSERT_TRUE(router.listen());
    QStringList files;
    for (int i = 0; i < 3 * DocumentOpenRouter::kMaxPaths; ++i)
        files << QStringLiteral("/%1/%2.pt").arg(QString(i % 2 ? 900 : 9, u'p')).arg(i);
    const QString overlong = QStringLiteral("/") + QString(DocumentOpenRouter::kMaxMessageBytes, u'q');
    QStringList notTaken;
    EXPECT_FALSE(DocumentOpenRouter(path("router.socket")).handOver(QStringList(files) << overlong, &notTaken));
    EXPECT_EQ(notTaken, QStringList{overlong});
    EXPECT_TRUE(waitUntil([&] { return router.pendingPaths().size() == files.size(); }));
    EXPECT_EQ(router.pendingPaths(), files);
}

// A receiver that answers nothing, as a running program of an earlier build: the start says that none of its
// files was taken, and the earlier build, which took the absolute paths of whatever a connection held once it
// closed, finds none to open either.
TEST_F(DocumentOpenRouterTest, ARunningProgramOfAnEarlierBuildOpensNothingAStartCallsNotTaken)
{
    QLocalServer earlier;
    earlier.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(earlier.listen(path("earlier.socket")));
    QByteArray received;
    bool ended = false;
    QObject::connect(&earlier, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = earlier.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, [&received, socket] { received += socket->readAll(); });
        QObject::connect(socket, &QLocalSocket::disconnected, [&ended] { ended = true; });
    });
    const QStringList files = {QStringLiteral("/one.pt"), QStringLiteral("/two\nlines.pt")};
    QStringList notTaken;
    EXPECT_FALSE(DocumentOpenRouter(path("earlier.socket")).handOver(files, &notTaken));
    EXPECT_EQ(notTaken, files);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    ASSERT_FALSE(received.isEmpty());
    for (const QByteArray& entry : received.split('\0'))
        EXPECT_FALSE(entry.startsWith('/')) << entry.toStdString();
}

// Only the user's own processes are heard, on both ends: another account's connection is closed unread, and a
// socket another account listens on is handed nothing. The folder and the socket are opened up here, so that
// only the check of the peer's user id stands in the way. The children keep to plain system calls.
TEST_F(DocumentOpenRouterTest, AnotherAccountNeitherHandsOverNorTakesFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another account needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    DocumentOpenRouter router(path("mine.socket"));
    ASSERT_TRUE(router.listen());
    ASSERT_EQ(::chmod(QFile::encodeName(path("mine.socket")).constData(), 0666), 0);
    const sockaddr_un mine = SocketStream::localAddress(path("mine.socket")).value();
    // A hand-over of `file` as a start makes it; true when the receiver answered (and heard back), false when it
    // closed without answering. The child fails at anything else.
    const auto sendFrom = [&mine](bool otherAccount, const char* file) {
        return ChildProcess::run(
            [&mine, file] {
                const QByteArray request = QByteArray("file://") + file + QByteArray("\0\0", 2);
                const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
                char answer = 0;
                if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&mine), sizeof mine) != 0)
                    ::_exit(2);
                // The receiver may have closed a connection it refuses before this is sent.
                ::send(descriptor, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
                return ::read(descriptor, &answer, 1) == 1 && ::send(descriptor, &answer, 1, MSG_NOSIGNAL) == 1;
            },
            {.unprivileged = otherAccount});
    };
    EXPECT_EQ(sendFrom(true, "/theirs.pt"), false) << "the other account reaches the socket and is not answered";
    // The other account's connection came first and is taken first: by the time this one's path is read, a
    // path of theirs would have been too.
    ASSERT_EQ(sendFrom(false, "/x.pt"), true);
    ASSERT_TRUE(waitUntil([&] { return router.pendingPaths().contains(QStringLiteral("/x.pt")); }));
    EXPECT_EQ(router.pendingPaths(), QStringList{QStringLiteral("/x.pt")});

    // The other account's socket appears under its name only once it listens.
    const sockaddr_un aside = SocketStream::localAddress(path("theirs.socket.new")).value();
    const QByteArray theirs = QFile::encodeName(path("theirs.socket"));
    std::optional<bool> handedNothing;
    std::thread other([&] {
        handedNothing = ChildProcess::run(
            [&] {
                const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&aside), sizeof aside) != 0 ||
                    ::listen(descriptor, 1) != 0 || ::rename(aside.sun_path, theirs.constData()) != 0)
                    return false;
                pollfd entry{descriptor, POLLIN, 0};
                if (::poll(&entry, 1, 60000) != 1)
                    return false;
                const int connection = ::accept(descriptor, nullptr, nullptr);
                char byte = 0;
                return ::read(connection, &byte, 1) == 0;
            },
            {.unprivileged = true});
    });
    const bool listening = waitUntil([&] { return QFile::exists(QFile::decodeName(theirs)); });
    DocumentOpenRouter start(QFile::decodeName(theirs));
    EXPECT_TRUE(listening);
    EXPECT_FALSE(listening && start.handOver({QStringLiteral("/y.pt")}));
    other.join();
    EXPECT_EQ(handedNothing, true) << "the connection was closed with nothing sent";
}

}  // namespace
