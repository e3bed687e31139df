// BlowfishCipher: published known answers, key length handling, chaining that
// is not carried between calls, and the misuse errors.
#include "blowfish/blowfish_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/engine_paths.h"
#include "support/expect_error.h"
#include "support/known_answers.h"

namespace {

using qrn::BlowfishCipher;
using qrn::test::Bytes;
using qrn::test::expectRuntimeError;
using qrn::test::fromHex;

// Any mode name other than "cbc" or "cfb" maps to ECB.
int modeNumber(const std::string& name) {
    if (name == "cbc") return BlowfishCipher::kCbc;
    if (name == "cfb") return BlowfishCipher::kCfb;
    return BlowfishCipher::kEcb;
}

std::uint32_t size32(const Bytes& bytes) {
    return static_cast<std::uint32_t>(bytes.size());
}

Bytes repeated(const Bytes& block, int times) {
    Bytes bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

// An empty chain is passed as a null pointer rather than as a pointer to zero bytes.
BlowfishCipher makeCipher(const Bytes& key, const Bytes& chain = {}) {
    return BlowfishCipher(key.data(), size32(key), chain.empty() ? nullptr : chain.data());
}

using BlowfishCipherPaths = qrn::test::EnginePathTest;

TEST_P(BlowfishCipherPaths, PublishedKnownAnswers) {
    const auto records = qrn::test::readRecords("blowfish_known_answers.txt",
                                                {"mode", "key", "chain", "plain", "cipher"});
    // The file must hold at least 59 records. Each one is checked in place and into a separate
    // buffer, in both directions.
    ASSERT_GE(records.size(), 59u);
    for (const auto& record : records) {
        SCOPED_TRACE(record.where());
        const Bytes plain = record.hex("plain");
        const Bytes expected = record.hex("cipher");
        // The cipher is const, so encrypt and decrypt are const. Every call below uses the same
        // object and chain.
        const auto cipher = makeCipher(record.hex("key"), record.hex("chain"));
        const int mode = modeNumber(record.text("mode"));

        Bytes inPlace = plain;
        cipher.encrypt(inPlace.data(), size32(inPlace), mode);
        EXPECT_EQ(inPlace, expected);
        cipher.decrypt(inPlace.data(), size32(inPlace), mode);
        EXPECT_EQ(inPlace, plain);

        Bytes out(plain.size());
        cipher.encrypt(plain.data(), out.data(), size32(out), mode);
        EXPECT_EQ(out, expected);
        // Decrypting straight from the expected bytes, after three earlier calls on this object,
        // still gives the plain text. This only works if each call starts again from the chain
        // given at construction.
        cipher.decrypt(expected.data(), out.data(), size32(out), mode);
        EXPECT_EQ(out, plain);

        // 45 copies of an 8-byte block make a 360-byte buffer.
        if (mode == BlowfishCipher::kEcb) {
            // Enough copies to fill the widest group of blocks, and a rest.
            const Bytes plains = repeated(plain, 45), expecteds = repeated(expected, 45);
            Bytes many = plains;
            cipher.encrypt(many.data(), size32(many), mode);
            EXPECT_EQ(many, expecteds);
            cipher.decrypt(many.data(), size32(many), mode);
            EXPECT_EQ(many, plains);
        }
    }
}

QRN_ENGINE_PATHS(BlowfishCipherPaths);

TEST(BlowfishCipher, BlockWordsTakeTheFirstByteMostSignificant) {
    const auto cipher = makeCipher(fromHex("0123456789ABCDEF"));
    std::uint32_t left = 0x11111111, right = 0x11111111;
    cipher.encryptBlock(left, right);
    EXPECT_EQ(left, 0x61F9C380u);
    EXPECT_EQ(right, 0x2281B096u);
    cipher.decryptBlock(left, right);
    EXPECT_EQ(left, 0x11111111u);
    EXPECT_EQ(right, 0x11111111u);
}

// The key bytes are i * 13 truncated to a byte. Bytes past the 56th are ignored (70 and 57 bytes
// act like 56), while the 56th byte still changes the result.
TEST(BlowfishCipher, KeyLengthRules) {
    Bytes longKey(70);
    for (std::size_t i = 0; i < longKey.size(); ++i) longKey[i] = static_cast<std::uint8_t>(i * 13);
    const Bytes first56(longKey.begin(), longKey.begin() + 56);
    const Bytes block = fromHex("0123456789ABCDEF");

    auto encrypted = [&](const Bytes& key) {
        Bytes data = block;
        makeCipher(key).encrypt(data.data(), size32(data), BlowfishCipher::kEcb);
        return data;
    };
    EXPECT_EQ(encrypted(longKey), encrypted(first56));
    EXPECT_EQ(encrypted(Bytes(57, 0x5A)), encrypted(Bytes(56, 0x5A)));
    const Bytes first55(longKey.begin(), longKey.begin() + 55);
    EXPECT_NE(encrypted(first55), encrypted(first56)) << "the 56th byte must still count";
    // A one-byte key repeats across every P word, as a key of four such bytes does.
    EXPECT_EQ(encrypted(Bytes{0xC3}), encrypted(Bytes(4, 0xC3)));
}

// Two calls on the same input give the same output, because the chain is not carried between
// calls. Within one call, equal plain blocks still chain to different cipher blocks.
TEST(BlowfishCipher, ChainingStartsAfreshAtEveryCall) {
    const Bytes chain = fromHex("FEDCBA9876543210");
    const auto cipher = makeCipher(fromHex("0123456789ABCDEFF0E1D2C3B4A59687"), chain);
    const Bytes plain(24, 0x42);
    for (const int mode : {BlowfishCipher::kCbc, BlowfishCipher::kCfb}) {
        Bytes first = plain, second = plain;
        cipher.encrypt(first.data(), size32(first), mode);
        cipher.encrypt(second.data(), size32(second), mode);
        EXPECT_EQ(first, second) << "mode " << mode;
        EXPECT_NE(Bytes(first.begin(), first.begin() + 8),
                  Bytes(first.begin() + 8, first.begin() + 16))
            << "equal plain blocks must chain to different cipher blocks";

        // Block by block, each call restarts from the construction chain.
        Bytes blockwise = plain;
        // Each 8-byte call starts from the construction chain, so every block of the 0x42 plain
        // text encrypts like the first one.
        for (std::size_t i = 0; i < blockwise.size(); i += 8)
            cipher.encrypt(blockwise.data() + i, 8, mode);
        for (std::size_t i = 8; i < blockwise.size(); i += 8) {
            EXPECT_TRUE(
                std::equal(blockwise.begin(), blockwise.begin() + 8, blockwise.begin() + i));
        }
    }
}

// Mode 7 encrypts each block by itself, like ECB, and ignores the chain given at construction.
TEST(BlowfishCipher, UnknownModesEncipherEachBlockByItself) {
    const auto cipher = makeCipher(fromHex("0123456789ABCDEF"), fromHex("FEDCBA9876543210"));
    Bytes ecb(16, 0x11), other(16, 0x11);
    cipher.encrypt(ecb.data(), size32(ecb), BlowfishCipher::kEcb);
    cipher.encrypt(other.data(), size32(other), 7);
    EXPECT_EQ(other, ecb);
    EXPECT_EQ(Bytes(ecb.begin(), ecb.begin() + 8), fromHex("61F9C3802281B096"));
}

// A zero key length reports "Incorrect key length", and a null key with a valid length reports
// "Empty key".
TEST(BlowfishCipher, MisuseErrors) {
    const Bytes key = fromHex("0123456789ABCDEF");
    expectRuntimeError([&] { BlowfishCipher(key.data(), 0, nullptr); }, "Incorrect key length");
    expectRuntimeError([&] { BlowfishCipher(nullptr, 8, nullptr); }, "Empty key");

    const auto cipher = makeCipher(key);
    Bytes data(16, 0xAA);
    const Bytes untouched = data;
    // Lengths of zero or not a multiple of 8 are refused in every mode and by both overloads. Each
    // refusal happens before any byte is written, as the comparison with the untouched copy
    // confirms.
    for (const std::uint32_t length : {0u, 12u, 15u, 4u}) {
        for (const int mode : {BlowfishCipher::kEcb, BlowfishCipher::kCbc, BlowfishCipher::kCfb}) {
            expectRuntimeError([&] { cipher.encrypt(data.data(), length, mode); },
                               "Incorrect buffer length");
            expectRuntimeError([&] { cipher.decrypt(data.data(), data.data(), length, mode); },
                               "Incorrect buffer length");
        }
    }
    EXPECT_EQ(data, untouched);
    // A null buffer, or a null output for decryption, is reported with the same buffer-length
    // text.
    expectRuntimeError([&] { cipher.encrypt(nullptr, 8, BlowfishCipher::kEcb); },
                       "Incorrect buffer length");
    expectRuntimeError([&] { cipher.decrypt(data.data(), nullptr, 8, BlowfishCipher::kCbc); },
                       "Incorrect buffer length");
}

}  // namespace
