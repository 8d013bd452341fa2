#pragma once

#include <QString>

// An exclusive lock the kernel holds on a folder while this object lives, and gives back however the process
// ends. Programs that change what stands at a name inside the folder (a lock file of an odd kind, a socket
// nobody answers on) take it first, so that two of them never replace each other's freshly made entries.
class FolderLock {
public:
    enum class State {
        Held,
        Busy,         // another holder kept it past the wait
        Unavailable,  // the folder cannot be opened, or its file system has no locks
    };

    // Takes the lock on the folder at `path`, waiting at most `waitMsec` for another holder to let go.
    FolderLock(const QString& path, int waitMsec);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }

private:
    int m_descriptor = -1;
    State m_state = State::Unavailable;
};
