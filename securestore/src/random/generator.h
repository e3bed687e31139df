// The pseudo-random generator behind keys and envelope filler: a linear
// congruential generator with one state per thread, reseeded from the clock
// and the seed table before every key and every envelope.
#ifndef QRN_STORE_GENERATOR_H
#define QRN_STORE_GENERATOR_H

#include <cstddef>
#include <cstdint>

namespace qrn::store {

// The next seed-table value; the position is shared by the whole process and
// wraps after the table's last entry.
std::int8_t next_seed_byte();

// The current seed-table position (0 to the table size).
std::uint32_t seed_position();

// Seeds this thread's generator with the clock plus the next seed-table value.
void seed_random();

void seed_generator(std::uint32_t seed);

// The next draw, 0 to 32767.
std::uint32_t next_random();

// The low 8 bits of the next count draws.
void next_random_bytes(unsigned char* out, std::size_t count);

}  // namespace qrn::store

#endif
