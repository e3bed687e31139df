// BlowfishCipher against OpenSSL's Blowfish (legacy provider) in ECB, CBC and
// 64-bit CFB, over random keys of every length and random whole-block buffers.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <random>
#include <vector>

#include "blowfish/blowfish_cipher.h"

namespace {

using qrn::BlowfishCipher;
using Bytes = std::vector<std::uint8_t>;

class BlowfishVsOpenssl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
        default_ = OSSL_PROVIDER_load(nullptr, "default");
    }
    static void TearDownTestSuite() {
        if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
        if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    }

    void SetUp() override { ASSERT_NE(legacy_, nullptr) << "OpenSSL's legacy provider is missing"; }

    static Bytes openssl(const char* name, bool encrypt, const Bytes& key, const Bytes& chain,
                         const Bytes& in) {
        EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        Bytes out(in.size());
        int written = 0;
        const bool ok =
            cipher != nullptr && ctx != nullptr &&
            EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
            EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size())) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
            EVP_CipherInit_ex2(ctx, nullptr, key.data(), chain.data(), -1, nullptr) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &written, in.data(), static_cast<int>(in.size())) ==
                1;
        EXPECT_TRUE(ok) << name;
        EXPECT_EQ(written, static_cast<int>(in.size())) << name;
        EVP_CIPHER_CTX_free(ctx);
        EVP_CIPHER_free(cipher);
        return out;
    }

    static OSSL_PROVIDER* legacy_;
    static OSSL_PROVIDER* default_;
};

OSSL_PROVIDER* BlowfishVsOpenssl::legacy_ = nullptr;
OSSL_PROVIDER* BlowfishVsOpenssl::default_ = nullptr;

Bytes randomBytes(std::mt19937& rng, std::size_t count) {
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

TEST_F(BlowfishVsOpenssl, EveryModeEveryKeyLength) {
    const struct {
        int mode;
        const char* name;
    } modes[] = {{BlowfishCipher::kEcb, "BF-ECB"},
                 {BlowfishCipher::kCbc, "BF-CBC"},
                 {BlowfishCipher::kCfb, "BF-CFB"}};
    std::mt19937 rng(1993);
    for (std::size_t keyLength = 1; keyLength <= 56; ++keyLength) {
        const Bytes key = randomBytes(rng, keyLength);
        const Bytes chain = randomBytes(rng, 8);
        const BlowfishCipher ours(key.data(), static_cast<std::uint32_t>(key.size()), chain.data());
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(mode.name) + ", key of " + std::to_string(keyLength));
            const Bytes plain = randomBytes(rng, 8 * (1 + rng() % 64));
            const auto length = static_cast<std::uint32_t>(plain.size());

            Bytes cipherText(plain.size());
            ours.encrypt(plain.data(), cipherText.data(), length, mode.mode);
            EXPECT_EQ(cipherText, openssl(mode.name, true, key, chain, plain));

            Bytes inPlace = randomBytes(rng, plain.size());
            const Bytes expected = openssl(mode.name, false, key, chain, inPlace);
            ours.decrypt(inPlace.data(), length, mode.mode);
            EXPECT_EQ(inPlace, expected);
        }
    }
}

TEST_F(BlowfishVsOpenssl, LongKeysActAsTheirFirst56Bytes) {
    std::mt19937 rng(56);
    const Bytes key = randomBytes(rng, 72);
    const Bytes first56(key.begin(), key.begin() + 56);
    const Bytes chain(8, 0);
    const Bytes plain = randomBytes(rng, 64);
    const BlowfishCipher ours(key.data(), static_cast<std::uint32_t>(key.size()), nullptr);
    Bytes data = plain;
    ours.encrypt(data.data(), static_cast<std::uint32_t>(data.size()), BlowfishCipher::kCbc);
    EXPECT_EQ(data, openssl("BF-CBC", true, first56, chain, plain));
}

}  // namespace
