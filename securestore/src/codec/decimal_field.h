// The lenient decimal reading used for the envelope trailer's fields and the
// access code's number: optional leading white space, an optional sign, then
// digits up to the first other character, never past the field's width.
#ifndef QRN_STORE_DECIMAL_FIELD_H
#define QRN_STORE_DECIMAL_FIELD_H

#include <cstddef>

namespace qrn::store {

inline bool is_field_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// No digits give 0. The width keeps the value far below any overflow.
inline int read_decimal_field(const unsigned char* field, std::size_t width) {
    std::size_t i = 0;
    while (i < width && is_field_space(field[i])) ++i;
    bool negative = false;
    if (i < width && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    int value = 0;
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

}  // namespace qrn::store

#endif
