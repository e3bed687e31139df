// IDEA against its published worked example, its own self-test, and its refusal
// of a key that is not 16 bytes long.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "idea/idea.h"
#include "support/engine_paths.h"
#include "support/known_answers.h"

namespace {

using qrn::test::Bytes;

using IdeaKnownAnswerPaths = qrn::test::EnginePathTest;

// Each record gives key, plaintext and ciphertext in hex. The single-block calls are checked both
// ways in place, then the multi-block calls on repeated copies of the same block.
TEST_P(IdeaKnownAnswerPaths, PublishedExampleBothDirectionsAndInPlace) {
    const auto records = qrn::test::readRecords("idea_kat.txt", {"key", "plain", "cipher"});
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        SCOPED_TRACE(record.where());
        const Bytes k = record.hex("key"), p = record.hex("plain"), c = record.hex("cipher");

        qrn::IdeaCipher idea;
        qrn::IdeaKeySchedule schedule{};
        // setKey returns 0 for a 16-byte key.
        ASSERT_EQ(idea.setKey(schedule, k.data(), 16), 0);
        Bytes block = p;
        // Output and input are the same pointer, so the block is enciphered in place.
        idea.encryptBlock(schedule, block.data(), block.data());
        EXPECT_EQ(block, c);
        idea.decryptBlock(schedule, block.data(), block.data());
        EXPECT_EQ(block, p);

        // Two groups of sixteen and a rest of five, in place.
        constexpr int kCount = 37;
        Bytes blocks;
        for (int i = 0; i < kCount; ++i) blocks.insert(blocks.end(), p.begin(), p.end());
        // Each of the 37 copies must come out as the single-block ciphertext, because every 8-byte
        // block is enciphered on its own.
        idea.encryptBlocks(schedule, blocks.data(), blocks.data(), kCount);
        for (int i = 0; i < kCount; ++i) {
            EXPECT_EQ(Bytes(blocks.begin() + 8 * i, blocks.begin() + 8 * i + 8), c) << i;
        }
        idea.decryptBlocks(schedule, blocks.data(), blocks.data(), kCount);
        for (int i = 0; i < kCount; ++i) {
            EXPECT_EQ(Bytes(blocks.begin() + 8 * i, blocks.begin() + 8 * i + 8), p) << i;
        }
    }
}

QRN_ENGINE_PATHS(IdeaKnownAnswerPaths);

// Decrypts a block under the object's own schedule, runs both self-tests, then encrypts the
// result. Getting the original block back shows that the self-tests left that schedule in working
// order.
TEST(IdeaKnownAnswer, SelfTestPassesInBothDirectionsAndLeavesTheObjectsKeyAlone) {
    qrn::IdeaCipher idea;
    const std::array<uint8_t, 16> key{0x6B, 0x1F, 0x00, 0x01, 0xC4, 0x3A, 0x90, 0x2E,
                                      0x55, 0xD7, 0x08, 0xE1, 0x7C, 0x42, 0xB9, 0x13};
    idea.setKey(idea.schedule(), key.data(), 16);
    const std::array<uint8_t, 8> block{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<uint8_t, 8> before{}, after{};
    // The argument order is output first, then input.
    idea.decryptBlock(idea.schedule(), before.data(), block.data());

    EXPECT_EQ(idea.selfTest(0), 0);
    EXPECT_EQ(idea.selfTest(1), 0);
    idea.encryptBlock(idea.schedule(), after.data(), before.data());
    EXPECT_EQ(after, block);
}

TEST(IdeaKeyLengthDeathTest, AnyLengthButSixteenStopsTheProcess) {
    // The threadsafe style runs each death statement in a freshly started copy of the test
    // program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 32 zero bytes cover the longest length tried.
    const std::array<uint8_t, 32> key{};
    for (int length : {0, 8, 15, 17, 32}) {
        // The process must die with output matching "keylen == 16" for every length other than 16.
        EXPECT_DEATH(
            {
                qrn::IdeaCipher idea;
                qrn::IdeaKeySchedule schedule{};
                idea.setKey(schedule, key.data(), length);
            },
            "keylen == 16")
            << length;
    }
}

}  // namespace
