#include "support/digest_oracle_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/openssl_oracle.h"

namespace qrn::test {
namespace {

// Lengths around the padding boundaries (55/56 bytes: the bit count still fits
// or needs a second block; 63/64/65: a full buffer), and runs of whole blocks of
// odd and even count, which the compression takes several at a time.
const std::size_t kLengths[] = {0,   1,   3,   55,  56,  57,   63,   64,   65,   119,  120,  127,
                                128, 129, 192, 256, 500, 1000, 1024, 4095, 8000, 8001, 70001};

}  // namespace

void expectSameDigestsAsOpenssl(const EVP_MD* digest, std::uint32_t seed,
                                const DigestOfPieces& digestOf) {
    std::mt19937 rng(seed);
    for (const std::size_t length : kLengths) {
        Bytes message(length);
        for (auto& b : message) b = static_cast<std::uint8_t>(rng());
        const Bytes expected = opensslDigest(digest, message);

        EXPECT_EQ(digestOf(Pieces{std::span<const std::uint8_t>(message)}), expected)
            << "whole, length " << length;

        for (int split = 0; split < 4; ++split) {
            Pieces pieces;
            for (std::size_t done = 0; done < length;) {
                const std::size_t piece =
                    std::min<std::size_t>(length - done, rng() % (split == 0 ? 4 : 150));
                pieces.push_back(std::span(message).subspan(done, piece));
                done += piece;
            }
            EXPECT_EQ(digestOf(pieces), expected) << "pieces, length " << length;
        }
    }
}

}  // namespace qrn::test
