#include "app/DocumentOpenRouter.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;

}  // namespace

QString DocumentOpenRouter::defaultServerName()
{
    // The runtime folder is the user's own (0700); Qt makes a private one when the session provides none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(QStringLiteral("peltra-%1.socket").arg(::getuid()));
}

DocumentOpenRouter::DocumentOpenRouter(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{
}

DocumentOpenRouter::~DocumentOpenRouter() = default;

QStringList DocumentOpenRouter::pathsFromArguments(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments) {
        const QString path = argument.startsWith(QStringLiteral("file:")) ? QUrl(argument).toLocalFile() : argument;
        if (!path.isEmpty())
            paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

bool DocumentOpenRouter::handOver(const QStringList& paths) const
{
    const QDeadlineTimer deadline(kConnectTimeoutMs);
    const std::unique_ptr<SocketStream> stream = SocketStream::connectLocal(m_serverName, kConnectTimeoutMs);
    if (!stream || stream->peerUserId() != ::getuid())
        return false;
    // Each path ends in a NUL, the one byte no path can hold (a newline can stand in a file name).
    QByteArray message;
    for (const QString& path : paths)
        message += path.toUtf8() + '\0';
    stream->write(message);
    // Once the system holds every byte, the running instance reads them even after this start has ended.
    return stream->waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
}

bool DocumentOpenRouter::listen()
{
    if (m_listener)
        return true;
    // A start that came up at the same moment may own the socket by now: it is left to it. A file at the name
    // is taken over only when nobody answers there.
    if (SocketStream::connectLocal(m_serverName, kConnectTimeoutMs))
        return false;
    SocketListener::Failure failure = SocketListener::Failure::None;
    m_listener = SocketListener::listenLocal(m_serverName, &failure);
    // Nobody answered: a socket left by a program that ended without cleaning up.
    if (!m_listener && failure == SocketListener::Failure::AddressInUse && QFile::remove(m_serverName))
        m_listener = SocketListener::listenLocal(m_serverName);
    if (!m_listener)
        return false;
    connect(m_listener.get(), &SocketListener::newConnection, this, &DocumentOpenRouter::acceptConnection);
    return true;
}

void DocumentOpenRouter::acceptConnection()
{
    while (std::unique_ptr<SocketStream> accepted = m_listener->nextPendingConnection()) {
        if (accepted->peerUserId() != ::getuid())
            continue;
        SocketStream* const stream = accepted.release();
        stream->setParent(this);
        connect(stream, &SocketStream::readyRead, this, [this, stream] {
            if (stream->bytesAvailable() <= kMaxMessageBytes)
                return;
            // An over-long hand-over is dropped whole.
            stream->disconnect(this);
            stream->abort();
            stream->deleteLater();
        });
        connect(stream, &SocketStream::disconnected, this, [this, stream] { readHandOver(stream); });
    }
}

void DocumentOpenRouter::readHandOver(SocketStream* stream)
{
    stream->disconnect(this);
    stream->deleteLater();
    const QByteArray message = stream->readAll();
    if (message.size() > kMaxMessageBytes)
        return;
    QStringList paths;
    for (const QByteArray& entry : message.split('\0')) {
        const QString path = QString::fromUtf8(entry);
        if (!path.isEmpty() && QDir::isAbsolutePath(path) && paths.size() < kMaxPaths)
            paths << QDir::cleanPath(path);
    }
    enqueue(paths);
    Q_EMIT activationRequested();
}

void DocumentOpenRouter::enqueue(const QStringList& paths)
{
    m_queue << paths;
    if (m_delivering && !m_deliveryScheduled && !m_queue.isEmpty()) {
        m_deliveryScheduled = true;
        QTimer::singleShot(0, this, &DocumentOpenRouter::deliverNext);
    }
}

void DocumentOpenRouter::startDelivering()
{
    m_delivering = true;
    enqueue({});
}

void DocumentOpenRouter::deliverNext()
{
    m_deliveryScheduled = false;
    if (m_queue.isEmpty())
        return;
    const QString path = m_queue.takeFirst();
    NotificationCenter::defaultCenter().postNotification(
        kDocumentOpenNotification, nullptr, {{QStringLiteral("url"), QUrl::fromLocalFile(path)}});
    // The next file waits for the next turn of the loop, so the window repaints between two loads.
    enqueue({});
}
