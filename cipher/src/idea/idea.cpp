/*
 * Implements the IDEA engine. setKey expands a 16-byte key into 52 encryption subkeys by slicing
 * and rotating the 128-bit key, and clears the schedule's decryptReady flag. The first decryption
 * call on that schedule then derives the 52 decryption subkeys from the encryption subkeys and
 * sets the flag. crypt runs the eight rounds and the output transformation on one block.
 * crypt_blocks passes runs of blocks to the AVX2 routine when it is built in and the CPU has it,
 * and finishes the rest one block at a time. The constructor runs the deciphering known-answer
 * test once per process.
 */
#include "idea/idea.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cpu_features.h"
#include "base/secure_wipe.h"
#include "idea/idea_blocks.h"

namespace qrn {
namespace {

constexpr int kRounds = 8;
// Each round uses six subkeys and the output transformation uses four more: 8 x 6 + 4 = 52.
constexpr int kSubkeys = 52;

// Key, plain block, cipher block. Record 0 is the worked example published with
// the algorithm; the others were made with an independent IDEA implementation
// and include the all-zero and all-one keys and a key of words 0 and 1.
struct KnownAnswer {
    uint8_t key[16];
    uint8_t plain[8];
    uint8_t cipher[8];
};

// clang-format off
constexpr KnownAnswer kKnownAnswers[] = {
    {{0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04,
      0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08},
     {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03},
     {0x11, 0xFB, 0xED, 0x2B, 0x01, 0x98, 0x6D, 0xE5}},
    {{0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {0xEB, 0x6E, 0x46, 0x0A, 0x94, 0x12, 0x9B, 0x34},
     {0x09, 0x59, 0x19, 0x03, 0xE2, 0xC7, 0x42, 0xFA}},
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     {0x8D, 0x62, 0x12, 0xFB, 0x96, 0x4A, 0xE1, 0xD4},
     {0xFD, 0x77, 0x12, 0xE6, 0xC9, 0xC3, 0xCE, 0x71}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {0x04, 0xE7, 0xD0, 0xAE, 0xEA, 0xE4, 0xCA, 0xE9},
     {0x09, 0xC7, 0x50, 0xDD, 0x7E, 0x89, 0x4D, 0xE8}},
    {{0x75, 0x8F, 0x66, 0x61, 0xA7, 0x0C, 0x08, 0xEF,
      0xD5, 0xCF, 0x26, 0x92, 0xF9, 0x2A, 0x76, 0xB5},
     {0xA5, 0x14, 0xD1, 0x6B, 0x9E, 0x01, 0x35, 0x6C},
     {0x90, 0xBA, 0x9C, 0xEE, 0x8E, 0x68, 0x5A, 0xE0}},
    {{0x6E, 0x96, 0x63, 0x6C, 0xA5, 0x3B, 0x01, 0x39,
      0x2C, 0xA2, 0x77, 0x7B, 0x69, 0x37, 0x92, 0x7A},
     {0x52, 0x99, 0x8A, 0xFA, 0x48, 0x18, 0x4A, 0x11},
     {0x08, 0x47, 0x34, 0xAE, 0x99, 0x30, 0xA4, 0x37}},
    {{0x45, 0x31, 0x10, 0x06, 0x6B, 0xD1, 0xDD, 0x36,
      0xFB, 0x52, 0x2B, 0x1F, 0x1D, 0x9A, 0xAA, 0x52},
     {0x9F, 0x15, 0x89, 0xD4, 0x16, 0x5D, 0x0E, 0xFA},
     {0x79, 0xE9, 0x26, 0x98, 0xC5, 0x2B, 0xBF, 0x36}},
    {{0x10, 0xB3, 0xA5, 0xDA, 0x90, 0xE0, 0xEA, 0x8E,
      0x8D, 0x66, 0x13, 0xB8, 0x13, 0x9C, 0x42, 0x0B},
     {0x90, 0xDA, 0x9C, 0xD9, 0xDD, 0xFA, 0xE6, 0xA1},
     {0xF0, 0x9D, 0x6A, 0x70, 0x29, 0x4E, 0xA4, 0x4B}},
    {{0x3F, 0xB0, 0x84, 0xE0, 0x84, 0x25, 0x5E, 0xF2,
      0x88, 0x6E, 0x08, 0xF8, 0x80, 0x79, 0x8C, 0x7E},
     {0xEB, 0x04, 0xF5, 0xF0, 0x19, 0x5E, 0xE6, 0x52},
     {0x7E, 0xAF, 0xA0, 0x20, 0x79, 0x70, 0x26, 0x71}},
    {{0x63, 0xF1, 0xE4, 0x91, 0xD6, 0xB6, 0x09, 0x75,
      0x57, 0x10, 0xB6, 0x87, 0x3E, 0x01, 0x0F, 0x5F},
     {0x12, 0x38, 0x81, 0x2E, 0xBB, 0xDD, 0xD2, 0x6C},
     {0xBB, 0x5D, 0x3D, 0x46, 0x54, 0xCF, 0x7C, 0x77}},
    {{0xF7, 0x32, 0x48, 0xA4, 0xBC, 0xEB, 0x50, 0xC5,
      0xE6, 0x92, 0xD8, 0x42, 0x64, 0x49, 0xAC, 0x61},
     {0x34, 0x64, 0x21, 0x00, 0x07, 0x9D, 0xA7, 0x16},
     {0x7D, 0x1D, 0xF8, 0xF2, 0xAC, 0x0D, 0x06, 0x9F}},
};
// clang-format on

// Multiplication modulo 65537, a zero operand or result standing for 65536.
inline uint16_t multiply(uint16_t a, uint16_t b) {
    // Zero stands for 65536, which is -1 modulo 65537, so the product is -b, that is 65537 - b,
    // which is 1 - b in 16 bits; for b = 2 this gives 65535. When both operands are zero the
    // result is 1, matching (-1)(-1).
    if (a == 0) return static_cast<uint16_t>(1 - b);
    if (b == 0) return static_cast<uint16_t>(1 - a);
    // Because 65536 is congruent to -1, high * 65536 + low reduces to low - high; when low < high
    // the 16-bit wrap adds 65536 and the extra 1 completes 65537. For example, 256 x 256 = 65536
    // gives low 0 and high 1, so 0 - 1 + 1 = 0, which stands for 65536.
    const uint32_t product = uint32_t{a} * b;
    const uint16_t low = static_cast<uint16_t>(product);
    const uint16_t high = static_cast<uint16_t>(product >> 16);
    return static_cast<uint16_t>(low - high + (low < high ? 1 : 0));
}

// x^(65537 - 2) modulo the prime 65537; 0 (65536) and 1 are their own inverses.
uint16_t multiplicative_inverse(uint16_t x) {
    // Square-and-multiply over the exponent 65535, whose 16 bits are all set, so the loop runs 16
    // times. An input of 0 (-1) stays -1, that is 0.
    uint16_t result = 1;
    uint16_t power = x;
    for (uint32_t exponent = 65535; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = multiply(result, power);
        power = multiply(power, power);
    }
    return result;
}

uint16_t additive_inverse(uint16_t x) {
    // Negation modulo 65536; 0 maps to 0.
    return static_cast<uint16_t>(0 - x);
}

inline uint16_t load_word(const uint8_t* bytes) {
    // Words are big-endian: the first byte is the high half.
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

inline void store_word(uint16_t word, uint8_t* bytes) {
    bytes[0] = static_cast<uint8_t>(word >> 8);
    bytes[1] = static_cast<uint8_t>(word);
}

void crypt(const uint16_t* keys, uint8_t* output, const uint8_t* input) {
    // All four words are read before anything is stored, so output may be the same buffer as
    // input.
    uint16_t x1 = load_word(input);
    uint16_t x2 = load_word(input + 2);
    uint16_t x3 = load_word(input + 4);
    uint16_t x4 = load_word(input + 6);
    // keys moves six words each round and ends at subkeys 48 to 51, which the output
    // transformation uses.
    for (int round = 0; round < kRounds; ++round, keys += 6) {
        x1 = multiply(x1, keys[0]);
        x2 = static_cast<uint16_t>(x2 + keys[1]);
        x3 = static_cast<uint16_t>(x3 + keys[2]);
        x4 = multiply(x4, keys[3]);
        const uint16_t t1 = multiply(x1 ^ x3, keys[4]);
        const uint16_t t2 = multiply(static_cast<uint16_t>((x2 ^ x4) + t1), keys[5]);
        const uint16_t t3 = static_cast<uint16_t>(t1 + t2);
        x1 ^= t2;
        x4 ^= t3;
        const uint16_t swapped = x2 ^ t3;
        x2 = x3 ^ t2;
        x3 = swapped;
    }
    // The output transformation undoes the last round's exchange of x2 and x3.
    store_word(multiply(x1, keys[0]), output);
    store_word(static_cast<uint16_t>(x3 + keys[1]), output + 2);
    store_word(static_cast<uint16_t>(x2 + keys[2]), output + 4);
    store_word(multiply(x4, keys[3]), output + 6);
}

// Inverts the encryption subkeys in reverse round order; the two added subkeys
// change places in the inner rounds, where the middle words were exchanged.
void derive_decryption_keys(const uint16_t* enc, uint16_t* dec) {
    // Nine groups are produced. Group 0 inverts the encryption output-transformation keys 48 to
    // 51, and group 8 inverts keys 0 to 3 into dec[48..51].
    for (int round = 0; round <= kRounds; ++round) {
        const uint16_t* from = enc + 6 * (kRounds - round);
        uint16_t* to = dec + 6 * round;
        const bool outer = round == 0 || round == kRounds;
        to[0] = multiplicative_inverse(from[0]);
        to[1] = additive_inverse(from[outer ? 1 : 2]);
        to[2] = additive_inverse(from[outer ? 2 : 1]);
        to[3] = multiplicative_inverse(from[3]);
        if (round < kRounds) {
            // from[-2] and from[-1] are the multiply-add subkeys of the preceding encryption
            // round; for group 0 these are enc[46] and enc[47]. The guard keeps group 8 from
            // reading before enc or writing past dec[51].
            to[4] = from[-2];
            to[5] = from[-1];
        }
    }
}

void prepare_decryption(IdeaKeySchedule& schedule) {
    // Later decryptions under the same key reuse the derived keys; setKey clears the flag so they
    // are derived again.
    if (schedule.decryptReady == 0) {
        derive_decryption_keys(schedule.encryptKeys, schedule.decryptKeys);
        schedule.decryptReady = 1;
    }
}

void crypt_blocks(const uint16_t* keys, uint8_t* output, const uint8_t* input, std::size_t count) {
    std::size_t done = 0;
#if defined(QRN_X86_PATHS)
    // The AVX2 routine handles only a multiple of 16 blocks and returns how many it did. For count
    // 20 it does 16 and the loop below finishes blocks 16 to 19; for a count under 16 it does
    // none.
    if (cpu::active().avx2) done = ideaCryptAvx2(keys, output, input, count);
#endif
    for (std::size_t i = done; i < count; ++i) crypt(keys, output + 8 * i, input + 8 * i);
}

// The runtime's assertion report, kept in release builds where assert vanishes.
[[noreturn]] void assertion_failure(const char* expression, const char* file, int line,
                                    const char* function) {
    // Writes the same text as a failed assert would before aborting.
    std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, expression);
    std::abort();
}

// Evaluates the expression exactly once and aborts through assertion_failure when it is false.
#define QRN_IDEA_REQUIRE(expression) \
    ((expression) ? void(0) : assertion_failure(#expression, __FILE__, __LINE__, __func__))

}  // namespace

IdeaCipher::IdeaCipher() {
    // The known answers cannot change while the process runs: one check serves
    // every engine made after it.
    [[maybe_unused]] static const int checked = selfTest(1);
}

IdeaCipher::~IdeaCipher() {
    // Only the object's own schedule is wiped; schedules kept by callers are left as they are.
    secureWipeObject(schedule_);
}

int IdeaCipher::setKey(IdeaKeySchedule& schedule, const uint8_t* key, int keylen) {
    // A wrong key length must never encipher silently.
    QRN_IDEA_REQUIRE(keylen == 16);

    // Bytes 0 to 7 form the upper 64 key bits and bytes 8 to 15 the lower 64, both big-endian.
    uint64_t high = 0;
    uint64_t low = 0;
    for (int i = 0; i < 8; ++i) {
        high = (high << 8) | key[i];
        low = (low << 8) | key[8 + i];
    }
    for (int i = 0; i < kSubkeys; ++i) {
        // Words 0 to 3 come from high at shifts 48, 32, 16 and 0, and words 4 to 7 from low; for
        // example, i = 5 takes low >> 32.
        const int word = i % 8;
        schedule.encryptKeys[i] = static_cast<uint16_t>(word < 4 ? high >> (48 - 16 * word)
                                                                 : low >> (48 - 16 * (word - 4)));
        // The rotation runs after subkeys 7, 15, 23, 31, 39 and 47, so subkeys 48 to 51 come from
        // the key rotated six times.
        if (word == 7) {
            // Rotate the 128-bit key left by 25 bits for the next eight subkeys.
            const uint64_t newHigh = (high << 25) | (low >> 39);
            low = (low << 25) | (high >> 39);
            high = newHigh;
        }
    }
    // Any decryption keys derived from an earlier key are stale from here on.
    schedule.decryptReady = 0;
    return 0;
}

void IdeaCipher::encryptBlock(const IdeaKeySchedule& schedule, uint8_t* output,
                              const uint8_t* input) {
    crypt(schedule.encryptKeys, output, input);
}

void IdeaCipher::decryptBlock(IdeaKeySchedule& schedule, uint8_t* output, const uint8_t* input) {
    // Decryption needs the derived keys, so they must be ready before crypt reads decryptKeys.
    prepare_decryption(schedule);
    crypt(schedule.decryptKeys, output, input);
}

void IdeaCipher::encryptBlocks(const IdeaKeySchedule& schedule, uint8_t* output,
                               const uint8_t* input, std::size_t count) {
    crypt_blocks(schedule.encryptKeys, output, input, count);
}

void IdeaCipher::decryptBlocks(IdeaKeySchedule& schedule, uint8_t* output, const uint8_t* input,
                               std::size_t count) {
    prepare_decryption(schedule);
    crypt_blocks(schedule.decryptKeys, output, input, count);
}

int IdeaCipher::selfTest(int direction) {
    int record = 0;
    for (const KnownAnswer& answer : kKnownAnswers) {
        // Each record gets a zeroed schedule, so decryptReady starts at 0 and the derivation is
        // tested for every key.
        IdeaKeySchedule schedule{};
        setKey(schedule, answer.key, kKeyLength);
        uint8_t block[kBlockSize];
        if (direction == 0) {
            encryptBlock(schedule, block, answer.plain);
            if (std::memcmp(block, answer.cipher, kBlockSize) != 0) {
                std::fprintf(stderr, "idea encryption (%d) failed\n", record);
                return -1;
            }
        } else {
            decryptBlock(schedule, block, answer.cipher);
            if (std::memcmp(block, answer.plain, kBlockSize) != 0) {
                std::fprintf(stderr, "idea decryption (%d) failed\n", record);
                return -1;
            }
        }
        // record is the index of the record being checked and is the number printed on failure.
        ++record;
    }
    return 0;
}

}  // namespace qrn
