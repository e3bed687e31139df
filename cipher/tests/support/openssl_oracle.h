// OpenSSL as an independent implementation to compare the engines with.
#ifndef QRN_TEST_OPENSSL_ORACLE_H
#define QRN_TEST_OPENSSL_ORACLE_H

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <span>

#include "support/bytes.h"

namespace qrn::test {

// Base of the fixtures that need single DES or Blowfish: OpenSSL keeps both in
// its legacy provider, which is loaded beside the default one for each suite.
class OpensslLegacyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

private:
    static inline OSSL_PROVIDER* legacy_ = nullptr;
    static inline OSSL_PROVIDER* default_ = nullptr;
};

// `name` (an OpenSSL cipher name such as "DES-ECB" or "BF-CBC") over whole
// blocks without padding, keyed with all of `key`; an empty `iv` is none.
// Failures fail the running test.
Bytes opensslCipher(const char* name, bool encrypt, std::span<const std::uint8_t> key,
                    std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input);

Bytes opensslDigest(const EVP_MD* digest, std::span<const std::uint8_t> message);

}  // namespace qrn::test

#endif
