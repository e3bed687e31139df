#include "sha256/sha256_digest.h"

#include "base/byte_order.h"
#include "base/cpu_features.h"
#include "base/secure_wipe.h"
#include "sha256/sha256_compress.h"

#if defined(QRN_X86_PATHS) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <typeinfo>
#include <utility>

namespace qrn {

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
const std::uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

namespace {

[[gnu::always_inline]] inline std::uint32_t bigSigma0(std::uint32_t x) {
    return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}
[[gnu::always_inline]] inline std::uint32_t bigSigma1(std::uint32_t x) {
    return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}
// The message schedule with the round constants already added: word t is
// W[t] + K[t]. Words are extended four at a time, sixteen rounds ahead of the
// round that needs them. With SSE2 the vector work then overlaps the scalar
// rounds, which leaves the integer units to the rounds alone.
#if defined(QRN_X86_PATHS) && defined(__SSE2__)
class Schedule {
public:
    [[gnu::always_inline]] explicit Schedule(const std::uint8_t* block) {
        for (int i = 0; i < 4; ++i) {
            ring_[i] =
                byteSwap32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)));
            store(4 * i, ring_[i]);
        }
    }

    // Words First to First + 3. sigma1 of W[First - 2] and W[First - 1]
    // gives lanes 0 and 1; lanes 2 and 3 need sigma1 of those two new words.
    template <int First>
    [[gnu::always_inline]] void extend() {
        constexpr int kGroup = First / 4;
        const __m128i minus16 = ring_[kGroup & 3];
        const __m128i minus12 = ring_[(kGroup + 1) & 3];
        const __m128i minus8 = ring_[(kGroup + 2) & 3];
        const __m128i minus4 = ring_[(kGroup + 3) & 3];
        const __m128i minus15 =
            _mm_or_si128(_mm_srli_si128(minus16, 4), _mm_slli_si128(minus12, 12));
        const __m128i minus7 = _mm_or_si128(_mm_srli_si128(minus8, 4), _mm_slli_si128(minus4, 12));
        __m128i next = _mm_add_epi32(_mm_add_epi32(minus16, minus7), sigma0(minus15));
        next = _mm_add_epi32(next, sigma1(_mm_srli_si128(minus4, 8)));
        next = _mm_add_epi32(next, sigma1(_mm_slli_si128(next, 8)));
        ring_[kGroup & 3] = next;
        store(First, next);
    }

    std::uint32_t operator[](int t) const { return words_[t]; }

private:
    [[gnu::always_inline]] static __m128i sigma0(__m128i x) {
        return _mm_xor_si128(
            _mm_xor_si128(_mm_xor_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)),
                          _mm_xor_si128(_mm_srli_epi32(x, 18), _mm_slli_epi32(x, 14))),
            _mm_srli_epi32(x, 3));
    }
    [[gnu::always_inline]] static __m128i sigma1(__m128i x) {
        return _mm_xor_si128(
            _mm_xor_si128(_mm_xor_si128(_mm_srli_epi32(x, 17), _mm_slli_epi32(x, 15)),
                          _mm_xor_si128(_mm_srli_epi32(x, 19), _mm_slli_epi32(x, 13))),
            _mm_srli_epi32(x, 10));
    }
    [[gnu::always_inline]] void store(int first, __m128i w) {
        const __m128i k =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + first));
        _mm_store_si128(reinterpret_cast<__m128i*>(words_ + first), _mm_add_epi32(w, k));
    }

    __m128i ring_[4];  // the last sixteen words, four to a vector
    alignas(16) std::uint32_t words_[64];
};

#else

[[gnu::always_inline]] inline std::uint32_t smallSigma0(std::uint32_t x) {
    return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3);
}
[[gnu::always_inline]] inline std::uint32_t smallSigma1(std::uint32_t x) {
    return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
}

class Schedule {
public:
    [[gnu::always_inline]] explicit Schedule(const std::uint8_t* block) {
        for (int t = 0; t < 16; ++t) {
            ring_[t] = loadBe32(block + 4 * t);
            words_[t] = ring_[t] + kSha256RoundConstants[t];
        }
    }

    template <int First>
    [[gnu::always_inline]] void extend() {
        for (int t = First; t < First + 4; ++t) {
            ring_[t & 15] += smallSigma1(ring_[(t - 2) & 15]) + ring_[(t - 7) & 15] +
                             smallSigma0(ring_[(t - 15) & 15]);
            words_[t] = ring_[t & 15] + kSha256RoundConstants[t];
        }
    }

    std::uint32_t operator[](int t) const { return words_[t]; }

private:
    std::uint32_t ring_[16];  // the last sixteen words
    std::uint32_t words_[64];
};

#endif

// One round with the working variables renamed instead of moved: the caller
// rotates the argument order, so only d and h change.
template <int Round>
[[gnu::always_inline]] inline void round(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                         std::uint32_t& d, std::uint32_t e, std::uint32_t f,
                                         std::uint32_t g, std::uint32_t& h, Schedule& w) {
    if constexpr (Round % 4 == 0 && Round + 16 < 64) {
        w.extend<Round + 16>();
    }
    const std::uint32_t t1 = h + bigSigma1(e) + (g ^ (e & (f ^ g))) + w[Round];
    const std::uint32_t t2 = bigSigma0(a) + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
}

template <int First>
[[gnu::always_inline]] inline void eightRounds(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                                               std::uint32_t& d, std::uint32_t& e, std::uint32_t& f,
                                               std::uint32_t& g, std::uint32_t& h, Schedule& w) {
    round<First>(a, b, c, d, e, f, g, h, w);
    round<First + 1>(h, a, b, c, d, e, f, g, w);
    round<First + 2>(g, h, a, b, c, d, e, f, w);
    round<First + 3>(f, g, h, a, b, c, d, e, w);
    round<First + 4>(e, f, g, h, a, b, c, d, w);
    round<First + 5>(d, e, f, g, h, a, b, c, w);
    round<First + 6>(c, d, e, f, g, h, a, b, w);
    round<First + 7>(b, c, d, e, f, g, h, a, w);
}

template <int... Eights>
[[gnu::always_inline]] inline void allRounds(std::uint32_t* state, Schedule& w,
                                             std::integer_sequence<int, Eights...>) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    (eightRounds<8 * Eights>(a, b, c, d, e, f, g, h, w), ...);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

constexpr std::uint8_t kPadding[2 * Sha256Digest::kBlockSize] = {0x80};

}  // namespace

void sha256CompressPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Schedule w(blocks + 64 * i);
        allRounds(state, w, std::make_integer_sequence<int, 8>());
    }
}

Sha256Compress sha256Compressor() {
#if defined(QRN_X86_PATHS)
    if (cpu::active().sha) {
        return sha256CompressShaNi;
    }
#endif
    return sha256CompressPortable;
}

Sha256Digest::~Sha256Digest() {
    secureWipeObject(count_);
    secureWipeObject(state_);
    secureWipeObject(buffer_);
}

void Sha256Digest::init() {
    count_[0] = 0;
    count_[1] = 0;
    // First 32 bits of the fractional parts of the square roots of the first 8 primes.
    state_[0] = 0x6a09e667;
    state_[1] = 0xbb67ae85;
    state_[2] = 0x3c6ef372;
    state_[3] = 0xa54ff53a;
    state_[4] = 0x510e527f;
    state_[5] = 0x9b05688c;
    state_[6] = 0x1f83d9ab;
    state_[7] = 0x5be0cd19;
}

void Sha256Digest::transform(const std::uint8_t* block) {
    sha256Compressor()(state_, block, 1);
}

void Sha256Digest::update(const std::uint8_t* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    std::uint32_t used = count_[0] & (kBlockSize - 1);
    count_[0] += length;
    if (count_[0] < length) {
        ++count_[1];
    }

    std::uint32_t done = 0;
    if (used > 0 && used + length >= kBlockSize) {
        done = kBlockSize - used;
        std::memcpy(buffer_ + used, data, done);
        transform(buffer_);
        used = 0;
    }
    const std::uint32_t wholeBlocks = (length - done) / kBlockSize;
    // The class's own compression takes the whole run in one call, which keeps
    // the state in registers from one block to the next; a derived digest may
    // have replaced transform. The type descriptions are compared by address:
    // two different types never share one, and a second copy of this class's
    // would only cost the faster path.
    if (&typeid(*this) == &typeid(Sha256Digest)) {
        sha256Compressor()(state_, data + done, wholeBlocks);
        done += wholeBlocks * kBlockSize;
    }
    for (; length - done >= kBlockSize; done += kBlockSize) {
        transform(data + done);
    }
    std::memcpy(buffer_ + used, data + done, length - done);
}

void Sha256Digest::final(std::uint8_t* output) {
    std::uint8_t bitCount[8];
    storeBe32(bitCount, (count_[1] << 3) | (count_[0] >> 29));
    storeBe32(bitCount + 4, count_[0] << 3);

    const std::uint32_t used = count_[0] & (kBlockSize - 1);
    update(kPadding, used <= 55 ? 56 - used : 120 - used);
    update(bitCount, sizeof bitCount);

    if (output == nullptr) {
        return;
    }
    for (int i = 0; i < 8; ++i) {
        storeBe32(output + 4 * i, state_[i]);
    }
}

}  // namespace qrn
