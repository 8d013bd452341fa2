/*
 * Tests SocketListener and SocketStream over a Unix-domain socket in a temporary folder, and over
 * loopback TCP. The tests cover the socket file's permissions and who owns its name, bytes flowing
 * both ways with the end of the stream seen, writes to a peer that has gone, paths where nothing
 * answers, and loopback ports. waitUntil waits for conditions that signal handlers set.
 */
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SocketListenerTest : public ::testing::Test {
protected:
    // The path lies in this fixture's QTemporaryDir, so each test gets a path nobody has used.
    QString path() const { return folder.filePath(QStringLiteral("peltra.socket")); }

    // The connection the listener takes next, waiting for it to arrive.
    static std::unique_ptr<SocketStream> accepted(SocketListener& listener)
    {
        std::unique_ptr<SocketStream> stream;
        waitUntil([&] {
            // A stream already taken is kept, so later rounds of waitUntil do not take a second
            // one. If the wait gives up, the result is null.
            if (!stream)
                stream = listener.nextPendingConnection();
            return stream != nullptr;
        });
        return stream;
    }

    QTemporaryDir folder;
};

TEST_F(SocketListenerTest, TheLocalSocketIsTheUsersAloneAndGoesWithItsListenerOnly)
{
    // With the umask cleared, the 0600 checked below can only come from the listener itself. The
    // mask is restored right after so nothing else runs under it.
    const mode_t savedMask = ::umask(0);
    std::unique_ptr<SocketListener> first = SocketListener::listenLocal(path());
    ::umask(savedMask);
    ASSERT_TRUE(first);
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // Masking with 0777 keeps only the permission bits, leaving out the file-type bits that
    // S_ISSOCK checked.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "even under an empty umask";

    SocketListener::Failure failure = SocketListener::Failure::None;
    EXPECT_FALSE(SocketListener::listenLocal(path(), &failure)) << "a listener never takes a name in use";
    EXPECT_EQ(failure, SocketListener::Failure::AddressInUse);

    // Another listener took the name over: the first one's end leaves that one's socket alone.
    ASSERT_TRUE(QFile::remove(path()));
    std::unique_ptr<SocketListener> second = SocketListener::listenLocal(path());
    ASSERT_TRUE(second);
    first.reset();
    EXPECT_TRUE(SocketStream::connectLocal(path(), 30000));
    second.reset();
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(SocketListenerTest, AStreamCarriesBytesBothWaysAndTellsItsEnd)
{
    const std::unique_ptr<SocketListener> listener = SocketListener::listenLocal(path());
    ASSERT_TRUE(listener);
    bool told = false;
    QObject::connect(listener.get(), &SocketListener::newConnection, [&told] { told = true; });
    std::unique_ptr<SocketStream> client = SocketStream::connectLocal(path(), 30000);
    ASSERT_TRUE(client);
    EXPECT_TRUE(waitUntil([&] { return told; }));
    const std::unique_ptr<SocketStream> server = accepted(*listener);
    ASSERT_TRUE(server);
    // Both ends run in this process, so each must report this user's id as its peer.
    EXPECT_EQ(server->peerUserId(), ::getuid());
    EXPECT_EQ(client->peerUserId(), ::getuid());

    // A message larger than the system's buffers goes out as the peer takes it.
    const QByteArray large(1024 * 1024, 'x');
    bool serverEnded = false;
    QByteArray received;
    QObject::connect(server.get(), &SocketStream::readyRead, [&] { received += server->readAll(); });
    QObject::connect(server.get(), &SocketStream::disconnected, [&] { serverEnded = true; });
    client->write(large);
    // The disconnect comes straight after the write. All 1 MiB must still arrive before
    // disconnected fires, which the size check confirms.
    client->disconnectFromHost();
    EXPECT_TRUE(waitUntil([&] { return serverEnded; }));
    EXPECT_EQ(received.size(), large.size());
    EXPECT_FALSE(server->isOpen());

    // And back, to a client that reads.
    client = SocketStream::connectLocal(path(), 30000);
    ASSERT_TRUE(client);
    const std::unique_ptr<SocketStream> answering = accepted(*listener);
    ASSERT_TRUE(answering);
    answering->write("answer");
    answering->disconnectFromHost();
    bool clientEnded = false;
    QObject::connect(client.get(), &SocketStream::disconnected, [&] { clientEnded = true; });
    EXPECT_TRUE(waitUntil([&] { return clientEnded; }));
    // The answer is read only after disconnected, so the stream must keep the bytes buffered past
    // its end.
    EXPECT_EQ(client->readAll(), QByteArray("answer"));
}

TEST_F(SocketListenerTest, APeerThatWentAwayFailsTheWriteWithoutEndingTheProgram)
{
    const std::unique_ptr<SocketListener> listener = SocketListener::listenLocal(path());
    ASSERT_TRUE(listener);
    const std::unique_ptr<SocketStream> client = SocketStream::connectLocal(path(), 30000);
    ASSERT_TRUE(client);
    std::unique_ptr<SocketStream> server = accepted(*listener);
    ASSERT_TRUE(server);
    // The server end is closed first, so the 1 MiB write has no reader and must report failure
    // through waitForBytesWritten.
    server->abort();
    client->write(QByteArray(1024 * 1024, 'x'));
    EXPECT_FALSE(client->waitForBytesWritten(5000)) << "no SIGPIPE: the failure is an answer";
}

TEST_F(SocketListenerTest, NothingAnsweringAtAPathIsNoConnection)
{
    EXPECT_FALSE(SocketStream::connectLocal(path(), 1000)) << "no file";

    // A socket file whose listener ended without removing it.
    const std::optional<sockaddr_un> address = SocketStream::localAddress(path());
    ASSERT_TRUE(address);
    // The socket is bound and then closed without ever listening. That leaves a socket file with
    // no listener behind it, which connectLocal must treat as no connection within its timeout.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
    ::close(left);
    EXPECT_FALSE(SocketStream::connectLocal(path(), 1000)) << "a file nobody answers";

    // Two hundred characters are more than sun_path in sockaddr_un can hold, so neither the
    // address nor a listener can be made.
    EXPECT_FALSE(SocketStream::localAddress(QString(200, u'a'))) << "longer than a socket address holds";
    EXPECT_FALSE(SocketListener::listenLocal(QString(200, u'a')));
}

TEST_F(SocketListenerTest, TheLoopbackListenerHasAPortOfItsOwn)
{
    // Each listener gets a port of its own that is not zero, so two in the same process never
    // share one.
    const std::unique_ptr<SocketListener> one = SocketListener::listenLoopback();
    const std::unique_ptr<SocketListener> two = SocketListener::listenLoopback();
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->port(), 0);
    EXPECT_NE(one->port(), two->port());
}

}  // namespace
