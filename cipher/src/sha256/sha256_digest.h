// SHA-256 message digest (FIPS 180-2).
#ifndef QRN_SHA256_DIGEST_H
#define QRN_SHA256_DIGEST_H

#include <cstddef>
#include <cstdint>

namespace qrn {

// The operations are virtual so that a derived digest can replace the
// compression while keeping the buffering and padding.
class Sha256Digest {
public:
    static constexpr std::size_t kDigestSize = 32;
    static constexpr std::size_t kBlockSize = 64;

    Sha256Digest() { init(); }
    // Wipes the message state.
    virtual ~Sha256Digest();

    // Starts a new message.
    virtual void init();

    virtual void update(const std::uint8_t* data, std::uint32_t length);

    // Writes the 32-byte digest. The running state is not wiped, so call
    // init before the next message.
    virtual void final(std::uint8_t* output);

    // Compresses one 64-byte block into the state.
    virtual void transform(const std::uint8_t* block);

private:
    std::uint32_t count_[2];  // bytes fed: low word, high word
    std::uint32_t state_[8];
    std::uint8_t buffer_[kBlockSize];
};

}  // namespace qrn

#endif
