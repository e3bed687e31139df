// Blowfish with each AVX2 register holding the same half of eight blocks: the
// S-box look-ups of a round become four gathers, one per box. Several sets of
// eight blocks go at once.
#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include "blowfish/blowfish_wide.h"

namespace qrn {
namespace {

#define QRN_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

constexpr int kSets = kBlowfishWideLanes / 8;

QRN_AVX2_INLINE __m256i lookUp(const std::uint32_t* box, __m256i index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(box), index, 4);
}

// F(x) = ((S1[a] + S2[b]) ^ S3[c]) + S4[d], a the most significant byte.
QRN_AVX2_INLINE __m256i f(const std::uint32_t* s, __m256i x) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i a = lookUp(s, _mm256_srli_epi32(x, 24));
    const __m256i b = lookUp(s + 256, _mm256_and_si256(_mm256_srli_epi32(x, 16), low));
    const __m256i c = lookUp(s + 512, _mm256_and_si256(_mm256_srli_epi32(x, 8), low));
    const __m256i d = lookUp(s + 768, _mm256_and_si256(x, low));
    return _mm256_add_epi32(_mm256_xor_si256(_mm256_add_epi32(a, b), c), d);
}

// P word i of the order of use; decryption runs them in reverse order.
QRN_AVX2_INLINE __m256i word(const std::uint32_t* p, bool decrypt, int i) {
    return _mm256_set1_epi32(static_cast<int>(p[decrypt ? 17 - i : i]));
}

}  // namespace

__attribute__((target("avx2"))) void blowfishCryptAvx2(const std::uint32_t* p,
                                                       const std::uint32_t* s, bool decrypt,
                                                       std::uint32_t* left, std::uint32_t* right) {
    // Several registers of eight blocks each: the gathers of one set overlap
    // the latency of the others'.
    __m256i l[kSets], r[kSets];
    for (int h = 0; h < kSets; ++h) {
        l[h] = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + 8 * h)),
                                word(p, decrypt, 0));
        r[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + 8 * h));
    }
    for (int i = 1; i < 16; i += 2) {
        for (int h = 0; h < kSets; ++h) {
            r[h] = _mm256_xor_si256(r[h], _mm256_xor_si256(f(s, l[h]), word(p, decrypt, i)));
        }
        for (int h = 0; h < kSets; ++h) {
            l[h] = _mm256_xor_si256(l[h], _mm256_xor_si256(f(s, r[h]), word(p, decrypt, i + 1)));
        }
    }
    for (int h = 0; h < kSets; ++h) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(left + 8 * h),
                            _mm256_xor_si256(r[h], word(p, decrypt, 17)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(right + 8 * h), l[h]);
    }
}

}  // namespace qrn

#endif
