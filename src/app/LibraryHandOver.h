#pragma once

#include <QStringList>

class LibraryLock;

// A start that found its library held gives its files to the program that holds it, however their runtime
// folders differ: it waits a little for the holder to say where it takes them (a holder that has only just
// taken the lock says so a moment later), and hands them over there. A holder on its way out takes none; once it
// has ended, the start takes the library itself and opens its files.
class LibraryHandOver {
public:
    LibraryHandOver() = delete;

    // How long a start waits for the holder's address, and tries again a hand-over nobody answered.
    static constexpr int kAddressWaitMsec = 5000;

    enum class Outcome {
        HandedOver,     // the holder answered that it took every file
        Held,           // the holder ended meanwhile: `lock` holds the library now
        NotHandedOver,  // the holder did not take them all
    };

    // Gives `files` (none: the holder comes forward) to the holder of `lock`'s library. Unless they were all
    // handed over, `left` gets the files the holder did not take: those this start opens itself once it holds
    // the library, or else those it did not open.
    static Outcome toHolder(LibraryLock& lock, const QStringList& files, QStringList* left,
                            int addressWaitMsec = kAddressWaitMsec);
};
