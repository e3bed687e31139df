// Both DES engines and triple DES against OpenSSL, and against each other, on
// random keys and blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "des/des.h"
#include "des/des_bits.h"
#include "support/openssl_oracle.h"

namespace {

using Block = std::array<uint8_t, 8>;
using qrn::test::opensslCipher;

// Keys and blocks come from a fixed-seed generator, so every run sees the same sequence. The base
// class loads OpenSSL's legacy provider.
class DesOracle : public qrn::test::OpensslLegacyTest {
protected:
    // Each byte is the low 8 bits of one generator output.
    Block random_block() {
        Block block;
        for (auto& byte : block) byte = static_cast<uint8_t>(random_());
        return block;
    }

    std::mt19937 random_{20240611};
};

TEST_F(DesOracle, SingleDesBothEnginesBothDirections) {
    for (int trial = 0; trial < 300; ++trial) {
        const Block key = random_block();
        const Block input = random_block();
        // OpenSSL computes both directions on the same input block, so decryption is checked
        // against the oracle on its own and not as the inverse of our encryption. The empty braces
        // pass no IV, which ECB does not use.
        const auto encrypted = opensslCipher("DES-ECB", true, key, {}, input);
        const auto decrypted = opensslCipher("DES-ECB", false, key, {}, input);

        std::array<uint32_t, qrn::kDesScheduleWords> schedule{};
        qrn::des_single_schedule(schedule.data(), key.data());
        // bits receives the bit engine's output and table the schedule engine's; both must equal
        // OpenSSL's result.
        std::vector<uint8_t> bits(8), table(8);
        qrn::des_block_bits(0, input.data(), key.data(), bits.data());
        qrn::des_encrypt_block(schedule.data(), input.data(), table.data());
        EXPECT_EQ(bits, encrypted);
        EXPECT_EQ(table, encrypted);
        // Every direction but 0 deciphers.
        const int decrypt[] = {1, 2, -1};
        // Cycles through 1, 2 and -1 across trials, so each of these non-zero direction values is
        // exercised as decryption.
        qrn::des_block_bits(decrypt[trial % 3], input.data(), key.data(), bits.data());
        qrn::des_decrypt_block(schedule.data(), input.data(), table.data());
        EXPECT_EQ(bits, decrypted);
        EXPECT_EQ(table, decrypted);
    }
}

TEST_F(DesOracle, TripleDesThreeAndTwoKeysOverSeveralBlocks) {
    for (int trial = 0; trial < 50; ++trial) {
        const Block k1 = random_block(), k2 = random_block(), k3 = random_block();
        std::vector<uint8_t> input;
        for (int i = 0; i < 4; ++i) {
            const Block block = random_block();
            input.insert(input.end(), block.begin(), block.end());
        }
        // keys3 is K1, K2, K3 laid out as OpenSSL's 24-byte triple DES key. keys2 repeats K1 as
        // the third key, which is how OpenSSL expresses two-key triple DES, and des3_schedule_2key
        // must match it.
        uint8_t keys3[24], keys2[24];
        std::memcpy(keys3, k1.data(), 8);
        std::memcpy(keys3 + 8, k2.data(), 8);
        std::memcpy(keys3 + 16, k3.data(), 8);
        std::memcpy(keys2, keys3, 16);
        std::memcpy(keys2 + 16, k1.data(), 8);

        std::array<uint32_t, qrn::kDes3ScheduleWords> three{}, two{};
        qrn::des3_schedule_3key(three.data(), k1.data(), k2.data(), k3.data());
        qrn::des3_schedule_2key(two.data(), k1.data(), k2.data());
        const struct {
            const uint32_t* schedule;
            std::span<const uint8_t> keys;
        } cases[] = {{three.data(), keys3}, {two.data(), keys2}};
        for (const auto& c : cases) {
            std::vector<uint8_t> enc(input.size()), dec(input.size());
            for (std::size_t offset = 0; offset < input.size(); offset += 8) {
                // Both directions run block by block over the same plain input, so the results
                // line up with OpenSSL's DES-EDE3-ECB over the whole 32-byte buffer.
                qrn::des3_encrypt_block(c.schedule, &input[offset], &enc[offset]);
                qrn::des3_decrypt_block(c.schedule, &input[offset], &dec[offset]);
            }
            EXPECT_EQ(enc, opensslCipher("DES-EDE3-ECB", true, c.keys, {}, input));
            EXPECT_EQ(dec, opensslCipher("DES-EDE3-ECB", false, c.keys, {}, input));
        }
    }
}

TEST_F(DesOracle, KeyRelations) {
    for (int trial = 0; trial < 50; ++trial) {
        const Block key = random_block();
        const Block input = random_block();
        Block flipped = key;
        // The low bit of one key byte changes on each trial; DES treats that bit as parity, so
        // every result below must still equal single DES under the original key.
        flipped[trial % 8] ^= 0x01;  // parity bit only

        std::array<uint32_t, qrn::kDesScheduleWords> single{};
        std::array<uint32_t, qrn::kDes3ScheduleWords> triple{}, parity{}, zeroMiddle{};
        const Block zero{};
        qrn::des_single_schedule(single.data(), key.data());
        // With all three keys equal, encrypt-decrypt-encrypt cancels down to one DES encryption.
        qrn::des3_schedule_3key(triple.data(), key.data(), key.data(), key.data());
        // The flipped key sits in the outer positions while the middle keeps the original key.
        // Because parity bits are ignored, this too must reduce to single DES.
        qrn::des3_schedule_3key(parity.data(), flipped.data(), key.data(), flipped.data());
        qrn::des3_schedule_2key(zeroMiddle.data(), key.data(), zero.data());

        Block viaSingle, viaTriple, viaParity, viaBits, viaZero;
        qrn::des_encrypt_block(single.data(), input.data(), viaSingle.data());
        qrn::des3_encrypt_block(triple.data(), input.data(), viaTriple.data());
        qrn::des3_encrypt_block(parity.data(), input.data(), viaParity.data());
        // The bit engine keyed with the flipped key must give the same block as the schedule
        // engine under the unflipped one.
        qrn::des_block_bits(0, input.data(), flipped.data(), viaBits.data());
        EXPECT_EQ(viaTriple, viaSingle) << "K1 = K2 = K3 is single DES";
        EXPECT_EQ(viaParity, viaSingle) << "parity bits take no part";
        EXPECT_EQ(viaBits, viaSingle);

        // K2 zero and K3 = K1, as the buffer cipher keys it: E(K1, D(0, E(K1, x))).
        qrn::des3_encrypt_block(zeroMiddle.data(), input.data(), viaZero.data());
        // Builds the expected block from three single-DES OpenSSL calls in order: encrypt under
        // key, decrypt under the zero key, then encrypt under key again.
        auto expected = opensslCipher("DES-ECB", true, key, {}, input);
        expected = opensslCipher("DES-ECB", false, zero, {}, expected);
        expected = opensslCipher("DES-ECB", true, key, {}, expected);
        EXPECT_EQ(std::vector<uint8_t>(viaZero.begin(), viaZero.end()), expected);
    }
}

// Both calls use one buffer as source and destination. The EXPECT_NE makes sure encryption really
// changed the block before the round trip is checked.
TEST_F(DesOracle, BitEngineWorksInPlace) {
    const Block key = random_block();
    const Block input = random_block();
    Block block = input;
    qrn::des_block_bits(0, block.data(), key.data(), block.data());
    EXPECT_NE(block, input);
    qrn::des_block_bits(1, block.data(), key.data(), block.data());
    EXPECT_EQ(block, input);
}

}  // namespace
