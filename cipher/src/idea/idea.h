// IDEA block cipher (Lai and Massey; ISO/IEC 18033-3): 128-bit key, 64-bit block,
// eight rounds and an output transformation. The first engine object made in a
// process checks the code against a known-answer table.
#ifndef QRN_IDEA_H
#define QRN_IDEA_H

#include <cstddef>
#include <cstdint>

#include "base/cipher_base.h"

namespace qrn {

// Subkeys of one key. The decryption subkeys are derived from the encryption
// subkeys on the first decryption after setKey.
struct IdeaKeySchedule {
    uint16_t encryptKeys[52];
    uint16_t decryptKeys[52];
    uint32_t decryptReady;
};

class IdeaCipher : public CipherBase {
public:
    static constexpr int kKeyLength = 16;
    static constexpr int kBlockSize = 8;

    // The first construction in the process runs selfTest(1), once, also when
    // several threads construct at the same time; a failure is only reported on
    // standard error.
    IdeaCipher();
    // Wipes the object's key schedule.
    ~IdeaCipher() override;
    IdeaCipher(const IdeaCipher&) = delete;
    IdeaCipher& operator=(const IdeaCipher&) = delete;

    // Derives the encryption subkeys of a 16-byte key and returns 0. Any other key
    // length is a programming error that stops the process, in release builds too.
    virtual int setKey(IdeaKeySchedule& schedule, const uint8_t* key, int keylen);

    // One 8-byte block; output and input may be the same buffer.
    virtual void encryptBlock(const IdeaKeySchedule& schedule, uint8_t* output,
                              const uint8_t* input);
    virtual void decryptBlock(IdeaKeySchedule& schedule, uint8_t* output, const uint8_t* input);

    // count consecutive blocks, each by itself, several in flight at once; the
    // same results as one block at a time. output and input may be the same
    // buffer.
    void encryptBlocks(const IdeaKeySchedule& schedule, uint8_t* output, const uint8_t* input,
                       std::size_t count);
    void decryptBlocks(IdeaKeySchedule& schedule, uint8_t* output, const uint8_t* input,
                       std::size_t count);

    // Checks every known-answer record, enciphering (direction 0) or deciphering
    // (any other direction). Returns 0, or -1 at the first failure after writing
    // its number to standard error.
    virtual int selfTest(int direction);

    IdeaKeySchedule& schedule() { return schedule_; }

private:
    IdeaKeySchedule schedule_{};
};

}  // namespace qrn

#endif
