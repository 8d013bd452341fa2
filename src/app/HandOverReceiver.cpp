#include "app/HandOverReceiver.h"

#include "platform/QuitBudget.h"
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"

#include <QDir>
#include <QUrl>

#include <unistd.h>

HandOverReceiver::HandOverReceiver(std::unique_ptr<SocketListener> listener, int maxPaths, qint64 maxRequestBytes)
    : m_listener(std::move(listener))
    , m_maxPaths(maxPaths)
    , m_maxRequestBytes(maxRequestBytes)
{
    connect(m_listener.get(), &SocketListener::newConnection, this, &HandOverReceiver::acceptConnection);
}

HandOverReceiver::~HandOverReceiver() = default;

void HandOverReceiver::acceptConnection()
{
    while (std::unique_ptr<SocketStream> accepted = m_listener->nextPendingConnection()) {
        if (accepted->peerUserId() != ::getuid())
            continue;
        SocketStream* const stream = accepted.release();
        stream->setParent(this);
        m_exchanges.insert(stream, {});
        connect(stream, &SocketStream::readyRead, this, [this, stream] { readFrom(stream); });
        connect(stream, &SocketStream::disconnected, this, [this, stream] { drop(stream); });
    }
}

void HandOverReceiver::readFrom(SocketStream* stream)
{
    Exchange& exchange = m_exchanges[stream];
    exchange.received += stream->readAll();
    if (!exchange.answered) {
        // An over-long request is dropped whole.
        if (exchange.received.size() > m_maxRequestBytes) {
            drop(stream);
            return;
        }
        // The request ends at its first empty entry: no path is empty.
        const qsizetype end = exchange.received.startsWith('\0') ? 0 : exchange.received.indexOf(QByteArrayView("\0\0", 2));
        if (end < 0)
            return;
        const qsizetype length = end == 0 ? 0 : end + 1;
        const std::optional<QStringList> paths = pathsOf(exchange.received.left(length));
        // A program on its way out would open nothing more: the start hears no answer, and runs itself once
        // this one has gone or says that its files were not opened.
        if (!paths || QuitBudget::hasBegun()) {
            drop(stream);
            return;
        }
        exchange.paths = *paths;
        exchange.answered = true;
        exchange.received.remove(0, length + 1);
        stream->write(QByteArray(1, kAnswer));
    }
    if (exchange.received.isEmpty())
        return;
    if (exchange.received.at(0) == kAnswer)
        Q_EMIT taken(exchange.paths);
    drop(stream);
}

std::optional<QStringList> HandOverReceiver::pathsOf(const QByteArray& request) const
{
    QStringList paths;
    if (request.isEmpty())
        return paths;
    const QList<QByteArray> entries = request.chopped(1).split('\0');
    if (entries.size() > m_maxPaths)
        return std::nullopt;
    // A start makes its paths absolute before it hands them over: anything else comes from something else,
    // and would be read against this program's folder.
    for (const QByteArray& entry : entries) {
        const QUrl url = QUrl::fromEncoded(entry, QUrl::StrictMode);
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (QDir::isAbsolutePath(path))
            paths << QDir::cleanPath(path);
    }
    return paths;
}

void HandOverReceiver::drop(SocketStream* stream)
{
    if (!m_exchanges.remove(stream))
        return;
    stream->disconnect(this);
    stream->abort();
    stream->deleteLater();
}
