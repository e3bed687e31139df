// Fuzzes the AES data entry points: the first 16 bytes are the key, held in a
// block of exactly 16 bytes; the rest is the data, held in a block of exactly its
// length. Encryption then decryption must restore the data, and the table engine
// must give the same cipher text as the instruction-set engine; a length below
// 16 is refused with the buffer untouched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/cpu_features.h"
#include "fuzz_invariant.h"
#include "qrncrypto/qrncrypto.h"

namespace {

constexpr std::size_t kKeyLength = 16;
constexpr std::size_t kBlock = 16;

using qrn::fuzz::require;

std::unique_ptr<unsigned char[]> exact_copy(const std::uint8_t* bytes, std::size_t length) {
    auto copy = std::make_unique<unsigned char[]>(length);
    if (length != 0) std::memcpy(copy.get(), bytes, length);
    return copy;
}

void check_refused(const std::uint8_t* original, std::uint32_t length, const unsigned char* key) {
    auto buffer = exact_copy(original, length);
    require(AES_encrypt_data(buffer.get(), length, key) == -1, "short data is refused (encrypt)");
    require(AES_decrypt_data(buffer.get(), length, key) == -1, "short data is refused (decrypt)");
    require(length == 0 || std::memcmp(buffer.get(), original, length) == 0,
            "refused data is untouched");
}

// The first block is enciphered by itself unless the overlapping last block
// reaches into it, which it does only below 32 bytes.
void check_first_block(const unsigned char* cipherText, const std::uint8_t* original,
                       std::uint32_t length, const unsigned char* key) {
    if (length < 2 * kBlock) return;
    auto block = exact_copy(original, kBlock);
    require(AES_encrypt_data(block.get(), kBlock, key) == 0, "one block encrypts");
    require(std::memcmp(block.get(), cipherText, kBlock) == 0,
            "the first block is enciphered by itself");
}

void check_table_engine(const unsigned char* cipherText, const std::uint8_t* original,
                        std::uint32_t length, const unsigned char* key) {
    auto buffer = exact_copy(original, length);
    qrn::cpu::setPortableOnly(true);
    const int32_t result = AES_encrypt_data(buffer.get(), length, key);
    qrn::cpu::setPortableOnly(false);
    require(result == 0, "data encrypts on the table engine");
    require(std::memcmp(buffer.get(), cipherText, length) == 0,
            "the table engine gives the same cipher text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t keyBytes[kKeyLength] = {};
    std::memcpy(keyBytes, data, std::min(size, kKeyLength));
    auto key = exact_copy(keyBytes, kKeyLength);

    const std::uint8_t* original = data + std::min(size, kKeyLength);
    const auto length = static_cast<std::uint32_t>(size - std::min(size, kKeyLength));
    if (length < kBlock) {
        check_refused(original, length, key.get());
        return 0;
    }

    auto buffer = exact_copy(original, length);
    require(AES_encrypt_data(buffer.get(), length, key.get()) == 0, "data encrypts");
    check_first_block(buffer.get(), original, length, key.get());
    check_table_engine(buffer.get(), original, length, key.get());
    require(AES_decrypt_data(buffer.get(), length, key.get()) == 0, "data decrypts");
    require(std::memcmp(buffer.get(), original, length) == 0, "round trip restores the data");
    return 0;
}
