/*
 * Serves calendar time through a replaceable function pointer, held in an atomic so threads
 * reading it never see a half-written pointer.
 */
#include "platform/clock.h"

#include <atomic>

namespace qrn::store {
namespace {

std::time_t system_time() {
    return std::time(nullptr);
}

std::atomic<TimeSource> time_source{&system_time};

}  // namespace

std::time_t current_time() {
    return time_source.load(std::memory_order_relaxed)();
}

void set_time_source(TimeSource source) {
    time_source.store(source ? source : &system_time, std::memory_order_relaxed);
}

}  // namespace qrn::store
