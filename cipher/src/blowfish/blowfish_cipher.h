// Blowfish block cipher (Schneier, 1993): 64-bit blocks, keys of 1 to 56
// bytes, 16 rounds, with whole-buffer operations in ECB, CBC and CFB.
#ifndef QRN_BLOWFISH_CIPHER_H
#define QRN_BLOWFISH_CIPHER_H

#include <cstddef>
#include <cstdint>

#include "blowfish/blowfish_tables.h"

namespace qrn {

// A block of 8 bytes is two words, the first byte most significant: bytes 0
// to 3 form the left word, bytes 4 to 7 the right word.
//
// Misuse raises std::runtime_error: "Empty key" for a null key, "Incorrect
// key length" for a key length of 0, "Incorrect buffer length" for a null
// buffer or a length that is 0 or not a multiple of 8.
class BlowfishCipher {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::uint32_t kMaxKeyLength = 56;

    // Buffer modes; any other value enciphers each block by itself.
    static constexpr int kEcb = 0;
    static constexpr int kCbc = 1;
    static constexpr int kCfb = 2;

    // Keys longer than 56 bytes act as their first 56 bytes. chain is the
    // 8-byte initial block of CBC and CFB; null stands for all zeros.
    BlowfishCipher(const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* chain);
    // Wipes the key schedule and the chain.
    ~BlowfishCipher();
    BlowfishCipher(const BlowfishCipher&) = delete;
    BlowfishCipher& operator=(const BlowfishCipher&) = delete;

    void encryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decryptBlock(std::uint32_t& left, std::uint32_t& right) const;

    // Every call starts from the chain given at construction: chaining is not
    // carried from one call to the next.
    void encrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const;
    void decrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const;
    void encrypt(const std::uint8_t* input, std::uint8_t* output, std::uint32_t length,
                 int mode) const;
    void decrypt(const std::uint8_t* input, std::uint8_t* output, std::uint32_t length,
                 int mode) const;

    // Lanes independent blocks, enciphered or deciphered side by side so that
    // their table look-ups overlap; the same results as one at a time.
    template <bool Encrypt, std::size_t Lanes>
    void cryptLanes(std::uint32_t* left, std::uint32_t* right) const;

private:
    void scheduleKey(const std::uint8_t* key, std::uint32_t keyLength);
    std::uint32_t f(std::uint32_t x) const;

    std::uint32_t chainLeft_ = 0;
    std::uint32_t chainRight_ = 0;
    std::uint32_t p_[blowfish::kRoundKeys];
    std::uint32_t s_[blowfish::kSBoxes][blowfish::kSBoxSize];
};

}  // namespace qrn

#endif
