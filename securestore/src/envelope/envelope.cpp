// The scatter envelope: a source spread at a fixed stride over random
// hexadecimal filler, closed by a nine-character trailer "%c%04d%04d" holding
// the first source byte k, the source length XOR k and the stride XOR k.
#include <cstdint>
#include <cstdio>

#include "codec/decimal_field.h"
#include "codec/hex.h"
#include "qrnsecurity/qrnsecurity.h"
#include "random/generator.h"

namespace qrn::store {
namespace {

constexpr std::uint32_t kTrailerLength = 9;
constexpr std::uint32_t kFieldWidth = 4;
constexpr std::int32_t kLargestField = 9999;

// Fills dst[0, 2 * (m / 2)) with freshly seeded random hexadecimal characters,
// one draw per character pair.
void fill_with_random_hex(unsigned char* dst, std::uint32_t m) {
    constexpr std::uint32_t kChunk = 256;
    unsigned char chunk[kChunk];
    seed_random();
    for (std::uint32_t done = 0, total = m / 2; done < total;) {
        const std::uint32_t count = total - done < kChunk ? total - done : kChunk;
        next_random_bytes(chunk, count);
        hex_encode(chunk, static_cast<std::int32_t>(count), dst + 2 * done, 'A');
        done += count;
    }
}

// Refuses everything the trailer cannot describe: a key byte that is not a
// single seven-bit character, numbers outside four digits, or a stride of 0.
bool trailer_fits(const unsigned char* src, std::uint32_t n, std::uint32_t m) {
    if (src[0] >= 0x80) return false;
    if (std::uint64_t{m} < std::uint64_t{n} + kTrailerLength) return false;
    const std::uint32_t stride = (m - kTrailerLength) / n;
    const std::uint32_t k = src[0];
    return (n ^ k) <= kLargestField && (stride ^ k) <= kLargestField;
}

}  // namespace
}  // namespace qrn::store

QRNSECURITY_API int32_t obfusc_data(const unsigned char* src, uint32_t n, unsigned char* dst,
                                    uint32_t m) {
    using namespace qrn::store;
    if (src == nullptr || dst == nullptr || n == 0 || m == 0) return QRNSEC_REFUSED;
    if (4 * std::uint64_t{n} > m) return QRNSEC_REFUSED;
    if (!trailer_fits(src, n, m)) return QRNSEC_REFUSED;

    fill_with_random_hex(dst, m);
    const std::uint32_t stride = (m - kTrailerLength) / n;
    for (std::uint32_t i = 0; i < n; ++i) dst[std::uint64_t{i} * stride] = src[i];

    const int k = src[0];
    char trailer[kTrailerLength + 1];
    std::snprintf(trailer, sizeof trailer, "%c%04d%04d", k, static_cast<int>(n ^ k),
                  static_cast<int>(stride ^ k));
    for (std::uint32_t i = 0; i < kTrailerLength; ++i) dst[m - kTrailerLength + i] = trailer[i];
    return QRNSEC_OK;
}

QRNSECURITY_API int32_t deobfusc_data(const unsigned char* env, uint32_t m, unsigned char* dst,
                                      uint32_t cap) {
    using namespace qrn::store;
    if (env == nullptr || dst == nullptr || m == 0 || cap == 0) return QRNSEC_REFUSED;
    if (m < kTrailerLength) return QRNSEC_BAD_ENVELOPE;

    const unsigned char* trailer = env + m - kTrailerLength;
    const std::int32_t k = static_cast<std::int8_t>(trailer[0]);
    const std::int64_t count = read_decimal_field(trailer + 1, kFieldWidth) ^ k;
    const std::int64_t stride = read_decimal_field(trailer + 1 + kFieldWidth, kFieldWidth) ^ k;
    if (count <= 0 || count > cap) return QRNSEC_BAD_ENVELOPE;
    if (stride <= 0 || stride > m) return QRNSEC_BAD_ENVELOPE;
    if ((count - 1) * stride >= m) return QRNSEC_BAD_ENVELOPE;

    for (std::int64_t i = 0; i < count; ++i) dst[i] = env[i * stride];
    return QRNSEC_OK;
}
