// AES-128/192/256 on the AES-NI instructions (Intel's AES instruction set white
// paper): the key schedule with AESKEYGENASSIST and AESIMC, and the mode loops
// with eight independent blocks in flight where the mode allows it, which hides
// the latency of AESENC/AESDEC behind their throughput.
#include "aes/ni/aes_ni.h"

#if defined(QRN_X86_PATHS)

#include <immintrin.h>

#include <bit>
#include <cstring>

#include "aes/rijndael_tables.h"
#include "base/secure_wipe.h"

#define QRN_AESNI __attribute__((target("aes,sse4.1")))
#define QRN_AESNI_INLINE [[gnu::always_inline]] inline QRN_AESNI

namespace qrn::aes::ni {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kLanes = 8;

QRN_AESNI_INLINE __m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

QRN_AESNI_INLINE void store(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// AESKEYGENASSIST with a zero round constant leaves SubWord of its lane-1 word in
// lane 0; the word is broadcast so it is in lane 1.
QRN_AESNI std::uint32_t subWord(std::uint32_t word) {
    const __m128i assisted = _mm_aeskeygenassist_si128(_mm_set1_epi32(static_cast<int>(word)), 0);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(assisted));
}

// N blocks through the cipher, each with its own register, so the N AESENC of one
// round are independent of each other.
template <std::size_t N>
QRN_AESNI_INLINE void encryptLanes(const Schedule& s, __m128i (&b)[N]) {
    const __m128i first = load(s.enc[0]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm_xor_si128(b[i], first);
    for (int r = 1; r < s.rounds; ++r) {
        const __m128i k = load(s.enc[r]);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) b[i] = _mm_aesenc_si128(b[i], k);
    }
    const __m128i last = load(s.enc[s.rounds]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm_aesenclast_si128(b[i], last);
}

template <std::size_t N>
QRN_AESNI_INLINE void decryptLanes(const Schedule& s, __m128i (&b)[N]) {
    const __m128i first = load(s.dec[0]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm_xor_si128(b[i], first);
    for (int r = 1; r < s.rounds; ++r) {
        const __m128i k = load(s.dec[r]);
#pragma GCC unroll 8
        for (std::size_t i = 0; i < N; ++i) b[i] = _mm_aesdec_si128(b[i], k);
    }
    const __m128i last = load(s.dec[s.rounds]);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = _mm_aesdeclast_si128(b[i], last);
}

template <std::size_t N, bool Encrypt>
QRN_AESNI_INLINE void ecbLanes(const Schedule& s, const std::uint8_t* in, std::uint8_t* out) {
    __m128i b[N];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = load(in + kBlock * i);
    if constexpr (Encrypt) {
        encryptLanes(s, b);
    } else {
        decryptLanes(s, b);
    }
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) store(out + kBlock * i, b[i]);
}

template <bool Encrypt>
QRN_AESNI_INLINE void ecb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks) {
    for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlock, out += kLanes * kBlock) {
        ecbLanes<kLanes, Encrypt>(s, in, out);
    }
    for (; blocks > 0; --blocks, in += kBlock, out += kBlock) ecbLanes<1, Encrypt>(s, in, out);
}

// CBC and CFB decryption both combine block i with cipher block i - 1; `previous`
// carries that block from one group to the next, read before any output of the
// group is written.
template <std::size_t N>
QRN_AESNI_INLINE void cbcDecryptLanes(const Schedule& s, __m128i& previous, const std::uint8_t* in,
                                      std::uint8_t* out) {
    __m128i c[N], b[N];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) b[i] = c[i] = load(in + kBlock * i);
    decryptLanes(s, b);
    store(out, _mm_xor_si128(b[0], previous));
#pragma GCC unroll 8
    for (std::size_t i = 1; i < N; ++i) store(out + kBlock * i, _mm_xor_si128(b[i], c[i - 1]));
    previous = c[N - 1];
}

template <std::size_t N>
QRN_AESNI_INLINE void cfbDecryptLanes(const Schedule& s, __m128i& previous, const std::uint8_t* in,
                                      std::uint8_t* out) {
    __m128i c[N], b[N];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) c[i] = load(in + kBlock * i);
    b[0] = previous;
#pragma GCC unroll 8
    for (std::size_t i = 1; i < N; ++i) b[i] = c[i - 1];
    encryptLanes(s, b);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) store(out + kBlock * i, _mm_xor_si128(b[i], c[i]));
    previous = c[N - 1];
}

// CBC and CFB encryption are bound by the latency of one block's rounds. The
// round count is fixed at compile time, so the round keys stay in registers,
// and the whitening of the next block (round key 0, and for CBC its plain text)
// is folded into the last-round key of the block before: the chain then runs
// from AESENCLAST straight into the next AESENC, and the cipher block is
// recovered beside it.
//   CBC: next input = c ^ p' ^ k0, so AESENCLAST takes kLast ^ p' ^ k0 and
//        c = state ^ p' ^ k0.
//   CFB: next input = c ^ k0 with c = E(chain) ^ p, so AESENCLAST takes
//        kLast ^ p ^ k0 and c = state ^ k0.
template <bool Cfb>
struct ChainedEncryption {
    template <int Rounds>
    QRN_AESNI_INLINE static void run(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                                     std::uint8_t* out, std::size_t blocks) {
        __m128i k[Rounds + 1];
#pragma GCC unroll 15
        for (int r = 0; r <= Rounds; ++r) k[r] = load(s.enc[r]);
        __m128i state = _mm_xor_si128(load(chain), k[0]);
        if constexpr (!Cfb) state = _mm_xor_si128(state, load(in));
        __m128i cipher = state;
        for (; blocks > 0; --blocks, in += kBlock, out += kBlock) {
#pragma GCC unroll 15
            for (int r = 1; r < Rounds; ++r) state = _mm_aesenc_si128(state, k[r]);
            __m128i whitening = k[0];
            if constexpr (Cfb) {
                state = _mm_aesenclast_si128(
                    state, _mm_xor_si128(k[Rounds], _mm_xor_si128(load(in), k[0])));
            } else {
                whitening =
                    blocks > 1 ? _mm_xor_si128(load(in + kBlock), k[0]) : _mm_setzero_si128();
                state = _mm_aesenclast_si128(state, _mm_xor_si128(k[Rounds], whitening));
            }
            cipher = _mm_xor_si128(state, whitening);
            store(out, cipher);
        }
        store(chain, cipher);
    }
};

template <typename Mode>
QRN_AESNI_INLINE void withRounds(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                                 std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0) return;
    switch (s.rounds) {
        case 10:
            Mode::template run<10>(s, chain, in, out, blocks);
            break;
        case 12:
            Mode::template run<12>(s, chain, in, out, blocks);
            break;
        default:
            Mode::template run<14>(s, chain, in, out, blocks);
            break;
    }
}

// AES-128 round keys one from the other, after the AESENCLAST form of Intel's
// white paper, which is shorter on the dependency chain than AESKEYGENASSIST:
// with RotWord(w3) in all four columns ShiftRows changes nothing, so AESENCLAST
// with the round constant in every column gives SubWord(RotWord(w3)) ^ Rcon;
// two shifted XORs give every lane the XOR of the lanes below it.
QRN_AESNI_INLINE void expandKey128(const std::uint8_t* key, Schedule& s) {
    const __m128i rotateWord3 = _mm_set1_epi32(0x0c0f0e0d);
    __m128i roundKey = load(key);
    store(s.enc[0], roundKey);
    for (int r = 1; r <= 10; ++r) {
        const __m128i rcon = _mm_set1_epi32(rijndael::kRoundConstants[r - 1]);
        const __m128i t = _mm_aesenclast_si128(_mm_shuffle_epi8(roundKey, rotateWord3), rcon);
        roundKey = _mm_xor_si128(roundKey, _mm_slli_si128(roundKey, 4));
        roundKey = _mm_xor_si128(roundKey, _mm_slli_si128(roundKey, 8));
        roundKey = _mm_xor_si128(roundKey, t);
        store(s.enc[r], roundKey);
    }
}

// FIPS-197 section 5.2 over little-endian words, so the words in memory order
// are the round keys byte for byte: RotWord is a right rotation by one byte and
// the round constant goes into the low byte.
QRN_AESNI void expandAnyKey(const std::uint8_t* key, std::int32_t keyLength, Schedule& s) {
    const int keyWords = keyLength / 4;
    const int total = 4 * (keyWords + 7);
    std::uint32_t w[4 * (Schedule::kMaxRounds + 1)];
    std::memcpy(w, key, static_cast<std::size_t>(keyLength));
    for (int i = keyWords, inGroup = 0, group = 0; i < total; ++i) {
        std::uint32_t t = w[i - 1];
        if (inGroup == 0) {
            t = std::rotr(subWord(t), 8) ^ rijndael::kRoundConstants[group++];
        } else if (keyWords == 8 && inGroup == 4) {
            t = subWord(t);
        }
        w[i] = w[i - keyWords] ^ t;
        if (++inGroup == keyWords) inGroup = 0;
    }
    std::memcpy(s.enc, w, sizeof(std::uint32_t) * static_cast<std::size_t>(total));
    secureWipe(w, sizeof w);
}

// The decryption keys of the equivalent inverse cipher (FIPS-197 5.3.5).
QRN_AESNI void invertKeys(Schedule& s) {
    const int rounds = s.rounds;
    store(s.dec[0], load(s.enc[rounds]));
    for (int r = 1; r < rounds; ++r) store(s.dec[r], _mm_aesimc_si128(load(s.enc[rounds - r])));
    store(s.dec[rounds], load(s.enc[0]));
}

}  // namespace

// Keys of 16 bytes, which every data entry point and buffer-cipher call uses,
// take the shorter path.
QRN_AESNI void expandKey(const std::uint8_t* key, std::int32_t keyLength, Schedule& s) {
    if (keyLength == 16) {
        expandKey128(key, s);
    } else {
        expandAnyKey(key, keyLength, s);
    }
    s.rounds = keyLength / 4 + 6;
    invertKeys(s);
}

QRN_AESNI void encryptEcb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks) {
    ecb<true>(s, in, out, blocks);
}

QRN_AESNI void decryptEcb(const Schedule& s, const std::uint8_t* in, std::uint8_t* out,
                          std::size_t blocks) {
    ecb<false>(s, in, out, blocks);
}

QRN_AESNI void encryptCbc(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    withRounds<ChainedEncryption<false>>(s, chain, in, out, blocks);
}

QRN_AESNI void decryptCbc(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    __m128i previous = load(chain);
    for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlock, out += kLanes * kBlock) {
        cbcDecryptLanes<kLanes>(s, previous, in, out);
    }
    for (; blocks > 0; --blocks, in += kBlock, out += kBlock) {
        cbcDecryptLanes<1>(s, previous, in, out);
    }
    store(chain, previous);
}

QRN_AESNI void encryptCfb(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    withRounds<ChainedEncryption<true>>(s, chain, in, out, blocks);
}

QRN_AESNI void decryptCfb(const Schedule& s, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks) {
    __m128i previous = load(chain);
    for (; blocks >= kLanes; blocks -= kLanes, in += kLanes * kBlock, out += kLanes * kBlock) {
        cfbDecryptLanes<kLanes>(s, previous, in, out);
    }
    for (; blocks > 0; --blocks, in += kBlock, out += kBlock) {
        cfbDecryptLanes<1>(s, previous, in, out);
    }
    store(chain, previous);
}

}  // namespace qrn::aes::ni

#endif
