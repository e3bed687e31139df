/*
 * Reads and writes the protected file image outside the store. The source text is 32 key
 * characters followed by upper-case hex of the AES cipher text. It sits at every third position of
 * an envelope of random hex digits after a five-byte magic. A nine-byte trailer holds the first
 * source character, then the source length and the stride, each XORed with it. reference_read
 * checks each part with gtest expectations and undoes these steps in reverse, and reference_write
 * with reference_wrap builds them forward.
 */
#include "support/reference_format.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace qrn::test {
namespace {

constexpr std::size_t kBlock = 16;
constexpr char kMagic[] = "ABAFA";
constexpr std::size_t kMagicLength = 5;
constexpr std::size_t kKeyTextLength = 32;
constexpr std::size_t kTrailerLength = 9;
constexpr std::size_t kStride = 3;

// Each call uses a fresh ECB context with padding off, so exactly 16 bytes come out; AES-128 uses
// the first 16 bytes of keyText.
void crypt_block(unsigned char* block, const std::string& keyText, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    ASSERT_TRUE(ctx);
    ASSERT_EQ(EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                                reinterpret_cast<const unsigned char*>(keyText.data()), nullptr,
                                encrypt ? 1 : 0),
              1);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    unsigned char out[kBlock];
    int produced = 0;
    ASSERT_EQ(EVP_CipherUpdate(ctx.get(), out, &produced, block, kBlock), 1);
    ASSERT_EQ(produced, int(kBlock));
    std::copy(out, out + kBlock, block);
}

// Parses four decimal characters; std::stoi throws on text that is not a number.
int trailer_number(const Bytes& file, std::size_t at) {
    return std::stoi(std::string(file.begin() + at, file.begin() + at + 4));
}

}  // namespace

// For 20 bytes this encrypts bytes 0 to 15, then bytes 4 to 19, so 12 bytes are encrypted twice.
void reference_encrypt(Bytes& data, const std::string& keyText) {
    ASSERT_GE(data.size(), kBlock);
    std::size_t offset = 0;
    for (; data.size() - offset >= kBlock; offset += kBlock)
        crypt_block(&data[offset], keyText, true);
    if (offset != data.size()) crypt_block(&data[data.size() - kBlock], keyText, true);
}

// The loop leaves 16 to 31 bytes; for 20 bytes it decrypts bytes 4 to 19 first, then 0 to 15.
void reference_decrypt(Bytes& data, const std::string& keyText) {
    ASSERT_GE(data.size(), kBlock);
    std::size_t offset = 0;
    for (; data.size() - offset >= 2 * kBlock; offset += kBlock)
        crypt_block(&data[offset], keyText, false);
    if (data.size() - offset != kBlock) crypt_block(&data[data.size() - kBlock], keyText, false);
    crypt_block(&data[offset], keyText, false);
}

std::optional<DecodedFile> reference_read(const Bytes& file) {
    // Needs at least 32 source characters (the key text) at four envelope bytes each.
    if (file.size() < kMagicLength + 4 * kKeyTextLength ||
        std::string(file.begin(), file.begin() + kMagicLength) != kMagic) {
        ADD_FAILURE() << "no magic or too short: " << file.size() << " bytes";
        return std::nullopt;
    }
    const std::size_t envelope = file.size() - kMagicLength;
    // Example: a 16-byte plain text gives 32 key plus 32 hex characters, so 64 source characters,
    // a 256-byte envelope and a 261-byte file.
    const std::size_t sourceLength = envelope / 4;
    const std::size_t trailer = file.size() - kTrailerLength;
    // The writer takes k from the first source character, which sits at the first envelope
    // position.
    const int k = file[trailer];
    const int count = trailer_number(file, trailer + 1) ^ k;
    const int stride = trailer_number(file, trailer + 5) ^ k;
    EXPECT_EQ(envelope % 4, 0u);
    EXPECT_EQ(k, file[kMagicLength]) << "trailer key is the first source byte";
    EXPECT_EQ(count, int(sourceLength));
    EXPECT_EQ(stride, int(kStride));
    if (count != int(sourceLength) || stride != int(kStride)) return std::nullopt;

    std::string source;
    for (std::size_t i = 0; i < sourceLength; ++i) source += char(file[kMagicLength + kStride * i]);
    // The trailer is not checked here; its first byte need not be a hex digit.
    for (std::size_t i = kMagicLength; i < trailer; ++i)
        EXPECT_TRUE(std::isxdigit(file[i]) && !std::islower(file[i])) << "offset " << i;

    DecodedFile decoded{source.substr(0, kKeyTextLength), {}};
    // Pairs of hex characters after the key become cipher bytes; an odd last character is dropped.
    for (std::size_t i = kKeyTextLength; i + 1 < source.size(); i += 2)
        decoded.plain.push_back(
            static_cast<unsigned char>(std::stoi(source.substr(i, 2), nullptr, 16)));
    reference_decrypt(decoded.plain, decoded.keyText);
    return decoded;
}

std::string hex_text(const Bytes& bytes) {
    std::string text;
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

Bytes reference_write(const Bytes& plain, const std::string& keyText) {
    Bytes cipher = plain;
    reference_encrypt(cipher, keyText);
    return reference_wrap(keyText + hex_text(cipher));
}

Bytes reference_wrap(const std::string& source) {
    const std::size_t m = 4 * source.size();

    // The fixed seed gives the same filler, and so the same image, for the same source on every
    // run.
    std::mt19937 random(12345);
    const char digits[] = "0123456789ABCDEF";
    Bytes file(kMagic, kMagic + kMagicLength);
    for (std::size_t i = 0; i < m; ++i) file.push_back(digits[random() % 16]);
    // Only sources longer than six characters keep their last character clear of the trailer's
    // nine bytes.
    for (std::size_t i = 0; i < source.size(); ++i) file[kMagicLength + kStride * i] = source[i];

    const int k = source[0];
    char trailer[16];
    // The reader parses each XORed number as exactly four digits.
    std::snprintf(trailer, sizeof trailer, "%c%04d%04d", k, int(source.size()) ^ k,
                  int(kStride) ^ k);
    std::copy(trailer, trailer + kTrailerLength, file.end() - kTrailerLength);
    return file;
}

Bytes read_file(const std::string& path) {
    // A missing or unreadable file yields empty bytes rather than a test failure.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace qrn::test
