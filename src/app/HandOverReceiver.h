#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class SocketListener;
class SocketStream;

// The running program's end of a hand-over, on a thread of its own so that it answers while the window's
// thread is busy (a project loading, a long save): a start waits for that answer to know that its files will
// open, and says which did not when none comes.
//
// A hand-over is one connection: the start sends each path as a file URL ending in a NUL, then one NUL more;
// this end answers kAnswer once it holds the whole request, and takes the paths only when the start's kAnswer
// comes back, which tells that the start heard the answer and counts the files as handed over. A start that
// gave up (and so told its user that the files were not opened) never sends it, and its files are dropped: a
// file handed over opens, or its sender says it did not, never both. Once the program's way out has begun
// (QuitBudget), it answers no request: a file taken then would never open. A program of an earlier build, which
// took absolute paths from whatever a connection held until it closed, finds none in a file URL.
class HandOverReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr char kAnswer = '\x06';

    // Takes the connections of `listener`; move both to the receiving thread before it runs.
    HandOverReceiver(std::unique_ptr<SocketListener> listener, int maxPaths, qint64 maxRequestBytes);
    ~HandOverReceiver() override;

    SocketListener* listener() const { return m_listener.get(); }

Q_SIGNALS:
    // A start handed `paths` over (possibly none: it asked for the running program to come forward).
    void taken(const QStringList& paths);

private:
    struct Exchange {
        QByteArray received;
        QStringList paths;
        bool answered = false;
    };

    void acceptConnection();
    void readFrom(SocketStream* stream);
    // The paths of a whole request; empty when it names more than a hand-over may.
    std::optional<QStringList> pathsOf(const QByteArray& request) const;
    void drop(SocketStream* stream);

    std::unique_ptr<SocketListener> m_listener;
    QHash<SocketStream*, Exchange> m_exchanges;
    int m_maxPaths;
    qint64 m_maxRequestBytes;
};
