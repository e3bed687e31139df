// RijndaelCipher: FIPS-197 known answers on every engine path, the chaining
// modes and the misuse errors. Wide blocks against libmcrypt's Rijndael are in
// aes_rijndael_mcrypt_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "aes/rijndael.h"
#include "support/aes_paths.h"
#include "support/expect_error.h"
#include "support/known_answers.h"

namespace {

using qrn::RijndaelCipher;
using qrn::test::Bytes;
using qrn::test::randomBytes;

struct KnownAnswer {
    Bytes key, plain, cipher;
};

// Each record in aes_fips197.txt supplies hex fields named key, plain and cipher.
std::vector<KnownAnswer> readFips197() {
    std::vector<KnownAnswer> answers;
    for (const auto& record : qrn::test::readRecords("aes_fips197.txt", {"key", "plain", "cipher"}))
        answers.push_back({record.hex("key"), record.hex("plain"), record.hex("cipher")});
    return answers;
}

int size(const Bytes& bytes) {
    return static_cast<int>(bytes.size());
}

using RijndaelKnownAnswers = qrn::test::AesPathTest;

// Each vector also runs as a long ECB buffer of copies of itself, so every lane
// and every tail length of the wide engines meets it.
TEST_P(RijndaelKnownAnswers, Fips197OnEveryPath) {
    const auto answers = readFips197();
    // The test relies on exactly four vectors being read; fewer or more would point to a wrong
    // data file.
    ASSERT_EQ(answers.size(), 4u);
    constexpr int kCopies = 37;
    for (const auto& kat : answers) {
        SCOPED_TRACE(kat.key.size() * 8);
        RijndaelCipher engine;
        // A null chain is given because only single blocks and ECB are used with this engine.
        engine.makeKey(kat.key.data(), nullptr, size(kat.key), 16);
        Bytes out(16);
        engine.encryptBlock(kat.plain.data(), out.data());
        EXPECT_EQ(out, kat.cipher);
        // Decrypts in place, with the input and output pointers the same.
        engine.decryptBlock(out.data(), out.data());
        EXPECT_EQ(out, kat.plain);

        // Runs of 1 to 37 copies give the bulk ECB routine every block count in that range, each
        // checked against the single-block answer.
        for (int copies = 1; copies <= kCopies; ++copies) {
            SCOPED_TRACE(copies);
            Bytes plains, ciphers;
            for (int i = 0; i < copies; ++i) {
                plains.insert(plains.end(), kat.plain.begin(), kat.plain.end());
                ciphers.insert(ciphers.end(), kat.cipher.begin(), kat.cipher.end());
            }
            Bytes buffer = plains;
            // ECB keeps no chain, so the same engine serves every count without keying again.
            engine.encrypt(buffer.data(), buffer.data(), size(buffer), RijndaelCipher::ECB);
            ASSERT_EQ(buffer, ciphers);
            engine.decrypt(buffer.data(), buffer.data(), size(buffer), RijndaelCipher::ECB);
            ASSERT_EQ(buffer, plains);
        }
    }
}

// The known answers run on the portable engine and on both accelerated paths.
QRN_AES_PATHS(RijndaelKnownAnswers, qrn::test::AesPath::Portable, qrn::test::AesPath::AesNi,
              qrn::test::AesPath::Vaes);

// Mode 7 is none of the named modes, and its output must equal ECB's for the same key and input.
TEST(RijndaelCipher, UnknownModeNumberIsEcb) {
    const Bytes key(16, 0x11);
    const Bytes plain(48, 0x22);
    RijndaelCipher engine;
    engine.makeKey(key.data(), nullptr, 16, 16);
    Bytes ecb(48), other(48);
    engine.encrypt(plain.data(), ecb.data(), 48, RijndaelCipher::ECB);
    engine.encrypt(plain.data(), other.data(), 48, 7);
    EXPECT_EQ(other, ecb);
}

// Three one-block calls must equal one three-block call, for every block size. This holds only
// because each call leaves its last chain block in the engine for the next call.
TEST(RijndaelCipher, ChainCarriesOverBetweenCalls) {
    std::mt19937 rng(3);
    for (int blockSize : {16, 24, 32}) {
        for (std::int32_t mode : {RijndaelCipher::CBC, RijndaelCipher::CFB}) {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << " mode " << mode);
            const Bytes key = randomBytes(rng, 16);
            const Bytes iv = randomBytes(rng, blockSize);
            const Bytes plain = randomBytes(rng, 3 * blockSize);

            RijndaelCipher whole;
            whole.makeKey(key.data(), iv.data(), 16, blockSize);
            Bytes oneCall(plain.size());
            whole.encrypt(plain.data(), oneCall.data(), size(plain), mode);

            RijndaelCipher stepwise;
            stepwise.makeKey(key.data(), iv.data(), 16, blockSize);
            Bytes perBlock(plain.size());
            for (int offset = 0; offset < size(plain); offset += blockSize) {
                stepwise.encrypt(plain.data() + offset, perBlock.data() + offset, blockSize, mode);
            }
            EXPECT_EQ(perBlock, oneCall);

            // Keying again puts the chain back at the iv before the block-by-block decryption.
            stepwise.makeKey(key.data(), iv.data(), 16, blockSize);
            Bytes decrypted(plain.size());
            for (int offset = 0; offset < size(plain); offset += blockSize) {
                stepwise.decrypt(oneCall.data() + offset, decrypted.data() + offset, blockSize,
                                 mode);
            }
            EXPECT_EQ(decrypted, plain);
        }
    }
}

// Every mode works in place, including CBC decryption and CFB, whose chain
// needs the input block after the output block is written.
TEST(RijndaelCipher, EveryModeWorksInPlace) {
    std::mt19937 rng(5);
    for (int blockSize : {16, 24, 32}) {
        for (std::int32_t mode : {RijndaelCipher::ECB, RijndaelCipher::CBC, RijndaelCipher::CFB}) {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << " mode " << mode);
            const Bytes key = randomBytes(rng, 32);
            const Bytes iv = randomBytes(rng, blockSize);
            const Bytes plain = randomBytes(rng, 4 * blockSize);

            RijndaelCipher engine;
            engine.makeKey(key.data(), iv.data(), 32, blockSize);
            Bytes separate(plain.size());
            engine.encrypt(plain.data(), separate.data(), size(plain), mode);

            // The engine is keyed again so that the in-place run starts from the same iv as the
            // separate-buffer run did.
            engine.makeKey(key.data(), iv.data(), 32, blockSize);
            Bytes buffer = plain;
            engine.encrypt(buffer.data(), buffer.data(), size(buffer), mode);
            EXPECT_EQ(buffer, separate);

            // In-place decryption also starts from a fresh chain. For CBC and CFB this checks that
            // each input block is kept before its output overwrites it.
            engine.makeKey(key.data(), iv.data(), 32, blockSize);
            engine.decrypt(buffer.data(), buffer.data(), size(buffer), mode);
            EXPECT_EQ(buffer, plain);
        }
    }
}

// The engine is keyed for 24-byte blocks, so xorBlock combines only the first 24 bytes: 0xF0 ^
// 0x0F = 0xFF. The last 8 of the 32 bytes keep 0xF0.
TEST(RijndaelCipher, XorBlockCombinesOneBlock) {
    const Bytes key(16, 0);
    RijndaelCipher engine;
    engine.makeKey(key.data(), nullptr, 16, 24);
    Bytes buffer(32, 0xF0);
    const Bytes other(32, 0x0F);
    engine.xorBlock(buffer.data(), other.data());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 24), Bytes(24, 0xFF));
    EXPECT_EQ(Bytes(buffer.begin() + 24, buffer.end()), Bytes(8, 0xF0));
}

// Each misuse must throw std::runtime_error with exactly the given text. The case order also fixes
// check precedence: a null key is reported before bad lengths, and an unkeyed engine before a bad
// data length. Zero bytes count as not a multiple of the block size.
TEST(RijndaelCipher, MisuseRaisesItsExactText) {
    const Bytes key(32, 0x5A);
    std::uint8_t in[64] = {}, out[64] = {};
    RijndaelCipher fresh;
    RijndaelCipher keyed;
    keyed.makeKey(key.data(), nullptr, 16, 16);

    struct Case {
        const char* what;
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {"null key before the lengths", [&] { fresh.makeKey(nullptr, nullptr, 20, 8); },
         "Empty key"},
        {"key length 20", [&] { fresh.makeKey(key.data(), nullptr, 20, 16); },
         "Incorrect key length"},
        {"key length 0", [&] { fresh.makeKey(key.data(), nullptr, 0, 16); },
         "Incorrect key length"},
        {"block length 8", [&] { fresh.makeKey(key.data(), nullptr, 16, 8); },
         "Incorrect block length"},
        {"encrypt unkeyed", [&] { fresh.encrypt(in, out, 16, 0); }, "Object not Initialized"},
        {"decrypt unkeyed", [&] { fresh.decrypt(in, out, 16, 0); }, "Object not Initialized"},
        {"encryptBlock unkeyed", [&] { fresh.encryptBlock(in, out); }, "Object not Initialized"},
        {"decryptBlock unkeyed", [&] { fresh.decryptBlock(in, out); }, "Object not Initialized"},
        {"xorBlock unkeyed", [&] { fresh.xorBlock(out, in); }, "Object not Initialized"},
        {"unkeyed, bad length", [&] { fresh.encrypt(in, out, 17, 0); }, "Object not Initialized"},
        {"encrypt 0 bytes", [&] { keyed.encrypt(in, out, 0, 0); },
         "Data not multiple of Block Size"},
        {"encrypt 17 bytes", [&] { keyed.encrypt(in, out, 17, 1); },
         "Data not multiple of Block Size"},
        {"decrypt 0 bytes", [&] { keyed.decrypt(in, out, 0, 2); },
         "Data not multiple of Block Size"},
        {"decrypt 24 bytes", [&] { keyed.decrypt(in, out, 24, 0); },
         "Data not multiple of Block Size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qrn::test::expectRuntimeError(c.action, c.message);
    }
}

// A rejected block length (20) and a rejected null key must leave the engine with its earlier key.
// The second FIPS-197 vector, keyed with 16 bytes, must still produce its cipher text.
TEST(RijndaelCipher, FailedMakeKeyKeepsThePreviousKey) {
    const auto kat = readFips197().at(1);
    RijndaelCipher engine;
    engine.makeKey(kat.key.data(), nullptr, 16, 16);
    EXPECT_THROW(engine.makeKey(kat.key.data(), nullptr, 16, 20), std::runtime_error);
    EXPECT_THROW(engine.makeKey(nullptr, nullptr, 32, 32), std::runtime_error);
    Bytes out(16);
    engine.encryptBlock(kat.plain.data(), out.data());
    EXPECT_EQ(out, kat.cipher);
}

// The engine is first keyed with key and iv swapped and a 32-byte key over 16-byte blocks, then
// run through CBC so its chain moves on. After keying again, it must match a fresh engine exactly.
// So makeKey replaces the key length, the block length and the chain, not just the key bytes.
TEST(RijndaelCipher, ReKeyingReplacesKeyLengthsAndChain) {
    std::mt19937 rng(11);
    const Bytes key = randomBytes(rng, 32);
    const Bytes iv = randomBytes(rng, 32);
    const Bytes plain = randomBytes(rng, 96);

    RijndaelCipher fresh;
    fresh.makeKey(key.data(), iv.data(), 24, 32);
    Bytes expected(plain.size());
    fresh.encrypt(plain.data(), expected.data(), size(plain), RijndaelCipher::CBC);

    RijndaelCipher reused;
    reused.makeKey(iv.data(), key.data(), 32, 16);
    Bytes scratch(plain.size());
    reused.encrypt(plain.data(), scratch.data(), size(plain), RijndaelCipher::CBC);
    reused.makeKey(key.data(), iv.data(), 24, 32);
    Bytes actual(plain.size());
    reused.encrypt(plain.data(), actual.data(), size(plain), RijndaelCipher::CBC);
    EXPECT_EQ(actual, expected);
}

}  // namespace
