#pragma once

#include <functional>

// A stand-in for the system's fdatasync while it lives, for the test program that uses it: a disk that
// reports a lost write only when the data go to it (a network file system, a quota) is played by a stand-in
// that fails, and one that records what a file held when it was synced shows the order of the steps. Calls
// outside a spy's life go to the system.
class SyncSpy {
public:
    using StandIn = std::function<int(int descriptor)>;

    explicit SyncSpy(StandIn standIn);
    ~SyncSpy();
    SyncSpy(const SyncSpy&) = delete;
    SyncSpy& operator=(const SyncSpy&) = delete;

    // The system's own call, for a stand-in that watches and then syncs.
    static int systemSync(int descriptor);
    // A stand-in for a disk that lost the write: every sync fails with EIO.
    static int lostWrite(int descriptor);
};
