#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// Runs a piece of a test in a forked child, so that a limit or a lowered privilege set for it never reaches
// the rest of the run. The child dies with its parent.
class ChildProcess {
public:
    struct Conditions {
        qint64 fileSizeLimit = -1;  // as FileSizeLimit; negative for none
        bool unprivileged = false;  // root gives up its rights (runs as "nobody") before `body`
    };

    // What `body` answered in the child; empty when the child could not start, crashed or was killed. The
    // child does only what `body` does: it ends without running any destructor or exit handler.
    static std::optional<bool> run(const std::function<bool()>& body, Conditions conditions);
};
