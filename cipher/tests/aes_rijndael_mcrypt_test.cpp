// RijndaelCipher against libmcrypt's Rijndael: every block size, key length and
// chaining mode.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "aes/rijndael.h"
#include "support/bytes.h"

namespace {

using qrn::RijndaelCipher;
using qrn::test::Bytes;
using qrn::test::randomBytes;

// Narrows a length to int for the APIs here that take int lengths; every buffer in this file is a
// few hundred bytes at most.
int size(const Bytes& bytes) {
    return static_cast<int>(bytes.size());
}

// libmcrypt's rijndael-128/-192/-256 are Rijndael with 16/24/32-byte blocks, each
// taking keys of 16, 24 or 32 bytes; "ncfb" is CFB over whole blocks.
Bytes mcryptEncrypt(int blockSize, const char* mode, const Bytes& key, const Bytes& iv,
                    Bytes data) {
    // The module name carries the block size in bits, so blockSize 24 gives "rijndael-192".
    const std::string algorithm = "rijndael-" + std::to_string(blockSize * 8);
    MCRYPT td = mcrypt_module_open(const_cast<char*>(algorithm.c_str()), nullptr,
                                   const_cast<char*>(mode), nullptr);
    // EXPECT_* is used throughout because gtest's ASSERT_* only works in a function returning
    // void, and this one returns the cipher text.
    EXPECT_NE(td, nullptr);
    EXPECT_EQ(mcrypt_enc_get_block_size(td), blockSize);
    int count = 0;
    int* sizes = mcrypt_enc_get_supported_key_sizes(td, &count);
    // The key length under test must be one of the sizes the opened module lists; the list is
    // freed with mcrypt_free.
    EXPECT_NE(std::find(sizes, sizes + count, size(key)), sizes + count);
    mcrypt_free(sizes);
    // mcrypt_generic_init takes non-const pointers, so it gets writable copies of the key and the
    // chain.
    Bytes ivCopy = iv;
    Bytes keyCopy = key;
    EXPECT_EQ(mcrypt_generic_init(td, keyCopy.data(), size(keyCopy), ivCopy.data()), 0);
    // Encrypts `data` in place; it was taken by value, so the caller's plain text stays as it was.
    EXPECT_EQ(mcrypt_generic(td, data.data(), size(data)), 0);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

TEST(RijndaelCipher, MatchesIndependentRijndaelForEveryKeyBlockAndMode) {
    std::mt19937 rng(197);
    struct ModeCase {
        std::int32_t mode;
        const char* mcryptMode;
    };
    const ModeCase modes[] = {
        {RijndaelCipher::ECB, "ecb"}, {RijndaelCipher::CBC, "cbc"}, {RijndaelCipher::CFB, "ncfb"}};
    for (int blockSize : {16, 24, 32}) {
        for (int keyLength : {16, 24, 32}) {
            for (const auto& mode : modes) {
                SCOPED_TRACE(testing::Message() << "block " << blockSize << " key " << keyLength
                                                << " mode " << mode.mcryptMode);
                const Bytes key = randomBytes(rng, keyLength);
                const Bytes iv = randomBytes(rng, blockSize);
                // Five blocks, so CBC and CFB chain across several blocks rather than only the
                // first.
                const Bytes plain = randomBytes(rng, 5 * blockSize);
                const Bytes expected = mcryptEncrypt(blockSize, mode.mcryptMode, key, iv, plain);

                RijndaelCipher engine;
                engine.makeKey(key.data(), iv.data(), keyLength, blockSize);
                Bytes cipher(plain.size());
                engine.encrypt(plain.data(), cipher.data(), size(plain), mode.mode);
                EXPECT_EQ(cipher, expected);

                // Keying again resets the chain to the iv, since the encrypt call above left the
                // chain at its last block.
                engine.makeKey(key.data(), iv.data(), keyLength, blockSize);
                Bytes decrypted(cipher.size());
                engine.decrypt(cipher.data(), decrypted.data(), size(cipher), mode.mode);
                EXPECT_EQ(decrypted, plain);
            }
        }
    }
}

}  // namespace
