#pragma once
// Root ignores file permissions, so the permission tests also run as the
// unprivileged user and group kNobody; only root can become them.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qvetest {

inline constexpr uid_t kNobody = 65534;

inline bool IsRoot() {
    return ::geteuid() == 0;
}

// Makes this process the unprivileged user; false when it cannot.
inline bool BecomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs body in a child process that has become kNobody, and gives body's result
// (a value below 100), or -1 when the child could not drop its privileges or
// ended abnormally. Callers skip with a reason when this process is not root.
inline int AsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(BecomeNobody() ? body() : 100);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) >= 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace qvetest
