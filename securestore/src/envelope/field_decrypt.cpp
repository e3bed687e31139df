// decrypt_field_VB: one encrypted field, its key carried in a 128-byte envelope.
#include <string.h>

#include <cstdint>
#include <cstring>

#include "codec/hex.h"
#include "platform/secret_buffer.h"
#include "qrncrypto/qrncrypto.h"
#include "qrnsecurity/qrnsecurity.h"

namespace qrn::store {
namespace {

// Room for the longest key text and its terminator.
constexpr std::size_t kKeyBufferSize = 49;
constexpr std::uint32_t kKeyTextLength = 32;

}  // namespace
}  // namespace qrn::store

QRNSECURITY_API int32_t QRN_CALL decrypt_field_VB(const char* field, const char* keyEnvelope,
                                                  char* out) {
    using namespace qrn::store;
    if (field == nullptr || keyEnvelope == nullptr || out == nullptr) return QRNSEC_REFUSED;
    const std::size_t length = std::strlen(field);

    SecretBuffer key(kKeyBufferSize);
    if (!key.valid()) return QRNSEC_OUT_OF_MEMORY;
    const std::int32_t unpacked =
        deobfusc_data(reinterpret_cast<const unsigned char*>(keyEnvelope),
                      QRNSEC_KEY_ENVELOPE_LENGTH, key.data(), kKeyTextLength);
    if (unpacked != QRNSEC_OK) return unpacked;

    // A trailing odd character has no partner and is left out.
    const std::size_t half = length / 2;
    if (half < QRNSEC_MIN_TEXT) return QRNSEC_REFUSED;
    if (half > INT32_MAX / 2) return QRNSEC_OUT_OF_MEMORY;
    SecretBuffer plain(half);
    if (!plain.valid()) return QRNSEC_OUT_OF_MEMORY;
    hex_decode(reinterpret_cast<const unsigned char*>(field), static_cast<std::int32_t>(2 * half),
               plain.data(), 'A');
    const std::int32_t decrypted =
        AES_decrypt_data(plain.data(), static_cast<std::uint32_t>(half), key.data());
    if (decrypted != 0) return decrypted;

    std::memcpy(out, plain.data(), half);
    out[half] = '\0';
    return static_cast<std::int32_t>(strnlen(out, half));
}
