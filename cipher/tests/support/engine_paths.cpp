/*
 * Switches the cpu layer between portable-only and detected engines, either per parameterised test
 * through SetUp and TearDown or for a scope through PortableEngines' constructor and destructor.
 * Both ways restore by clearing portable-only.
 */
#include "support/engine_paths.h"

#include "base/cpu_features.h"

namespace qrn::test {

std::string enginePathName(const testing::TestParamInfo<EnginePath>& info) {
    return info.param == EnginePath::Portable ? "Portable" : "Detected";
}

void EnginePathTest::SetUp() {
    qrn::cpu::setPortableOnly(GetParam() == EnginePath::Portable);
}

void EnginePathTest::TearDown() {
    qrn::cpu::setPortableOnly(false);
}

PortableEngines::PortableEngines() {
    qrn::cpu::setPortableOnly(true);
}

PortableEngines::~PortableEngines() {
    qrn::cpu::setPortableOnly(false);
}

}  // namespace qrn::test
