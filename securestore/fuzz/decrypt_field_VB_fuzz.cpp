// Fuzzes single-field decryption: the first 128 bytes are the key envelope,
// the rest is the field text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "qrnsecurity/qrnsecurity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kEnvelope = QRNSEC_KEY_ENVELOPE_LENGTH;
    auto envelope = std::make_unique<char[]>(kEnvelope);
    std::memset(envelope.get(), '0', kEnvelope);
    std::memcpy(envelope.get(), data, size < kEnvelope ? size : kEnvelope);

    const std::size_t fieldLength = size > kEnvelope ? size - kEnvelope : 0;
    auto field = std::make_unique<char[]>(fieldLength + 1);
    if (fieldLength != 0) std::memcpy(field.get(), data + kEnvelope, fieldLength);
    field[fieldLength] = '\0';

    // The documented room: strlen(field) / 2 + 1 bytes, exactly.
    const std::size_t room = std::strlen(field.get()) / 2 + 1;
    auto out = std::make_unique<char[]>(room);
    const std::int32_t result = decrypt_field_VB(field.get(), envelope.get(), out.get());
    if (result >= 0 && static_cast<std::size_t>(result) >= room) __builtin_trap();
    return 0;
}
