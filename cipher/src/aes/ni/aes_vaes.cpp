// The parallel AES modes on VAES: four blocks per 512-bit register and several
// registers in flight, with the round keys broadcast to all four lanes straight
// from the schedule. A group shorter than four blocks runs under a load/store
// mask, so no loop needs a second, narrower engine for its tail.
#include "aes/ni/aes_ni.h"

#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include <algorithm>

#define QRN_VAES __attribute__((target("vaes,avx512f,aes,sse4.1")))
#define QRN_VAES_INLINE [[gnu::always_inline]] inline QRN_VAES

namespace qrn::aes::vaes {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kPerRegister = 4;
constexpr std::size_t kRegisters = 8;
constexpr std::size_t kGroupBlocks = kPerRegister * kRegisters;

// The all-lanes masked forms of the broadcast and the lane shift: the unmasked
// ones start from an "undefined" register that GCC 12 reports as uninitialised.
QRN_VAES_INLINE __m512i broadcast(const std::uint8_t* block) {
    return _mm512_maskz_broadcast_i32x4(0xFFFF,
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block)));
}

// The 64-bit lanes that hold `blocks` (1 to 4) whole blocks.
QRN_VAES_INLINE __mmask8 maskOf(std::size_t blocks) {
    return static_cast<__mmask8>((1u << (2 * blocks)) - 1);
}

QRN_VAES_INLINE __m512i load(const std::uint8_t* p) {
    return _mm512_loadu_si512(p);
}

QRN_VAES_INLINE void store(std::uint8_t* p, __m512i v) {
    _mm512_storeu_si512(p, v);
}

template <std::size_t N>
QRN_VAES_INLINE void encryptLanes(const Schedule& s, __m512i (&b)[N]) {
    const __m512i first = broadcast(s.enc[0]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_xor_si512(b[i], first);
    for (int r = 1; r < s.rounds; ++r) {
        const __m512i k = broadcast(s.enc[r]);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_aesenc_epi128(b[i], k);
    }
    const __m512i last = broadcast(s.enc[s.rounds]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_aesenclast_epi128(b[i], last);
}

template <std::size_t N>
QRN_VAES_INLINE void decryptLanes(const Schedule& s, __m512i (&b)[N]) {
    const __m512i first = broadcast(s.dec[0]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_xor_si512(b[i], first);
    for (int r = 1; r < s.rounds; ++r) {
        const __m512i k = broadcast(s.dec[r]);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_aesdec_epi128(b[i], k);
    }
    const __m512i last = broadcast(s.dec[s.rounds]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm512_aesdeclast_epi128(b[i], last);
}

template <bool Encrypt, std::size_t N>
QRN_VAES_INLINE void cipherLanes(const Schedule& s, __m512i (&b)[N]) {
    if constexpr (Encrypt) {
        encryptLanes(s, b);
    } else {
        decryptLanes(s, b);
    }
}

template <bool Encrypt>
QRN_VAES_INLINE void ecb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t blocks) {
    for (; blocks >= kGroupBlocks;
         blocks -= kGroupBlocks, in += kGroupBlocks * kBlock, out += kGroupBlocks * kBlock) {
        __m512i b[kRegisters];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kRegisters; ++i) b[i] = load(in + kPerRegister * kBlock * i);
        cipherLanes<Encrypt>(s, b);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kRegisters; ++i) store(out + kPerRegister * kBlock * i, b[i]);
    }
    while (blocks > 0) {
        const std::size_t n = std::min(blocks, kPerRegister);
        const __mmask8 mask = maskOf(n);
        __m512i b[1] = {_mm512_maskz_loadu_epi64(mask, in)};
        cipherLanes<Encrypt>(s, b);
        _mm512_mask_storeu_epi64(out, mask, b[0]);
        blocks -= n;
        in += n * kBlock;
        out += n * kBlock;
    }
}

// Register k of a group holds cipher blocks 4k .. 4k+3; the blocks before them,
// 4k-1 .. 4k+2, are its top block of register k - 1 (or of `carry`, the
// register before the group) followed by its own first three.
QRN_VAES_INLINE __m512i previousBlocks(__m512i current, __m512i before) {
    return _mm512_maskz_alignr_epi64(0xFF, current, before, 6);
}

// CBC decryption (p_i = D(c_i) ^ c_{i-1}) and CFB decryption (p_i = E(c_{i-1}) ^ c_i)
// share the loop; only what goes through the cipher differs.
template <bool Cfb, std::size_t N>
QRN_VAES_INLINE void chainedLanes(const Schedule& s, const __m512i (&c)[N], __m512i carry,
                                  __m512i (&out)[N]) {
    __m512i previous[N];
    previous[0] = previousBlocks(c[0], carry);
#pragma GCC unroll 8
    for (std::size_t i = 1; i < N; ++i) previous[i] = previousBlocks(c[i], c[i - 1]);
    if constexpr (Cfb) {
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) out[i] = previous[i];
        encryptLanes(s, out);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) out[i] = _mm512_xor_si512(out[i], c[i]);
    } else {
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) out[i] = c[i];
        decryptLanes(s, out);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) out[i] = _mm512_xor_si512(out[i], previous[i]);
    }
}

// The last cipher block becomes the chain; it is read before any output is
// written, since out may be in.
template <bool Cfb>
QRN_VAES_INLINE void chainedDecrypt(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                                    std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0) return;
    const __m128i lastCipher =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (blocks - 1) * kBlock));
    __m512i carry = broadcast(chain);
    for (; blocks >= kGroupBlocks;
         blocks -= kGroupBlocks, in += kGroupBlocks * kBlock, out += kGroupBlocks * kBlock) {
        __m512i c[kRegisters], b[kRegisters];
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kRegisters; ++i) c[i] = load(in + kPerRegister * kBlock * i);
        chainedLanes<Cfb>(s, c, carry, b);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < kRegisters; ++i) store(out + kPerRegister * kBlock * i, b[i]);
        carry = c[kRegisters - 1];
    }
    while (blocks > 0) {
        const std::size_t n = std::min(blocks, kPerRegister);
        const __mmask8 mask = maskOf(n);
        const __m512i c[1] = {_mm512_maskz_loadu_epi64(mask, in)};
        __m512i b[1];
        chainedLanes<Cfb>(s, c, carry, b);
        _mm512_mask_storeu_epi64(out, mask, b[0]);
        carry = c[0];
        blocks -= n;
        in += n * kBlock;
        out += n * kBlock;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chain), lastCipher);
}

}  // namespace

QRN_VAES void encryptEcb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t blocks) {
    ecb<true>(s, in, out, blocks);
}

QRN_VAES void decryptEcb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                         std::size_t blocks) {
    ecb<false>(s, in, out, blocks);
}

QRN_VAES void decryptCbc(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                         std::uint8_t* out, std::size_t blocks) {
    chainedDecrypt<false>(s, chain, in, out, blocks);
}

QRN_VAES void decryptCfb(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                         std::uint8_t* out, std::size_t blocks) {
    chainedDecrypt<true>(s, chain, in, out, blocks);
}

}  // namespace qrn::aes::vaes

#endif
