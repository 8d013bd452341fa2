// The hand-over socket itself: a socket left by a killed instance, an instance that takes nothing, and a
// running program of an earlier build on either end.

#include "app/DocumentOpenRouter.h"
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"
#include "support/WaitUntil.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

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
// after a short while and runs on its own, where it would otherwise wait for ever.
TEST_F(DocumentOpenRouterTest, AnInstanceThatTakesNothingIsGivenUp)
{
    const std::unique_ptr<SocketListener> hung = SocketListener::listenLocal(path("hung.socket"));
    ASSERT_TRUE(hung);
    DocumentOpenRouter start(path("hung.socket"));
    QStringList many;
    for (int i = 0; i < DocumentOpenRouter::kMaxPaths; ++i)
        many << QStringLiteral("/%1/%2.pt").arg(QString(16000, u'p')).arg(i);
    EXPECT_FALSE(start.handOver(many)) << "more than the system holds for an instance that reads nothing";
    EXPECT_FALSE(start.listen()) << "the socket still answers: it is not taken away";
}

TEST_F(DocumentOpenRouterTest, ARunningProgramOfAnEarlierBuildUnderstandsTheHandOverBothWays)
{
    // An earlier build listened through Qt's local server and sent through its local socket.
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
    DocumentOpenRouter start(path("earlier.socket"));
    ASSERT_TRUE(start.handOver({QStringLiteral("/one.pt"), QStringLiteral("/two\nlines.pt")}));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(received, QByteArray("/one.pt\0/two\nlines.pt\0", 22));

    DocumentOpenRouter router(path("router.socket"));
    ASSERT_TRUE(router.listen());
    QLocalSocket sender;
    sender.connectToServer(path("router.socket"));
    ASSERT_TRUE(sender.waitForConnected(1000));
    sender.write(QByteArray("/three.pt\0", 10));
    sender.disconnectFromServer();
    EXPECT_TRUE(waitUntil([&] { return router.pendingPaths() == QStringList{QStringLiteral("/three.pt")}; }));
}

}  // namespace
