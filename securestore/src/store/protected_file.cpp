// The protected file: "ABAFA" followed by one scatter envelope (stride 3) whose
// source is a 32-character key text and the AES cipher text, both as
// upper-case hexadecimal. For L plain bytes the file is 133 + 8L bytes long.
#include <cstdint>
#include <cstring>

#include "access/access_check.h"
#include "codec/hex.h"
#include "platform/secret_buffer.h"
#include "qrncrypto/qrncrypto.h"
#include "qrnsecurity/qrnsecurity.h"
#include "store/file_replacement.h"
#include "store/read_only_file.h"

namespace qrn::store {
namespace {

constexpr unsigned char kMagic[] = {'A', 'B', 'A', 'F', 'A'};
constexpr std::size_t kMagicLength = sizeof kMagic;
constexpr std::size_t kKeyBufferSize = 49;
constexpr std::size_t kKeyTextLength = 32;
constexpr std::uint32_t kAes128KeyType = 5;
constexpr std::size_t kEnvelopeFactor = 4;

constexpr std::size_t source_length(std::size_t textLength) {
    return kKeyTextLength + 2 * textLength;
}
constexpr std::size_t file_length(std::size_t textLength) {
    return kMagicLength + kEnvelopeFactor * source_length(textLength);
}

// The trailer's count is four decimal digits XOR a seven-bit key character, so
// no writer can describe a longer source. Our writer stops at QRNSEC_MAX_TEXT,
// where every key character fits, but other writers' files of up to 5015 bytes
// are readable whenever their key character happens to fit, and must stay so.
constexpr std::size_t kLargestSource = 9999 | 0x7F;
constexpr std::int64_t kLargestFile = kMagicLength + kEnvelopeFactor * (kLargestSource + 1) - 1;

// Builds the whole file image in memory; QRNSEC_OK or the failure's code.
std::int32_t build_file_image(const unsigned char* cipher, std::size_t length,
                              const unsigned char* keyText, SecretBuffer& image) {
    const std::size_t n = source_length(length);
    SecretBuffer source(n);
    if (!source.valid() || !image.valid()) return QRNSEC_OUT_OF_MEMORY;
    std::memcpy(source.data(), keyText, kKeyTextLength);
    hex_encode(cipher, static_cast<std::int32_t>(length), source.data() + kKeyTextLength, 'A');

    std::memcpy(image.data(), kMagic, kMagicLength);
    const auto m = static_cast<std::uint32_t>(kEnvelopeFactor * n);
    const std::int32_t scattered =
        obfusc_data(source.data(), static_cast<std::uint32_t>(n), image.data() + kMagicLength, m);
    return scattered < 0 ? QRNSEC_BAD_ENVELOPE : QRNSEC_OK;
}

std::int32_t write_protected(const char* path, unsigned char* data, std::int32_t length,
                             const char* code) {
    if (check_access_code(code) != 0) return QRNSEC_REFUSED;
    FileReplacement file(path);
    if (!file.opened()) return QRNSEC_FILE_ERROR;

    SecretBuffer key(kKeyBufferSize);
    if (!key.valid()) return QRNSEC_OUT_OF_MEMORY;
    if (make_crypt_key(key.chars(), kKeyBufferSize, kAes128KeyType) != QRNSEC_OK)
        return QRNSEC_KEY_FAILED;
    if (data == nullptr || length < QRNSEC_MIN_TEXT) return QRNSEC_REFUSED;
    // Longer texts would overflow the trailer's count and could never be read back.
    if (length > QRNSEC_MAX_TEXT) return QRNSEC_BAD_ENVELOPE;

    // Encrypted in a copy: the caller's buffer takes the cipher text only once
    // the file is in place, so a failed write leaves it as it was.
    const auto size = static_cast<std::size_t>(length);
    SecretBuffer cipher(size);
    if (!cipher.valid()) return QRNSEC_OUT_OF_MEMORY;
    std::memcpy(cipher.data(), data, size);
    const std::int32_t encrypted =
        AES_encrypt_data(cipher.data(), static_cast<std::uint32_t>(size), key.data());
    if (encrypted != 0) return encrypted;

    SecretBuffer image(file_length(size));
    const std::int32_t built = build_file_image(cipher.data(), size, key.data(), image);
    if (built != QRNSEC_OK) return built;
    if (!file.commit(image.data(), image.size())) return QRNSEC_FILE_ERROR;

    std::memcpy(data, cipher.data(), size);
    return length;
}

// Gathers the envelope's source, refusing shapes that no writer produces.
std::int32_t unpack_envelope(const unsigned char* envelope, std::size_t size,
                             SecretBuffer& source) {
    if (!source.valid()) return QRNSEC_OUT_OF_MEMORY;
    const std::int32_t gathered =
        deobfusc_data(envelope, static_cast<std::uint32_t>(size), source.data(),
                      static_cast<std::uint32_t>(source.size()));
    return gathered == QRNSEC_BAD_ENVELOPE ? QRNSEC_FILE_ERROR : gathered;
}

// Decodes and decrypts the cipher text behind the key text into data, which
// is written only when the whole text is there.
std::int32_t decrypt_source(const SecretBuffer& source, std::size_t length, unsigned char* data) {
    SecretBuffer key(kKeyBufferSize);
    SecretBuffer plain(length);
    if (!key.valid() || !plain.valid()) return QRNSEC_OUT_OF_MEMORY;
    std::memcpy(key.data(), source.data(), kKeyTextLength);
    hex_decode(source.data() + kKeyTextLength, static_cast<std::int32_t>(2 * length), plain.data(),
               'A');
    if (AES_decrypt_data(plain.data(), static_cast<std::uint32_t>(length), key.data()) != 0)
        return QRNSEC_READ_REFUSED;

    std::memcpy(data, plain.data(), length);
    return static_cast<std::int32_t>(length);
}

std::int32_t read_protected(const char* path, unsigned char* data, std::int32_t capacity,
                            const char* code) {
    if (check_access_code(code) != 0) return QRNSEC_READ_REFUSED;
    ReadOnlyFile file(path);
    if (!file.opened()) return QRNSEC_FILE_ERROR;
    const std::int64_t fileSize = file.size();
    if (fileSize <= static_cast<std::int64_t>(kMagicLength) || fileSize > kLargestFile)
        return QRNSEC_FILE_ERROR;

    SecretBuffer image(static_cast<std::size_t>(fileSize));
    if (!image.valid()) return QRNSEC_OUT_OF_MEMORY;
    if (!file.read_exactly(image.data(), image.size())) return QRNSEC_FILE_ERROR;
    if (std::memcmp(image.data(), kMagic, kMagicLength) != 0) return QRNSEC_FILE_ERROR;

    const std::size_t envelopeSize = image.size() - kMagicLength;
    const std::size_t sourceSize = envelopeSize / kEnvelopeFactor;
    // No room for a key text, or half a cipher byte: not a file this store wrote.
    if (sourceSize < kKeyTextLength || (sourceSize - kKeyTextLength) % 2 != 0)
        return QRNSEC_FILE_ERROR;
    SecretBuffer source(sourceSize);
    const std::int32_t unpacked =
        unpack_envelope(image.data() + kMagicLength, envelopeSize, source);
    if (unpacked != QRNSEC_OK) return unpacked;

    const std::size_t length = (sourceSize - kKeyTextLength) / 2;
    if (length < QRNSEC_MIN_TEXT) return QRNSEC_READ_REFUSED;
    if (data == nullptr || capacity < 0 || length > static_cast<std::size_t>(capacity))
        return QRNSEC_CAPACITY;

    return decrypt_source(source, length, data);
}

}  // namespace
}  // namespace qrn::store

QRNSECURITY_API int32_t set_buff_file(const char* path, unsigned char* data, int32_t length,
                                      const char* code) {
    try {
        return qrn::store::write_protected(path, data, length, code);
    } catch (...) {
        return QRNSEC_OUT_OF_MEMORY;
    }
}

QRNSECURITY_API int32_t get_buff_file(const char* path, unsigned char* data, int32_t capacity,
                                      const char* code) {
    try {
        return qrn::store::read_protected(path, data, capacity, code);
    } catch (...) {
        return QRNSEC_OUT_OF_MEMORY;
    }
}

QRNSECURITY_API int16_t QRN_CALL set_buff_file_VB(const char* path, char* text, int16_t length,
                                                  const char* code) {
    return static_cast<int16_t>(
        set_buff_file(path, reinterpret_cast<unsigned char*>(text), length, code));
}

QRNSECURITY_API int16_t QRN_CALL get_buff_file_VB(const char* path, char* text, int16_t capacity,
                                                  const char* code) {
    return static_cast<int16_t>(
        get_buff_file(path, reinterpret_cast<unsigned char*>(text), capacity, code));
}

QRNSECURITY_API int32_t aes_encrypt_data(unsigned char* data, uint32_t length,
                                         const unsigned char* key) {
    return AES_encrypt_data(data, length, key);
}

QRNSECURITY_API int32_t aes_decrypt_data(unsigned char* data, uint32_t length,
                                         const unsigned char* key) {
    return AES_decrypt_data(data, length, key);
}
