// AES_encrypt_data / AES_decrypt_data: AES-128 ECB in place, with a last block
// that overlaps its predecessor when the length is not a multiple of 16.
#include <cstring>

#include "aes/ni/aes_kernels.h"
#include "aes/rijndael.h"
#include "base/secure_wipe.h"
#include "qrncrypto/qrncrypto.h"

namespace {

constexpr std::uint32_t kBlock = 16;

// The tail block re-encrypts the last bytes of the cipher text before it.
template <typename Ecb>
void encryptBuffer(unsigned char* data, std::uint32_t length, Ecb ecb) {
    const std::uint32_t whole = length - length % kBlock;
    ecb(data, whole);
    if (whole != length) ecb(data + length - kBlock, kBlock);
}

// The overlapping tail was enciphered last, so it is deciphered first; only
// then does the last whole block hold its own cipher text again.
template <typename Ecb>
void decryptBuffer(unsigned char* data, std::uint32_t length, Ecb ecb) {
    const std::uint32_t whole = length - length % kBlock;
    if (whole == length) {
        ecb(data, length);
        return;
    }
    if (whole > kBlock) ecb(data, whole - kBlock);
    ecb(data + length - kBlock, kBlock);
    ecb(data + whole - kBlock, kBlock);
}

// The instruction-set engine needs only its round keys, not a whole engine
// object; for short buffers that set-up is most of the work.
template <bool Encrypt>
void runFast(const qrn::aes::Kernels& fast, unsigned char* data, std::uint32_t length,
             const unsigned char* key) {
    qrn::aes::Schedule keys;
    fast.expandKey(key, kBlock, keys);
    const qrn::aes::RunBlocks blocks = Encrypt ? fast.encryptEcb : fast.decryptEcb;
    const auto ecb = [&](unsigned char* at, std::uint32_t size) {
        blocks(keys, at, at, size / kBlock);
    };
    if constexpr (Encrypt) {
        encryptBuffer(data, length, ecb);
    } else {
        decryptBuffer(data, length, ecb);
    }
    qrn::secureWipeObject(keys);
}

template <bool Encrypt>
void runEngine(unsigned char* data, std::uint32_t length, const unsigned char* key) {
    qrn::RijndaelCipher engine;
    // ECB never reads the chain; it is filled only so the engine starts from a
    // defined value.
    unsigned char chain[qrn::RijndaelCipher::kMaxBlockSize];
    std::memset(chain, QRN_FILLER_BYTE, sizeof chain);
    engine.makeKey(key, chain, kBlock, kBlock);
    if constexpr (Encrypt) {
        encryptBuffer(data, length, [&](unsigned char* at, std::uint32_t size) {
            engine.encrypt(at, at, size, qrn::RijndaelCipher::ECB);
        });
    } else {
        decryptBuffer(data, length, [&](unsigned char* at, std::uint32_t size) {
            engine.decrypt(at, at, size, qrn::RijndaelCipher::ECB);
        });
    }
}

template <bool Encrypt>
int32_t run(unsigned char* data, std::uint32_t length, const unsigned char* key) {
    if (data == nullptr || key == nullptr || length < kBlock) return -1;
    if (const qrn::aes::Kernels* fast = qrn::aes::chooseKernels()) {
        runFast<Encrypt>(*fast, data, length, key);
        return 0;
    }
    // No engine check can fail with these arguments; the guard only keeps any
    // exception from crossing the library boundary.
    try {
        runEngine<Encrypt>(data, length, key);
        return 0;
    } catch (...) {
        return -1;
    }
}

}  // namespace

int32_t AES_encrypt_data(unsigned char* data, uint32_t length, const unsigned char* key) {
    return run<true>(data, length, key);
}

int32_t AES_decrypt_data(unsigned char* data, uint32_t length, const unsigned char* key) {
    return run<false>(data, length, key);
}
