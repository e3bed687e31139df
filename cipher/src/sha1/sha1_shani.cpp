// SHA-1 compression with the x86 SHA extensions (Intel SHA Extensions, 2013).
// The state lives as ABCD in one register, A in the highest lane, and E beside
// it in the highest lane of another; each SHA1RNDS4 runs four steps.
#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include <utility>

#include "sha1/sha1_compress.h"

namespace qrn {
namespace {

#define QRN_SHA_TARGET __attribute__((target("sha,sse4.1")))
#define QRN_SHA_INLINE __attribute__((target("sha,sse4.1"), always_inline)) inline

// Reverses all sixteen bytes: the block's words become big-endian, and word 0
// moves to the highest lane, where SHA1RNDS4 takes the first step's word.
QRN_SHA_INLINE __m128i loadWords(const std::uint8_t* bytes) {
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), reverse);
}

struct Registers {
    __m128i abcd;
    __m128i e;         // E plus the group's message words, for the next SHA1RNDS4
    __m128i words[4];  // message words of the last four groups
};

// Steps 4 Group to 4 Group + 3. SHA1NEXTE derives the group's E from A as it
// stood four steps back, which is why the old ABCD is kept.
template <int Group>
QRN_SHA_INLINE void fourSteps(Registers& r, const std::uint8_t* block) {
    __m128i& w = r.words[Group & 3];
    if constexpr (Group < 4) {
        w = loadWords(block + 16 * Group);
    } else {
        w = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w, r.words[(Group + 1) & 3]),
                                             r.words[(Group + 2) & 3]),
                               r.words[(Group + 3) & 3]);
    }
    const __m128i e = Group == 0 ? _mm_add_epi32(r.e, w) : _mm_sha1nexte_epu32(r.e, w);
    r.e = r.abcd;
    r.abcd = _mm_sha1rnds4_epu32(r.abcd, e, Group / 5);
}

template <int... Groups>
QRN_SHA_INLINE void eightySteps(Registers& r, const std::uint8_t* block,
                                std::integer_sequence<int, Groups...>) {
    (fourSteps<Groups>(r, block), ...);
}

}  // namespace

QRN_SHA_TARGET void sha1CompressShaNi(std::uint32_t* state, const std::uint8_t* blocks,
                                      std::size_t count) {
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (std::size_t i = 0; i < count; ++i) {
        Registers r{abcd, e, {}};
        eightySteps(r, blocks + 64 * i, std::make_integer_sequence<int, 20>());
        e = _mm_sha1nexte_epu32(r.e, e);
        abcd = _mm_add_epi32(r.abcd, abcd);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

}  // namespace qrn

#endif
