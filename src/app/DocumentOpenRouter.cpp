#include "app/DocumentOpenRouter.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;

// The user id of the process at the other end of a local socket; false when it is not this process's user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials = {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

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
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    // Each path ends in a NUL, the one byte no path can hold (a newline can stand in a file name).
    QByteArray message;
    for (const QString& path : paths)
        message += path.toUtf8() + '\0';
    socket.write(message);
    socket.flush();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

bool DocumentOpenRouter::listen()
{
    if (m_server)
        return m_server->isListening();
    // A start that came up at the same moment may own the socket by now; listening would take its name away
    // (the server is made aside and moved over the name), so the socket is left to it.
    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        probe.abort();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &DocumentOpenRouter::acceptConnection);
    if (m_server->listen(m_serverName))
        return true;
    // Nobody answered: a socket left by a program that ended without cleaning up.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError && QLocalServer::removeServer(m_serverName))
        return m_server->listen(m_serverName);
    return false;
}

void DocumentOpenRouter::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() <= kMaxMessageBytes)
                return;
            // An over-long hand-over is dropped whole.
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readHandOver(socket); });
        if (socket->state() != QLocalSocket::ConnectedState)
            readHandOver(socket);
    }
}

void DocumentOpenRouter::readHandOver(QLocalSocket* socket)
{
    socket->disconnect(this);
    socket->deleteLater();
    const QByteArray message = socket->readAll();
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
