// AES_encrypt_data / AES_decrypt_data against OpenSSL's AES-128-ECB, with the
// overlapped tail block modelled from OpenSSL's single-block operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qrncrypto/qrncrypto.h"
#include "support/openssl_oracle.h"

namespace {

using qrn::test::Bytes;
using qrn::test::randomBytes;

// AES-128-ECB over whole blocks, in place.
void opensslEcb(unsigned char* data, int length, const unsigned char* key) {
    const Bytes out = qrn::test::opensslCipher("AES-128-ECB", true, {key, 16}, {},
                                               {data, static_cast<std::size_t>(length)});
    std::copy(out.begin(), out.end(), data);
}

// The expected cipher text: ECB over the whole blocks, then, when bytes are
// left over, one more block over the last 16 bytes of the buffer.
Bytes modelEncrypt(Bytes data, const unsigned char* key) {
    const auto length = static_cast<int>(data.size());
    const int whole = length - length % 16;
    opensslEcb(data.data(), whole, key);
    if (whole != length) opensslEcb(data.data() + length - 16, 16, key);
    return data;
}

TEST(AesData, Fips197ExampleThroughTheEntryPoint) {
    // The key argument is a 32-byte text; only its first 16 bytes are the key.
    unsigned char key[32];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(i);
    std::memset(key + 16, 'Z', 16);
    unsigned char data[16];
    for (int i = 0; i < 16; ++i) data[i] = static_cast<unsigned char>(0x11 * i);
    const unsigned char expected[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                        0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};

    ASSERT_EQ(AES_encrypt_data(data, 16, key), 0);
    EXPECT_EQ(0, std::memcmp(data, expected, 16));

    std::memset(key + 16, 'Q', 16);
    ASSERT_EQ(AES_decrypt_data(data, 16, key), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(data[i], 0x11 * i);
}

// Buffers and keys are heap blocks of exactly their size, so the sanitizer build
// catches any read past the 16 key bytes or past the end of the data.
TEST(AesData, MatchesOpensslAndRoundTripsForManyLengths) {
    std::mt19937 rng(2024);
    std::vector<std::uint32_t> lengths = {16, 17, 31, 32, 33, 40, 47, 48, 63, 64, 4095, 4096};
    std::uniform_int_distribution<std::uint32_t> anyLength(16, 4096);
    for (int i = 0; i < 300; ++i) lengths.push_back(anyLength(rng));

    for (std::uint32_t length : lengths) {
        SCOPED_TRACE(length);
        const Bytes key = randomBytes(rng, 16);
        const Bytes plain = randomBytes(rng, length);
        Bytes data = plain;
        ASSERT_EQ(AES_encrypt_data(data.data(), length, key.data()), 0);
        ASSERT_EQ(data, modelEncrypt(plain, key.data()));
        ASSERT_EQ(AES_decrypt_data(data.data(), length, key.data()), 0);
        ASSERT_EQ(data, plain);
    }
}

TEST(AesData, EqualPlainBlocksGiveEqualCipherBlocks) {
    const Bytes key(16, 0x42);
    Bytes data(64, 0);
    std::memset(data.data() + 16, 'x', 16);
    std::memset(data.data() + 48, 'x', 16);
    ASSERT_EQ(AES_encrypt_data(data.data(), 64, key.data()), 0);
    EXPECT_EQ(0, std::memcmp(data.data(), data.data() + 32, 16));
    EXPECT_EQ(0, std::memcmp(data.data() + 16, data.data() + 48, 16));
    EXPECT_NE(0, std::memcmp(data.data(), data.data() + 16, 16));
}

TEST(AesData, RefusedCallsLeaveTheBufferUntouched) {
    const Bytes key(16, 0x42);
    const Bytes original = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                            'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'};
    struct Case {
        const char* what;
        bool useData;
        std::uint32_t length;
        bool useKey;
    };
    const Case cases[] = {
        {"length 0", true, 0, true},    {"length 1", true, 1, true},
        {"length 15", true, 15, true},  {"null key", true, 20, false},
        {"null data", false, 20, true}, {"null data and key", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto* entry : {&AES_encrypt_data, &AES_decrypt_data}) {
            Bytes data = original;
            EXPECT_EQ(
                entry(c.useData ? data.data() : nullptr, c.length, c.useKey ? key.data() : nullptr),
                -1);
            EXPECT_EQ(data, original);
        }
    }
}

}  // namespace
