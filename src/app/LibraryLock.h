#pragma once

#include "platform/FolderLock.h"

#include <QString>
#include <QStringList>

#include <memory>

// One program at a time on a library. Two programs on one data folder (each with a runtime folder of its own,
// so that the per-user socket never brings them together) would both settle the changes cut short and sweep
// what they take for leftovers while the other writes, and write the project list over each other. The lock
// is one the kernel holds on the open file Peltra.lock in the data folder itself, whoever starts there meets
// it; it is taken before the start settles or sweeps anything, held until the program ends and given back by
// the kernel however it ends (killed, or the machine went down). Nothing is written to take it and nothing the
// file holds is read: an empty file a power cut left, or one full of anything, is taken like any other, and so
// is the lock on a full disk.
//
// Beside the lock, the program that holds it writes where it takes the files handed to it, so that a start
// that meets the lock can hand its files over even when the two do not share a runtime folder.
class LibraryLock {
public:
    enum class State {
        Held,         // this program holds the library
        InUse,        // another program holds it
        Unavailable,  // the data folder cannot be opened or locked
    };

    // How long a start waits for another one that is taking the lock at the same moment.
    static constexpr int kWaitMsec = 5000;

    explicit LibraryLock(const QString& libraryDir);
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Takes the lock without waiting for a holder to end (at most `waitMsec` for a start taking it at the same
    // moment). Once held, an address an earlier holder left is gone.
    State take(int waitMsec = kWaitMsec);

    // Of the holder: writes where this program takes hand-overs (empty: it takes none). Best effort: without
    // it, a start that meets the lock says that it could not hand its files over.
    void publishAddress(const QString& address);
    // Of a library in use: where its holder takes hand-overs (empty when it takes none, or has not said yet).
    QString holderAddress() const;

    // The sentence for a person of a library in use whose holder did not take `notOpened`.
    QString inUseMessage(const QStringList& notOpened) const;

    QString lockPath() const { return m_lockPath; }
    QString addressPath() const { return m_addressPath; }

private:
    // The lock file open for the lock, after what stands at its name was made a file or a folder; -1 when
    // none can be opened or made.
    int openLockFile() const;

    QString m_libraryDir;
    QString m_lockPath;
    QString m_addressPath;
    int m_descriptor = -1;
    // Only where no lock file can be made (a full disk without one yet): the folder's own lock, held for the
    // whole run, which every start meets as it takes the library.
    std::unique_ptr<FolderLock> m_folderLock;
    bool m_held = false;
};
