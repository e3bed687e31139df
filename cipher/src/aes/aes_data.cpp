// AES_encrypt_data / AES_decrypt_data: AES-128 ECB in place, with a last block
// that overlaps its predecessor when the length is not a multiple of 16.
#include <cstring>

#include "aes/rijndael.h"
#include "qrncrypto.h"

namespace {

constexpr std::uint32_t kBlock = 16;

void keyEngine(qrn::RijndaelCipher& engine, const unsigned char* key) {
    // ECB never reads the chain; it is filled only so the engine starts from a
    // defined value.
    unsigned char chain[qrn::RijndaelCipher::kMaxBlockSize];
    std::memset(chain, QRN_FILLER_BYTE, sizeof chain);
    engine.makeKey(key, chain, kBlock, kBlock);
}

}  // namespace

int32_t AES_encrypt_data(unsigned char* data, uint32_t length, const unsigned char* key) {
    if (data == nullptr || key == nullptr || length < kBlock) return -1;
    // No engine check can fail with these arguments; the guard only keeps any
    // exception from crossing the library boundary.
    try {
        qrn::RijndaelCipher engine;
        keyEngine(engine, key);
        const std::uint32_t whole = length - length % kBlock;
        engine.encrypt(data, data, whole, qrn::RijndaelCipher::ECB);
        // The tail block re-encrypts the last bytes of the cipher text before it.
        if (whole != length)
            engine.encrypt(data + length - kBlock, data + length - kBlock, kBlock,
                           qrn::RijndaelCipher::ECB);
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t AES_decrypt_data(unsigned char* data, uint32_t length, const unsigned char* key) {
    if (data == nullptr || key == nullptr || length < kBlock) return -1;
    try {
        qrn::RijndaelCipher engine;
        keyEngine(engine, key);
        const std::uint32_t whole = length - length % kBlock;
        if (whole == length) {
            engine.decrypt(data, data, length, qrn::RijndaelCipher::ECB);
            return 0;
        }
        // The overlapping tail was enciphered last, so it is deciphered first;
        // only then does the last whole block hold its own cipher text again.
        if (whole > kBlock) {
            engine.decrypt(data, data, whole - kBlock, qrn::RijndaelCipher::ECB);
        }
        engine.decrypt(data + length - kBlock, data + length - kBlock, kBlock,
                       qrn::RijndaelCipher::ECB);
        engine.decrypt(data + whole - kBlock, data + whole - kBlock, kBlock,
                       qrn::RijndaelCipher::ECB);
        return 0;
    } catch (...) {
        return -1;
    }
}
