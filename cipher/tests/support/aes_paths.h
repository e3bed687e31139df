// The AES engine paths a test can force on this machine: the table engine, the
// AES-NI loops, and the VAES loops. A test fixture over them skips, with the
// reason, a path that the processor (or a build without x86 paths) cannot run.
#ifndef QRN_TEST_AES_PATHS_H
#define QRN_TEST_AES_PATHS_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qrn::test {

enum class AesPath { Portable, AesNi, Vaes };

// Why `path` cannot run here, or empty when it can.
std::string whyUnavailable(AesPath path);

// Makes the engines keyed from now on take `path`; restoreAesPath() returns to
// the fastest path detected.
void forceAesPath(AesPath path);
void restoreAesPath();

std::string pathName(const testing::TestParamInfo<AesPath>& info);
void PrintTo(AesPath path, std::ostream* out);

// A test over one path: skips when the path cannot run, forces it otherwise,
// and restores the detected engines afterwards.
class AesPathTest : public testing::TestWithParam<AesPath> {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace qrn::test

#define QRN_AES_PATHS(Suite, ...) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(__VA_ARGS__), qrn::test::pathName)

#endif
