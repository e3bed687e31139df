// AES_encrypt_data / AES_decrypt_data: the FIPS-197 example, equal blocks and
// refused calls. Against OpenSSL in aes_data_openssl_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "qrncrypto/qrncrypto.h"
#include "support/bytes.h"

namespace {

using qrn::test::Bytes;

TEST(AesData, Fips197ExampleThroughTheEntryPoint) {
    // The key argument is a 32-byte text; only its first 16 bytes are the key.
    unsigned char key[32];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<unsigned char>(i);
    // Bytes 16 to 31 are filler; they are set to 'Z' here and to 'Q' before decryption, so the
    // round trip passes only if those bytes play no part in the key.
    std::memset(key + 16, 'Z', 16);
    unsigned char data[16];
    // The plain block is 00 11 22 … FF, one byte per position (0x11 times the index).
    for (int i = 0; i < 16; ++i) data[i] = static_cast<unsigned char>(0x11 * i);
    const unsigned char expected[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                        0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};

    // Encryption works in place on the buffer and returns 0 when the call is accepted.
    ASSERT_EQ(AES_encrypt_data(data, 16, key), 0);
    EXPECT_EQ(0, std::memcmp(data, expected, 16));

    std::memset(key + 16, 'Q', 16);
    ASSERT_EQ(AES_decrypt_data(data, 16, key), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(data[i], 0x11 * i);
}

// With no chaining between blocks, blocks 0 and 2 (all zero) encrypt alike, and so do blocks 1 and
// 3 (all 'x'). Blocks 0 and 1 differ in plain text, so their cipher blocks must differ too.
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
    // Lengths under 16 and null pointers are refused with -1. The last case gives a null buffer, a
    // null key and a zero length together.
    const Case cases[] = {
        {"length 0", true, 0, true},    {"length 1", true, 1, true},
        {"length 15", true, 15, true},  {"null key", true, 20, false},
        {"null data", false, 20, true}, {"null data and key", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both entry points share one signature, so a pointer to either runs every case, each time
        // on a fresh copy of the buffer.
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
