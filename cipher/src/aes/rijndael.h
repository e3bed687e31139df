// Rijndael block cipher (AES when the block is 16 bytes): keys and blocks of 16,
// 24 or 32 bytes, in ECB, CBC or CFB mode. The object holds its whole key schedule
// inline and never allocates, so it can live on the stack. With 16-byte blocks it
// runs on the processor's AES instructions where they are usable (chosen at each
// makeKey), and on the T-table engine otherwise, with the same output.
#ifndef QRN_AES_RIJNDAEL_H
#define QRN_AES_RIJNDAEL_H

#include <cstdint>

#include "aes/ni/aes_kernels.h"
#include "base/cipher_base.h"

namespace qrn {

class RijndaelCipher : public CipherBase {
public:
    // Any other mode number means ECB.
    enum Mode : std::int32_t { ECB = 0, CBC = 1, CFB = 2 };

    static constexpr int kMaxBlockSize = 32;

    RijndaelCipher() = default;
    ~RijndaelCipher() override;
    RijndaelCipher(const RijndaelCipher&) = delete;
    RijndaelCipher& operator=(const RijndaelCipher&) = delete;

    // keyLength and blockSize are 16, 24 or 32. The first blockSize bytes of
    // initialChain start the CBC/CFB chain; a null initialChain starts it at zero.
    // Throws std::runtime_error("Empty key" | "Incorrect key length" |
    // "Incorrect block length") and then leaves the object unchanged.
    void makeKey(const std::uint8_t* key, const std::uint8_t* initialChain, std::int32_t keyLength,
                 std::int32_t blockSize);

    // One block of blockSize bytes; in and out may be the same buffer.
    void encryptBlock(const std::uint8_t* in, std::uint8_t* out);
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out);

    // length must be a non-zero multiple of blockSize. The chain carries over from
    // call to call, so per-block calls chain exactly like one call over all blocks.
    // Every mode also works in place (in == out).
    void encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length,
                 std::int32_t mode);
    void decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length,
                 std::int32_t mode);

    // buffer[i] ^= other[i] over one block.
    void xorBlock(std::uint8_t* buffer, const std::uint8_t* other) const;

private:
    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxColumns = kMaxBlockSize / 4;

    void encryptFast(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                     std::int32_t mode);
    void decryptFast(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                     std::int32_t mode);
    void requireKey() const;
    void requireWholeBlocks(std::uint32_t length) const;
    void expandKey(const std::uint8_t* key);
    void cipherBlock(const std::uint8_t* in, std::uint8_t* out);
    void invCipherBlock(const std::uint8_t* in, std::uint8_t* out);
    void cipherWideBlock(const std::uint8_t* in, std::uint8_t* out);
    void invCipherWideBlock(const std::uint8_t* in, std::uint8_t* out);

    bool keyReady = false;
    std::uint32_t encRoundKeys[kMaxRounds + 1][kMaxColumns] = {};
    std::uint32_t decRoundKeys[kMaxRounds + 1][kMaxColumns] = {};
    std::int32_t keyLength = 0;
    std::int32_t blockSize = 0;
    std::int32_t rounds = 0;
    std::uint8_t chain[kMaxBlockSize] = {};
    // Scratch: the rolling key-schedule window, and the state of the wide-block path.
    std::uint32_t scheduleWords[kMaxColumns] = {};
    std::uint32_t stateWords[kMaxColumns] = {};
    std::uint32_t nextStateWords[kMaxColumns] = {};
    // The instruction-set engine chosen by makeKey and its round keys; null for
    // the table engine, which then holds the schedule in the tables above.
    const aes::Kernels* fast = nullptr;
    aes::Schedule fastKeys = {};
};

}  // namespace qrn

#endif
