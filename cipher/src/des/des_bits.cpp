/*
 * Computes DES on one block, one bit at a time, with each permutation driven by a 1-based table.
 * des_block_bits copies the input, applies the initial permutation and derives all 16 subkeys
 * afresh on every call. It then runs 16 rounds through cipher_function and applies the final
 * permutation to the halves in crossed order. Every temporary holding the key or data is wiped
 * before it returns.
 */
#include "des/des_bits.h"

#include <array>
#include <cstring>

#include "base/secure_wipe.h"
#include "des/des_tables.h"

namespace qrn {
namespace {

using namespace des_tables;

constexpr int kRounds = 16;
constexpr int kSubkeyBytes = 6;

using Subkeys = std::array<std::array<uint8_t, kSubkeyBytes>, kRounds>;

bool test_bit(const uint8_t* bytes, int position) {
    return (bytes[position / 8] & kBitMasks[position % 8]) != 0;
}

void set_bit(uint8_t* bytes, int position) {
    bytes[position / 8] |= kBitMasks[position % 8];
}

// Output bit i (most significant first) is input bit table[i] (1-based).
template <std::size_t N>
void permute(const uint8_t* input, const std::array<uint8_t, N>& table, uint8_t* output) {
    // set_bit only ORs ones in, so the output is zeroed first, rounding the bit count up to bytes:
    // 48 bits give 6 bytes and 56 give 7.
    std::memset(output, 0, (N + 7) / 8);
    for (std::size_t i = 0; i < N; ++i) {
        if (test_bit(input, table[i] - 1)) set_bit(output, static_cast<int>(i));
    }
}

uint32_t rotate_left_28(uint32_t half, int count) {
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFF;
}

// C and D held as 28-bit numbers, bit 1 of the standard's numbering at bit 27.
uint32_t read_28_bits(const uint8_t* bytes, int first) {
    uint32_t half = 0;
    for (int i = 0; i < 28; ++i) half = (half << 1) | (test_bit(bytes, first + i) ? 1u : 0u);
    return half;
}

void write_28_bits(uint32_t half, uint8_t* bytes, int first) {
    for (int i = 0; i < 28; ++i) {
        if ((half >> (27 - i)) & 1) set_bit(bytes, first + i);
    }
}

Subkeys derive_subkeys(const uint8_t* key) {
    std::array<uint8_t, 7> choice{};
    permute(key, kPermutedChoice1, choice.data());
    // C comes from bits 0 to 27 of the chosen key and D from bits 28 to 55.
    uint32_t c = read_28_bits(choice.data(), 0);
    uint32_t d = read_28_bits(choice.data(), 28);
    Subkeys subkeys{};
    for (int round = 0; round < kRounds; ++round) {
        c = rotate_left_28(c, kLeftShifts[round]);
        d = rotate_left_28(d, kLeftShifts[round]);
        // Cleared on every round because write_28_bits only sets bits and would otherwise merge in
        // the previous round's halves.
        choice.fill(0);
        write_28_bits(c, choice.data(), 0);
        write_28_bits(d, choice.data(), 28);
        permute(choice.data(), kPermutedChoice2, subkeys[round].data());
    }
    secureWipeObject(choice);
    return subkeys;
}

uint8_t read_6_bits(const uint8_t* bytes, int group) {
    uint8_t value = 0;
    for (int i = 0; i < 6; ++i) value = (value << 1) | (test_bit(bytes, group * 6 + i) ? 1 : 0);
    return value;
}

// f(R, K): expansion, key mixing, the eight S-boxes and the permutation P.
void cipher_function(const uint8_t* right, const uint8_t* subkey, uint8_t* result) {
    std::array<uint8_t, kSubkeyBytes> expanded{};
    permute(right, kExpansion, expanded.data());
    for (int i = 0; i < kSubkeyBytes; ++i) expanded[i] ^= subkey[i];
    std::array<uint8_t, 4> substituted{};
    for (int box = 0; box < 8; ++box) {
        const uint8_t group = read_6_bits(expanded.data(), box);
        // The outer bits pick the row and the middle four the column. Group 35 (100011) gives row
        // 3 and column 1.
        const int row = ((group >> 4) & 2) | (group & 1);
        const int column = (group >> 1) & 0x0F;
        const uint8_t nibble = kSBoxes[box][row][column];
        // Even boxes fill the high nibble and odd boxes the low nibble, so boxes 0 and 1 share
        // byte 0.
        substituted[box / 2] |= (box % 2 == 0) ? nibble << 4 : nibble;
    }
    permute(substituted.data(), kPermutationP, result);
}

}  // namespace

void des_block_bits(int direction, const uint8_t* input, const uint8_t* key, uint8_t* output) {
    std::array<uint8_t, 8> block{};
    // The input is copied before output is written, so input and output may be the same buffer.
    // output then serves as scratch for the permuted halves.
    std::memcpy(block.data(), input, block.size());
    permute(block.data(), kInitialPermutation, output);
    std::array<uint8_t, 4> left{};
    std::array<uint8_t, 4> right{};
    std::memcpy(left.data(), output, 4);
    std::memcpy(right.data(), output + 4, 4);

    Subkeys subkeys = derive_subkeys(key);
    for (int round = 0; round < kRounds; ++round) {
        // direction 0 takes the subkeys in order to encipher. Any other value reverses them to
        // decipher.
        const auto& subkey = subkeys[direction == 0 ? round : kRounds - 1 - round];
        std::array<uint8_t, 4> mixed{};
        cipher_function(right.data(), subkey.data(), mixed.data());
        for (int i = 0; i < 4; ++i) mixed[i] ^= left[i];
        left = right;
        right = mixed;
    }

    // Right goes first, which undoes the exchange made by round 16 before the final permutation.
    std::memcpy(block.data(), right.data(), 4);
    std::memcpy(block.data() + 4, left.data(), 4);
    permute(block.data(), kFinalPermutation, output);
    // The subkeys are the key itself, and the block the plain or cipher text.
    secureWipeObject(subkeys);
    secureWipeObject(block);
    secureWipeObject(left);
    secureWipeObject(right);
}

}  // namespace qrn
