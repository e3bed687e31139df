// The process-wide table that is mixed into every seeding of the key and filler
// generator, so that seedings within one clock second still differ.
#ifndef QRN_STORE_SEED_TABLE_H
#define QRN_STORE_SEED_TABLE_H

#include <array>
#include <cstdint>

namespace qrn::store {

inline constexpr std::uint32_t kSeedTableSize = 500;

extern const std::array<std::int8_t, kSeedTableSize> seed_table;

}  // namespace qrn::store

#endif
