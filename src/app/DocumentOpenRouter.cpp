#include "app/DocumentOpenRouter.h"

#include "app/HandOverReceiver.h"
#include "platform/FolderLock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SocketListener.h"
#include "platform/SocketStream.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 1000;
// How long a program waits for another one making or replacing a socket in the same runtime folder.
constexpr int kFolderWaitMsec = 5000;

// One hand-over of `request` to the instance at `serverName`: true once it answered that it took the paths,
// and heard back that this start counts them as handed over.
bool exchange(const QString& serverName, const QByteArray& request)
{
    const std::unique_ptr<SocketStream> stream = SocketStream::connectLocal(serverName, kConnectTimeoutMs);
    if (!stream || stream->peerUserId() != ::getuid())
        return false;
    const QDeadlineTimer deadline(DocumentOpenRouter::kAnswerWaitMsec);
    stream->write(request);
    if (!stream->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (stream->bytesAvailable() == 0) {
        if (!stream->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    if (stream->readAll().at(0) != HandOverReceiver::kAnswer)
        return false;
    stream->write(QByteArray(1, HandOverReceiver::kAnswer));
    return stream->waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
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

DocumentOpenRouter::~DocumentOpenRouter()
{
    if (!m_receiving)
        return;
    // The receiver and its connections end on their own thread, where their socket notifiers live, as it
    // finishes.
    m_receiving->quit();
    m_receiving->wait();
}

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

bool DocumentOpenRouter::handOver(const QStringList& paths, QStringList* notTaken) const
{
    QStringList left;
    bool answered = true;
    qsizetype next = 0;
    do {
        // Each path as a file URL ending in a NUL (a newline can stand in a file name, a NUL in none); the
        // request ends with one NUL more.
        QByteArray request;
        QStringList batch;
        while (next < paths.size() && batch.size() < kMaxPaths) {
            const QByteArray entry = QUrl::fromLocalFile(paths.at(next)).toEncoded() + '\0';
            if (entry.size() + 1 > kMaxMessageBytes) {
                left << paths.at(next++);
                continue;
            }
            if (request.size() + entry.size() + 1 > kMaxMessageBytes)
                break;
            request += entry;
            batch << paths.at(next++);
        }
        if (batch.isEmpty() && !paths.isEmpty())
            continue;
        request += '\0';
        // Once one goes unanswered, the later ones are not tried: the files of each are named as not taken.
        answered = answered && exchange(m_serverName, request);
        if (!answered)
            left << batch;
    } while (next < paths.size());
    if (notTaken)
        *notTaken = left;
    return answered && left.isEmpty();
}

bool DocumentOpenRouter::listen()
{
    if (m_receiving)
        return true;
    // Another program of this user (on another library) may be making or replacing the socket at this moment:
    // only one at a time looks at what stands at the name and replaces it.
    const FolderLock folder(QFileInfo(m_serverName).absolutePath(), kFolderWaitMsec);
    if (folder.state() != FolderLock::State::Held)
        return false;
    if (SocketStream::connectLocal(m_serverName, kConnectTimeoutMs))
        return false;
    SocketListener::Failure failure = SocketListener::Failure::None;
    std::unique_ptr<SocketListener> listener = SocketListener::listenLocal(m_serverName, &failure);
    // A socket file that nobody answered on a moment ago, left by a program that ended without cleaning up; it
    // is asked once more just before it goes.
    if (!listener && failure == SocketListener::Failure::AddressInUse &&
        !SocketStream::connectLocal(m_serverName, kConnectTimeoutMs) && QFile::remove(m_serverName))
        listener = SocketListener::listenLocal(m_serverName);
    if (!listener)
        return false;
    m_receiving = std::make_unique<QThread>();
    m_receiving->setObjectName(QStringLiteral("HandOver"));
    auto* receiver = new HandOverReceiver(std::move(listener), kMaxPaths, kMaxMessageBytes);
    receiver->listener()->moveToThread(m_receiving.get());
    receiver->moveToThread(m_receiving.get());
    connect(m_receiving.get(), &QThread::finished, receiver, &QObject::deleteLater);
    connect(receiver, &HandOverReceiver::taken, this, [this](const QStringList& paths) {
        enqueue(paths);
        Q_EMIT activationRequested();
    });
    m_receiving->start();
    return true;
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
