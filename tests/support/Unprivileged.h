// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Root ignores file permissions, so the permission tests also run as the
// unprivileged user and group kNobody; only root can become them. A second
// unprivileged user, kOtherUser, is someone else to kNobody and to root alike.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qvetest {

inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kOtherUser = 65533;

inline bool IsRoot() {
    return ::geteuid() == 0;
}

// Makes this process the unprivileged user (its group of the same number);
// false when it cannot.
inline bool BecomeUser(uid_t user) {
    return ::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0;
}

// Runs body in a child process that has become user, and gives body's result
// (a value below 100), or -1 when the child could not drop its privileges or
// ended abnormally. Callers skip with a reason when this process is not root.
inline int AsUser(uid_t user, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(BecomeUser(user) ? body() : 100);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) >= 100) {
        return -1;
    }
    return WEXITSTATUS(status);
}

inline int AsNobody(const std::function<int()>& body) {
    return AsUser(kNobody, body);
}

} // namespace qvetest
