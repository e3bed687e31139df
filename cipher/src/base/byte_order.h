// Big-endian 32-bit words, as the block ciphers and digests read and write
// them. Through memcpy and a byte swap the compiler emits one load or store
// and a bswap (or a movbe) instead of four byte moves.
#ifndef QRN_BYTE_ORDER_H
#define QRN_BYTE_ORDER_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>

namespace qrn {

[[gnu::always_inline]] inline std::uint32_t loadBe32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) {
        v = __builtin_bswap32(v);
    }
    return v;
}

[[gnu::always_inline]] inline void storeBe32(std::uint8_t* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        v = __builtin_bswap32(v);
    }
    std::memcpy(p, &v, sizeof v);
}

#if defined(__SSE2__)
// The bytes of each 32-bit lane reversed: four big-endian words loaded at once.
[[gnu::always_inline]] inline __m128i byteSwap32(__m128i x) {
    x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1);
    return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}
#endif

}  // namespace qrn

#endif
