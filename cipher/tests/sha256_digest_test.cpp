// Sha256Digest: published known answers and the blocks that the padding takes.
#include "sha256/sha256_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/digest_checks.h"
#include "support/engine_paths.h"
#include "support/known_answers.h"

namespace {

using qrn::Sha256Digest;
using qrn::test::Bytes;
using qrn::test::fromHex;

const std::uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Sha256Digest::final writes the digest straight into the buffer, which holds kDigestSize bytes.
Bytes finish(Sha256Digest& sha) {
    Bytes digest(Sha256Digest::kDigestSize);
    sha.final(digest.data());
    return digest;
}

using Sha256DigestPaths = qrn::test::EnginePathTest;

TEST_P(Sha256DigestPaths, PublishedKnownAnswersFedAtOnceAndByteByByte) {
    qrn::test::expectPublishedDigests("sha256_known_answers.txt", 5,
                                      qrn::test::feedingEachPiece<Sha256Digest>(finish));
}

QRN_ENGINE_PATHS(Sha256DigestPaths);

// The expected value is the published SHA-256 of "abc", so init must discard the first message
// entirely.
TEST(Sha256Digest, InitStartsANewMessage) {
    Sha256Digest sha;
    sha.update(bytesOf("something else"), 14);
    finish(sha);
    sha.init();
    sha.update(bytesOf("abc"), 3);
    EXPECT_EQ(finish(sha),
              fromHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
}

// Every block goes through the virtual transform, so a derived digest can
// count them.
class CountingDigest : public Sha256Digest {
public:
    // The block is counted and then handed to the real transform, so the digest stays correct.
    void transform(const std::uint8_t* block) override {
        ++blocks;
        Sha256Digest::transform(block);
    }
    int blocks = 0;
};

TEST(Sha256Digest, PaddingTakesASecondBlockFrom56Bytes) {
    const struct {
        std::uint32_t length;
        int blocks;
    } cases[] = {{0, 1}, {55, 1}, {56, 2}, {63, 2}, {64, 2}, {119, 2}, {120, 3}};
    const std::string message(120, 'q');
    for (const auto& c : cases) {
        // A fresh engine per case, so the counts do not add up across lengths.
        CountingDigest sha;
        sha.update(bytesOf(message), c.length);
        finish(sha);
        EXPECT_EQ(sha.blocks, c.blocks) << "length " << c.length;
    }
}

}  // namespace
