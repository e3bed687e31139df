#include "support/file_privileges.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace qrn::test {

// Capabilities are per thread on Linux: dropping them from the effective set
// of a fresh thread leaves the rest of the test process untouched.
void run_without_file_privileges(const std::function<void()>& body) {
    std::thread worker([&body] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
        data[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
        body();
    });
    worker.join();
}

}  // namespace qrn::test
