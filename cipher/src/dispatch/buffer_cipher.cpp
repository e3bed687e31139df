// des_encrypt_bit_field and its wrappers: the multi-algorithm buffer cipher for
// outside callers. Every call builds its engines and padded key afresh and wipes
// them before it returns; the password type is the only state that outlives a
// call.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "aes/rijndael.h"
#include "base/secure_wipe.h"
#include "des/des.h"
#include "idea/idea.h"
#include "qrncrypto/qrncrypto.h"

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

constexpr std::size_t kMaxUnit = 16;

struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using HeapBytes = std::unique_ptr<uint8_t[], FreeBytes>;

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

// The key material the engines read: the first unit bytes of the key text
// padded with filler bytes to a multiple of the unit. No engine reads further,
// so a fixed block holds it. A key length that is already a multiple (0
// included) takes the key buffer's bytes as they stand.
struct PaddedKey {
    uint8_t bytes[kMaxUnit];

    PaddedKey(const char* key, std::size_t keyLength, std::size_t unit) {
        const bool needsFiller = keyLength % unit != 0;
        for (std::size_t i = 0; i < unit; ++i) {
            bytes[i] = (needsFiller && i >= keyLength) ? QRN_FILLER_BYTE : key[i];
        }
    }
    ~PaddedKey() { qrn::secureWipeObject(bytes); }
    PaddedKey(const PaddedKey&) = delete;
    PaddedKey& operator=(const PaddedKey&) = delete;
};

// The blocks of one call: the caller's whole units straight from its input, then
// the last partial unit padded with zero bytes in a fixed block. An engine sees
// one stretch of whole units after the other, in order, so a chain runs on.
class Blocks {
public:
    Blocks(const uint8_t* input, std::size_t length, uint8_t* output, std::size_t unit)
        : input_(input), length_(length), output_(output), unit_(unit) {}

    template <typename Run>
    void each(Run run) const {
        const std::size_t whole = length_ - length_ % unit_;
        if (whole != 0) run(input_, output_, whole);
        if (whole == length_) return;
        uint8_t tail[kMaxUnit] = {};
        std::memcpy(tail, input_ + whole, length_ - whole);
        run(tail, output_ + whole, unit_);
        qrn::secureWipeObject(tail);
    }

private:
    const uint8_t* input_;
    std::size_t length_;
    uint8_t* output_;
    std::size_t unit_;
};

void run_des(bool encrypt, const uint8_t* key, const Blocks& blocks) {
    uint32_t schedule[qrn::kDesScheduleWords];
    qrn::des_single_schedule(schedule, key);
    blocks.each([&](const uint8_t* in, uint8_t* out, std::size_t length) {
        if (encrypt) {
            qrn::des_encrypt_blocks(schedule, in, out, length / kDesBlock);
        } else {
            qrn::des_decrypt_blocks(schedule, in, out, length / kDesBlock);
        }
    });
    qrn::secureWipeObject(schedule);
}

// K1 is the key buffer's first eight bytes as they stand, not the padded key:
// bytes after the key text's terminator count as they are. The key block holds
// only those eight bytes, so K2, and K3 for a key text of exactly 24 bytes, are
// zero keys.
void run_des3(bool encrypt, const char* key, std::size_t keyLength, const Blocks& blocks) {
    uint8_t keyBlock[kKeyBlockSize] = {};
    std::memcpy(keyBlock, key, kDesBlock);
    const uint8_t* k1 = keyBlock;
    const uint8_t* k2 = keyBlock + 8;
    const uint8_t* k3 = keyLength == 24 ? keyBlock + 16 : k1;
    uint32_t schedule[qrn::kDes3ScheduleWords];
    qrn::des3_schedule_3key(schedule, k1, k2, k3);
    blocks.each([&](const uint8_t* in, uint8_t* out, std::size_t length) {
        if (encrypt) {
            qrn::des3_encrypt_blocks(schedule, in, out, length / kDesBlock);
        } else {
            qrn::des3_decrypt_blocks(schedule, in, out, length / kDesBlock);
        }
    });
    qrn::secureWipeObject(schedule);
    qrn::secureWipeObject(keyBlock);
}

// One CBC chain over the whole buffer, starting at a block of filler bytes.
void run_aes(bool encrypt, const uint8_t* key, const Blocks& blocks) {
    uint8_t chain[qrn::RijndaelCipher::kMaxBlockSize];
    std::memset(chain, QRN_FILLER_BYTE, sizeof chain);
    qrn::RijndaelCipher aes;
    aes.makeKey(key, chain, kAesBlock, kAesBlock);
    // One call per stretch of whole blocks chains as block-by-block calls would,
    // since the engine carries its chain from call to call, and lets the engine
    // keep several blocks in flight when it deciphers.
    blocks.each([&](const uint8_t* in, uint8_t* out, std::size_t length) {
        const auto whole = static_cast<std::uint32_t>(length);
        if (encrypt) {
            aes.encrypt(in, out, whole, qrn::RijndaelCipher::CBC);
        } else {
            aes.decrypt(in, out, whole, qrn::RijndaelCipher::CBC);
        }
    });
}

void run_idea(bool encrypt, const uint8_t* key, const Blocks& blocks) {
    qrn::IdeaCipher idea;
    idea.setKey(idea.schedule(), key, qrn::IdeaCipher::kKeyLength);
    blocks.each([&](const uint8_t* in, uint8_t* out, std::size_t length) {
        if (encrypt) {
            idea.encryptBlocks(idea.schedule(), out, in, length / qrn::IdeaCipher::kBlockSize);
        } else {
            idea.decryptBlocks(idea.schedule(), out, in, length / qrn::IdeaCipher::kBlockSize);
        }
    });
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

// Whole units go from the input to the output at the same offsets, each read
// before it is written, so one buffer may serve as both. An output that starts
// elsewhere inside the input would overwrite input not yet read: then the input
// is copied first.
bool overlaps_shifted(const Request& request) {
    const auto in = reinterpret_cast<std::uintptr_t>(request.input);
    const auto out = reinterpret_cast<std::uintptr_t>(request.output);
    return in != out && in < out + request.inputLength && out < in + request.inputLength;
}

void process(const Request& request, const uint8_t* input, std::size_t keyLength,
             const PaddedKey& paddedKey) {
    const Blocks blocks(input, request.inputLength, request.output, unit_of(request.type));
    switch (request.type) {
        case kDesEncrypt:
        case kDesDecrypt:
            run_des(request.type == kDesEncrypt, paddedKey.bytes, blocks);
            break;
        case kDes3Decrypt:
        case kDes3Encrypt:
            run_des3(request.type == kDes3Encrypt, request.key, keyLength, blocks);
            break;
        case kAesDecrypt:
        case kAesEncrypt:
            run_aes(request.type == kAesEncrypt, paddedKey.bytes, blocks);
            break;
        default:
            run_idea(request.type == kIdeaEncrypt, paddedKey.bytes, blocks);
            break;
    }
}

int16_t dispatch(const Request& request) {
    const std::size_t unit = unit_of(request.type);
    if (passwordType.load(std::memory_order_relaxed) == kHexKeys) decode_key(request.key, unit);
    const std::size_t keyLength = std::strlen(request.key);

    if (request.type >= kFirstUnsupported) return QRN_BUFFER_UNSUPPORTED;
    const std::size_t length = round_up(request.inputLength, unit);
    if (length > request.outputCapacity) return QRN_BUFFER_NO_ROOM;

    const PaddedKey paddedKey(request.key, keyLength, unit);
    if (overlaps_shifted(request)) {
        HeapBytes copy(static_cast<uint8_t*>(std::malloc(request.inputLength)));
        if (!copy) return QRN_BUFFER_NO_MEMORY;
        std::memcpy(copy.get(), request.input, request.inputLength);
        process(request, copy.get(), keyLength, paddedKey);
        qrn::secureWipe(copy.get(), request.inputLength);
    } else {
        process(request, request.input, keyLength, paddedKey);
    }

    // Triple DES decryption yields text: report it up to its first zero byte.
    std::size_t reported = length;
    if (request.type == kDes3Decrypt) {
        const void* zero = std::memchr(request.output, 0, length);
        if (zero != nullptr) reported = static_cast<const uint8_t*>(zero) - request.output;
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
