/*
 * Forks a child that takes on the given user's groups and ids and runs a test body, while the
 * parent collects the child's 32-bit result through a close-on-exec pipe. A missing or short
 * result, including one from a child that died before writing, comes back as kNotRun.
 */
#include "support/other_user.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace qrn::test {
namespace {

bool switch_to(const User& user) {
    // Groups and gid change before uid, because once the uid is unprivileged the later calls are
    // refused.
    return setgroups(user.groups.size(), user.groups.data()) == 0 &&
           setresgid(user.gid, user.gid, user.gid) == 0 &&
           setresuid(user.uid, user.uid, user.uid) == 0;
}

}  // namespace

bool can_switch_users() {
    return geteuid() == 0;
}

std::int32_t run_as(const User& user, const std::function<std::int32_t()>& body) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return kNotRun;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::int32_t result = switch_to(user) ? body() : kNotRun;
        const bool sent = write(channel[1], &result, sizeof result) == sizeof result;
        // _exit skips exit handlers and stream flushes that the child inherited through fork.
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    std::int32_t result = kNotRun;
    if (child < 0 || read(channel[0], &result, sizeof result) != sizeof result) result = kNotRun;
    close(channel[0]);
    int status = 0;
    // Reaps the child and retries when a signal interrupts waitpid; the exit status is not used.
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace qrn::test
