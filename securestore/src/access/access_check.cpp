#include "access/access_check.h"

#include <string.h>

#include <cstdio>
#include <cstring>

#include "access_code.h"
#include "codec/decimal_field.h"
#include "platform/clock.h"

namespace qrn::store {

int check_access_code(const char* code) {
    if (code == nullptr || strnlen(code, kAccessCodeLength + 1) != kAccessCodeLength) return -1;
    const int number = read_decimal_field(reinterpret_cast<const unsigned char*>(code), 4);
    const std::tm today = local_date(current_time());

    // The first four characters stand as given; only the check digits are
    // recomputed. A negative check digit prints as two characters and so can
    // never match.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.4s%d%d", code, number_check_digit(number),
                  date_check_digit(today));
    return std::strcmp(expected, code) == 0 ? 0 : -1;
}

}  // namespace qrn::store
