/*
 * Implements Blowfish key setup, single-block rounds and whole-buffer ECB, CBC and CFB over 8-byte
 * blocks whose bytes are read most significant first. The constructor checks the key, reads the
 * optional chain and runs scheduleKey to fill p_ and s_, and every later method is const and only
 * reads them. encrypt and decrypt check the buffer and dispatch by mode. ECB, CBC decryption and
 * CFB decryption go through inGroups, which cuts the buffer into runs of independent blocks for
 * cryptLanes. CBC and CFB encryption go one block at a time through encryptBlock, because each
 * block needs the cipher block before it.
 */
#include "blowfish/blowfish_cipher.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "base/byte_order.h"
#include "base/cpu_features.h"
#include "base/secure_wipe.h"
#include "blowfish/blowfish_wide.h"

namespace qrn {
namespace {

// Throws before any byte is touched. For example, a length of 20 throws, while 24 passes as three
// blocks.
void checkBuffers(const std::uint8_t* input, const std::uint8_t* output, std::uint32_t length) {
    if (input == nullptr || output == nullptr || length == 0 ||
        length % BlowfishCipher::kBlockSize != 0) {
        throw std::runtime_error("Incorrect buffer length");
    }
}

// Each loop reads its blocks before it writes them, so input and output may be
// the same buffer. Blocks that do not depend on each other go several at a
// time: kBlowfishWideLanes in AVX2 registers, else three, the most whose
// halves fit in the general registers.
constexpr std::size_t kLanes = 3;

// Carries the group width as a type, so the generic lambdas in ecb, decryptCbc and decryptCfb read
// it as a compile-time constant and instantiate the matching template.
template <std::size_t Lanes>
using LaneCount = std::integral_constant<std::size_t, Lanes>;

// Calls group(offset, LaneCount<n>) for consecutive groups of blocks that
// cover length bytes, the widest groups first.
template <typename Group>
void inGroups(std::uint32_t length, Group group) {
    // i is shared by all three run calls, so each narrower width starts where the wider one
    // stopped. Without AVX2 and with a length of 40, the three-block run covers bytes 0 to 23 and
    // stops because 48 > 40. The single-block run then covers bytes 24 and 32.
    std::uint32_t i = 0;
    const auto run = [&](auto lanes) {
        constexpr std::uint32_t bytes = decltype(lanes)::value * BlowfishCipher::kBlockSize;
        for (; i + bytes <= length; i += bytes) group(i, lanes);
    };
#if defined(QRN_X86_PATHS)
    // 32-block groups are formed only here, behind the AVX2 check, which is what lets cryptLanes
    // call the AVX2 routine without checking again.
    if (cpu::active().avx2) run(LaneCount<kBlowfishWideLanes>{});
#endif
    run(LaneCount<kLanes>{});
    run(LaneCount<1>{});
}

template <std::size_t Lanes>
struct Blocks {
    std::uint32_t left[Lanes];
    std::uint32_t right[Lanes];

    void load(const std::uint8_t* in) {
        for (std::size_t b = 0; b < Lanes; ++b) {
            left[b] = loadBe32(in + 8 * b);
            right[b] = loadBe32(in + 8 * b + 4);
        }
    }
    void store(std::uint8_t* out) const {
        for (std::size_t b = 0; b < Lanes; ++b) {
            storeBe32(out + 8 * b, left[b]);
            storeBe32(out + 8 * b + 4, right[b]);
        }
    }
};

// ECB blocks are independent, so the whole group is loaded before anything is stored, which allows
// in == out.
template <bool Encrypt, std::size_t Lanes>
void ecbGroup(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out) {
    Blocks<Lanes> blocks;
    blocks.load(in);
    cipher.cryptLanes<Encrypt, Lanes>(blocks.left, blocks.right);
    blocks.store(out);
}

template <bool Encrypt>
void ecb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
         std::uint32_t length) {
    inGroups(length, [&](std::uint32_t i, auto lanes) {
        ecbGroup<Encrypt, decltype(lanes)::value>(cipher, in + i, out + i);
    });
}

// Each plain block is exclusive-ored into the previous cipher block (first the chain) before it is
// enciphered, so blocks must go in order. The chain words are copies, so the caller's chain is
// unchanged.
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

// Deciphers Lanes blocks at once; each plain block is its deciphered block
// exclusive-or the cipher block before it, the first the chain.
template <std::size_t Lanes>
void cbcDecryptGroup(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                     std::uint32_t& chainLeft, std::uint32_t& chainRight) {
    Blocks<Lanes> cipherText;
    cipherText.load(in);
    // A copy is taken because cryptLanes works in place, and cipherText is still needed both for
    // the exclusive-ors and for the next chain.
    Blocks<Lanes> plain = cipherText;
    cipher.cryptLanes<false, Lanes>(plain.left, plain.right);
    for (std::size_t b = 0; b < Lanes; ++b) {
        plain.left[b] ^= b == 0 ? chainLeft : cipherText.left[b - 1];
        plain.right[b] ^= b == 0 ? chainRight : cipherText.right[b - 1];
    }
    plain.store(out);
    // The last cipher block of the group becomes the chain for the next group. It is passed by
    // reference, so it carries across inGroups calls even when the width changes.
    chainLeft = cipherText.left[Lanes - 1];
    chainRight = cipherText.right[Lanes - 1];
}

void decryptCbc(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    inGroups(length, [&](std::uint32_t i, auto lanes) {
        cbcDecryptGroup<decltype(lanes)::value>(cipher, in + i, out + i, chainLeft, chainRight);
    });
}

// The key stream is the encipherment of the previous cipher block. After the exclusive-or, the
// chain holds the new cipher block, which the next iteration enciphers.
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

// The key streams of Lanes blocks are the chain and the cipher blocks before
// the last, all known at once.
template <std::size_t Lanes>
void cfbDecryptGroup(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                     std::uint32_t& chainLeft, std::uint32_t& chainRight) {
    Blocks<Lanes> cipherText;
    cipherText.load(in);
    Blocks<Lanes> stream;
    for (std::size_t b = 0; b < Lanes; ++b) {
        stream.left[b] = b == 0 ? chainLeft : cipherText.left[b - 1];
        stream.right[b] = b == 0 ? chainRight : cipherText.right[b - 1];
    }
    // CFB deciphers by enciphering the stream, so this passes true rather than false.
    cipher.cryptLanes<true, Lanes>(stream.left, stream.right);
    for (std::size_t b = 0; b < Lanes; ++b) {
        stream.left[b] ^= cipherText.left[b];
        stream.right[b] ^= cipherText.right[b];
    }
    stream.store(out);
    chainLeft = cipherText.left[Lanes - 1];
    chainRight = cipherText.right[Lanes - 1];
}

void decryptCfb(const BlowfishCipher& cipher, const std::uint8_t* in, std::uint8_t* out,
                std::uint32_t length, std::uint32_t chainLeft, std::uint32_t chainRight) {
    inGroups(length, [&](std::uint32_t i, auto lanes) {
        cfbDecryptGroup<decltype(lanes)::value>(cipher, in + i, out + i, chainLeft, chainRight);
    });
}

}  // namespace

// keyLength is checked before key, so a null key with a length of 0 reports "Incorrect key
// length". A null chain leaves both chain words at zero.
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

// Overwrites the whole object, which covers p_, s_ and both chain words.
BlowfishCipher::~BlowfishCipher() {
    secureWipeObject(*this);
}

// Starts from the fixed tables and exclusive-ors the key cyclically into the 18 P words. It then
// replaces P and S word pairs with successive encipherments, each of which already uses the words
// replaced so far. keyLength is 1 to 56 here.
void BlowfishCipher::scheduleKey(const std::uint8_t* key, std::uint32_t keyLength) {
    std::memcpy(p_, blowfish::kInitialP, sizeof p_);
    std::memcpy(s_, blowfish::kInitialS, sizeof s_);

    std::uint32_t next = 0;
    for (std::uint32_t& word : p_) {
        std::uint32_t keyWord = 0;
        for (int i = 0; i < 4; ++i) {
            keyWord = (keyWord << 8) | key[next];
            // Wraps to 0 at keyLength. With a 5-byte key, P[0] takes bytes 0 to 3 and P[1] takes
            // bytes 4, 0, 1 and 2.
            next = next + 1 == keyLength ? 0 : next + 1;
        }
        word ^= keyWord;
    }

    // The block carries from each encryptBlock into the next, through 9 pairs of P and 128 pairs
    // per S-box, for 521 encipherments in all.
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

// The additions wrap modulo 2^32 because the words are unsigned. S-box 0 is indexed by the most
// significant byte of x.
std::uint32_t BlowfishCipher::f(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

// The rounds are paired so the halves never swap: each line is one round, with
// the next round's P word folded in.
void BlowfishCipher::encryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    // P[0] goes in before the rounds and P[17] after them. The loop visits i = 1, 3, ... 15 and so
    // uses P[1] to P[16]. The final crossing of r and l undoes the last exchange of halves.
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
    // The same structure with P in reverse: P[17] first, then pairs from P[16], P[15] down to
    // P[2], P[1], and P[0] last.
    std::uint32_t l = left ^ p_[17], r = right;
#pragma GCC unroll 8
    for (std::size_t i = blowfish::kRounds; i > 1; i -= 2) {
        r ^= f(l) ^ p_[i];
        l ^= f(r) ^ p_[i - 1];
    }
    left = r ^ p_[0];
    right = l;
}

template <bool Encrypt, std::size_t Lanes>
void BlowfishCipher::cryptLanes(std::uint32_t* left, std::uint32_t* right) const {
#if defined(QRN_X86_PATHS)
    // Groups of this width are formed only when the processor has AVX2.
    if constexpr (Lanes == kBlowfishWideLanes) {
        // The S-boxes are passed as one run of 4 × 256 words. The flag is inverted because the
        // routine takes decrypt, not encrypt.
        blowfishCryptAvx2(p_, &s_[0][0], !Encrypt, left, right);
        return;
    }
#endif
    // Decryption runs the P words in reverse order.
    const auto p = [this](std::size_t i) { return p_[Encrypt ? i : blowfish::kRoundKeys - 1 - i]; };
    // When deciphering, p(0) is P[17] and p(17) is P[0]. Each lane otherwise follows encryptBlock
    // step for step.
    std::uint32_t l[Lanes], r[Lanes];
#pragma GCC unroll 16
    for (std::size_t b = 0; b < Lanes; ++b) {
        l[b] = left[b] ^ p(0);
        r[b] = right[b];
    }
#pragma GCC unroll 8
    for (std::size_t i = 1; i < blowfish::kRounds; i += 2) {
#pragma GCC unroll 16
        for (std::size_t b = 0; b < Lanes; ++b) r[b] ^= f(l[b]) ^ p(i);
#pragma GCC unroll 16
        for (std::size_t b = 0; b < Lanes; ++b) l[b] ^= f(r[b]) ^ p(i + 1);
    }
#pragma GCC unroll 16
    for (std::size_t b = 0; b < Lanes; ++b) {
        left[b] = r[b] ^ p(blowfish::kRoundKeys - 1);
        right[b] = l[b];
    }
}

// Passes the same buffer as input and output, which works because each mode reads a block before
// writing it.
void BlowfishCipher::encrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const {
    encrypt(buffer, buffer, length, mode);
}

void BlowfishCipher::decrypt(std::uint8_t* buffer, std::uint32_t length, int mode) const {
    decrypt(buffer, buffer, length, mode);
}

// Any mode other than kCbc and kCfb, kEcb included, falls through to ECB. The chain members are
// passed by value, so every call starts from the chain given at construction.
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
            ecb<true>(*this, input, output, length);
    }
}

// Dispatches as encrypt does. The CBC and CFB decryption paths group independent blocks, while
// their encryption counterparts run strictly one block at a time.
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
            ecb<false>(*this, input, output, length);
    }
}

}  // namespace qrn
