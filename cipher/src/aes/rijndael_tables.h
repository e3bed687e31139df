// Constant tables of the Rijndael cipher, computed at compile time from the
// field arithmetic of FIPS-197 rather than typed in, so no entry can be mistyped.
#ifndef QRN_AES_RIJNDAEL_TABLES_H
#define QRN_AES_RIJNDAEL_TABLES_H

#include <array>
#include <bit>
#include <cstdint>

namespace qrn::rijndael {

using ByteTable = std::array<std::uint8_t, 256>;
using WordTable = std::array<std::uint32_t, 256>;

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
        b >>= 1;
    }
    return product;
}

// SubBytes: the multiplicative inverse (x^254, which maps 0 to 0) followed by the
// affine transformation of FIPS-197 section 5.1.1.
constexpr ByteTable makeSbox() {
    ByteTable box{};
    for (int x = 0; x < 256; ++x) {
        // x^254 by square-and-multiply keeps the compile-time step count small
        // enough for every compiler's constexpr limit.
        std::uint8_t inverse = 1;
        std::uint8_t power = static_cast<std::uint8_t>(x);
        for (int exponent = 254; exponent != 0; exponent >>= 1) {
            if (exponent & 1) inverse = gmul(inverse, power);
            power = gmul(power, power);
        }
        box[x] = static_cast<std::uint8_t>(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^
                                           std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63);
    }
    return box;
}

constexpr ByteTable makeInverse(const ByteTable& box) {
    ByteTable inverse{};
    for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<std::uint8_t>(x);
    return inverse;
}

constexpr std::uint32_t column(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

constexpr ByteTable makeIdentity() {
    ByteTable identity{};
    for (int x = 0; x < 256; ++x) identity[x] = static_cast<std::uint8_t>(x);
    return identity;
}

// One byte of a column pushed through `box` and the MixColumns coefficients
// c0..c3, for the byte in the top row; `rotation` moves it to the other rows, so
// table k serves row k.
constexpr WordTable makeRoundTable(const ByteTable& box, std::array<std::uint8_t, 4> c,
                                   int rotation) {
    WordTable table{};
    for (int x = 0; x < 256; ++x) {
        const auto s = box[x];
        table[x] = std::rotr(column(gmul(s, c[0]), gmul(s, c[1]), gmul(s, c[2]), gmul(s, c[3])),
                             8 * rotation);
    }
    return table;
}

inline constexpr ByteTable kSbox = makeSbox();
inline constexpr ByteTable kInvSbox = makeInverse(kSbox);
inline constexpr ByteTable kIdentity = makeIdentity();

inline constexpr std::array<std::uint8_t, 4> kMix = {2, 1, 1, 3};
inline constexpr std::array<std::uint8_t, 4> kInvMix = {14, 9, 13, 11};

alignas(64) inline constexpr std::array<WordTable, 4> kEncTables = {
    makeRoundTable(kSbox, kMix, 0), makeRoundTable(kSbox, kMix, 1), makeRoundTable(kSbox, kMix, 2),
    makeRoundTable(kSbox, kMix, 3)};

alignas(64) inline constexpr std::array<WordTable, 4> kDecTables = {
    makeRoundTable(kInvSbox, kInvMix, 0), makeRoundTable(kInvSbox, kInvMix, 1),
    makeRoundTable(kInvSbox, kInvMix, 2), makeRoundTable(kInvSbox, kInvMix, 3)};

// InvMixColumns of a round-key word, one table per byte position.
inline constexpr std::array<WordTable, 4> kKeyInvMix = {
    makeRoundTable(kIdentity, kInvMix, 0), makeRoundTable(kIdentity, kInvMix, 1),
    makeRoundTable(kIdentity, kInvMix, 2), makeRoundTable(kIdentity, kInvMix, 3)};

// Enough round constants for the longest schedule: 16-byte key, 32-byte block,
// 15 round keys of 8 words = 120 words, one constant per 4 words.
constexpr std::array<std::uint8_t, 30> makeRoundConstants() {
    std::array<std::uint8_t, 30> rcon{};
    std::uint8_t value = 1;
    for (auto& r : rcon) {
        r = value;
        value = gmul(value, 2);
    }
    return rcon;
}

inline constexpr std::array<std::uint8_t, 30> kRoundConstants = makeRoundConstants();

}  // namespace qrn::rijndael

#endif
