// Runs a piece of a test as another user, in a child process that has switched
// its ids the way setpriv --reuid --regid --clear-groups does, so the store
// meets exactly the refusals that user would meet.
#ifndef QRN_TEST_OTHER_USER_H
#define QRN_TEST_OTHER_USER_H

#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace qrn::test {

// Ids that no account on a test machine is expected to use.
inline constexpr uid_t kUser = 4101;
inline constexpr uid_t kOtherUser = 4102;
inline constexpr gid_t kUserGroup = 4101;
inline constexpr gid_t kSharedGroup = 4200;

struct User {
    uid_t uid = kUser;
    gid_t gid = kUserGroup;
    std::vector<gid_t> groups;  // supplementary groups
};

// Only a privileged process can switch to another user.
bool can_switch_users();

// Runs body in a forked child as user and returns its result, or kNotRun
// when the child could not switch or died.
inline constexpr std::int32_t kNotRun = INT32_MIN;
std::int32_t run_as(const User& user, const std::function<std::int32_t()>& body);

}  // namespace qrn::test

#endif
