/*
 * Wraps a listening stream socket, either a local socket file or loopback TCP, made by the two
 * factory functions, which close the descriptor on any failure. A QSocketNotifier raises
 * newConnection when the descriptor turns readable, and nextPendingConnection takes waiting
 * connections as SocketStream objects. For a socket file the device and inode are recorded so the
 * destructor unlinks the path only while it still names that file.
 */
#include "platform/SocketListener.h"

#include "platform/SocketStream.h"

#include <QFile>
#include <QSocketNotifier>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

SocketListener::SocketListener(int descriptor, QString path)
    : m_descriptor(descriptor)
    , m_notifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , m_path(std::move(path))
{
    struct stat status = {};
    // The loopback listener passes an empty path, so it records no file identity and unlinks
    // nothing.
    if (!m_path.isEmpty() && ::stat(QFile::encodeName(m_path).constData(), &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
    }
    connect(m_notifier, &QSocketNotifier::activated, this, &SocketListener::newConnection);
}

SocketListener::~SocketListener()
{
    // A file someone else put at the path since then has another device or inode and stays.
    const QByteArray encoded = QFile::encodeName(m_path);
    struct stat status = {};
    if (!m_path.isEmpty() && ::stat(encoded.constData(), &status) == 0 && status.st_dev == m_device &&
        status.st_ino == m_inode)
        ::unlink(encoded.constData());
    m_notifier->setEnabled(false);
    ::close(m_descriptor);
}

std::unique_ptr<SocketListener> SocketListener::listenLocal(const QString& path, Failure* failure)
{
    if (failure)
        *failure = Failure::Other;
    const std::optional<sockaddr_un> address = SocketStream::localAddress(path);
    if (!address)
        return nullptr;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return nullptr;
    // The file is made with the socket's own mode (less the umask): owner only from its first moment, where a
    // chmod after the bind would leave a moment open.
    if (::fchmod(descriptor, S_IRUSR | S_IWUSR) != 0 ||
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // errno is tested before close, which could overwrite it; it comes from whichever of
        // fchmod or bind failed.
        if (failure && errno == EADDRINUSE)
            *failure = Failure::AddressInUse;
        ::close(descriptor);
        return nullptr;
    }
    // After a successful bind the socket file exists, so a failed listen removes it.
    if (::listen(descriptor, SOMAXCONN) != 0) {
        ::unlink(address->sun_path);
        ::close(descriptor);
        return nullptr;
    }
    if (failure)
        *failure = Failure::None;
    return std::unique_ptr<SocketListener>(new SocketListener(descriptor, path));
}

std::unique_ptr<SocketListener> SocketListener::listenLoopback()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return nullptr;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zeroed port lets the system pick a free one; port() reports which.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(descriptor, SOMAXCONN) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<SocketListener>(new SocketListener(descriptor, QString()));
}

quint16 SocketListener::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // Answers 0 for a local listener, whose family is not AF_INET, or when getsockname fails.
    if (::getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return 0;
    return ntohs(address.sin_port);
}

std::unique_ptr<SocketStream> SocketListener::nextPendingConnection()
{
    for (;;) {
        // EINTR retries; SOCK_NONBLOCK makes an empty queue fail at once, and the new descriptor
        // is non-blocking and close-on-exec too.
        const int connection = ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0)
            return std::make_unique<SocketStream>(connection);
        // A connection reset before it was taken is skipped; anything else means none waits.
        if (errno != EINTR && errno != ECONNABORTED)
            return nullptr;
    }
}
