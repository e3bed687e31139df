/*
 * Encrypts or decrypts with IDEA in ECB mode through libgcrypt, giving an implementation other
 * than the engine under test to compare against.
 */
#include "support/gcrypt_oracle.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

namespace qrn::test {

Bytes gcryptIdeaEcb(bool encrypt, std::span<const std::uint8_t> key,
                    std::span<const std::uint8_t> input) {
    // libgcrypt wants its version checked once before any other call.
    static const bool initialised = gcry_check_version(nullptr) != nullptr;
    EXPECT_TRUE(initialised);
    gcry_cipher_hd_t handle = nullptr;
    // The output is sized to the input and returned even when a call fails. Each failure is
    // recorded as a non-fatal test failure.
    Bytes output(input.size());
    EXPECT_EQ(gcry_cipher_open(&handle, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0), 0u);
    EXPECT_EQ(gcry_cipher_setkey(handle, key.data(), key.size()), 0u);
    // Empty input skips the cipher call and gives empty output.
    if (!input.empty()) {
        EXPECT_EQ(encrypt ? gcry_cipher_encrypt(handle, output.data(), output.size(), input.data(),
                                                input.size())
                          : gcry_cipher_decrypt(handle, output.data(), output.size(), input.data(),
                                                input.size()),
                  0u);
    }
    // Reached on every path, since EXPECT does not return early.
    gcry_cipher_close(handle);
    return output;
}

}  // namespace qrn::test
