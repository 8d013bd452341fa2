/*
 * Wraps one connected socket descriptor. The constructor makes the descriptor non-blocking and
 * connects a read notifier to readSome(), plus a write notifier to sendWhenWritable() that is
 * enabled only while bytes are queued. Incoming bytes gather in m_received through receive() until
 * readAll() takes them; outgoing bytes gather in m_queued and leave through sendQueued(). The
 * waitFor…() methods run the same receive() and sendQueued() steps, but block on poll() instead of
 * waiting for the event loop. close() is where the descriptor is released and set to -1, which
 * isOpen() and later calls test.
 */
#include "platform/SocketStream.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// One read takes at most this much: a peer that keeps sending cannot hold the loop in one turn.
constexpr qsizetype kReadChunk = 64 * 1024;
// How often a connection is tried again while a listener's queue of unaccepted connections is full.
constexpr int kBusyRetryMsec = 10;

// Waits for `events` on `descriptor` until `deadline`; false when it passed first.
bool waitFor(int descriptor, short events, const QDeadlineTimer& deadline)
{
    // A poll() interrupted by a signal is retried with the time left. Readiness, a timeout (0) or
    // any other error ends the wait. A timer made from -1 never expires and reports -1 remaining,
    // which poll() takes as no limit.
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

}  // namespace

SocketStream::SocketStream(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor)
{
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
    m_readNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &SocketStream::readSome);
    m_writeNotifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
    // Left off until sendWhenWritable() finds bytes the peer did not take: a socket is nearly
    // always writable, so an enabled notifier would fire on every loop turn.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &SocketStream::sendWhenWritable);
}

SocketStream::~SocketStream()
{
    close();
}

std::unique_ptr<SocketStream> SocketStream::connectLocal(const QString& path, int timeoutMsec)
{
    const std::optional<sockaddr_un> address = localAddress(path);
    if (!address)
        return nullptr;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return nullptr;
    // For example, a timeoutMsec of 500 lets a listener with a full backlog be tried again every
    // 10 ms for about half a second.
    const QDeadlineTimer deadline(timeoutMsec);
    for (;;) {
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0)
            return std::make_unique<SocketStream>(descriptor);
        if (errno == EINTR)
            continue;
        // A listener that accepts nothing (a program stopped in a debugger, say) is given up at the deadline.
        if (errno == EAGAIN && !deadline.hasExpired()) {
            QThread::msleep(kBusyRetryMsec);
            continue;
        }
        // EINPROGRESS means the connection is under way; once the socket is writable, SO_ERROR
        // tells whether it succeeded. Any other errno, such as a missing file or a refused
        // connection, falls through to close and null.
        if (errno == EINPROGRESS && waitFor(descriptor, POLLOUT, deadline)) {
            int failure = 0;
            socklen_t length = sizeof failure;
            if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0)
                return std::make_unique<SocketStream>(descriptor);
        }
        ::close(descriptor);
        return nullptr;
    }
}

std::optional<sockaddr_un> SocketStream::localAddress(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero. The address was zeroed, so the byte after
    // the copied path already ends the string.
    if (encoded.isEmpty() || static_cast<size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

std::optional<uid_t> SocketStream::peerUserId() const
{
    ucred credentials = {};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED gives the credentials of the process at the other end; a closed stream answers
    // nothing.
    if (m_descriptor < 0 || ::getsockopt(m_descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

QByteArray SocketStream::readAll()
{
    // Hands over the buffer and leaves it empty, so bytesAvailable() is 0 until receive() adds
    // more.
    return std::exchange(m_received, QByteArray());
}

void SocketStream::write(const QByteArray& bytes)
{
    if (!isOpen())
        return;
    m_queued += bytes;
    // Tries to send at once; whatever the peer does not take now waits for the write notifier.
    sendWhenWritable();
}

bool SocketStream::waitForBytesWritten(int timeoutMsec)
{
    const QDeadlineTimer deadline(timeoutMsec);
    while (isOpen()) {
        // A failed send ends the wait with false.
        if (!sendQueued())
            break;
        if (m_queued.isEmpty())
            return true;
        if (!waitFor(m_descriptor, POLLOUT, deadline))
            return false;
    }
    return false;
}

void SocketStream::disconnectFromHost()
{
    // The close happens in sendWhenWritable() once m_queued is empty, which is at once when
    // nothing is queued.
    m_closeWhenSent = true;
    sendWhenWritable();
}

void SocketStream::abort()
{
    // Cleared first, so nothing more is sent; close() by itself queues no disconnected().
    m_queued.clear();
    close();
}

void SocketStream::readSome()
{
    switch (receive()) {
    case Received::Bytes:
        Q_EMIT readyRead();
        break;
    case Received::Closed:
        Q_EMIT disconnected();
        break;
    case Received::Nothing:
        break;
    }
}

bool SocketStream::waitForReadyRead(int timeoutMsec)
{
    const QDeadlineTimer deadline(timeoutMsec);
    while (isOpen()) {
        switch (receive()) {
        case Received::Bytes:
            Q_EMIT readyRead();
            return true;
        case Received::Closed:
            Q_EMIT disconnected();
            return false;
        case Received::Nothing:
            if (!waitFor(m_descriptor, POLLIN, deadline))
                return false;
            break;
        }
    }
    return false;
}

SocketStream::Received SocketStream::receive()
{
    // Each call reads at most one 64 KiB chunk; if more data waits, the notifier fires again on a
    // later loop turn.
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    const ssize_t count = ::recv(m_descriptor, chunk.data(), static_cast<size_t>(chunk.size()), 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return Received::Nothing;
    // A count of 0 is the peer's orderly close, and a negative count other than EAGAIN or EINTR is
    // a failure. Both close the descriptor, so the notifiers stop.
    if (count <= 0) {
        close();
        return Received::Closed;
    }
    chunk.truncate(count);
    m_received += chunk;
    return Received::Bytes;
}

bool SocketStream::sendQueued()
{
    while (!m_queued.isEmpty()) {
        // MSG_NOSIGNAL turns a send to a vanished peer into an EPIPE error instead of SIGPIPE. A
        // partial send removes only what left: with 100 bytes queued and 60 sent, the last 40 stay
        // at the front.
        const ssize_t sent = ::send(m_descriptor, m_queued.constData(), static_cast<size_t>(m_queued.size()), MSG_NOSIGNAL);
        if (sent >= 0)
            m_queued.remove(0, sent);
        else if (errno == EAGAIN)
            return true;
        else if (errno != EINTR)
            return false;
    }
    return true;
}

void SocketStream::sendWhenWritable()
{
    if (!isOpen())
        return;
    const bool sent = sendQueued();
    // Bytes are left after EAGAIN, so the write notifier resumes the send when the socket can take
    // more.
    if (sent && !m_queued.isEmpty()) {
        m_writeNotifier->setEnabled(true);
        return;
    }
    m_writeNotifier->setEnabled(false);
    // Reaches close() only on a failed send, or once everything went out after
    // disconnectFromHost().
    if (sent && !m_closeWhenSent)
        return;
    close();
    // Told from the loop: the caller of write() or disconnectFromHost() may still be working with this stream.
    QMetaObject::invokeMethod(this, &SocketStream::disconnected, Qt::QueuedConnection);
}

void SocketStream::close()
{
    if (m_descriptor < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_descriptor);
    // With -1, isOpen() is false and a second close() does nothing, so the destructor after
    // abort() does not close the number again.
    m_descriptor = -1;
}
