#include "sha1/sha1_digest.h"

#include <bit>
#include <cstdio>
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

// The four groups of twenty steps differ in their boolean function and constant.
struct Choose {
    static constexpr std::uint32_t kConstant = 0x5A827999;
    static std::uint32_t f(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return d ^ (b & (c ^ d));
    }
};

struct Parity {
    static constexpr std::uint32_t kConstant = 0x6ED9EBA1;
    static std::uint32_t f(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; }
};

struct Majority {
    static constexpr std::uint32_t kConstant = 0x8F1BBCDC;
    static std::uint32_t f(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return (b & c) | (d & (b | c));
    }
};

struct LastParity {
    static constexpr std::uint32_t kConstant = 0xCA62C1D6;
    static std::uint32_t f(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; }
};

// One step with the working variables renamed instead of moved: the caller
// rotates the argument order.
template <class Group>
inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t& e, std::uint32_t w) {
    e += std::rotl(a, 5) + Group::f(b, c, d) + Group::kConstant + w;
    b = std::rotl(b, 30);
}

template <class Group>
inline void twentySteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                        std::uint32_t& e, const std::uint32_t* w) {
#pragma GCC unroll 4
    for (int i = 0; i < 20; i += 5) {
        step<Group>(a, b, c, d, e, w[i]);
        step<Group>(e, a, b, c, d, w[i + 1]);
        step<Group>(d, e, a, b, c, w[i + 2]);
        step<Group>(c, d, e, a, b, w[i + 3]);
        step<Group>(b, c, d, e, a, w[i + 4]);
    }
}

const std::uint8_t kZeros[Sha1Digest::kBlockSize] = {};

constexpr char kUnknownReportType[] = "Error: Unknown report type!";

// Longest report: twenty three-digit numbers and nineteen spaces.
constexpr std::size_t kLongestReport = 20 * 3 + 19;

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
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = loadBe32(block + 4 * t);
    }
    for (int t = 16; t < 80; ++t) {
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }

    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    twentySteps<Choose>(a, b, c, d, e, w);
    twentySteps<Parity>(a, b, c, d, e, w + 20);
    twentySteps<Majority>(a, b, c, d, e, w + 40);
    twentySteps<LastParity>(a, b, c, d, e, w + 60);
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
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
    std::uint8_t piece[8000];
    std::size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        update(piece, static_cast<std::uint32_t>(got));
    }
    const bool complete = std::ferror(file) == 0;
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
