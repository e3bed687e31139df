// SHA-1 message digest (FIPS 180-1): feed bytes or a file, finish, read the
// 20-byte digest as bytes or as text.
#ifndef QRN_SHA1_DIGEST_H
#define QRN_SHA1_DIGEST_H

#include <cstddef>
#include <cstdint>

namespace qrn {

class Sha1Digest {
public:
    static constexpr std::size_t kDigestSize = 20;
    static constexpr std::size_t kBlockSize = 64;

    // Report types of reportHash.
    static constexpr std::uint8_t kReportHex = 0;
    static constexpr std::uint8_t kReportDigits = 1;

    Sha1Digest() { reset(); }
    // Wipes the message state and the digest.
    ~Sha1Digest();

    // Starts a new message.
    void reset();

    void update(const std::uint8_t* data, std::uint32_t length);

    // Feeds the whole file, as long as it measured when opened. False, with
    // nothing fed, for a null path or a file that cannot be opened or
    // measured; false also when reading stops short, after feeding what was read.
    bool hashFile(const char* path);

    // Pads the message and stores the digest, then wipes the running state:
    // the digest stays readable, but the object must be reset before it
    // digests another message.
    void final();

    // Appends the digest to the zero-terminated text held in a buffer of
    // capacity bytes: type 0 as upper-case hex pairs separated by spaces,
    // type 1 as decimal byte values separated by spaces; any other type
    // replaces the text with an error text. Returns false, leaving the text
    // untouched, for a null text, a text without a terminator within capacity,
    // or a result that would not fit.
    bool reportHash(char* text, std::size_t capacity, std::uint8_t reportType) const;

    // Copies the 20 digest bytes; a null destination is ignored.
    void getHash(std::uint8_t* destination) const;

private:
    void transform(const std::uint8_t* block);

    std::uint32_t state_[5];
    std::uint32_t count_[2];  // bits fed: low word, high word
    std::uint8_t buffer_[kBlockSize];
    std::uint8_t digest_[kDigestSize] = {};
};

}  // namespace qrn

#endif
