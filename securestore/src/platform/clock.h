// The calendar time the store reads for access codes and seeding. Tests replace
// it to stand on either side of midnight or to hold one second still.
#ifndef QRN_STORE_CLOCK_H
#define QRN_STORE_CLOCK_H

#include <ctime>

namespace qrn::store {

using TimeSource = std::time_t (*)();

std::time_t current_time();

// nullptr restores the system clock.
void set_time_source(TimeSource source);

}  // namespace qrn::store

#endif
