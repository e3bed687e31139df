#include "random/generator.h"

#include <atomic>

#include "platform/clock.h"
#include "random/seed_table.h"

namespace qrn::store {
namespace {

constexpr std::uint32_t kMultiplier = 214013;
constexpr std::uint32_t kIncrement = 2531011;

// Only which table value gets added to the time depends on this position, so
// relaxed ordering is enough; the atomic merely keeps concurrent writers from
// tearing it or running it past the table.
std::atomic<std::uint32_t> position{0};

thread_local std::uint32_t state = 1;

}  // namespace

std::int8_t next_seed_byte() {
    std::uint32_t current = position.load(std::memory_order_relaxed);
    std::uint32_t index = 0;
    do {
        index = current >= kSeedTableSize ? 0 : current;
    } while (!position.compare_exchange_weak(current, index + 1, std::memory_order_relaxed));
    return seed_table[index];
}

std::uint32_t seed_position() {
    return position.load(std::memory_order_relaxed);
}

void seed_random() {
    const auto offset = static_cast<std::int32_t>(next_seed_byte());
    seed_generator(static_cast<std::uint32_t>(current_time()) + static_cast<std::uint32_t>(offset));
}

void seed_generator(std::uint32_t seed) {
    state = seed;
}

namespace {

std::uint32_t step(std::uint32_t& current) {
    current = current * kMultiplier + kIncrement;
    return (current >> 16) & 0x7FFF;
}

}  // namespace

std::uint32_t next_random() {
    return step(state);
}

void next_random_bytes(unsigned char* out, std::size_t count) {
    // A local copy: the thread-local state is costly to reach from a shared library.
    std::uint32_t current = state;
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(step(current));
    state = current;
}

}  // namespace qrn::store
