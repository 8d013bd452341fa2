#pragma once

#include <QLockFile>
#include <QString>

// One program at a time on a library. Two programs on one data folder (each with a runtime folder of its own,
// so that the per-user socket never brings them together) would both settle the changes cut short and sweep
// what they take for leftovers while the other writes, and write the project list over each other. The lock
// is a file in the data folder itself, whoever starts there meets it; it is taken before the start settles
// or sweeps anything, and held until the program ends. A lock left by a program that is gone (killed, or the
// machine went down) is taken over.
//
// Beside the lock, the program that holds it writes where it takes the files handed to it, so that a start
// that meets the lock can hand its files over even when the two do not share a runtime folder.
class LibraryLock {
public:
    enum class State {
        Held,         // this program holds the library
        InUse,        // another program holds it
        Unavailable,  // no lock can be made there (a read-only folder, a file system without locks)
    };

    explicit LibraryLock(const QString& libraryDir);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Takes the lock without waiting; once held, writes `address` (the socket this program takes hand-overs
    // at; empty: it takes none) beside it.
    State take(const QString& address);

    // Of a library in use: where its holder takes hand-overs (empty when it takes none), and who it is.
    QString holderAddress() const;
    qint64 holderPid() const;
    QString holderHost() const;

    // The sentence for a person of a library in use, which this start leaves alone.
    QString inUseMessage() const;

    QString lockPath() const { return m_lockPath; }
    QString addressPath() const { return m_addressPath; }

private:
    QString m_libraryDir;
    QString m_lockPath;
    QString m_addressPath;
    QLockFile m_lock;
    bool m_held = false;
};
