// Published known answers for both DES engines and for triple DES.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "des/des.h"
#include "des/des_bits.h"
#include "support/known_answers.h"

namespace {

using qrn::test::Bytes;
using qrn::test::readRecords;

// Concatenates block the given number of times; an 8-byte block taken 3 times gives 24 bytes, and
// zero or fewer times gives an empty vector.
Bytes repeated(const Bytes& block, int times) {
    Bytes bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

TEST(DesKnownAnswer, BothEnginesMatchThePublishedVectors) {
    const auto records = readRecords("des_kat.txt", {"key", "plain", "cipher"});
    // Guards against a missing or truncated vector file, which would otherwise pass with no
    // records checked.
    ASSERT_GE(records.size(), 50u);
    for (const auto& record : records) {
        SCOPED_TRACE(record.where());
        const Bytes key = record.hex("key");
        const Bytes plain = record.hex("plain");
        const Bytes cipher = record.hex("cipher");

        Bytes out(8);
        // The first argument selects the direction, 0 to encrypt and 1 to decrypt. This engine
        // takes the raw key on every call, while the engine below works from a precomputed
        // schedule.
        qrn::des_block_bits(0, plain.data(), key.data(), out.data());
        EXPECT_EQ(out, cipher);
        qrn::des_block_bits(1, cipher.data(), key.data(), out.data());
        EXPECT_EQ(out, plain);

        // The schedule starts zeroed and is filled from the 8-byte key; the same schedule serves
        // both directions.
        std::array<uint32_t, qrn::kDesScheduleWords> schedule{};
        qrn::des_single_schedule(schedule.data(), key.data());
        out = plain;
        // Source and destination are the same buffer, so the in-place case is covered as well.
        qrn::des_encrypt_block(schedule.data(), out.data(), out.data());
        EXPECT_EQ(out, cipher);
        qrn::des_decrypt_block(schedule.data(), out.data(), out.data());
        EXPECT_EQ(out, plain);

        // The same block thrice: the odd block count leaves one after the pairs.
        const Bytes plains = repeated(plain, 3), ciphers = repeated(cipher, 3);
        Bytes outs(plains.size());
        qrn::des_encrypt_blocks(schedule.data(), plains.data(), outs.data(), 3);
        EXPECT_EQ(outs, ciphers);
        // Decrypts in place on outs, again with source and destination aliased.
        qrn::des_decrypt_blocks(schedule.data(), outs.data(), outs.data(), 3);
        EXPECT_EQ(outs, plains);
    }
}

TEST(Des3KnownAnswer, ThreeKeyExampleBlockByBlock) {
    const auto records = readRecords("des3_kat.txt", {"key1", "key2", "key3", "plain", "cipher"});
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        SCOPED_TRACE(record.where());
        const Bytes plain = record.hex("plain");
        const Bytes cipher = record.hex("cipher");
        // The block loops below step 8 bytes at a time, so both vectors must match in size and be
        // whole blocks.
        ASSERT_EQ(plain.size(), cipher.size());
        const Bytes key1 = record.hex("key1"), key2 = record.hex("key2"), key3 = record.hex("key3");
        std::array<uint32_t, qrn::kDes3ScheduleWords> schedule{};
        qrn::des3_schedule_3key(schedule.data(), key1.data(), key2.data(), key3.data());
        Bytes out = plain;
        // One call per 8-byte block, in place and with no chaining, which is triple DES in ECB.
        for (std::size_t offset = 0; offset < out.size(); offset += 8) {
            qrn::des3_encrypt_block(schedule.data(), &out[offset], &out[offset]);
        }
        EXPECT_EQ(out, cipher);
        for (std::size_t offset = 0; offset < out.size(); offset += 8) {
            qrn::des3_decrypt_block(schedule.data(), &out[offset], &out[offset]);
        }
        EXPECT_EQ(out, plain);

        // Integer division drops any trailing partial block. The multi-block calls must agree with
        // the per-block loop above, and decryption then runs in place.
        const std::size_t blocks = plain.size() / 8;
        qrn::des3_encrypt_blocks(schedule.data(), plain.data(), out.data(), blocks);
        EXPECT_EQ(out, cipher) << "several blocks at once";
        qrn::des3_decrypt_blocks(schedule.data(), out.data(), out.data(), blocks);
        EXPECT_EQ(out, plain) << "several blocks at once, in place";
    }
}

}  // namespace
