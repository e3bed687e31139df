// ConvertHexa2Char / ConvertChar2Hexa: the buffer cipher's hexadecimal codec.
// The arithmetic is unchecked on purpose: callers' stored keys were made with it,
// including the signed digits of bytes above 0x7F.
#include <cstdint>
#include <cstring>

#include "qrncrypto/qrncrypto.h"

namespace {

int digit_value(char character) {
    int value = static_cast<int8_t>(character) - 48;
    if (value > 9) value -= 7;
    return value;
}

char digit_character(int digit) {
    return static_cast<char>(digit <= 9 ? digit + 48 : digit + 55);
}

}  // namespace

char* ConvertHexa2Char(char* destination, const char* text) {
    if (destination == nullptr || text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    if (length % 2 != 0) return nullptr;
    // Byte i is written after characters 2i and 2i+1 are read, so the text may be
    // decoded in place.
    for (std::size_t i = 0; i < length / 2; ++i) {
        const int value = 16 * digit_value(text[2 * i]) + digit_value(text[2 * i + 1]);
        destination[i] = static_cast<char>(static_cast<uint8_t>(value));
    }
    return destination;
}

char* ConvertChar2Hexa(char* destination, const char* text) {
    if (destination == nullptr || text == nullptr) return nullptr;
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i) {
        const int value = static_cast<int8_t>(text[i]);
        const int high = value / 16;  // rounds toward zero, so bytes above 0x7F give digits -8..0
        destination[2 * i] = digit_character(high);
        destination[2 * i + 1] = digit_character(value - 16 * high);
    }
    return destination;
}
