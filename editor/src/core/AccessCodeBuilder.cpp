/*
 * Builds access codes by drawing a number below qrn::kAccessNumberLimit from a minstd_rand and
 * passing it, with the local date of the current clock, to qrn::build_access_code. The generator
 * and the clock are both held by the builder; setClock changes the date used by every later build.
 */
#include "core/AccessCodeBuilder.h"

#include <access_code.h>

#include <chrono>

namespace vantor {

namespace {

std::minstd_rand::result_type timerSeed() {
    // The tick counts of the two clocks are combined with XOR and then cut down to the generator's
    // seed type.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::minstd_rand::result_type>(ticks);
}

}  // namespace

AccessCodeBuilder::AccessCodeBuilder()
    : generator_(timerSeed()), clock_([] { return std::time(nullptr); }) {}

std::string AccessCodeBuilder::build() {
    // The distribution's bounds are inclusive, hence the limit minus one.
    std::uniform_int_distribution<int> digits(0, qrn::kAccessNumberLimit - 1);
    return qrn::build_access_code(digits(generator_), qrn::local_date(clock_()));
}

void AccessCodeBuilder::setClock(Clock clock) {
    clock_ = std::move(clock);
}

}  // namespace vantor
