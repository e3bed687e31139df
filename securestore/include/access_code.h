/* The six-character access code that every protected-file call carries.
 *
 * Header-only so that the editor, which builds the code, and the store, which
 * checks it, share one copy of the rule. Characters 1 to 4 are four decimal
 * digits chosen by the caller, character 5 is a check digit of those four, and
 * character 6 a check digit of the local date, so a code stays valid only on
 * days whose weekday and day of month give the same sixth digit. */
#ifndef QRN_ACCESS_CODE_H
#define QRN_ACCESS_CODE_H

#include <ctime>
#include <string>

namespace qrn {

inline constexpr int kAccessCodeLength = 6;
inline constexpr int kAccessNumberLimit = 10000;

/* Fifth character: the number formed by the first two digits XOR the number
 * formed by the last two, modulo 10. A negative number (the store reads the
 * first four characters leniently) may give a negative result, which can
 * never match a single character. */
inline int number_check_digit(int number) {
    return ((number / 100) ^ (number % 100)) % 10;
}

/* Sixth character: weekday counted 1 (Sunday) to 7 (Saturday) XOR day of month,
 * modulo 10. */
inline int date_check_digit(const std::tm& localDate) {
    return ((localDate.tm_wday + 1) ^ localDate.tm_mday) % 10;
}

/* Local date of a calendar time, through the platform's thread-safe conversion. */
inline std::tm local_date(std::time_t when) {
    std::tm date{};
#if defined(_WIN32)
    localtime_s(&date, &when);
#else
    localtime_r(&when, &date);
#endif
    return date;
}

/* The code for number (reduced into 0..9999) on the given local date. */
inline std::string build_access_code(int number, const std::tm& localDate) {
    number %= kAccessNumberLimit;
    if (number < 0) number += kAccessNumberLimit;
    std::string code(4, '0');
    for (int i = 3, rest = number; i >= 0; --i, rest /= 10) code[i] = char('0' + rest % 10);
    code += std::to_string(number_check_digit(number));
    code += std::to_string(date_check_digit(localDate));
    return code;
}

}  // namespace qrn

#endif
