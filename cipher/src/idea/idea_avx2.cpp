// IDEA on sixteen blocks at once: each AVX2 register holds the same word of
// sixteen blocks in its 16-bit lanes, so a round is the scalar round done lane
// by lane, with multiplication modulo 65537 built from the 16-bit products.
#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include "idea/idea_blocks.h"

namespace qrn {
namespace {

#define QRN_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

constexpr std::size_t kLanes = 16;
constexpr int kRounds = 8;

// a * b modulo 65537, 0 standing for 65536. With both nonzero the product
// hi * 65536 + lo is congruent to lo - hi, plus 65537 when lo < hi. With a
// zero factor (-1 modulo 65537) the result is 1 - a - b.
QRN_AVX2_INLINE __m256i multiply(__m256i a, __m256i b) {
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i lo = _mm256_mullo_epi16(a, b);
    const __m256i hi = _mm256_mulhi_epu16(a, b);
    const __m256i loNotBelowHi = _mm256_cmpeq_epi16(_mm256_max_epu16(lo, hi), lo);
    const __m256i reduced =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_sub_epi16(lo, hi), one), loNotBelowHi);
    const __m256i zeroFactor = _mm256_cmpeq_epi16(_mm256_or_si256(lo, hi), _mm256_setzero_si256());
    const __m256i special = _mm256_sub_epi16(_mm256_sub_epi16(one, a), b);
    return _mm256_blendv_epi8(reduced, special, zeroFactor);
}

QRN_AVX2_INLINE __m256i add(__m256i a, __m256i b) {
    return _mm256_add_epi16(a, b);
}

QRN_AVX2_INLINE __m256i key(const std::uint16_t* keys, int i) {
    return _mm256_set1_epi16(static_cast<short>(keys[i]));
}

// Words of four blocks per register, big-endian, turned into one register per
// word position, and back. Each 128-bit half is transposed by itself; the
// inverse restores every block to where it came from.
struct Words {
    __m256i x1, x2, x3, x4;
};

QRN_AVX2_INLINE __m256i loadSwapped(const std::uint8_t* bytes) {
    const __m256i swap = _mm256_set_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14,
                                         15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), swap);
}

QRN_AVX2_INLINE void storeSwapped(std::uint8_t* bytes, __m256i words) {
    const __m256i swap = _mm256_set_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14,
                                         15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), _mm256_shuffle_epi8(words, swap));
}

QRN_AVX2_INLINE Words load(const std::uint8_t* input) {
    const __m256i a = loadSwapped(input), b = loadSwapped(input + 32);
    const __m256i c = loadSwapped(input + 64), d = loadSwapped(input + 96);
    const __m256i t0 = _mm256_unpacklo_epi16(a, b), t1 = _mm256_unpackhi_epi16(a, b);
    const __m256i t2 = _mm256_unpacklo_epi16(c, d), t3 = _mm256_unpackhi_epi16(c, d);
    const __m256i u0 = _mm256_unpacklo_epi16(t0, t1), u1 = _mm256_unpackhi_epi16(t0, t1);
    const __m256i u2 = _mm256_unpacklo_epi16(t2, t3), u3 = _mm256_unpackhi_epi16(t2, t3);
    return {_mm256_unpacklo_epi64(u0, u2), _mm256_unpackhi_epi64(u0, u2),
            _mm256_unpacklo_epi64(u1, u3), _mm256_unpackhi_epi64(u1, u3)};
}

QRN_AVX2_INLINE void store(std::uint8_t* output, const Words& w) {
    const __m256i p0 = _mm256_unpacklo_epi16(w.x1, w.x2), p1 = _mm256_unpackhi_epi16(w.x1, w.x2);
    const __m256i p2 = _mm256_unpacklo_epi16(w.x3, w.x4), p3 = _mm256_unpackhi_epi16(w.x3, w.x4);
    storeSwapped(output, _mm256_unpacklo_epi32(p0, p2));
    storeSwapped(output + 32, _mm256_unpackhi_epi32(p0, p2));
    storeSwapped(output + 64, _mm256_unpacklo_epi32(p1, p3));
    storeSwapped(output + 96, _mm256_unpackhi_epi32(p1, p3));
}

QRN_AVX2_INLINE void crypt16(const std::uint16_t* keys, std::uint8_t* output,
                             const std::uint8_t* input) {
    Words w = load(input);
    for (int round = 0; round < kRounds; ++round, keys += 6) {
        w.x1 = multiply(w.x1, key(keys, 0));
        w.x2 = add(w.x2, key(keys, 1));
        w.x3 = add(w.x3, key(keys, 2));
        w.x4 = multiply(w.x4, key(keys, 3));
        const __m256i t1 = multiply(_mm256_xor_si256(w.x1, w.x3), key(keys, 4));
        const __m256i t2 = multiply(add(_mm256_xor_si256(w.x2, w.x4), t1), key(keys, 5));
        const __m256i t3 = add(t1, t2);
        w.x1 = _mm256_xor_si256(w.x1, t2);
        w.x4 = _mm256_xor_si256(w.x4, t3);
        const __m256i swapped = _mm256_xor_si256(w.x2, t3);
        w.x2 = _mm256_xor_si256(w.x3, t2);
        w.x3 = swapped;
    }
    // The output transformation undoes the last round's exchange of x2 and x3.
    store(output, {multiply(w.x1, key(keys, 0)), add(w.x3, key(keys, 1)), add(w.x2, key(keys, 2)),
                   multiply(w.x4, key(keys, 3))});
}

}  // namespace

__attribute__((target("avx2"))) std::size_t ideaCryptAvx2(const std::uint16_t* keys,
                                                          std::uint8_t* output,
                                                          const std::uint8_t* input,
                                                          std::size_t count) {
    const std::size_t done = count - count % kLanes;
    for (std::size_t i = 0; i < done; i += kLanes) crypt16(keys, output + 8 * i, input + 8 * i);
    return done;
}

}  // namespace qrn

#endif
