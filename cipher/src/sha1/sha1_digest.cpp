#include "sha1/sha1_digest.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace qrn {
namespace {

[[gnu::always_inline]] inline std::uint32_t loadBe32(const std::uint8_t* p) {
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

constexpr std::uint32_t kConstants[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// The boolean function of each group of twenty steps.
template <int Step>
[[gnu::always_inline]] inline std::uint32_t mix(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    if constexpr (Step < 20) {
        return d ^ (b & (c ^ d));
    } else if constexpr (Step >= 40 && Step < 60) {
        return (b & c) + (d & (b ^ c));  // majority; the two terms share no bit
    } else {
        return b ^ c ^ d;
    }
}

// The message schedule lives in a ring of sixteen words and is extended one
// word per step, inside the unrolled steps: a separate expansion loop gets
// vectorised by the compiler into overlapping loads that stall, and an SSE2
// expansion measured no faster than this.
template <int Step>
[[gnu::always_inline]] inline std::uint32_t scheduleWord(std::uint32_t* w) {
    if constexpr (Step >= 16) {
        w[Step & 15] = std::rotl(
            w[(Step - 3) & 15] ^ w[(Step - 8) & 15] ^ w[(Step - 14) & 15] ^ w[Step & 15], 1);
    }
    return w[Step & 15];
}

// One step with the working variables renamed instead of moved: the caller
// rotates the argument order.
template <int Step>
[[gnu::always_inline]] inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c,
                                        std::uint32_t d, std::uint32_t& e, std::uint32_t* w) {
    e += std::rotl(a, 5) + mix<Step>(b, c, d) + kConstants[Step / 20] + scheduleWord<Step>(w);
    b = std::rotl(b, 30);
}

template <int First>
[[gnu::always_inline]] inline void fiveSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                                             std::uint32_t& d, std::uint32_t& e, std::uint32_t* w) {
    step<First>(a, b, c, d, e, w);
    step<First + 1>(e, a, b, c, d, w);
    step<First + 2>(d, e, a, b, c, w);
    step<First + 3>(c, d, e, a, b, w);
    step<First + 4>(b, c, d, e, a, w);
}

template <int... Fives>
[[gnu::always_inline]] inline void allSteps(std::uint32_t* state, std::uint32_t* w,
                                            std::integer_sequence<int, Fives...>) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    (fiveSteps<5 * Fives>(a, b, c, d, e, w), ...);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

const std::uint8_t kZeros[Sha1Digest::kBlockSize] = {};

constexpr char kUnknownReportType[] = "Error: Unknown report type!";

// Longest report: twenty three-digit numbers and nineteen spaces.
constexpr std::size_t kLongestReport = 20 * 3 + 19;

// Built twice, for the baseline instruction set and for processors with
// BMI2 and AVX2, whose three-operand rotates save register copies; the
// loader picks the version once.
__attribute__((target_clones("default", "arch=x86-64-v3"))) void compress(
    std::uint32_t* state, const std::uint8_t* block) {
    std::uint32_t w[16];
    for (int t = 0; t < 16; ++t) {
        w[t] = loadBe32(block + 4 * t);
    }
    allSteps(state, w, std::make_integer_sequence<int, 16>());
}

}  // namespace

void Sha1Digest::reset() {
    state_[0] = 0x67452301;
    state_[1] = 0xEFCDAB89;
    state_[2] = 0x98BADCFE;
    state_[3] = 0x10325476;
    state_[4] = 0xC3D2E1F0;
    count_[0] = 0;
    count_[1] = 0;
}

void Sha1Digest::transform(const std::uint8_t* block) {
    compress(state_, block);
}

void Sha1Digest::update(const std::uint8_t* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    std::uint32_t used = (count_[0] >> 3) & (kBlockSize - 1);
    const std::uint32_t lowBits = length << 3;
    count_[0] += lowBits;
    if (count_[0] < lowBits) {
        ++count_[1];
    }
    count_[1] += length >> 29;

    std::uint32_t done = 0;
    if (used + length >= kBlockSize) {
        done = kBlockSize - used;
        std::memcpy(buffer_ + used, data, done);
        transform(buffer_);
        for (; length - done >= kBlockSize; done += kBlockSize) {
            transform(data + done);
        }
        used = 0;
    }
    std::memcpy(buffer_ + used, data + done, length - done);
}

bool Sha1Digest::hashFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Reading exactly the measured size keeps a device that never ends, or a
    // file that grows meanwhile, from running on without bound.
    bool complete = std::fseek(file, 0, SEEK_END) == 0;
    long remaining = complete ? std::ftell(file) : -1;
    complete = remaining >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    std::uint8_t piece[8000];
    while (complete && remaining > 0) {
        const std::size_t wanted = std::min<std::size_t>(sizeof piece, remaining);
        complete = std::fread(piece, 1, wanted, file) == wanted;
        if (complete) {
            update(piece, static_cast<std::uint32_t>(wanted));
            remaining -= static_cast<long>(wanted);
        }
    }
    std::fclose(file);
    return complete;
}

void Sha1Digest::final() {
    std::uint8_t bitCount[8];
    storeBe32(bitCount, count_[1]);
    storeBe32(bitCount + 4, count_[0]);

    const std::uint8_t marker = 0x80;
    update(&marker, 1);
    const std::uint32_t used = (count_[0] >> 3) & (kBlockSize - 1);
    const std::uint32_t zeros = used <= 56 ? 56 - used : kBlockSize + 56 - used;
    update(kZeros, zeros);
    update(bitCount, sizeof bitCount);

    for (int i = 0; i < 5; ++i) {
        storeBe32(digest_ + 4 * i, state_[i]);
    }

    std::memset(buffer_, 0, sizeof buffer_);
    std::memset(state_, 0, sizeof state_);
    std::memset(count_, 0, sizeof count_);
    transform(buffer_);
}

bool Sha1Digest::reportHash(char* text, std::size_t capacity, std::uint8_t reportType) const {
    if (text == nullptr) {
        return false;
    }
    const std::size_t oldLength = strnlen(text, capacity);
    if (oldLength == capacity) {
        return false;
    }

    if (reportType != kReportHex && reportType != kReportDigits) {
        if (sizeof kUnknownReportType > capacity) {
            return false;
        }
        std::memcpy(text, kUnknownReportType, sizeof kUnknownReportType);
        return true;
    }

    char report[kLongestReport + 1];
    std::size_t length = 0;
    for (std::size_t i = 0; i < kDigestSize; ++i) {
        const char* format =
            reportType == kReportHex ? (i == 0 ? "%02X" : " %02X") : (i == 0 ? "%u" : " %u");
        length += std::snprintf(report + length, sizeof report - length, format,
                                static_cast<unsigned>(digest_[i]));
    }
    if (oldLength + length + 1 > capacity) {
        return false;
    }
    std::memcpy(text + oldLength, report, length + 1);
    return true;
}

void Sha1Digest::getHash(std::uint8_t* destination) const {
    if (destination != nullptr) {
        std::memcpy(destination, digest_, kDigestSize);
    }
}

}  // namespace qrn
