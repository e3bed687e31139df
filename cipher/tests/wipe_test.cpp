// Engines built in a caller's buffer leave no key material and no message
// state behind them once destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "blowfish/blowfish_cipher.h"
#include "idea/idea.h"
#include "sha1/sha1_digest.h"
#include "sha256/sha256_digest.h"

namespace {

const std::uint8_t kKey[16] = {0x9A, 0x31, 0xE7, 0x5C, 0x04, 0xBB, 0x72, 0x18,
                               0xD6, 0x4F, 0xA0, 0x2D, 0x86, 0x63, 0xF1, 0x0E};

// Storage for one object; `used` makes it, uses it with key or message bytes
// and destroys it. Classes with virtual functions keep their table pointer at
// the start, which is no secret: `skipped` bytes there are not checked.
template <typename T, typename Use>
void expectWipedAfterDestruction(Use use, std::size_t skipped) {
    alignas(T) std::uint8_t storage[sizeof(T)] = {};
    use(storage);
    const auto firstLeft = std::find_if(storage + skipped, storage + sizeof storage,
                                        [](std::uint8_t b) { return b != 0; });
    EXPECT_EQ(firstLeft, storage + sizeof storage)
        << "byte " << (firstLeft - storage) << " of " << sizeof storage << " left set";
}

TEST(Wipe, BlowfishLeavesItsBufferZeroed) {
    expectWipedAfterDestruction<qrn::BlowfishCipher>(
        [](std::uint8_t* storage) {
            auto* cipher = new (storage) qrn::BlowfishCipher(kKey, sizeof kKey, kKey);
            std::uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            cipher->encrypt(block, sizeof block, qrn::BlowfishCipher::kCbc);
            cipher->~BlowfishCipher();
        },
        0);
}

TEST(Wipe, IdeaLeavesNoKeySchedule) {
    expectWipedAfterDestruction<qrn::IdeaCipher>(
        [](std::uint8_t* storage) {
            auto* idea = new (storage) qrn::IdeaCipher;
            idea->setKey(idea->schedule(), kKey, 16);
            std::uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            idea->decryptBlock(idea->schedule(), block, block);
            idea->~IdeaCipher();
        },
        sizeof(void*));
}

TEST(Wipe, Sha1LeavesNoMessageStateNorDigest) {
    expectWipedAfterDestruction<qrn::Sha1Digest>(
        [](std::uint8_t* storage) {
            auto* sha = new (storage) qrn::Sha1Digest;
            sha->update(kKey, sizeof kKey);
            sha->~Sha1Digest();
        },
        0);
    expectWipedAfterDestruction<qrn::Sha1Digest>(
        [](std::uint8_t* storage) {
            auto* sha = new (storage) qrn::Sha1Digest;
            sha->update(kKey, sizeof kKey);
            sha->final();
            sha->~Sha1Digest();
        },
        0);
}

TEST(Wipe, Sha256LeavesNoMessageState) {
    expectWipedAfterDestruction<qrn::Sha256Digest>(
        [](std::uint8_t* storage) {
            auto* sha = new (storage) qrn::Sha256Digest;
            sha->update(kKey, sizeof kKey);
            std::uint8_t digest[32];
            sha->final(digest);
            sha->update(kKey, 7);
            sha->~Sha256Digest();
        },
        sizeof(void*));
}

}  // namespace
