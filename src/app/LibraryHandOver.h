#pragma once

#include <QStringList>

class LibraryLock;

// A start that found its library held gives its files to the program that holds it, however their runtime
// folders differ: it waits a little for the holder to say where it takes them (a holder that has only just
// taken the lock says so a moment later), and hands them over there.
class LibraryHandOver {
public:
    LibraryHandOver() = delete;

    // How long a start waits for the holder's address, and tries again a hand-over nobody answered.
    static constexpr int kAddressWaitMsec = 5000;

    // Gives `files` (none: the holder comes forward) to the holder of `lock`'s library; true once it answered
    // that it took every one. Otherwise `notOpened` names the files it did not take.
    static bool toHolder(const LibraryLock& lock, const QStringList& files, QStringList* notOpened,
                         int addressWaitMsec = kAddressWaitMsec);
};
