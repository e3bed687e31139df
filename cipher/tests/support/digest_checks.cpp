#include "support/digest_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/known_answers.h"
#include "support/openssl_oracle.h"

namespace qrn::test {
namespace {

// Lengths around the padding boundaries (55/56 bytes: the bit count still fits
// or needs a second block; 63/64/65: a full buffer), and runs of whole blocks of
// odd and even count, which the compression takes several at a time.
const std::size_t kLengths[] = {0,   1,   3,   55,  56,  57,   63,   64,   65,   119,  120,  127,
                                128, 129, 192, 256, 500, 1000, 1024, 4095, 8000, 8001, 70001};

Pieces byteByByte(std::span<const std::uint8_t> message) {
    Pieces pieces;
    pieces.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) pieces.push_back(message.subspan(i, 1));
    return pieces;
}

}  // namespace

void expectPublishedDigests(const std::string& file, std::size_t minimum,
                            const DigestOfPieces& digestOf) {
    const auto records = readRecords(file, {"repeat", "message", "digest"});
    ASSERT_GE(records.size(), minimum);
    for (const auto& record : records) {
        SCOPED_TRACE(record.where());
        const std::size_t repeat = record.number("repeat");
        const std::string text = record.text("message");
        std::string whole;
        for (std::size_t i = 0; i < repeat; ++i) whole += text;
        const std::span message(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
        const Bytes digest = record.hex("digest");

        EXPECT_EQ(digestOf(Pieces{message}), digest) << "at once";
        EXPECT_EQ(digestOf(byteByByte(message)), digest) << "byte by byte";
    }
}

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
