// Sha1Digest against OpenSSL's SHA-1 over random messages of many lengths,
// fed whole and in random pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "sha1/sha1_digest.h"
#include "support/digest_oracle_checks.h"
#include "support/engine_paths.h"

namespace {

using qrn::Sha1Digest;
using qrn::test::Bytes;

Bytes finish(Sha1Digest& sha) {
    sha.final();
    Bytes digest(Sha1Digest::kDigestSize);
    sha.getHash(digest.data());
    return digest;
}

using Sha1DigestVsOpenssl = qrn::test::EnginePathTest;

TEST_P(Sha1DigestVsOpenssl, WholeAndPiecewiseMessages) {
    qrn::test::expectSameDigestsAsOpenssl(EVP_sha1(), 1180,
                                          qrn::test::feedingEachPiece<Sha1Digest>(finish));
}

QRN_ENGINE_PATHS(Sha1DigestVsOpenssl);

}  // namespace
