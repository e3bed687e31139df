// IDEA against libgcrypt on random keys and blocks, and the lifecycle of the
// decryption subkeys.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "idea/idea.h"
#include "support/gcrypt_oracle.h"

namespace {

using Block = std::array<uint8_t, 8>;
using Key = std::array<uint8_t, 16>;
using qrn::test::Bytes;
using qrn::test::gcryptIdeaEcb;

// Each test gets its own fixed-seed generator and one IdeaCipher object. random_bytes fills any
// fixed-size byte array from that generator.
class IdeaOracle : public ::testing::Test {
protected:
    template <typename Array>
    Array random_bytes() {
        Array bytes;
        for (auto& byte : bytes) byte = static_cast<uint8_t>(random_());
        return bytes;
    }

    std::mt19937 random_{4711};
    qrn::IdeaCipher idea_;
};

// Runs 300 random trials. Encryption and decryption of the same random block are each compared
// with libgcrypt, then the block must survive an in-place round trip.
TEST_F(IdeaOracle, MatchesLibgcryptOnRandomKeysAndBlocks) {
    for (int trial = 0; trial < 300; ++trial) {
        Key key = random_bytes<Key>();
        // Trials 0, 10, up to 290 make every 16-bit key word 0 or 1: a zero high byte and a random
        // 0 or 1 low byte.
        if (trial % 10 == 0) {
            // Words 0 and 1 are their own multiplicative inverses.
            for (std::size_t i = 0; i < key.size(); i += 2) {
                key[i] = 0;
                key[i + 1] = static_cast<uint8_t>(random_() % 2);
            }
        }
        const Block input = random_bytes<Block>();
        // A fresh schedule each trial, so no subkeys carry over from the previous key.
        qrn::IdeaKeySchedule schedule{};
        idea_.setKey(schedule, key.data(), 16);

        Bytes encrypted(8), decrypted(8);
        idea_.encryptBlock(schedule, encrypted.data(), input.data());
        // Decryption is applied to the random input, not to the ciphertext, so it is checked
        // against libgcrypt on its own.
        idea_.decryptBlock(schedule, decrypted.data(), input.data());
        EXPECT_EQ(encrypted, gcryptIdeaEcb(true, key, input));
        EXPECT_EQ(decrypted, gcryptIdeaEcb(false, key, input));

        Block block = input;
        idea_.encryptBlock(schedule, block.data(), block.data());
        idea_.decryptBlock(schedule, block.data(), block.data());
        EXPECT_EQ(block, input) << "round trip in place";
    }
}

// setKey clears decryptReady. The first decryption derives the decryption subkeys and sets it to
// 1, and later decryptions reuse them. A new key must clear it again, so decryption cannot use the
// old key's subkeys.
TEST_F(IdeaOracle, NewKeyMakesTheNextDecryptionDeriveItsSubkeysAgain) {
    const Key first = random_bytes<Key>();
    const Key second = random_bytes<Key>();
    const Block input = random_bytes<Block>();
    // A reference to the object's own schedule, so the flag can be read between calls.
    qrn::IdeaKeySchedule& schedule = idea_.schedule();
    Bytes output(8);

    idea_.setKey(schedule, first.data(), 16);
    EXPECT_EQ(schedule.decryptReady, 0u);
    idea_.decryptBlock(schedule, output.data(), input.data());
    EXPECT_EQ(schedule.decryptReady, 1u);
    idea_.decryptBlock(schedule, output.data(), input.data());
    EXPECT_EQ(output, gcryptIdeaEcb(false, first, input));

    idea_.setKey(schedule, second.data(), 16);
    EXPECT_EQ(schedule.decryptReady, 0u);
    idea_.decryptBlock(schedule, output.data(), input.data());
    EXPECT_EQ(output, gcryptIdeaEcb(false, second, input));
}

}  // namespace
