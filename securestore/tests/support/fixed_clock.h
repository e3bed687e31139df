// Holds the store's clock at a chosen calendar time for the life of the object.
#ifndef QRN_TEST_FIXED_CLOCK_H
#define QRN_TEST_FIXED_CLOCK_H

#include <ctime>

namespace qrn::test {

class FixedClock {
public:
    explicit FixedClock(std::time_t now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(std::time_t now);
};

// The calendar time of a local date and time (daylight saving decided by the zone).
std::time_t local_time_of(int year, int month, int day, int hour, int minute, int second);

}  // namespace qrn::test

#endif
