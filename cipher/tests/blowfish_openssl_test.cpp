// BlowfishCipher against OpenSSL's Blowfish (legacy provider) in ECB, CBC and
// 64-bit CFB, over random keys of every length and random whole-block buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/cpu_features.h"
#include "blowfish/blowfish_cipher.h"
#include "support/engine_paths.h"
#include "support/openssl_oracle.h"

namespace {

using qrn::BlowfishCipher;
using qrn::test::Bytes;
using qrn::test::opensslCipher;
using qrn::test::randomBytes;

// Over both engine paths, with OpenSSL's legacy provider loaded.
class BlowfishVsOpenssl : public qrn::test::OpensslLegacyTest,
                          public testing::WithParamInterface<qrn::test::EnginePath> {
protected:
    void SetUp() override {
        OpensslLegacyTest::SetUp();
        // Each parameter sets or clears the portable-only switch before any cipher is built, so
        // the same test body runs on whichever engine path GetParam names. TearDown clears the
        // switch again so later tests get the usual choice.
        qrn::cpu::setPortableOnly(GetParam() == qrn::test::EnginePath::Portable);
    }
    void TearDown() override { qrn::cpu::setPortableOnly(false); }
};

TEST_P(BlowfishVsOpenssl, EveryModeEveryKeyLength) {
    const struct {
        int mode;
        const char* name;
    } modes[] = {{BlowfishCipher::kEcb, "BF-ECB"},
                 {BlowfishCipher::kCbc, "BF-CBC"},
                 {BlowfishCipher::kCfb, "BF-CFB"}};
    std::mt19937 rng(1993);
    // Key lengths run from 1 to 56 bytes. One key and one 8-byte chaining value are drawn per
    // length and shared by all three modes.
    for (std::size_t keyLength = 1; keyLength <= 56; ++keyLength) {
        const Bytes key = randomBytes(rng, keyLength);
        const Bytes chain = randomBytes(rng, 8);
        // The object is const and reused for every mode and for both directions. The comparisons
        // therefore hold only if each call starts again from this chaining value.
        const BlowfishCipher ours(key.data(), static_cast<std::uint32_t>(key.size()), chain.data());
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(mode.name) + ", key of " + std::to_string(keyLength));
            // The length is always a whole number of 8-byte blocks, from 8 to 800: rng() % 100
            // gives 0 to 99, so a draw of 37 yields 8 * 38 = 304 bytes.
            const Bytes plain = randomBytes(rng, 8 * (1 + rng() % 100));
            const auto length = static_cast<std::uint32_t>(plain.size());

            Bytes cipherText(plain.size());
            ours.encrypt(plain.data(), cipherText.data(), length, mode.mode);
            EXPECT_EQ(cipherText, opensslCipher(mode.name, true, key, chain, plain));

            // Decryption runs in place on fresh random bytes rather than on cipherText, so it is
            // checked against OpenSSL directly and not only as a round trip. expected is computed
            // first because decrypt overwrites inPlace.
            Bytes inPlace = randomBytes(rng, plain.size());
            const Bytes expected = opensslCipher(mode.name, false, key, chain, inPlace);
            ours.decrypt(inPlace.data(), length, mode.mode);
            EXPECT_EQ(inPlace, expected);
        }
    }
}

// The 72-byte key is passed whole, yet the result must equal OpenSSL keyed with only its first 56
// bytes.
TEST_P(BlowfishVsOpenssl, LongKeysActAsTheirFirst56Bytes) {
    std::mt19937 rng(56);
    const Bytes key = randomBytes(rng, 72);
    const Bytes first56(key.begin(), key.begin() + 56);
    const Bytes chain(8, 0);
    const Bytes plain = randomBytes(rng, 64);
    // A null chaining value is compared against an all-zero IV, so here it must act as eight zero
    // bytes.
    const BlowfishCipher ours(key.data(), static_cast<std::uint32_t>(key.size()), nullptr);
    Bytes data = plain;
    ours.encrypt(data.data(), static_cast<std::uint32_t>(data.size()), BlowfishCipher::kCbc);
    EXPECT_EQ(data, opensslCipher("BF-CBC", true, first56, chain, plain));
}

// Instantiates the suite once per engine path, which SetUp reads through GetParam.
QRN_ENGINE_PATHS(BlowfishVsOpenssl);

}  // namespace
