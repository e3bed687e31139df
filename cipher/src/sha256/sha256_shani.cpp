// SHA-256 compression with the x86 SHA extensions (Intel SHA Extensions, 2013).
// SHA256RNDS2 keeps the state as two registers, ABEF and CDGH (A and C in the
// highest lanes), and runs two rounds per instruction.
#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include <utility>

#include "sha256/sha256_compress.h"

namespace qrn {
namespace {

#define QRN_SHA_TARGET __attribute__((target("sha,sse4.1")))
#define QRN_SHA_INLINE __attribute__((target("sha,sse4.1"), always_inline)) inline

// Four big-endian message words, word 0 in the lowest lane.
QRN_SHA_INLINE __m128i loadWords(const std::uint8_t* bytes) {
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), swap);
}

struct Registers {
    __m128i abef;
    __m128i cdgh;
    __m128i words[4];  // message words of the last four groups
};

// Rounds 4 Group to 4 Group + 3: the group's words (loaded, or extended from
// the four groups before), then two SHA256RNDS2, the second on the upper pair.
template <int Group>
QRN_SHA_INLINE void fourRounds(Registers& r, const std::uint8_t* block) {
    __m128i& w = r.words[Group & 3];
    if constexpr (Group < 4) {
        w = loadWords(block + 16 * Group);
    } else {
        const __m128i minus4 = r.words[(Group + 3) & 3];
        const __m128i minus7 = _mm_alignr_epi8(minus4, r.words[(Group + 2) & 3], 4);
        w = _mm_sha256msg2_epu32(
            _mm_add_epi32(_mm_sha256msg1_epu32(w, r.words[(Group + 1) & 3]), minus7), minus4);
    }
    const __m128i k = _mm_add_epi32(
        w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * Group)));
    r.cdgh = _mm_sha256rnds2_epu32(r.cdgh, r.abef, k);
    r.abef = _mm_sha256rnds2_epu32(r.abef, r.cdgh, _mm_shuffle_epi32(k, 0x0E));
}

template <int... Groups>
QRN_SHA_INLINE void sixtyFourRounds(Registers& r, const std::uint8_t* block,
                                    std::integer_sequence<int, Groups...>) {
    (fourRounds<Groups>(r, block), ...);
}

}  // namespace

QRN_SHA_TARGET void sha256CompressShaNi(std::uint32_t* state, const std::uint8_t* blocks,
                                        std::size_t count) {
    // a b c d and e f g h, lowest lane first, regrouped as ABEF and CDGH.
    const __m128i badc =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i hgfe =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);
    for (std::size_t i = 0; i < count; ++i) {
        Registers r{abef, cdgh, {}};
        sixtyFourRounds(r, blocks + 64 * i, std::make_integer_sequence<int, 16>());
        abef = _mm_add_epi32(r.abef, abef);
        cdgh = _mm_add_epi32(r.cdgh, cdgh);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace qrn

#endif
