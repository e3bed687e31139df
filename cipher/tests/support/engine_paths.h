// Runs a test once with the engines the processor allows and once with the
// portable engines forced, on the same machine.
#ifndef QRN_TEST_ENGINE_PATHS_H
#define QRN_TEST_ENGINE_PATHS_H

#include <gtest/gtest.h>

#include <string>

namespace qrn::test {

enum class EnginePath { Detected, Portable };

std::string enginePathName(const testing::TestParamInfo<EnginePath>& info);

// Forces the portable engines for the Portable parameter and restores the
// detected ones afterwards.
class EnginePathTest : public testing::TestWithParam<EnginePath> {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Forces the portable engines for the object's life.
class PortableEngines {
public:
    PortableEngines();
    ~PortableEngines();
    PortableEngines(const PortableEngines&) = delete;
    PortableEngines& operator=(const PortableEngines&) = delete;
};

}  // namespace qrn::test

#define QRN_ENGINE_PATHS(Suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(                                                              \
        , Suite,                                                                           \
        testing::Values(qrn::test::EnginePath::Detected, qrn::test::EnginePath::Portable), \
        qrn::test::enginePathName)

#endif
