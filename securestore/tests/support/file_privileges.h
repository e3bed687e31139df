// Runs test code as an unprivileged user would, for the refusals that root
// would otherwise walk through.
#ifndef QRN_TEST_FILE_PRIVILEGES_H
#define QRN_TEST_FILE_PRIVILEGES_H

#include <functional>

namespace qrn::test {

// Runs body on a thread that has given up the privilege to ignore file
// permissions, so a root test run meets the same refusals as a user.
void run_without_file_privileges(const std::function<void()>& body);

}  // namespace qrn::test

#endif
