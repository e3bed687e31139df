#include "des/des.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "base/byte_order.h"
#include "des/des_tables.h"

namespace qrn {
namespace {

using namespace des_tables;

constexpr uint32_t rotl(uint32_t value, int count) {
    return (value << count) | (value >> (32 - count));
}

constexpr uint32_t rotr(uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

// Both halves are kept rotated left by one bit during the rounds. The six-bit
// group that feeds S-box 2, 4, 6 or 8 then lies at bits 24, 16, 8 or 0 of the
// rotated right half, and the group for S-box 1, 3, 5 or 7 at the same bits of
// that half rotated right by four more. Each round key is stored as two words
// with its groups at those places, so the expansion costs one rotation.
//
// kSpTables[box][group] is the S-box output for the six-bit group, placed at the
// box's nibble, passed through P and rotated left by one like the halves.
using SpTable = std::array<uint32_t, 64>;

constexpr uint32_t permutation_p(uint32_t value) {
    uint32_t result = 0;
    for (std::size_t i = 0; i < kPermutationP.size(); ++i) {
        result = (result << 1) | ((value >> (32 - kPermutationP[i])) & 1);
    }
    return result;
}

constexpr std::array<SpTable, 8> make_sp_tables() {
    std::array<SpTable, 8> tables{};
    for (int box = 0; box < 8; ++box) {
        for (uint32_t group = 0; group < 64; ++group) {
            const uint32_t row = ((group >> 4) & 2) | (group & 1);
            const uint32_t column = (group >> 1) & 0x0F;
            const uint32_t nibble = kSBoxes[box][row][column];
            tables[box][group] = rotl(permutation_p(nibble << (28 - 4 * box)), 1);
        }
    }
    return tables;
}

constexpr std::array<SpTable, 8> kSpTables = make_sp_tables();

// f(R, K) for a rotated right half and the round key's two words. Masked once,
// every group is a whole byte, which the processor extracts without a shift.
inline uint32_t feistel(uint32_t right, const uint32_t* roundKey) {
    const uint32_t odd = (rotr(right, 4) ^ roundKey[0]) & 0x3F3F3F3F;
    const uint32_t even = (right ^ roundKey[1]) & 0x3F3F3F3F;
    return kSpTables[0][odd >> 24] ^ kSpTables[2][(odd >> 16) & 0xFF] ^
           kSpTables[4][(odd >> 8) & 0xFF] ^ kSpTables[6][odd & 0xFF] ^ kSpTables[1][even >> 24] ^
           kSpTables[3][(even >> 16) & 0xFF] ^ kSpTables[5][(even >> 8) & 0xFF] ^
           kSpTables[7][even & 0xFF];
}

inline void swap_bits(uint32_t& a, uint32_t& b, int shift, uint32_t mask) {
    const uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// The initial permutation as five exchanges of bit groups between the halves;
// left and right come out rotated for the rounds.
inline void initial_permutation(uint32_t& left, uint32_t& right) {
    swap_bits(left, right, 4, 0x0F0F0F0F);
    swap_bits(left, right, 16, 0x0000FFFF);
    swap_bits(right, left, 2, 0x33333333);
    swap_bits(right, left, 8, 0x00FF00FF);
    swap_bits(left, right, 1, 0x55555555);
    left = rotl(left, 1);
    right = rotl(right, 1);
}

// The inverse of initial_permutation, applied to the pre-output halves.
inline void final_permutation(uint32_t& left, uint32_t& right) {
    left = rotr(left, 1);
    right = rotr(right, 1);
    swap_bits(left, right, 1, 0x55555555);
    swap_bits(right, left, 8, 0x00FF00FF);
    swap_bits(right, left, 2, 0x33333333);
    swap_bits(left, right, 16, 0x0000FFFF);
    swap_bits(left, right, 4, 0x0F0F0F0F);
}

// Every loop over the lanes is unrolled, so that each lane's halves stay in
// registers rather than in an array in memory.
#define QRN_EACH_LANE _Pragma("GCC unroll 16")

// The halves of Lanes blocks side by side. The blocks share no data, so their
// rounds interleave and the processor overlaps their table lookups.
template <int Lanes>
struct Halves {
    uint32_t left[Lanes];
    uint32_t right[Lanes];
};

// Runs Stages consecutive 16-round schedules over Lanes blocks, with the halves
// exchanged between stages: the final and initial permutations between two DES
// operations cancel and leave only the exchange. Every block is read before any
// is written, so input and output may be the same buffer.
template <int Stages, int Lanes>
inline void crypt_lanes(const uint32_t* keys, const uint8_t* input, uint8_t* output) {
    Halves<Lanes> h;
    QRN_EACH_LANE for (int b = 0; b < Lanes; ++b) {
        h.left[b] = loadBe32(input + 8 * b);
        h.right[b] = loadBe32(input + 8 * b + 4);
        initial_permutation(h.left[b], h.right[b]);
    }
    for (int stage = 0; stage < Stages; ++stage, keys += kDesKeyWords) {
        for (int round = 0; round < 16; round += 2) {
            QRN_EACH_LANE for (int b = 0; b < Lanes; ++b) {
                h.left[b] ^= feistel(h.right[b], keys + 2 * round);
            }
            QRN_EACH_LANE for (int b = 0; b < Lanes; ++b) {
                h.right[b] ^= feistel(h.left[b], keys + 2 * round + 2);
            }
        }
        QRN_EACH_LANE for (int b = 0; b < Lanes; ++b) std::swap(h.left[b], h.right[b]);
    }
    QRN_EACH_LANE for (int b = 0; b < Lanes; ++b) {
        final_permutation(h.left[b], h.right[b]);
        storeBe32(output + 8 * b, h.left[b]);
        storeBe32(output + 8 * b + 4, h.right[b]);
    }
}

constexpr std::size_t kLanes = 2;

template <int Stages>
void crypt_blocks(const uint32_t* keys, const uint8_t* input, uint8_t* output, std::size_t count) {
    std::size_t done = 0;
    for (; done + kLanes <= count; done += kLanes) {
        crypt_lanes<Stages, kLanes>(keys, input + 8 * done, output + 8 * done);
    }
    if (done < count) crypt_lanes<Stages, 1>(keys, input + 8 * done, output + 8 * done);
}

uint64_t load_be64(const uint8_t* bytes) {
    return (uint64_t{loadBe32(bytes)} << 32) | loadBe32(bytes + 4);
}

// Applies a 1-based permutation table to the lowest `width` bits of value.
template <std::size_t N>
constexpr uint64_t permute(uint64_t value, int width, const std::array<uint8_t, N>& table) {
    uint64_t result = 0;
    for (uint8_t position : table) result = (result << 1) | ((value >> (width - position)) & 1);
    return result;
}

uint32_t rotate_left_28(uint32_t half, int count) {
    return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFF;
}

struct RoundKeyWords {
    uint32_t odd;
    uint32_t even;
};

// Spreads a 48-bit subkey's eight groups over the two words that feistel reads.
constexpr RoundKeyWords round_key_words(uint64_t subkey) {
    RoundKeyWords words{0, 0};
    for (int box = 0; box < 8; ++box) {
        const uint32_t group = static_cast<uint32_t>(subkey >> (42 - 6 * box)) & 0x3F;
        uint32_t& word = (box % 2 == 0) ? words.odd : words.even;
        word |= group << (24 - 8 * (box / 2));
    }
    return words;
}

// Both permuted choices move bits without combining them, so each is the OR of
// the images of a few chunks of its input, one table lookup per chunk. Entry
// [chunk][value] is the image of `value` placed at chunk `chunk`, chunks counted
// from the most significant end of an input of Chunks * ChunkBits bits.
template <typename Entry, int Chunks, int ChunkBits>
using ChunkTables = std::array<std::array<Entry, std::size_t{1} << ChunkBits>, Chunks>;

template <typename Entry, int Chunks, int ChunkBits, typename Image>
constexpr ChunkTables<Entry, Chunks, ChunkBits> make_chunk_tables(Image image) {
    ChunkTables<Entry, Chunks, ChunkBits> tables{};
    for (int chunk = 0; chunk < Chunks; ++chunk) {
        const int shift = ChunkBits * (Chunks - 1 - chunk);
        for (uint64_t value = 0; value < tables[chunk].size(); ++value) {
            tables[chunk][value] = image(value << shift);
        }
    }
    return tables;
}

template <typename Entry, std::size_t Values, std::size_t Chunks>
inline Entry look_up_chunks(const std::array<std::array<Entry, Values>, Chunks>& tables,
                            uint64_t input) {
    constexpr int kChunkBits = std::countr_zero(Values);
    Entry result = 0;
    for (std::size_t chunk = 0; chunk < Chunks; ++chunk) {
        result |= tables[chunk][(input >> (kChunkBits * (Chunks - 1 - chunk))) & (Values - 1)];
    }
    return result;
}

// Key bits index these tables as data bits index the S-box tables. The three
// take 6 KiB together, small enough to stay in the L1 cache beside kSpTables.
//
// Permuted choice 1 by key nibble: C in bits 28..55 of the entry, D in 0..27.
constexpr auto kChoice1 = make_chunk_tables<uint64_t, 16, 4>(
    [](uint64_t key) { return permute(key, 64, kPermutedChoice1); });

// Permuted choice 2 by seven bits of C or of D. C alone feeds S-boxes 1 to 4,
// whose groups lie in the upper halves of the round key's two words, and D alone
// boxes 5 to 8, in the lower halves; so one 32-bit entry carries both halves
// that a chunk touches: the odd word's half in bits 16..31, the even word's in
// bits 0..15.
constexpr auto kChoice2C = make_chunk_tables<uint32_t, 4, 7>([](uint64_t c) {
    const RoundKeyWords words = round_key_words(permute(c << 28, 56, kPermutedChoice2));
    return (words.odd & 0xFFFF0000) | (words.even >> 16);
});
constexpr auto kChoice2D = make_chunk_tables<uint32_t, 4, 7>([](uint64_t d) {
    const RoundKeyWords words = round_key_words(permute(d, 56, kPermutedChoice2));
    return (words.odd << 16) | (words.even & 0x0000FFFF);
});

// The round key of the halves C and D, in the two words that feistel reads.
void store_round_key(uint32_t c, uint32_t d, uint32_t* words) {
    const uint32_t upper = look_up_chunks(kChoice2C, c);
    const uint32_t lower = look_up_chunks(kChoice2D, d);
    words[0] = (upper & 0xFFFF0000) | (lower >> 16);
    words[1] = (upper << 16) | (lower & 0x0000FFFF);
}

void reverse_round_keys(const uint32_t* encryption, uint32_t* decryption) {
    for (int round = 0; round < 16; ++round) {
        decryption[2 * round] = encryption[2 * (15 - round)];
        decryption[2 * round + 1] = encryption[2 * (15 - round) + 1];
    }
}

}  // namespace

void des_key_schedule(uint32_t* schedule, const uint8_t* key) {
    const uint64_t chosen = look_up_chunks(kChoice1, load_be64(key));
    uint32_t c = static_cast<uint32_t>(chosen >> 28);
    uint32_t d = static_cast<uint32_t>(chosen) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        c = rotate_left_28(c, kLeftShifts[round]);
        d = rotate_left_28(d, kLeftShifts[round]);
        store_round_key(c, d, schedule + 2 * round);
    }
}

void des_single_schedule(uint32_t* schedule, const uint8_t* key) {
    des_key_schedule(schedule, key);
    reverse_round_keys(schedule, schedule + kDesKeyWords);
}

void des_encrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output) {
    crypt_lanes<1, 1>(schedule, input, output);
}

void des_decrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output) {
    crypt_lanes<1, 1>(schedule + kDesKeyWords, input, output);
}

void des_encrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                        std::size_t count) {
    crypt_blocks<1>(schedule, input, output, count);
}

void des_decrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                        std::size_t count) {
    crypt_blocks<1>(schedule + kDesKeyWords, input, output, count);
}

void des3_schedule_3key(uint32_t* schedule, const uint8_t* k1, const uint8_t* k2,
                        const uint8_t* k3) {
    des_key_schedule(schedule, k1);
    des_key_schedule(schedule + 4 * kDesKeyWords, k2);
    des_key_schedule(schedule + 2 * kDesKeyWords, k3);
    reverse_round_keys(schedule + 2 * kDesKeyWords, schedule + 3 * kDesKeyWords);
    reverse_round_keys(schedule + 4 * kDesKeyWords, schedule + kDesKeyWords);
    reverse_round_keys(schedule, schedule + 5 * kDesKeyWords);
}

void des3_schedule_2key(uint32_t* schedule, const uint8_t* k1, const uint8_t* k2) {
    des_key_schedule(schedule, k1);
    des_key_schedule(schedule + 4 * kDesKeyWords, k2);
    std::memcpy(schedule + 2 * kDesKeyWords, schedule, kDesKeyWords * sizeof(uint32_t));
    reverse_round_keys(schedule, schedule + 3 * kDesKeyWords);
    reverse_round_keys(schedule + 4 * kDesKeyWords, schedule + kDesKeyWords);
    reverse_round_keys(schedule, schedule + 5 * kDesKeyWords);
}

void des3_encrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output) {
    crypt_lanes<3, 1>(schedule, input, output);
}

void des3_decrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output) {
    crypt_lanes<3, 1>(schedule + 3 * kDesKeyWords, input, output);
}

void des3_encrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                         std::size_t count) {
    crypt_blocks<3>(schedule, input, output, count);
}

void des3_decrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                         std::size_t count) {
    crypt_blocks<3>(schedule + 3 * kDesKeyWords, input, output, count);
}

}  // namespace qrn
