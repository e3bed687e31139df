/*
 * Wraps OpenSSL's EVP interface for the tests. A fixture loads the legacy and default providers
 * once per suite. Two helpers run a cipher or a digest over a whole input in one call, return the
 * output bytes, and record any failure in the running test.
 */
#include "support/openssl_oracle.h"

namespace qrn::test {

void OpensslLegacyTest::SetUpTestSuite() {
    // Loading any provider explicitly stops OpenSSL from loading the default one automatically, so
    // both are loaded.
    legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
    default_ = OSSL_PROVIDER_load(nullptr, "default");
}

void OpensslLegacyTest::TearDownTestSuite() {
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    legacy_ = nullptr;
    default_ = nullptr;
}

void OpensslLegacyTest::SetUp() {
    // A provider that failed to load stops each test of the suite here.
    ASSERT_NE(legacy_, nullptr) << "OpenSSL's legacy provider is missing";
    ASSERT_NE(default_, nullptr) << "OpenSSL's default provider is missing";
}

Bytes opensslCipher(const char* name, bool encrypt, std::span<const std::uint8_t> key,
                    std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // EVP_CipherUpdate may write up to one block more than its input, so the buffer leaves that
    // room.
    Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
    int length = 0;
    // The && chain stops at the first failing step. The cipher is set up once without a key so
    // that its key length can change before the key is given.
    const auto keyLength = static_cast<int>(key.size());
    // Only ciphers with a variable key, such as Blowfish, take a new length.
    const bool ok =
        cipher != nullptr && context != nullptr &&
        EVP_CipherInit_ex2(context, cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
        (EVP_CIPHER_CTX_get_key_length(context) == keyLength ||
         EVP_CIPHER_CTX_set_key_length(context, keyLength) == 1) &&
        EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
        EVP_CipherInit_ex2(context, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), -1,
                           nullptr) == 1 &&
        EVP_CipherUpdate(context, output.data(), &length, input.data(),
                         static_cast<int>(input.size())) == 1;
    // Both are released whether or not the chain succeeded.
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
    EXPECT_TRUE(ok) << name;
    // No final step runs, so this check fails if the cipher held back any bytes, for example a
    // partial block.
    EXPECT_EQ(static_cast<std::size_t>(length), input.size()) << name;
    output.resize(static_cast<std::size_t>(length));
    return output;
}

Bytes opensslDigest(const EVP_MD* digest, std::span<const std::uint8_t> message) {
    Bytes output(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    // A one-shot digest. size receives the digest's length, 20 for SHA-1, and the buffer is
    // trimmed to it.
    EXPECT_EQ(EVP_Digest(message.data(), message.size(), output.data(), &size, digest, nullptr), 1);
    output.resize(size);
    return output;
}

}  // namespace qrn::test
