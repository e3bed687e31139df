// Bytes as hexadecimal text, high nibble first: mode 'A' in ASCII upper-case
// digits, mode 'E' in the EBCDIC codes of the same digits and capital letters.
#ifndef QRN_STORE_HEX_H
#define QRN_STORE_HEX_H

#include <cstdint>

namespace qrn::store {

// Writes exactly 2 * count characters, no terminator. 0, or -1 (nothing
// written) for a mode other than 'A', 'a', 'E' or 'e'.
std::int32_t hex_encode(const unsigned char* bytes, std::int32_t count, unsigned char* out,
                        char mode);

// Writes (length + 1) / 2 bytes and reads no character beyond length; a lone
// last character gives a byte with only its high nibble. Characters are not
// validated. 0, or -1 (nothing written) for an unknown mode.
std::int32_t hex_decode(const unsigned char* text, std::int32_t length, unsigned char* out,
                        char mode);

}  // namespace qrn::store

#endif
