#include "blowfish/blowfish_cipher.h"

#include <cstring>
#include <stdexcept>

#include "base/byte_order.h"

namespace qrn {
namespace {

void checkBuffers(const std::uint8_t* input, const std::uint8_t* output, std::uint32_t length) {
    if (input == nullptr || output == nullptr || length == 0 ||
        length % BlowfishCipher::kBlockSize != 0) {
        throw std::runtime_error("Incorrect buffer length");
    }
}

// Each loop reads a whole block before it writes one, so input and output
// may be the same buffer.

void encryptEcb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        std::uint32_t left = loadBe32(in + i), right = loadBe32(in + i + 4);
        cipher.encryptBlock(left, right);
        storeBe32(out + i, left);
        storeBe32(out + i + 4, right);
    }
}

void decryptEcb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        std::uint32_t left = loadBe32(in + i), right = loadBe32(in + i + 4);
        cipher.decryptBlock(left, right);
        storeBe32(out + i, left);
        storeBe32(out + i + 4, right);
    }
}

void encryptCbc(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        chainLeft ^= loadBe32(in + i);
        chainRight ^= loadBe32(in + i + 4);
        cipher.encryptBlock(chainLeft, chainRight);
        storeBe32(out + i, chainLeft);
        storeBe32(out + i + 4, chainRight);
    }
}

void decryptCbc(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        const std::uint32_t cipherLeft = loadBe32(in + i), cipherRight = loadBe32(in + i + 4);
        std::uint32_t left = cipherLeft, right = cipherRight;
        cipher.decryptBlock(left, right);
        storeBe32(out + i, left ^ chainLeft);
        storeBe32(out + i + 4, right ^ chainRight);
        chainLeft = cipherLeft;
        chainRight = cipherRight;
    }
}

void encryptCfb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        cipher.encryptBlock(chainLeft, chainRight);
        chainLeft ^= loadBe32(in + i);
        chainRight ^= loadBe32(in + i + 4);
        storeBe32(out + i, chainLeft);
        storeBe32(out + i + 4, chainRight);
    }
}

void decryptCfb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    for (std::uint32_t i = 0; i < length; i += BlowfishCipher::kBlockSize) {
        cipher.encryptBlock(chainLeft, chainRight);
        const std::uint32_t cipherLeft = loadBe32(in + i), cipherRight = loadBe32(in + i + 4);
        storeBe32(out + i, cipherLeft ^ chainLeft);
        storeBe32(out + i + 4, cipherRight ^ chainRight);
        chainLeft = cipherLeft;
        chainRight = cipherRight;
    }
}

}  // namespace

BlowfishCipher::BlowfishCipher(const std::uint8_t* key, std::uint32_t keyLength,
                               const std::uint8_t* chain) {
    if (keyLength == 0) {
        throw std::runtime_error("Incorrect key length");
    }
    if (key == nullptr) {
        throw std::runtime_error("Empty key");
    }
    if (chain != nullptr) {
        chainLeft_ = loadBe32(chain);
        chainRight_ = loadBe32(chain + 4);
    }
    scheduleKey(key, keyLength < kMaxKeyLength ? keyLength : kMaxKeyLength);
}

void BlowfishCipher::scheduleKey(const std::uint8_t* key, std::uint32_t keyLength) {
    std::memcpy(p_, blowfish::kInitialP, sizeof p_);
    std::memcpy(s_, blowfish::kInitialS, sizeof s_);

    std::uint32_t next = 0;
    for (std::uint32_t& word : p_) {
        std::uint32_t keyWord = 0;
        for (int i = 0; i < 4; ++i) {
            keyWord = (keyWord << 8) | key[next];
            next = next + 1 == keyLength ? 0 : next + 1;
        }
        word ^= keyWord;
    }

    std::uint32_t left = 0, right = 0;
    for (std::size_t i = 0; i < blowfish::kRoundKeys; i += 2) {
        encryptBlock(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (std::size_t i = 0; i < blowfish::kSBoxSize; i += 2) {
            encryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t BlowfishCipher::f(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

// The rounds are paired so the halves never swap: each line is one round, with
// the next round's P word folded in.
void BlowfishCipher::encryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left ^ p_[0], r = right;
#pragma GCC unroll 8
    for (std::size_t i = 1; i < blowfish::kRounds; i += 2) {
        r ^= f(l) ^ p_[i];
        l ^= f(r) ^ p_[i + 1];
    }
    left = r ^ p_[17];
    right = l;
}

void BlowfishCipher::decryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left ^ p_[17], r = right;
#pragma GCC unroll 8
    for (std::size_t i = blowfish::kRounds; i > 1; i -= 2) {
        r ^= f(l) ^ p_[i];
        l ^= f(r) ^ p_[i - 1];
    }
    left = r ^ p_[0];
    right = l;
}

void BlowfishCipher::encrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const {
    encrypt(buffer, buffer, length, mode);
}

void BlowfishCipher::decrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const {
    decrypt(buffer, buffer, length, mode);
}

void BlowfishCipher::encrypt(const std::uint8_t* input, std::uint8_t* output, std::uint32_t length,
                             int mode) const {
    checkBuffers(input, output, length);
    switch (mode) {
        case kCbc:
            encryptCbc(*this, input, output, length, chainLeft_, chainRight_);
            break;
        case kCfb:
            encryptCfb(*this, input, output, length, chainLeft_, chainRight_);
            break;
        default:
            encryptEcb(*this, input, output, length);
    }
}

void BlowfishCipher::decrypt(const std::uint8_t* input, std::uint8_t* output, std::uint32_t length,
                             int mode) const {
    checkBuffers(input, output, length);
    switch (mode) {
        case kCbc:
            decryptCbc(*this, input, output, length, chainLeft_, chainRight_);
            break;
        case kCfb:
            decryptCfb(*this, input, output, length, chainLeft_, chainRight_);
            break;
        default:
            decryptEcb(*this, input, output, length);
    }
}

}  // namespace qrn
