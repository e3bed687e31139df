// libgcrypt as an independent implementation of IDEA, which OpenSSL lacks.
#ifndef QRN_TEST_GCRYPT_ORACLE_H
#define QRN_TEST_GCRYPT_ORACLE_H

#include <cstdint>
#include <span>

#include "support/bytes.h"

namespace qrn::test {

// IDEA in ECB over whole blocks, keyed with all of `key` (16 bytes). Failures
// fail the running test.
Bytes gcryptIdeaEcb(bool encrypt, std::span<const std::uint8_t> key,
                    std::span<const std::uint8_t> input);

}  // namespace qrn::test

#endif
