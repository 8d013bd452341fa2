#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <sys/types.h>
#include <sys/un.h>

#include <memory>
#include <optional>

class QSocketNotifier;

// One connected stream socket (a local socket or loopback TCP) on plain system calls, non-blocking, with its
// signals on the thread that made it. The program's two small listeners need no more than this, and Qt
// Network, which would do the same, pulls the system's Kerberos and resolver libraries in before the window
// can show. Writes never raise SIGPIPE: a peer that went away shows as disconnected().
class SocketStream : public QObject {
    Q_OBJECT
public:
    // Takes over `descriptor`, an open connected socket, and closes it in the end.
    explicit SocketStream(int descriptor, QObject* parent = nullptr);
    ~SocketStream() override;

    // Connects to the local socket at `path`, waiting at most `timeoutMsec` for a busy listener to take the
    // connection; null when nothing listens there (no file, or a file that nobody answers).
    static std::unique_ptr<SocketStream> connectLocal(const QString& path, int timeoutMsec);

    // The address of the local socket at `path`; empty when the path does not fit one.
    static std::optional<sockaddr_un> localAddress(const QString& path);

    bool isOpen() const { return m_descriptor >= 0; }
    // The user id of the process at the other end of a local socket; empty when the system does not say.
    std::optional<uid_t> peerUserId() const;

    qint64 bytesAvailable() const { return m_received.size(); }
    QByteArray readAll();

    // Queues `bytes`; they go out as the peer takes them.
    void write(const QByteArray& bytes);
    // Waits until every queued byte went out; false when the connection failed or `timeoutMsec` passed first.
    bool waitForBytesWritten(int timeoutMsec);
    // Waits until bytes arrive (readyRead() is emitted); false when the peer closed (disconnected() is
    // emitted), the connection failed or `timeoutMsec` passed first.
    bool waitForReadyRead(int timeoutMsec);
    // Closes the connection once every queued byte went out.
    void disconnectFromHost();
    // Closes at once; what was queued is dropped, and disconnected() is not emitted.
    void abort();

Q_SIGNALS:
    void readyRead();
    // The peer closed its end (everything it sent has been read), the connection failed, or a
    // disconnectFromHost() is done.
    void disconnected();

private:
    enum class Received { Bytes, Nothing, Closed };

    void readSome();
    // Takes what the peer sent so far, without waiting.
    Received receive();
    // Sends what the peer takes now; false when the connection failed.
    bool sendQueued();
    void sendWhenWritable();
    void close();

    int m_descriptor = -1;
    QByteArray m_received;
    QByteArray m_queued;
    bool m_closeWhenSent = false;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
};
