// The access code: the editor's builder and the store's check share one rule,
// and the check follows the store's clock across midnight.
#include "access_code.h"

#include <gtest/gtest.h>

#include <string>

#include "access/access_check.h"
#include "platform/clock.h"
#include "support/fixed_clock.h"

namespace qrn::store {
namespace {

// Saturday 9 March 2024 gives sixth digit (7 XOR 9) % 10 = 4;
// Sunday 10 March gives (1 XOR 10) % 10 = 1.
const std::time_t kSaturdayEvening = test::local_time_of(2024, 3, 9, 23, 59, 59);
const std::time_t kSundayMidnight = test::local_time_of(2024, 3, 10, 0, 0, 0);

TEST(AccessCode, BuilderWritesTheDocumentedDigits) {
    const std::tm saturday = local_date(kSaturdayEvening);
    EXPECT_EQ(build_access_code(1234, saturday), "123464");  // 12 XOR 34 = 46
    EXPECT_EQ(build_access_code(7, saturday), "000774");     // 0 XOR 7 = 7
    EXPECT_EQ(build_access_code(9999, saturday), "999904");
    EXPECT_EQ(build_access_code(10007, saturday), "000774") << "reduced into 0..9999";
}

TEST(AccessCode, EveryBuiltCodeIsAcceptedThatDayAndEveryWrongDigitRefused) {
    test::FixedClock clock(kSaturdayEvening);
    const std::tm today = local_date(kSaturdayEvening);
    for (int number = 0; number < 10000; number += 37) {
        const std::string code = build_access_code(number, today);
        ASSERT_EQ(check_access_code(code.c_str()), 0) << code;
        for (int position : {4, 5}) {
            std::string wrong = code;
            wrong[position] = char('0' + (wrong[position] - '0' + 1) % 10);
            ASSERT_EQ(check_access_code(wrong.c_str()), -1) << wrong;
        }
    }
}

TEST(AccessCode, MalformedCodesAreRefused) {
    test::FixedClock clock(kSaturdayEvening);
    const char* cases[] = {
        nullptr,  "", "12346", "1234644", "12346\n",
        "-00114",  // v = -1 has check digit -1, two characters long
    };
    for (const char* code : cases) EXPECT_EQ(check_access_code(code), -1) << (code ? code : "null");
}

// The check reads the first four characters as leniently as the trailer's fields.
TEST(AccessCode, LenientNumberReadingKeepsTheCharactersAsGiven) {
    test::FixedClock clock(kSaturdayEvening);
    EXPECT_EQ(check_access_code(" 12X24"), 0) << "v = 12: 0 XOR 12 = 12";
    EXPECT_EQ(check_access_code("+00774"), 0) << "v = 7";
    EXPECT_EQ(check_access_code("ABCD04"), 0) << "no digits give 0";
}

TEST(AccessCode, CodeBuiltBeforeMidnightIsRefusedAfterIt) {
    const std::string code = build_access_code(4321, local_date(kSaturdayEvening));
    ASSERT_NE(date_check_digit(local_date(kSaturdayEvening)),
              date_check_digit(local_date(kSundayMidnight)));
    test::FixedClock clock(kSaturdayEvening);
    EXPECT_EQ(check_access_code(code.c_str()), 0);
    clock.set(kSundayMidnight);
    EXPECT_EQ(check_access_code(code.c_str()), -1);
    EXPECT_EQ(check_access_code(build_access_code(4321, local_date(kSundayMidnight)).c_str()), 0);
}

TEST(AccessCode, SystemClockIsUsedByDefault) {
    const std::string code = build_access_code(2468, local_date(std::time(nullptr)));
    // Retry once in case midnight passes between building and checking.
    EXPECT_TRUE(
        check_access_code(code.c_str()) == 0 ||
        check_access_code(build_access_code(2468, local_date(std::time(nullptr))).c_str()) == 0);
}

}  // namespace
}  // namespace qrn::store
