#include "sha1/sha1_digest.h"

#include "base/byte_order.h"
#include "base/cpu_features.h"
#include "base/secure_wipe.h"
#include "sha1/sha1_compress.h"

#if defined(QRN_X86_PATHS) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace qrn {
namespace {

constexpr std::uint32_t kConstants[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// The message schedule of one block with each group's constant already
// added: word t is W[t] + K[t / 20]. It is built in twenty pieces of four
// words, so that the next block's schedule can be built a piece every four
// steps of the current block: with SSE2 the vector work then runs beside the
// scalar steps, off their dependency chain, and each word is stored long
// before a step loads it.
class Schedule {
public:
    static constexpr int kPieces = 20;

    template <int Piece>
    [[gnu::always_inline]] void build(const std::uint8_t* block) {
        constexpr int kFirst = 4 * Piece;
#if defined(QRN_X86_PATHS) && defined(__SSE2__)
        if constexpr (Piece < 4) {
            ring_[Piece] =
                byteSwap32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * Piece)));
        } else {
            // Lane 3 needs W[kFirst], computed in lane 0 of the same vector: it
            // is left out at first and folded in afterwards, as ROTL1(W[kFirst])
            // is ROTL2 of lane 0's sum.
            const __m128i minus16 = ring_[Piece & 3];
            const __m128i minus12 = ring_[(Piece + 1) & 3];
            const __m128i minus14 = _mm_castpd_si128(
                _mm_shuffle_pd(_mm_castsi128_pd(minus16), _mm_castsi128_pd(minus12), 1));
            const __m128i sum = _mm_xor_si128(
                _mm_xor_si128(minus16, minus14),
                _mm_xor_si128(ring_[(Piece + 2) & 3], _mm_srli_si128(ring_[(Piece + 3) & 3], 4)));
            ring_[Piece & 3] =
                _mm_xor_si128(rotateLeft(sum, 1), rotateLeft(_mm_slli_si128(sum, 12), 2));
        }
        const __m128i k = _mm_set1_epi32(static_cast<int>(kConstants[kFirst / 20]));
        _mm_store_si128(reinterpret_cast<__m128i*>(words_ + kFirst),
                        _mm_add_epi32(ring_[Piece & 3], k));
#else
        for (int t = kFirst; t < kFirst + 4; ++t) {
            ring_[t & 15] = t < 16 ? loadBe32(block + 4 * t)
                                   : std::rotl(ring_[(t - 3) & 15] ^ ring_[(t - 8) & 15] ^
                                                   ring_[(t - 14) & 15] ^ ring_[t & 15],
                                               1);
            words_[t] = ring_[t & 15] + kConstants[t / 20];
        }
#endif
    }

    template <int... Pieces>
    [[gnu::always_inline]] void buildAll(const std::uint8_t* block,
                                         std::integer_sequence<int, Pieces...>) {
        (build<Pieces>(block), ...);
    }

    std::uint32_t operator[](int t) const {
        return words_[t];
    }

private:
#if defined(QRN_X86_PATHS) && defined(__SSE2__)
    [[gnu::always_inline]] static __m128i rotateLeft(__m128i x, int n) {
        return _mm_or_si128(_mm_slli_epi32(x, n), _mm_srli_epi32(x, 32 - n));
    }

    __m128i ring_[4];  // the last sixteen words, four to a vector
#else
    std::uint32_t ring_[16];  // the last sixteen words
#endif
    alignas(16) std::uint32_t words_[80];
};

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

// One step with the working variables renamed instead of moved: the caller
// rotates the argument order. Every fourth step also builds a piece of the
// next block's schedule, when there is a next block.
template <int Step>
[[gnu::always_inline]] inline void step(std::uint32_t a, std::uint32_t& b, std::uint32_t c,
                                        std::uint32_t d, std::uint32_t& e, const Schedule& schedule,
                                        Schedule& next, const std::uint8_t* nextBlock) {
    if constexpr (Step % 4 == 0) {
        if (nextBlock != nullptr) {
            next.build<Step / 4>(nextBlock);
        }
    }
    e += std::rotl(a, 5) + mix<Step>(b, c, d) + schedule[Step];
    b = std::rotl(b, 30);
}

template <int First>
[[gnu::always_inline]] inline void fiveSteps(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c,
                                             std::uint32_t& d, std::uint32_t& e,
                                             const Schedule& schedule, Schedule& next,
                                             const std::uint8_t* nextBlock) {
    step<First>(a, b, c, d, e, schedule, next, nextBlock);
    step<First + 1>(e, a, b, c, d, schedule, next, nextBlock);
    step<First + 2>(d, e, a, b, c, schedule, next, nextBlock);
    step<First + 3>(c, d, e, a, b, schedule, next, nextBlock);
    step<First + 4>(b, c, d, e, a, schedule, next, nextBlock);
}

template <int... Fives>
[[gnu::always_inline]] inline void allSteps(std::uint32_t* state, const Schedule& schedule,
                                            Schedule& next, const std::uint8_t* nextBlock,
                                            std::integer_sequence<int, Fives...>) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    (fiveSteps<5 * Fives>(a, b, c, d, e, schedule, next, nextBlock), ...);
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

}  // namespace

// The two schedules are separate variables, not an array indexed by block, so
// the compiler keeps the one being built in registers: indexed, the same code
// ran a third slower. `odd` starts zeroed only because GCC cannot see that it is
// always built before it is read.
void sha1CompressPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) {
    Schedule even, odd{};
    even.buildAll(blocks, std::make_integer_sequence<int, Schedule::kPieces>());
    for (std::size_t i = 0; i < count; i += 2) {
        const std::uint8_t* second = i + 1 < count ? blocks + 64 * (i + 1) : nullptr;
        allSteps(state, even, odd, second, std::make_integer_sequence<int, 16>());
        if (second == nullptr) {
            break;
        }
        const std::uint8_t* third = i + 2 < count ? blocks + 64 * (i + 2) : nullptr;
        allSteps(state, odd, even, third, std::make_integer_sequence<int, 16>());
    }
}

Sha1Compress sha1Compressor() {
#if defined(QRN_X86_PATHS)
    if (cpu::active().sha) {
        return sha1CompressShaNi;
    }
#endif
    return sha1CompressPortable;
}

Sha1Digest::~Sha1Digest() {
    secureWipeObject(*this);
}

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
    sha1Compressor()(state_, block, 1);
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
        const std::uint32_t blocks = (length - done) / kBlockSize;
        if (blocks > 0) {
            sha1Compressor()(state_, data + done, blocks);
            done += blocks * kBlockSize;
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
    secureWipeObject(piece);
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

    secureWipeObject(buffer_);
    secureWipeObject(state_);
    secureWipeObject(count_);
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
