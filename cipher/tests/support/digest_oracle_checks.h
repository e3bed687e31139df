// The digest engines against OpenSSL's, on random messages.
#ifndef QRN_TEST_DIGEST_ORACLE_CHECKS_H
#define QRN_TEST_DIGEST_ORACLE_CHECKS_H

#include <openssl/evp.h>

#include <cstdint>

#include "support/digest_checks.h"

namespace qrn::test {

// Random messages of lengths around the padding and block boundaries, fed
// whole and in random pieces, against OpenSSL's `digest`.
void expectSameDigestsAsOpenssl(const EVP_MD* digest, std::uint32_t seed,
                                const DigestOfPieces& digestOf);

}  // namespace qrn::test

#endif
