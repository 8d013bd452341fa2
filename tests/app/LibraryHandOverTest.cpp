// A start that meets a held library and the holder it hands its files to: the files count as handed over only
// once the holder answered that it took them; otherwise the start names every file it did not open.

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

enum class Holder { SaysNowhere, NobodyAnswersThere, ClosesWithoutAnswering, TakesThem };

TEST(LibraryHandOverTest, FilesCountAsHandedOverOnlyOnceTheHolderSaysItTookThem)
{
    const struct {
        const char* holder;
        Holder kind;
    } holders[] = {
        {"says nowhere where it takes files", Holder::SaysNowhere},
        {"names a socket nobody answers on", Holder::NobodyAnswersThere},
        {"reads the files and closes without answering", Holder::ClosesWithoutAnswering},
        {"takes them", Holder::TakesThem},
    };
    const QStringList files = {QStringLiteral("/a/Walk.pt"), QStringLiteral("/b/two\nlines.pt")};
    for (const auto& c : holders) {
        SCOPED_TRACE(c.holder);
        QTemporaryDir library;
        ASSERT_TRUE(library.isValid());
        LibraryLock holder(library.path());
        ASSERT_EQ(holder.take(), LibraryLock::State::Held);
        const QString socket = library.filePath(QStringLiteral("holder.socket"));
        std::unique_ptr<DocumentOpenRouter> router;
        std::thread closer;
        int listening = -1;
        if (c.kind == Holder::ClosesWithoutAnswering) {
            const sockaddr_un address = SocketStream::localAddress(socket).value();
            listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listening, 1), 0);
            closer = std::thread([listening] {
                const int connection = ::accept(listening, nullptr, nullptr);
                QByteArray received;
                char chunk[256];
                ssize_t count = 0;
                while (!received.contains(QByteArrayView("\0\0", 2)) && (count = ::read(connection, chunk, sizeof chunk)) > 0)
                    received.append(chunk, count);
                ::close(connection);
            });
        }
        if (c.kind == Holder::TakesThem) {
            router = std::make_unique<DocumentOpenRouter>(socket);
            ASSERT_TRUE(router->listen());
        }
        if (c.kind != Holder::SaysNowhere)
            holder.publishAddress(socket);

        LibraryLock start(library.path());
        ASSERT_EQ(start.take(), LibraryLock::State::InUse);
        QStringList notOpened;
        const bool handed = LibraryHandOver::toHolder(start, files, &notOpened, 0);
        if (closer.joinable())
            closer.join();
        if (listening >= 0)
            ::close(listening);
        EXPECT_EQ(handed, c.kind == Holder::TakesThem);
        EXPECT_EQ(notOpened, handed ? QStringList() : files);
        if (router) {
            EXPECT_TRUE(waitUntil([&] { return router->pendingPaths() == files; }));
        }
    }
}

}  // namespace
