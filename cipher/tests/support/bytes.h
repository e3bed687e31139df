// Byte buffers as the tests build and compare them.
#ifndef QRN_TEST_BYTES_H
#define QRN_TEST_BYTES_H

#include <cstdint>
#include <random>
#include <vector>

namespace qrn::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes randomBytes(std::mt19937& rng, std::size_t count) {
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

}  // namespace qrn::test

#endif
