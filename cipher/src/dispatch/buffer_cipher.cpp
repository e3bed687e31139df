// des_encrypt_bit_field and its wrappers: the multi-algorithm buffer cipher for
// outside callers. Every call builds its engines, padded key and working copy
// afresh; the password type is the only state that outlives a call.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "aes/rijndael.h"
#include "des/des.h"
#include "des/des_bits.h"
#include "idea/idea.h"
#include "qrncrypto.h"

namespace {

enum CipherType : uint16_t {
    kDesEncrypt = 0,
    kDesDecrypt = 1,
    kDes3Decrypt = 2,
    kDes3Encrypt = 3,
    kAesDecrypt = 4,
    kAesEncrypt = 5,
    kIdeaDecrypt = 6,
    kIdeaEncrypt = 7,
    kFirstUnsupported = 8,
};

constexpr int32_t kHighestWrapperType = 12;
constexpr std::size_t kKeyBlockSize = 64;
constexpr std::size_t kDesBlock = 8;
constexpr std::size_t kAesBlock = 16;
constexpr int32_t kHexKeys = 1;
constexpr int32_t kPlainKeys = 2;

// Relaxed: a plain switch read once per call, with no other data to order.
std::atomic<int32_t> passwordType{kHexKeys};

struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using HeapBytes = std::unique_ptr<uint8_t[], FreeBytes>;

HeapBytes allocate_zeroed(std::size_t size) {
    return HeapBytes(static_cast<uint8_t*>(std::calloc(size, 1)));
}

std::size_t unit_of(uint16_t type) {
    return (type >= kAesDecrypt && type <= kIdeaEncrypt) ? 16 : 8;
}

std::size_t round_up(std::size_t length, std::size_t unit) {
    return (length + unit - 1) / unit * unit;
}

// Hex keys are decoded in place; a text of 2 x unit digits becomes exactly unit
// bytes, a shorter one keeps the tail of its own digits, an odd one stays as it
// is. The key text is then cut to at most unit bytes. Only a text that reaches
// position unit needs the cut, and only then is that position known to lie in
// the caller's buffer: a short key may come in a buffer that ends at its
// terminator.
void decode_key(char* key, std::size_t unit) {
    const std::size_t textLength = std::strlen(key);
    ConvertHexa2Char(key, key);
    if (textLength >= unit) key[unit] = '\0';
}

// The key material the engines read: the key text padded with filler bytes to a
// multiple of the unit, or the key buffer itself when no filler is needed.
struct PaddedKey {
    HeapBytes storage;
    const uint8_t* bytes = nullptr;
};

bool make_padded_key(const char* key, std::size_t keyLength, std::size_t unit, PaddedKey& padded) {
    if (keyLength % unit == 0) {
        padded.bytes = reinterpret_cast<const uint8_t*>(key);
        return true;
    }
    const std::size_t length = round_up(keyLength, unit);
    padded.storage = allocate_zeroed(length + 1);
    if (!padded.storage) return false;
    std::memcpy(padded.storage.get(), key, keyLength);
    std::memset(padded.storage.get() + keyLength, QRN_FILLER_BYTE, length - keyLength);
    padded.bytes = padded.storage.get();
    return true;
}

void run_des(bool encrypt, const uint8_t* key, const uint8_t* in, uint8_t* out,
             std::size_t length) {
    for (std::size_t offset = 0; offset < length; offset += kDesBlock) {
        qrn::des_block_bits(encrypt ? 0 : 1, in + offset, key, out + offset);
    }
}

// K1 is the key buffer's first eight bytes as they stand, not the padded key:
// bytes after the key text's terminator count as they are. The key block holds
// only those eight bytes, so K2, and K3 for a key text of exactly 24 bytes, are
// zero keys.
void run_des3(bool encrypt, const char* key, std::size_t keyLength, const uint8_t* in, uint8_t* out,
              std::size_t length) {
    uint8_t keyBlock[kKeyBlockSize] = {};
    std::memcpy(keyBlock, key, kDesBlock);
    const uint8_t* k1 = keyBlock;
    const uint8_t* k2 = keyBlock + 8;
    const uint8_t* k3 = keyLength == 24 ? keyBlock + 16 : k1;
    uint32_t schedule[qrn::kDes3ScheduleWords];
    qrn::des3_schedule_3key(schedule, k1, k2, k3);
    for (std::size_t offset = 0; offset < length; offset += kDesBlock) {
        if (encrypt) {
            qrn::des3_encrypt_block(schedule, in + offset, out + offset);
        } else {
            qrn::des3_decrypt_block(schedule, in + offset, out + offset);
        }
    }
}

// One CBC chain over the whole buffer, starting at a block of filler bytes.
void run_aes(bool encrypt, const uint8_t* key, const uint8_t* in, uint8_t* out,
             std::size_t length) {
    uint8_t chain[qrn::RijndaelCipher::kMaxBlockSize];
    std::memset(chain, QRN_FILLER_BYTE, sizeof chain);
    qrn::RijndaelCipher aes;
    aes.makeKey(key, chain, kAesBlock, kAesBlock);
    // One call over all blocks chains as block-by-block calls would, and lets the
    // engine keep several blocks in flight when it deciphers.
    if (length == 0) return;
    const auto whole = static_cast<std::uint32_t>(length);
    if (encrypt) {
        aes.encrypt(in, out, whole, qrn::RijndaelCipher::CBC);
    } else {
        aes.decrypt(in, out, whole, qrn::RijndaelCipher::CBC);
    }
}

void run_idea(bool encrypt, const uint8_t* key, const uint8_t* in, uint8_t* out,
              std::size_t length) {
    qrn::IdeaCipher idea;
    idea.setKey(idea.schedule(), key, qrn::IdeaCipher::kKeyLength);
    for (std::size_t offset = 0; offset < length; offset += qrn::IdeaCipher::kBlockSize) {
        if (encrypt) {
            idea.encryptBlock(idea.schedule(), out + offset, in + offset);
        } else {
            idea.decryptBlock(idea.schedule(), out + offset, in + offset);
        }
    }
}

struct Request {
    const uint8_t* input;
    uint16_t inputLength;
    uint8_t* output;
    uint16_t outputCapacity;
    uint16_t* outputLength;
    char* key;
    uint16_t type;
};

int16_t dispatch(const Request& request) {
    const std::size_t unit = unit_of(request.type);
    if (passwordType.load(std::memory_order_relaxed) == kHexKeys) decode_key(request.key, unit);
    const std::size_t keyLength = std::strlen(request.key);

    PaddedKey paddedKey;
    if (!make_padded_key(request.key, keyLength, unit, paddedKey)) return QRN_BUFFER_NO_MEMORY;

    const std::size_t length = round_up(request.inputLength, unit);
    HeapBytes work = allocate_zeroed(length + 1);
    if (!work) return QRN_BUFFER_NO_MEMORY;
    if (request.inputLength != 0) std::memcpy(work.get(), request.input, request.inputLength);

    if (request.type >= kFirstUnsupported) return QRN_BUFFER_UNSUPPORTED;
    if (length > request.outputCapacity) return QRN_BUFFER_NO_ROOM;

    const uint8_t* in = work.get();
    uint8_t* out = request.output;
    switch (request.type) {
        case kDesEncrypt:
        case kDesDecrypt:
            run_des(request.type == kDesEncrypt, paddedKey.bytes, in, out, length);
            break;
        case kDes3Decrypt:
        case kDes3Encrypt:
            run_des3(request.type == kDes3Encrypt, request.key, keyLength, in, out, length);
            break;
        case kAesDecrypt:
        case kAesEncrypt:
            run_aes(request.type == kAesEncrypt, paddedKey.bytes, in, out, length);
            break;
        default:
            run_idea(request.type == kIdeaEncrypt, paddedKey.bytes, in, out, length);
            break;
    }

    // Triple DES decryption yields text: report it up to its first zero byte.
    std::size_t reported = length;
    if (request.type == kDes3Decrypt) {
        const void* zero = std::memchr(out, 0, length);
        if (zero != nullptr) reported = static_cast<const uint8_t*>(zero) - out;
    }
    *request.outputLength = static_cast<uint16_t>(reported);
    return QRN_BUFFER_OK;
}

int32_t run_wrapper(const unsigned char* input, int32_t inputLength, char* key,
                    unsigned char** output, uint16_t* outputLength, int32_t type,
                    int32_t defaultType) {
    if (input == nullptr || key == nullptr || output == nullptr || outputLength == nullptr) {
        return 0;
    }
    if (type < 0 || type > kHighestWrapperType) type = defaultType;

    const std::size_t textLength = std::strlen(reinterpret_cast<const char*>(input));
    const uint16_t capacity = static_cast<uint16_t>(2 * textLength);
    // One byte beyond the capacity stays zero, so a text result is terminated.
    *output = static_cast<unsigned char*>(std::calloc(std::size_t{capacity} + 1, 1));
    if (*output == nullptr) return QRN_BUFFER_NO_OUTPUT;

    const uint16_t length = static_cast<uint16_t>(inputLength);
    const uint16_t cipherType = static_cast<uint16_t>(type);
    int16_t status = QRN_BUFFER_OK;
    des_encrypt_bit_field(input, &length, *output, &capacity, outputLength, key, &cipherType,
                          &status);
    return status;
}

}  // namespace

void des_encrypt_bit_field(const unsigned char* input, const uint16_t* input_length,
                           unsigned char* output, const uint16_t* output_capacity,
                           uint16_t* output_length, char* key, const uint16_t* cipher_type,
                           int16_t* status) {
    if (status == nullptr) return;
    // An empty input needs no input buffer.
    const bool inputMissing = input == nullptr && (input_length == nullptr || *input_length != 0);
    if (inputMissing || input_length == nullptr || output == nullptr ||
        output_capacity == nullptr || output_length == nullptr || key == nullptr ||
        cipher_type == nullptr) {
        *status = QRN_BUFFER_UNSUPPORTED;
        return;
    }
    // The engines' checks cannot fail with the fixed lengths used here; the guard
    // only keeps any exception from crossing the library boundary.
    try {
        *status = dispatch(Request{input, *input_length, output, *output_capacity, output_length,
                                   key, *cipher_type});
    } catch (...) {
        *status = QRN_BUFFER_NO_MEMORY;
    }
}

int32_t CriptografarBuffer(const unsigned char* input, int32_t input_length, char* key,
                           unsigned char** output, uint16_t* output_length, int32_t cipher_type) {
    return run_wrapper(input, input_length, key, output, output_length, cipher_type, kAesEncrypt);
}

int32_t DecriptografarBuffer(const unsigned char* input, int32_t input_length, char* key,
                             unsigned char** output, uint16_t* output_length, int32_t cipher_type) {
    return run_wrapper(input, input_length, key, output, output_length, cipher_type, kAesDecrypt);
}

int32_t SetPassWdType(int32_t type) {
    if (type != kHexKeys && type != kPlainKeys) return 0;
    passwordType.store(type, std::memory_order_relaxed);
    return 1;
}
