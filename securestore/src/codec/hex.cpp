#include "codec/hex.h"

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

unsigned char digit_of(unsigned nibble, Alphabet alphabet) {
    if (alphabet == Alphabet::Ascii)
        return static_cast<unsigned char>(nibble < 10 ? 0x30 + nibble : 0x37 + nibble);
    return static_cast<unsigned char>(nibble < 10 ? 0xF0 + nibble : 0xB7 + nibble);
}

// Every character is mapped, valid or not, exactly as the decoder always has.
unsigned nibble_of(unsigned char digit, Alphabet alphabet) {
    if (alphabet == Alphabet::Ascii)
        return (digit >= '0' && digit <= '9') ? digit - 0x30u : digit - 0x37u;
    return (digit & 0xF0) == 0xF0 ? digit - 0xF0u : digit - 0xB7u;
}

}  // namespace

std::int32_t hex_encode(const unsigned char* bytes, std::int32_t count, unsigned char* out,
                        char mode) {
    const Alphabet alphabet = alphabet_of(mode);
    if (alphabet == Alphabet::Unknown) return -1;
    for (std::int32_t i = 0; i < count; ++i) {
        out[2 * i] = digit_of(bytes[i] >> 4, alphabet);
        out[2 * i + 1] = digit_of(bytes[i] & 0x0F, alphabet);
    }
    return 0;
}

std::int32_t hex_decode(const unsigned char* text, std::int32_t length, unsigned char* out,
                        char mode) {
    const Alphabet alphabet = alphabet_of(mode);
    if (alphabet == Alphabet::Unknown) return -1;
    for (std::int32_t j = 0; j < length; j += 2) {
        const unsigned high = nibble_of(text[j], alphabet) & 0xFF;
        const unsigned low = j + 1 < length ? nibble_of(text[j + 1], alphabet) & 0xFF : 0;
        out[j / 2] = static_cast<unsigned char>((high << 4) | low);
    }
    return 0;
}

}  // namespace qrn::store
