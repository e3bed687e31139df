/*
 * Reads a known-answer file and builds each message by repeating its text. It checks that the
 * supplied feeder gives the recorded digest both for one update of the whole message and for one
 * update per byte.
 */
#include "support/digest_checks.h"

#include <gtest/gtest.h>

#include "support/known_answers.h"

namespace qrn::test {
namespace {

// The one-byte spans point into the message and must not outlive it.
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
        // A repeat of 0 gives the empty message.
        for (std::size_t i = 0; i < repeat; ++i) whole += text;
        const std::span message(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
        const Bytes digest = record.hex("digest");

        EXPECT_EQ(digestOf(Pieces{message}), digest) << "at once";
        EXPECT_EQ(digestOf(byteByByte(message)), digest) << "byte by byte";
    }
}

}  // namespace qrn::test
