#pragma once

#include <QDeadlineTimer>

#include <chrono>
#include <functional>

// The way out's one budget. From the moment the program starts to quit, every wait on the way out shares one
// deadline: the waits that can go on without what they wait for (a store of a drawing, a project file being
// written) end there and the quit tells what they had not finished, and work that the next start does again
// (the look at an opened file's pictures, the redraw of stale icons and snapshots, the reading of a file handed
// over) stops at once, since none of it would be kept. Once the deadline has passed, the process ends whatever
// still runs, when it has an end to call (main sets one): a watch thread calls it then, and so does a wait
// that cannot return before what it waits for is over. Any thread.
class QuitBudget {
public:
    QuitBudget() = delete;

    // Starts a budget of `limit` from now; a later call keeps the first deadline.
    static void begin(std::chrono::milliseconds limit);
    // The program is on its way out: what can be redone stops.
    static bool hasBegun();
    // The way out's deadline; never passes while the program is not leaving.
    static QDeadlineTimer deadline();

    // What ends the process once the deadline has passed; it must not return. None by default (tests): a
    // wait that cannot return before its work is over then goes on past the deadline.
    using End = void (*)();
    static void setEnd(End end);
    // The deadline has passed with work still under way: ends the process when an end is set, else returns.
    static void endNow();

    // Called once, on the thread that begins the way out, as it begins: work a test holds goes on then.
    static void setOnBegin(std::function<void()> onBegin);

    // No way out under way, for tests that quit more than once in one process.
    static void reset();
};
