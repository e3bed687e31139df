#include "sha256/sha256_digest.h"

#include <bit>
#include <cstring>

namespace qrn {
namespace {

std::uint32_t loadBe32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) {
        v = __builtin_bswap32(v);
    }
    return v;
}

void storeBe32(std::uint8_t* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        v = __builtin_bswap32(v);
    }
    std::memcpy(p, &v, sizeof v);
}

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

std::uint32_t bigSigma0(std::uint32_t x) {
    return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}
std::uint32_t bigSigma1(std::uint32_t x) {
    return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}
std::uint32_t smallSigma0(std::uint32_t x) {
    return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3);
}
std::uint32_t smallSigma1(std::uint32_t x) {
    return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10);
}

// One round with the working variables renamed instead of moved: the caller
// rotates the argument order, so only d and h change.
inline void round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d,
                  std::uint32_t e, std::uint32_t f, std::uint32_t g, std::uint32_t& h,
                  std::uint32_t kw) {
    const std::uint32_t t1 = h + bigSigma1(e) + (g ^ (e & (f ^ g))) + kw;
    const std::uint32_t t2 = bigSigma0(a) + ((a & b) | (c & (a | b)));
    d += t1;
    h = t1 + t2;
}

constexpr std::uint8_t kPadding[2 * Sha256Digest::kBlockSize] = {0x80};

}  // namespace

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
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t) {
        w[t] = loadBe32(block + 4 * t);
    }
    for (int t = 16; t < 64; ++t) {
        w[t] = smallSigma1(w[t - 2]) + w[t - 7] + smallSigma0(w[t - 15]) + w[t - 16];
    }

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
#pragma GCC unroll 8
    for (int t = 0; t < 64; t += 8) {
        round(a, b, c, d, e, f, g, h, kRoundConstants[t] + w[t]);
        round(h, a, b, c, d, e, f, g, kRoundConstants[t + 1] + w[t + 1]);
        round(g, h, a, b, c, d, e, f, kRoundConstants[t + 2] + w[t + 2]);
        round(f, g, h, a, b, c, d, e, kRoundConstants[t + 3] + w[t + 3]);
        round(e, f, g, h, a, b, c, d, kRoundConstants[t + 4] + w[t + 4]);
        round(d, e, f, g, h, a, b, c, kRoundConstants[t + 5] + w[t + 5]);
        round(c, d, e, f, g, h, a, b, kRoundConstants[t + 6] + w[t + 6]);
        round(b, c, d, e, f, g, h, a, kRoundConstants[t + 7] + w[t + 7]);
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    state_[5] += f;
    state_[6] += g;
    state_[7] += h;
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
