// Fuzzes the envelope reader: the first two bytes choose the capacity, the rest
// is the envelope. No trailer may lead it outside either buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "qrnsecurity/qrnsecurity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t capacity = (std::uint32_t{data[0]} << 8 | data[1]) % 10050 + 1;
    const auto m = static_cast<std::uint32_t>(size - 2);

    // Copies into exactly sized heap blocks, so that a stray access is caught.
    auto envelope = std::make_unique<unsigned char[]>(m == 0 ? 1 : m);
    if (m != 0) std::memcpy(envelope.get(), data + 2, m);
    auto out = std::make_unique<unsigned char[]>(capacity);
    deobfusc_data(envelope.get(), m, out.get(), capacity);
    return 0;
}
