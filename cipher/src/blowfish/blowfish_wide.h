// Blowfish on kBlowfishWideLanes blocks at once, for processors with AVX2.
#ifndef QRN_BLOWFISH_WIDE_H
#define QRN_BLOWFISH_WIDE_H

#include <cstddef>
#include <cstdint>

namespace qrn {

inline constexpr std::size_t kBlowfishWideLanes = 32;

#if defined(QRN_X86_PATHS)
// Enciphers (decrypt false) or deciphers the kBlowfishWideLanes blocks whose
// words are left[i] and right[i], in place, with the P-array p (18 words) and the
// four S-boxes s (4 x 256 words, one after the other). Only for processors
// with AVX2.
void blowfishCryptAvx2(const std::uint32_t* p, const std::uint32_t* s, bool decrypt,
                       std::uint32_t* left, std::uint32_t* right);
#endif

}  // namespace qrn

#endif
