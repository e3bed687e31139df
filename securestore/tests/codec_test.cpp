// Hex codecs, the key maker and the seeding of the key generator.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codec/hex.h"
#include "qrnsecurity/qrnsecurity.h"
#include "random/generator.h"
#include "random/seed_table.h"
#include "support/fixed_clock.h"

namespace qrn::store {
namespace {

using Bytes = std::vector<unsigned char>;

// Covers the digit characters at both ends of each range: 0, 9 and F.
const Bytes kSample = {0x00, 0x9F, 0xFF};

struct HexCase {
    char mode;
    Bytes bytes;
    Bytes text;
};

// Upper and lower case of a mode letter select the same alphabet; mode 'E' writes another alphabet
// whose bytes are listed literally.
TEST(HexCodec, EncodesAndDecodesEveryDigitInEveryMode) {
    const Bytes allDigits = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const HexCase cases[] = {
        {'A', kSample, {'0', '0', '9', 'F', 'F', 'F'}},
        {'a', kSample, {'0', '0', '9', 'F', 'F', 'F'}},
        {'E', kSample, {0xF0, 0xF0, 0xF9, 0xC6, 0xC6, 0xC6}},
        {'e', kSample, {0xF0, 0xF0, 0xF9, 0xC6, 0xC6, 0xC6}},
        {'A',
         allDigits,
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'}},
        {'E',
         allDigits,
         {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5,
          0xC6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto count = static_cast<std::int32_t>(c.bytes.size());
        // One sentinel byte past the expected output catches a terminator or any other overrun.
        Bytes text(c.text.size() + 1, 0x55);
        ASSERT_EQ(hex_encode(c.bytes.data(), count, text.data(), c.mode), 0);
        EXPECT_EQ(Bytes(text.begin(), text.end() - 1), c.text);
        EXPECT_EQ(text.back(), 0x55) << "no terminator";

        Bytes bytes(c.bytes.size() + 1, 0x55);
        // Decoding takes 2 * count characters back into count bytes.
        ASSERT_EQ(hex_decode(c.text.data(), 2 * count, bytes.data(), c.mode), 0);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end() - 1), c.bytes);
        EXPECT_EQ(bytes.back(), 0x55);
    }
}

// Encoding all 256 byte values and decoding the result must give them back unchanged in both
// alphabets.
TEST(HexCodec, EveryByteRoundTripsInBothModes) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
    for (char mode : {'A', 'E'}) {
        Bytes text(512), back(256);
        ASSERT_EQ(hex_encode(all.data(), 256, text.data(), mode), 0);
        ASSERT_EQ(hex_decode(text.data(), 512, back.data(), mode), 0);
        EXPECT_EQ(back, all) << mode;
    }
}

// Characters outside the alphabet are not refused; they decode to the bytes
// they always have (lower-case letters happen to work in mode 'A').
TEST(HexCodec, ForeignCharactersDecodeAsTheyAlwaysHave) {
    // In mode 'A', "aa" decodes like "AA" and "G0" gives zero; mode 'E' maps its foreign
    // characters to the fixed bytes listed.
    const HexCase cases[] = {{'A', {0xAA, 0x00}, {'a', 'a', 'G', '0'}},
                             {'E', {0xEA, 0x9F}, {0x81, 0x81, 0x00, 0xFF}}};
    for (const auto& c : cases) {
        Bytes out(2);
        ASSERT_EQ(hex_decode(c.text.data(), 4, out.data(), c.mode), 0);
        EXPECT_EQ(out, c.bytes) << c.mode;
    }
}

TEST(HexCodec, UnknownModeWritesNothing) {
    Bytes out(8, 0x55);
    // An unknown mode returns -1 from both directions before touching the output.
    EXPECT_EQ(hex_encode(kSample.data(), 3, out.data(), 'x'), -1);
    EXPECT_EQ(hex_decode(kSample.data(), 2, out.data(), 'x'), -1);
    EXPECT_EQ(out, Bytes(8, 0x55));
}

// With three characters the decoder must read only three and write only two bytes.
TEST(HexCodec, OddLengthStaysInsideBothBuffers) {
    // Exactly sized heap buffers, so the sanitizer build catches a stray byte.
    auto text = std::make_unique<unsigned char[]>(3);
    std::memcpy(text.get(), "9FA", 3);
    auto out = std::make_unique<unsigned char[]>(2);
    ASSERT_EQ(hex_decode(text.get(), 3, out.get(), 'A'), 0);
    EXPECT_EQ(out[0], 0x9F);
    EXPECT_EQ(out[1], 0xA0) << "a lone digit is the high nibble";
}

// One make_crypt_key call: key type, buffer length, expected return and how many leading
// characters must be upper-case hex.
struct KeyCase {
    std::uint32_t type;
    std::uint16_t length;
    std::int32_t result;
    std::size_t written;
};

TEST(MakeCryptKey, SizesAndTypes) {
    // Types 0 and 2 need 16 bytes, 1 and 3 need 48, 4 and 5 need 32, and one byte less returns 10;
    // type 5 writes 32 characters even with 49 bytes of room; types 6 and 0xFFFFFFFF return -1.
    const KeyCase cases[] = {
        {0, 16, 0, 16}, {0, 15, 10, 0}, {2, 16, 0, 16}, {2, 15, 10, 0},          {1, 48, 0, 48},
        {1, 47, 10, 0}, {3, 48, 0, 48}, {3, 47, 10, 0}, {4, 32, 0, 32},          {4, 31, 10, 0},
        {5, 49, 0, 32}, {5, 31, 10, 0}, {6, 64, -1, 0}, {0xFFFFFFFF, 64, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " length " + std::to_string(c.length));
        std::vector<char> out(64, '\0');
        ASSERT_EQ(make_crypt_key(out.data(), c.length, c.type), c.result);
        for (std::size_t i = 0; i < c.written; ++i)
            EXPECT_TRUE(std::isdigit(out[i]) || (out[i] >= 'A' && out[i] <= 'F')) << i;
        // Nothing past the written characters may become non-zero, whatever the call returned.
        for (std::size_t i = c.written; i < out.size(); ++i) ASSERT_EQ(out[i], '\0') << i;
    }
}

TEST(MakeCryptKey, NullBufferWinsOverABadType) {
    // A null buffer is reported before the type is looked at, so even the unknown type 9 gets
    // QRNSEC_NULL_BUFFER.
    EXPECT_EQ(make_crypt_key(nullptr, 49, 5), QRNSEC_NULL_BUFFER);
    EXPECT_EQ(make_crypt_key(nullptr, 49, 9), QRNSEC_NULL_BUFFER);
}

// The seed is the clock plus the next table value, so one second still gives
// different keys as long as the table moves on.
TEST(MakeCryptKey, KeysWithinOneSecondComeFromSuccessiveTableValues) {
    // The frozen clock seeds both keys from the same second, leaving only the table value to
    // differ.
    test::FixedClock clock(1'700'000'000);
    std::array<char, 33> first{}, second{};
    // Read before the first call, so the replay below uses the table value that call consumed.
    const std::uint32_t position = seed_position() % kSeedTableSize;
    ASSERT_EQ(make_crypt_key(first.data(), 33, 5), 0);
    ASSERT_EQ(make_crypt_key(second.data(), 33, 5), 0);
    EXPECT_NE(std::string(first.data()), std::string(second.data()));

    // Replaying the first seeding by hand gives the first key again.
    seed_generator(1'700'000'000u + static_cast<std::uint32_t>(std::int32_t{seed_table[position]}));
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes) b = static_cast<unsigned char>(next_random());
    // hex_encode writes no terminator, so the 33rd zeroed byte ends the string for the comparison.
    std::array<unsigned char, 33> text{};
    hex_encode(bytes.data(), 16, text.data(), 'A');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text.data())), std::string(first.data()));
}

TEST(SeedTable, PositionWrapsAfterTheLastValue) {
    while (seed_position() != kSeedTableSize - 1) next_seed_byte();
    EXPECT_EQ(next_seed_byte(), seed_table[kSeedTableSize - 1]);
    EXPECT_EQ(next_seed_byte(), seed_table[0]);
    EXPECT_EQ(seed_position(), 1u);
}

// The generator's first draws for seed 1 are those of the classic runtime generator.
TEST(Generator, MatchesTheRuntimeSequence) {
    seed_generator(1);
    const std::uint32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (std::uint32_t value : expected) EXPECT_EQ(next_random(), value);
}

}  // namespace
}  // namespace qrn::store
