#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QThread;

// How project files reach the application from outside: the paths named on the command line, and the paths
// a later start of the program hands over to the running one through a per-user local socket. Paths wait in
// a queue until the launch has registered the observer of "DocumentOpenNotification"; then one notice
// {"url": file URL} is posted per path, one per turn of the main loop, in order.
//
// Only the program that holds the library listens (LibraryLock); a start that does not hands its files over and
// never listens, so no start ever hands files to itself. A hand-over counts once the running program answered
// that it took the files (HandOverReceiver), never on bytes written.
//
// Only the user's own processes reach the socket: it lives in the user's private runtime folder, is created
// for the user alone, and every peer's user id is checked on both ends (a socket left or squatted by another
// account neither receives nor sends paths). Main thread only.
class DocumentOpenRouter : public QObject {
    Q_OBJECT
public:
    // At most this many paths of at most this many bytes are taken from one hand-over.
    static constexpr int kMaxPaths = 64;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // How long a start waits for the running instance's answer.
    static constexpr int kAnswerWaitMsec = 5000;

    // The per-user socket in the user's runtime folder, named after the user id.
    static QString defaultServerName();

    explicit DocumentOpenRouter(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~DocumentOpenRouter() override;

    // Paths as the command line names them (relative to the current folder, or file: URLs), made absolute.
    static QStringList pathsFromArguments(const QStringList& arguments);

    // Gives the paths (possibly none: the running one comes forward) to the instance listening at the socket,
    // in as many hand-overs as their number and length need; true once it answered that it took every one.
    // `notTaken` gets the paths it did not take: those of the first hand-over it did not answer and all after
    // it. An instance that answers nothing (stopped, or hung) is given up after kAnswerWaitMsec.
    bool handOver(const QStringList& paths, QStringList* notTaken = nullptr) const;
    // Starts taking hand-overs; false when the socket cannot be made or another instance answers there. A
    // socket file that nothing answers on (left by a program that was killed) is replaced.
    bool listen();
    // The socket this router hands over to, and listens at.
    QString serverName() const { return m_serverName; }

    void enqueue(const QStringList& paths);
    // From now on queued paths are posted; the launch calls it once its observers are in place.
    void startDelivering();
    QStringList pendingPaths() const { return m_queue; }

Q_SIGNALS:
    // Another start of the program asked for the running one (with or without files).
    void activationRequested();

private:
    void deliverNext();

    QString m_serverName;
    std::unique_ptr<QThread> m_receiving;
    QStringList m_queue;
    bool m_delivering = false;
    bool m_deliveryScheduled = false;
};
