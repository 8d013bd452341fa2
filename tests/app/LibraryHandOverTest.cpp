// A start that meets a held library and the holder it hands its files to: the files count as handed over only
// once the holder answered that it took them; otherwise the start holds the library once the holder has gone,
// or names every file it did not open.

#include "app/LibraryHandOver.h"

#include "app/DocumentOpenRouter.h"
#include "app/LibraryLock.h"
#include "platform/SocketStream.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

// Each kind sets up the holder's side differently before the second start tries to hand its files
// over.
enum class Holder { SaysNowhere, NobodyAnswersThere, ClosesWithoutAnswering, QuitsWithoutAnswering, TakesThem };
using Outcome = LibraryHandOver::Outcome;

TEST(LibraryHandOverTest, FilesCountAsHandedOverOnlyOnceTheHolderSaysItTookThem)
{
    // One row per case: the label shown by SCOPED_TRACE, how the holder behaves, and the outcome
    // the start must report.
    const struct {
        const char* holder;
        Holder kind;
        Outcome outcome;
    } holders[] = {
        {"says nowhere where it takes files", Holder::SaysNowhere, Outcome::NotHandedOver},
        {"names a socket nobody answers on", Holder::NobodyAnswersThere, Outcome::NotHandedOver},
        {"reads the files and closes without answering", Holder::ClosesWithoutAnswering, Outcome::NotHandedOver},
        {"reads the files and quits without answering: the start holds the library", Holder::QuitsWithoutAnswering,
         Outcome::Held},
        {"takes them", Holder::TakesThem, Outcome::HandedOver},
    };
    // The second path holds a newline, so it must cross the socket whole and reach the router
    // unchanged.
    const QStringList files = {QStringLiteral("/a/Walk.pt"), QStringLiteral("/b/two\nlines.pt")};
    for (const auto& c : holders) {
        SCOPED_TRACE(c.holder);
        QTemporaryDir library;
        ASSERT_TRUE(library.isValid());
        // Kept in a unique_ptr so the closer thread can destroy it, freeing the library partway
        // through a hand-over.
        auto holder = std::make_unique<LibraryLock>(library.path());
        ASSERT_EQ(holder->take(), LibraryLock::State::Held);
        const QString socket = library.filePath(QStringLiteral("holder.socket"));
        std::unique_ptr<DocumentOpenRouter> router;
        std::thread closer;
        int listening = -1;
        // In these two cases the test listens on the socket itself, reads what the start sends and
        // never replies.
        if (c.kind == Holder::ClosesWithoutAnswering || c.kind == Holder::QuitsWithoutAnswering) {
            const sockaddr_un address = SocketStream::localAddress(socket).value();
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listening, 1), 0);
            // The thread captures the holder by reference; resetting it before closing the
            // connection means the start sees the library free by the time its hand-over fails.
            closer = std::thread([listening, &holder, quits = c.kind == Holder::QuitsWithoutAnswering] {
                const int connection = ::accept(listening, nullptr, nullptr);
                QByteArray received;
                char chunk[256];
                ssize_t count = 0;
                // Reads until the bytes received contain two NUL bytes in a row, or until read
                // returns zero or an error.
                while (!received.contains(QByteArrayView("\0\0", 2)) && (count = ::read(connection, chunk, sizeof chunk)) > 0)
                    received.append(chunk, count);
                // The library is free before the start hears that its files were not taken.
                if (quits)
                    holder.reset();
                ::close(connection);
            });
        }
        // Only here does a real DocumentOpenRouter listen on the socket and answer.
        if (c.kind == Holder::TakesThem) {
            router = std::make_unique<DocumentOpenRouter>(socket);
            ASSERT_TRUE(router->listen());
        }
        // With SaysNowhere no address is published, so the start finds nowhere to send files.
        if (c.kind != Holder::SaysNowhere)
            holder->publishAddress(socket);

        LibraryLock start(library.path());
        ASSERT_EQ(start.take(), LibraryLock::State::InUse);
        QStringList left;
        const Outcome outcome = LibraryHandOver::toHolder(start, files, &left, 0);
        // Joined before the listening socket is closed and before the checks, so any holder reset
        // has already happened.
        if (closer.joinable())
            closer.join();
        if (listening >= 0)
            ::close(listening);
        EXPECT_EQ(outcome, c.outcome);
        // Unless the files were handed over, every file is reported as left, in its original
        // order.
        EXPECT_EQ(left, outcome == Outcome::HandedOver ? QStringList() : files);
        // A Held outcome means the start now has the lock, so a fresh lock must find the library
        // in use.
        if (outcome == Outcome::Held) {
            EXPECT_EQ(LibraryLock(library.path()).take(0), LibraryLock::State::InUse) << "the start holds it";
        }
        if (router) {
            // The router takes files asynchronously, so the check polls until its pending paths
            // equal the files sent.
            EXPECT_TRUE(waitUntil([&] { return router->pendingPaths() == files; }));
        }
    }
}

}  // namespace
