/*
 * Maps each AES path to its display name, the detected CPU feature it needs, and the reason shown
 * when that feature is absent. It forces or restores the engine choice through the cpu layer's
 * portable-only and withheld-feature switches. AesPathTest::SetUp skips a path that cannot run
 * before forcing it, and TearDown always restores the switches.
 */
#include "support/aes_paths.h"

#include "base/cpu_features.h"

namespace qrn::test {
namespace {

struct PathRow {
    AesPath path;
    const char* name;
    // A pointer to a bool member of cpu::Features, read through .* on the detected features.
    bool cpu::Features::*needs;  // null: runs everywhere
    const char* missing;
};

const PathRow kPaths[] = {
    {AesPath::Portable, "Portable", nullptr, ""},
    {AesPath::AesNi, "AesNi", &cpu::Features::aesni,
     "this CPU (or a build without x86 paths) has no AES-NI with SSE4.1"},
    {AesPath::Vaes, "Vaes", &cpu::Features::vaes,
     "this CPU (or a build without x86 paths) has no VAES with usable AVX-512F"},
};

const PathRow& rowOf(AesPath path) {
    for (const auto& row : kPaths) {
        if (row.path == path) return row;
    }
    // A path missing from the table falls back to the Portable row.
    return kPaths[0];
}

}  // namespace

std::string whyUnavailable(AesPath path) {
    const PathRow& row = rowOf(path);
    if (row.needs == nullptr || cpu::detected().*row.needs) return {};
    return row.missing;
}

void forceAesPath(AesPath path) {
    cpu::setPortableOnly(path == AesPath::Portable);
    cpu::Features withheld;
    // AesNi withholds VAES so that the AES-NI loops are chosen, and Vaes withholds nothing.
    // Portable instead sets portable-only.
    withheld.vaes = path == AesPath::AesNi;
    cpu::withhold(withheld);
}

void restoreAesPath() {
    cpu::setPortableOnly(false);
    cpu::withhold(cpu::Features{});
}

std::string pathName(const testing::TestParamInfo<AesPath>& info) {
    return rowOf(info.param).name;
}

void PrintTo(AesPath path, std::ostream* out) {
    *out << rowOf(path).name;
}

void AesPathTest::SetUp() {
    const std::string reason = whyUnavailable(GetParam());
    if (!reason.empty()) GTEST_SKIP() << reason;
    forceAesPath(GetParam());
}

void AesPathTest::TearDown() {
    restoreAesPath();
}

}  // namespace qrn::test
