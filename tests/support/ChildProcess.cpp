/*
 * Runs a test body in a forked child and turns the child's exit status into a result. Exit codes 0
 * and 1 carry the body's answer, while 2 and 3 mark a failed setup.
 */
#include "support/ChildProcess.h"

#include "support/FileSizeLimit.h"

#include <csignal>
#include <memory>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The uid and gid used for "nobody".
constexpr uid_t kNobody = 65534;

bool dropPrivileges()
{
    // A process that is not root has no privileges to drop. Groups and gid go before uid, because
    // once the uid is dropped they can no longer be changed.
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

}  // namespace

std::optional<bool> ChildProcess::run(const std::function<bool()>& body, Conditions conditions)
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect; in that case the signal would never
        // come.
        if (getppid() != parent)
            _exit(3);
        if (conditions.unprivileged && !dropPrivileges())
            _exit(2);
        std::unique_ptr<FileSizeLimit> limit;
        if (conditions.fileSizeLimit >= 0)
            limit = std::make_unique<FileSizeLimit>(conditions.fileSizeLimit);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    // A crash, a kill, or exit codes 2 or 3 all give an empty result.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}
