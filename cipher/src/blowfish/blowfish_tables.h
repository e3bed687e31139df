// Initial values of Blowfish's P-array and S-boxes, shared by every key schedule.
#ifndef QRN_BLOWFISH_TABLES_H
#define QRN_BLOWFISH_TABLES_H

#include <cstddef>
#include <cstdint>

namespace qrn::blowfish {

constexpr std::size_t kRounds = 16;
constexpr std::size_t kRoundKeys = kRounds + 2;
constexpr std::size_t kSBoxes = 4;
constexpr std::size_t kSBoxSize = 256;

extern const std::uint32_t kInitialP[kRoundKeys];
extern const std::uint32_t kInitialS[kSBoxes][kSBoxSize];

}  // namespace qrn::blowfish

#endif
