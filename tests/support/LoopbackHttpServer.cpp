/*
 * Accepts connections on loopback and buffers each socket's bytes until a whole request has
 * arrived. It then records the request and chooses a reply: a queued one first, then the standing
 * one, otherwise 404. Held replies wait in m_held until release(); others go out from the event
 * loop. send() writes the status line, headers and body, then closes the connection unless the
 * reply stalls.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // An unknown status keeps the status line well formed with a generic reason phrase.
    default: return "Status";
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

bool LoopbackHttpServer::listen()
{
    // Port 0 lets the system pick a free port; url() reads it back through serverPort().
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pathAndQuery));
}

void LoopbackHttpServer::setReply(const QString& path, const Reply& reply)
{
    m_standing.insert(path, reply);
}

void LoopbackHttpServer::queueReply(const QString& path, const Reply& reply)
{
    m_queued[path].enqueue(reply);
}

int LoopbackHttpServer::requestCount(const QString& path) const
{
    return static_cast<int>(std::count_if(m_requests.cbegin(), m_requests.cend(),
                                          [&path](const Request& request) { return request.path == path; }));
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Parented to the server, so sockets still open are deleted along with it.
        socket->setParent(this);
        // An entry in m_pending marks a socket whose request has not been read completely yet.
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket* socket)
{
    if (!m_pending.contains(socket))
        return;  // already answered; further bytes are ignored
    QByteArray& buffer = m_pending[socket];
    buffer.append(socket->readAll());
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The headers are incomplete, so the bytes stay buffered until the next readyRead.
    if (headerEnd < 0)
        return;
    // Splitting on '\n' leaves a trailing '\r' on each line; trimmed() removes it.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    // For example, "/feed?q=x" gives the path "/feed" and the query q=x.
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0. For example, with headerEnd at 100, a buffer of 110
    // bytes and a length of 20, only 6 body bytes have arrived, so reading waits.
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    if (buffer.size() - headerEnd - 4 < bodyLength)
        return;
    request.body = buffer.mid(headerEnd + 4, bodyLength);
    // From here on the socket counts as answered, so later bytes on it are ignored: one request
    // per connection.
    m_pending.remove(socket);
    m_requests.append(request);

    const Reply reply = replyFor(request.path);
    if (reply.held) {
        // A QPointer lets release() skip a socket that was deleted after its client disconnected.
        m_held[request.path].append({QPointer<QTcpSocket>(socket), reply});
        return;
    }
    // From the event loop, as a server's answer comes after its request has been read.
    QTimer::singleShot(0, socket, [this, socket, reply] { send(socket, reply); });
}

int LoopbackHttpServer::heldCount(const QString& path) const
{
    return static_cast<int>(m_held.value(path).size());
}

void LoopbackHttpServer::release(const QString& path)
{
    // take() empties the path's list, so requests arriving later start a fresh one.
    for (const auto& [socket, reply] : m_held.take(path)) {
        // A client that gave up meanwhile has closed its connection.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket, reply);
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const QString& path)
{
    if (auto queued = m_queued.find(path); queued != m_queued.end() && !queued->isEmpty())
        return queued->dequeue();
    if (const auto standing = m_standing.constFind(path); standing != m_standing.cend())
        return *standing;
    Reply missing;
    missing.status = 404;
    return missing;
}

void LoopbackHttpServer::send(QTcpSocket* socket, const Reply& reply)
{
    QByteArray body = reply.body;
    if (!reply.bodyFile.isEmpty()) {
        QFile file(reply.bodyFile);
        // An unreadable file is sent as an empty body with a Content-Length of 0.
        body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.omitContentLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    socket->write(head);
    // A stalled reply sends part of the body and never disconnects, so the client waits.
    if (reply.stallAfterBytes >= 0) {
        socket->write(body.left(reply.stallAfterBytes));
        socket->flush();
        return;
    }
    socket->write(body);
    // On its way before this returns: a request the test sends next is answered after this reply.
    socket->flush();
    socket->disconnectFromHost();
}
