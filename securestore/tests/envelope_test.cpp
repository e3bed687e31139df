// The scatter envelope and single-field decryption.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qrnsecurity/qrnsecurity.h"
#include "support/fixed_clock.h"
#include "support/reference_format.h"

namespace qrn::store {
namespace {

using Bytes = std::vector<unsigned char>;

// Thirty-two upper-case hex characters, the shape of the key text the store envelopes.
const std::string kKeyText = "0123456789ABCDEFFEDCBA9876543210";

Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Scatters source into an m-byte envelope and fails the test unless obfusc_data returns 0.
Bytes envelope_of(const std::string& source, std::uint32_t m) {
    Bytes envelope(m, 0);
    EXPECT_EQ(
        obfusc_data(bytes_of(source).data(), std::uint32_t(source.size()), envelope.data(), m), 0);
    return envelope;
}

bool is_upper_hex(unsigned char c) {
    return std::isdigit(c) || (c >= 'A' && c <= 'F');
}

TEST(Envelope, KeyTextInA128CharacterEnvelope) {
    const Bytes envelope = envelope_of(kKeyText, 128);
    // The source sits at every third byte from the start, so key character i is at 3 * i.
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(envelope[3 * i], kKeyText[i]) << i;
    // k = '0' (48): 32 XOR 48 = 16, 3 XOR 48 = 51.
    EXPECT_EQ(std::string(envelope.begin() + 119, envelope.end()), "000160051");
    // Every byte before the trailer, filler included, is upper-case hex.
    for (std::size_t i = 0; i < 119; ++i) EXPECT_TRUE(is_upper_hex(envelope[i])) << i;

    Bytes back(32, 0);
    ASSERT_EQ(deobfusc_data(envelope.data(), 128, back.data(), 32), 0);
    EXPECT_EQ(back, bytes_of(kKeyText));
}

TEST(Envelope, DestinationMustHoldFourTimesTheSource) {
    const Bytes source = bytes_of(kKeyText);
    Bytes envelope(128, 0x55);
    // 127 is one short of 4 * 32; the refusal comes before any byte is written.
    EXPECT_EQ(obfusc_data(source.data(), 32, envelope.data(), 127), QRNSEC_REFUSED);
    EXPECT_EQ(envelope, Bytes(128, 0x55)) << "refusal writes nothing";
    EXPECT_EQ(obfusc_data(source.data(), 32, envelope.data(), 128), 0);
}

// The trailer is derived from the first byte, n and m only.
TEST(Envelope, TrailerDoesNotDependOnTheFiller) {
    test::FixedClock clock(1'700'000'000);
    const Bytes first = envelope_of(kKeyText, 200);
    const Bytes second = envelope_of(kKeyText, 200);
    EXPECT_NE(first, second) << "successive seedings give different filler";
    // Only the last nine bytes, the trailer, are compared; the frozen clock leaves the seeding
    // sequence as the only source of different filler.
    EXPECT_EQ(Bytes(first.end() - 9, first.end()), Bytes(second.end() - 9, second.end()));
}

// One argument set obfusc_data must refuse, labelled for the failure message.
struct ObfuscRefusal {
    const char* what;
    Bytes source;
    std::uint32_t n;
    std::uint32_t m;
};

TEST(Envelope, ObfuscRefusesWhatTheTrailerCannotHold) {
    // The first source byte becomes the trailer's key character, so one outside seven bits is
    // refused; m below n + 9 leaves no room for the nine-byte trailer, and count or stride above
    // 9999 cannot fit four digits.
    const ObfuscRefusal cases[] = {
        {"zero n", {'A'}, 0, 64},
        {"zero m", {'A'}, 1, 0},
        {"first byte 0x80", {0x80, 'A'}, 2, 64},
        {"first byte 0xFF", {0xFF, 'A'}, 2, 64},
        {"m below n + 9", {'A', 'B'}, 2, 10},
        {"count above 9999", Bytes(10000, 'A'), 10000, 40000},
        {"stride above 9999", {'0'}, 1, 10100},
    };
    for (const auto& c : cases) {
        // One sentinel byte past m shows that a refusal writes nowhere, not even beyond the
        // envelope.
        Bytes dst(c.m + 1, 0x55);
        EXPECT_EQ(obfusc_data(c.source.data(), c.n, dst.data(), c.m), QRNSEC_REFUSED) << c.what;
        EXPECT_EQ(dst, Bytes(c.m + 1, 0x55)) << c.what;
    }
    Bytes dst(8);
    EXPECT_EQ(obfusc_data(nullptr, 1, dst.data(), 8), QRNSEC_REFUSED);
    EXPECT_EQ(obfusc_data(dst.data(), 1, nullptr, 8), QRNSEC_REFUSED);
}

// Filler 'F' and a hand-made trailer with key '0' (48).
Bytes crafted(std::size_t m, int count, int stride, const char* fields = nullptr) {
    Bytes envelope(m, 'F');
    char trailer[32];
    if (fields)
        std::snprintf(trailer, sizeof trailer, "0%s", fields);
    else
        std::snprintf(trailer, sizeof trailer, "0%04d%04d", count ^ 48, stride ^ 48);
    // The nine trailer characters replace the last nine filler bytes; snprintf's terminator stays
    // in trailer.
    std::memcpy(envelope.data() + m - 9, trailer, 9);
    // Puts the key character '0' at the first byte too, as obfusc_data does for a source starting
    // with '0'.
    envelope[0] = '0';
    return envelope;
}

// One crafted envelope, the destination's capacity and the expected deobfusc_data result.
struct DeobfuscCase {
    const char* what;
    Bytes envelope;
    std::uint32_t cap;
    std::int32_t result;
};

TEST(Envelope, DeobfuscRefusesTrailersThatLeadOutside) {
    // The last character sits at (count - 1) * stride: count 9, stride 8 gives 64, the end of a
    // 64-byte envelope, and is refused; count 8, stride 9 gives 63 and is accepted; count 17
    // exceeds capacity 16.
    const DeobfuscCase cases[] = {
        {"count 0", crafted(64, 0, 3), 16, QRNSEC_BAD_ENVELOPE},
        {"stride 0", crafted(64, 4, 0), 16, QRNSEC_BAD_ENVELOPE},
        {"count above cap", crafted(64, 17, 3), 16, QRNSEC_BAD_ENVELOPE},
        {"stride above m", crafted(64, 1, 65), 16, QRNSEC_BAD_ENVELOPE},
        {"last position at the end", crafted(64, 9, 8), 16, QRNSEC_BAD_ENVELOPE},
        {"last position beyond the end", crafted(64, 16, 30), 16, QRNSEC_BAD_ENVELOPE},
        {"negative count", crafted(64, 0, 0, "-001-003"), 16, QRNSEC_BAD_ENVELOPE},
        {"no digits", crafted(64, 0, 0, "XXXXXXXX"), 16, QRNSEC_BAD_ENVELOPE},
        {"last position just inside", crafted(64, 8, 9), 16, 0},
        {"stride equal to m", crafted(64, 1, 64), 16, 0},
        {"lenient fields", crafted(64, 0, 0, " +52 +51"), 16, 0},  // 52^48 = 4, 51^48 = 3
    };
    for (const auto& c : cases) {
        // A heap buffer of exactly cap bytes, so a write past it shows under a sanitizer.
        auto dst = std::make_unique<unsigned char[]>(c.cap);
        std::memset(dst.get(), 0x55, c.cap);
        EXPECT_EQ(
            deobfusc_data(c.envelope.data(), std::uint32_t(c.envelope.size()), dst.get(), c.cap),
            c.result)
            << c.what;
        if (c.result != 0) {
            EXPECT_EQ(dst[0], 0x55) << c.what << ": refusal writes nothing";
        }
    }
}

TEST(Envelope, DeobfuscArgumentsAndShortEnvelopes) {
    Bytes dst(8, 0x55);
    const Bytes envelope = crafted(64, 4, 3);
    EXPECT_EQ(deobfusc_data(nullptr, 64, dst.data(), 8), QRNSEC_REFUSED);
    EXPECT_EQ(deobfusc_data(envelope.data(), 64, nullptr, 8), QRNSEC_REFUSED);
    EXPECT_EQ(deobfusc_data(envelope.data(), 0, dst.data(), 8), QRNSEC_REFUSED);
    EXPECT_EQ(deobfusc_data(envelope.data(), 64, dst.data(), 0), QRNSEC_REFUSED);
    // Envelopes shorter than the nine-byte trailer report a bad envelope, not a refused call.
    for (std::uint32_t m = 1; m < 9; ++m) {
        auto exact = std::make_unique<unsigned char[]>(m);
        std::memset(exact.get(), '0', m);
        EXPECT_EQ(deobfusc_data(exact.get(), m, dst.data(), 8), QRNSEC_BAD_ENVELOPE) << m;
    }
    EXPECT_EQ(dst, Bytes(8, 0x55));
}

// Only count bytes, here 32, are written; the other 8 of the 40-byte destination stay as they
// were.
TEST(Envelope, CapacityLargerThanCountWritesOnlyCount) {
    const Bytes envelope = envelope_of(kKeyText, 128);
    Bytes back(40, 0x55);
    ASSERT_EQ(deobfusc_data(envelope.data(), 128, back.data(), 40), 0);
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 32), bytes_of(kKeyText));
    EXPECT_EQ(Bytes(back.begin() + 32, back.end()), Bytes(8, 0x55));
}

// Encrypts plain with the reference code under kKeyText and renders the cipher as hex, the field
// form decrypt_field_VB takes.
std::string field_of(const std::string& plain) {
    Bytes cipher = bytes_of(plain);
    test::reference_encrypt(cipher, kKeyText);
    return test::hex_text(cipher);
}

std::string key_envelope() {
    // The key is enveloped at the length the API fixes for key envelopes.
    const Bytes envelope = envelope_of(kKeyText, QRNSEC_KEY_ENVELOPE_LENGTH);
    return std::string(envelope.begin(), envelope.end());
}

struct FieldCase {
    const char* what;
    std::string field;
    std::int32_t result;
    std::string plain;
};

TEST(DecryptField, DecryptsWithTheEnvelopedKey) {
    const std::string padded("password\0\0\0\0\0\0\0\0", 16);
    // The result is the plain length without trailing zeros: "password" padded to a block gives 8;
    // a 31-digit field drops the last digit; 30 digits (15 bytes) and an empty field are refused.
    const FieldCase cases[] = {
        {"one block", field_of("sixteen bytes!!!"), 16, "sixteen bytes!!!"},
        {"zero padded", field_of(padded), 8, "password"},
        {"overlapping tail", field_of("a text of twenty-three"), 22, "a text of twenty-three"},
        {"odd length ignores the last digit", field_of("sixteen bytes!!!") + "7", 16,
         "sixteen bytes!!!"},
        {"15 bytes", std::string(30, 'A'), QRNSEC_REFUSED, ""},
        {"empty", "", QRNSEC_REFUSED, ""},
    };
    const std::string envelope = key_envelope();
    for (const auto& c : cases) {
        // Room for every decoded byte plus the terminator the call must write.
        const std::size_t outSize = c.field.size() / 2 + 1;
        auto out = std::make_unique<char[]>(outSize);
        std::memset(out.get(), 0x55, outSize);
        ASSERT_EQ(decrypt_field_VB(c.field.c_str(), envelope.c_str(), out.get()), c.result)
            << c.what;
        if (c.result >= 0) {
            // Bytes between the plain length and the field's byte count must be zero, followed by
            // the terminator at field.size() / 2.
            EXPECT_EQ(std::string(out.get(), c.field.size() / 2),
                      c.plain + std::string(c.field.size() / 2 - c.plain.size(), '\0'))
                << c.what;
            EXPECT_EQ(out[c.field.size() / 2], '\0') << c.what;
        } else {
            EXPECT_EQ(out[0], 0x55) << c.what << ": nothing written";
        }
    }
}

TEST(DecryptField, RefusesBadArgumentsAndEnvelopes) {
    char out[64];
    const std::string field = field_of("sixteen bytes!!!");
    const std::string envelope = key_envelope();
    EXPECT_EQ(decrypt_field_VB(nullptr, envelope.c_str(), out), QRNSEC_REFUSED);
    EXPECT_EQ(decrypt_field_VB(field.c_str(), nullptr, out), QRNSEC_REFUSED);
    EXPECT_EQ(decrypt_field_VB(field.c_str(), envelope.c_str(), nullptr), QRNSEC_REFUSED);
    std::string broken = envelope;
    // Zeroing the nine characters from 119 spoils the trailer's fields, which must give
    // QRNSEC_BAD_ENVELOPE rather than a refusal.
    broken.replace(119, 9, "000000000");
    EXPECT_EQ(decrypt_field_VB(field.c_str(), broken.c_str(), out), QRNSEC_BAD_ENVELOPE);
}

}  // namespace
}  // namespace qrn::store
