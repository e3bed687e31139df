// AES_encrypt_data / AES_decrypt_data against OpenSSL's AES-128-ECB, with the
// overlapped tail block modelled from OpenSSL's single-block operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

}  // namespace
