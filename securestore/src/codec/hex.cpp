#include "codec/hex.h"

#include <array>

namespace qrn::store {
namespace {

enum class Alphabet { Ascii, Ebcdic, Unknown };

Alphabet alphabet_of(char mode) {
    switch (mode) {
        case 'A':
        case 'a':
            return Alphabet::Ascii;
        case 'E':
        case 'e':
            return Alphabet::Ebcdic;
        default:
            return Alphabet::Unknown;
    }
}

constexpr unsigned char kAsciiDigits[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
constexpr unsigned char kEbcdicDigits[16] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,
                                             0xF8, 0xF9, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6};

using NibbleTable = std::array<unsigned char, 256>;

// Every character has a value, valid or not: decimal digits count from '0'
// (0xF0 in EBCDIC) and everything else from the letter before 'A', so foreign
// characters decode to the same bytes they always have.
constexpr NibbleTable make_nibbles(Alphabet alphabet) {
    NibbleTable values{};
    for (unsigned c = 0; c < 256; ++c) {
        const bool decimal =
            alphabet == Alphabet::Ascii ? (c >= '0' && c <= '9') : (c & 0xF0) == 0xF0;
        const unsigned base =
            alphabet == Alphabet::Ascii ? (decimal ? 0x30 : 0x37) : (decimal ? 0xF0 : 0xB7);
        values[c] = static_cast<unsigned char>(c - base);
    }
    return values;
}

constexpr NibbleTable kAsciiNibbles = make_nibbles(Alphabet::Ascii);
constexpr NibbleTable kEbcdicNibbles = make_nibbles(Alphabet::Ebcdic);

}  // namespace

std::int32_t hex_encode(const unsigned char* bytes, std::int32_t count, unsigned char* out,
                        char mode) {
    const Alphabet alphabet = alphabet_of(mode);
    if (alphabet == Alphabet::Unknown) return -1;
    const unsigned char* digits = alphabet == Alphabet::Ascii ? kAsciiDigits : kEbcdicDigits;
    for (std::int32_t i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return 0;
}

std::int32_t hex_decode(const unsigned char* text, std::int32_t length, unsigned char* out,
                        char mode) {
    const Alphabet alphabet = alphabet_of(mode);
    if (alphabet == Alphabet::Unknown) return -1;
    const NibbleTable& nibbles = alphabet == Alphabet::Ascii ? kAsciiNibbles : kEbcdicNibbles;
    std::int32_t j = 0;
    for (; j + 1 < length; j += 2)
        out[j / 2] = static_cast<unsigned char>((nibbles[text[j]] << 4) | nibbles[text[j + 1]]);
    // A lone last character is the high nibble of one more byte.
    if (j < length) out[j / 2] = static_cast<unsigned char>(nibbles[text[j]] << 4);
    return 0;
}

}  // namespace qrn::store
