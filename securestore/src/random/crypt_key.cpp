// make_crypt_key: a fresh random key as upper-case hexadecimal text.
#include <array>
#include <cstdint>

#include "codec/hex.h"
#include "platform/secret_buffer.h"
#include "qrnsecurity/qrnsecurity.h"
#include "random/generator.h"

namespace qrn::store {
namespace {

constexpr std::uint32_t kKeyTypeCount = 6;
// Key bytes per type: single DES, triple DES, single DES, triple DES, AES-128, AES-128.
constexpr std::array<std::uint32_t, kKeyTypeCount> kKeyBytes = {8, 24, 8, 24, 16, 16};
constexpr std::uint32_t kLargestKey = 24;

}  // namespace
}  // namespace qrn::store

QRNSECURITY_API int32_t make_crypt_key(char* out, uint16_t length, uint32_t type) {
    using namespace qrn::store;
    if (out == nullptr) return QRNSEC_NULL_BUFFER;
    if (type >= kKeyTypeCount) return QRNSEC_REFUSED;
    const std::uint32_t keyBytes = kKeyBytes[type];
    if (length < 2 * keyBytes) return QRNSEC_KEY_FAILED;

    std::array<unsigned char, kLargestKey> key{};
    seed_random();
    next_random_bytes(key.data(), keyBytes);
    hex_encode(key.data(), static_cast<std::int32_t>(keyBytes),
               reinterpret_cast<unsigned char*>(out), 'A');
    wipe(key.data(), key.size());
    return QRNSEC_OK;
}
