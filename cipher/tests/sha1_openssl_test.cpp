// Sha1Digest against OpenSSL's SHA-1 over random messages of many lengths,
// fed whole and in random pieces.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "sha1/sha1_digest.h"

namespace {

using qrn::Sha1Digest;
using Bytes = std::vector<std::uint8_t>;

Bytes opensslSha1(const Bytes& message) {
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(message.data(), message.size(), digest.data(), &size, EVP_sha1(), nullptr),
              1);
    digest.resize(size);
    return digest;
}

Bytes finish(Sha1Digest& sha) {
    sha.final();
    Bytes digest(Sha1Digest::kDigestSize);
    sha.getHash(digest.data());
    return digest;
}

// Lengths around the padding boundaries (55/56 bytes: the bit count still fits
// or needs a second block; 63/64/65: a full buffer), and runs of whole blocks of
// odd and even count, which the compression takes several at a time.
const std::size_t kLengths[] = {0,   1,   3,   55,  56,  57,   63,   64,   65,   119,  120,  127,
                                128, 129, 192, 256, 500, 1000, 1024, 4095, 8000, 8001, 70001};

TEST(Sha1DigestVsOpenssl, WholeAndPiecewiseMessages) {
    std::mt19937 rng(1180);
    for (const std::size_t length : kLengths) {
        Bytes message(length);
        for (auto& b : message) b = static_cast<std::uint8_t>(rng());
        const Bytes expected = opensslSha1(message);

        Sha1Digest whole;
        whole.update(message.data(), static_cast<std::uint32_t>(length));
        EXPECT_EQ(finish(whole), expected) << "whole, length " << length;

        for (int split = 0; split < 4; ++split) {
            Sha1Digest pieces;
            for (std::size_t done = 0; done < length;) {
                const std::size_t piece =
                    std::min<std::size_t>(length - done, rng() % (split == 0 ? 4 : 150));
                pieces.update(message.data() + done, static_cast<std::uint32_t>(piece));
                done += piece;
            }
            EXPECT_EQ(finish(pieces), expected) << "pieces, length " << length;
        }
    }
}

}  // namespace
