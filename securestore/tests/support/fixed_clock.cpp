/*
 * Keeps one process-wide atomic time that a FixedClock installs as the store's time source on
 * construction and clears on destruction; set moves that time while the clock is alive.
 * local_time_of builds the time values that tests pass in.
 */
#include "support/fixed_clock.h"

#include <atomic>

#include "platform/clock.h"

namespace qrn::test {
namespace {

// Shared by every FixedClock, so two alive at once overwrite each other's time.
std::atomic<std::time_t> fixed_now{0};

std::time_t read_fixed_now() {
    return fixed_now.load();
}

}  // namespace

FixedClock::FixedClock(std::time_t now) {
    set(now);
    store::set_time_source(&read_fixed_now);
}

FixedClock::~FixedClock() {
    store::set_time_source(nullptr);
}

void FixedClock::set(std::time_t now) {
    fixed_now.store(now);
}

std::time_t local_time_of(int year, int month, int day, int hour, int minute, int second) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_sec = second;
    date.tm_isdst = -1;
    return std::mktime(&date);
}

}  // namespace qrn::test
