// Sha256Digest against OpenSSL's SHA-256 over random messages of many lengths,
// fed whole and in random pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "sha256/sha256_digest.h"
#include "support/digest_oracle_checks.h"
#include "support/engine_paths.h"

namespace {

using qrn::Sha256Digest;
using qrn::test::Bytes;

Bytes finish(Sha256Digest& sha) {
    Bytes digest(Sha256Digest::kDigestSize);
    sha.final(digest.data());
    return digest;
}

using Sha256DigestVsOpenssl = qrn::test::EnginePathTest;

TEST_P(Sha256DigestVsOpenssl, WholeAndPiecewiseMessages) {
    qrn::test::expectSameDigestsAsOpenssl(EVP_sha256(), 1802,
                                          qrn::test::feedingEachPiece<Sha256Digest>(finish));
}

QRN_ENGINE_PATHS(Sha256DigestVsOpenssl);

}  // namespace
