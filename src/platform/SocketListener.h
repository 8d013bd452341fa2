#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <memory>

class QSocketNotifier;
class SocketStream;

// A listening stream socket on plain system calls: the per-user local socket that takes a second start's
// files, and the loopback port where the browser brings a sign-in back. Connections are taken on the thread
// that made the listener, without blocking. A local socket's file is removed with the listener, unless
// another listener has taken its name meanwhile.
class SocketListener : public QObject {
    Q_OBJECT
public:
    enum class Failure { None, AddressInUse, Other };

    ~SocketListener() override;

    // A socket at `path` that only this user can connect to, whatever the umask. Null when it cannot be made;
    // `failure` then tells whether something already stands at the path.
    static std::unique_ptr<SocketListener> listenLocal(const QString& path, Failure* failure = nullptr);
    // A TCP socket on 127.0.0.1, on a port the system picks.
    static std::unique_ptr<SocketListener> listenLoopback();

    // The port of a loopback listener.
    quint16 port() const;
    // The next connection waiting, or null when none waits.
    std::unique_ptr<SocketStream> nextPendingConnection();

Q_SIGNALS:
    void newConnection();

private:
    SocketListener(int descriptor, QString path);

    int m_descriptor;
    QSocketNotifier* m_notifier;
    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
