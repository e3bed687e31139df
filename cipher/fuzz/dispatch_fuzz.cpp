// Fuzzes the buffer cipher and its two wrappers within their documented contract.
// Every buffer is a heap block of exactly the size the contract demands (input
// length, output capacity, key text or unit + 1), so any access past it is
// caught; the results are checked against the statuses, lengths, untouched
// buffers and round trips the interface promises.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_invariant.h"
#include "qrncrypto/qrncrypto.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxKeyBytes = 64;
constexpr std::uint16_t kFirstUnsupported = 8;
constexpr std::int32_t kHighestWrapperType = 12;
constexpr std::uint8_t kOutputFill = 0xA5;
constexpr std::uint16_t kLengthSentinel = 0xBEEF;
constexpr std::int16_t kStatusSentinel = 0x7777;

using qrn::fuzz::require;

std::size_t unit_of(std::uint16_t type) {
    return (type >= 4 && type <= 7) ? 16 : 8;
}

std::size_t padded_length(std::size_t length, std::size_t unit) {
    return (length + unit - 1) / unit * unit;
}

// A heap block of exactly `size` bytes; a size of 0 still gives a valid pointer
// that no byte may be read through.
struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;

    explicit Block(std::size_t length) : bytes(new std::uint8_t[length]), size(length) {}
    Bytes copy() const { return Bytes(bytes.get(), bytes.get() + size); }
};

// The key buffer the contract demands: the fuzzed bytes (a key text up to their
// first zero byte, whatever follows it), a terminator, and room up to unit + 1.
std::unique_ptr<char[]> make_key(const Bytes& keyBytes, std::size_t unit) {
    const std::size_t size = std::max(unit + 1, keyBytes.size() + 1);
    auto key = std::make_unique<char[]>(size);
    std::memset(key.get(), 0, size);
    if (!keyBytes.empty()) std::memcpy(key.get(), keyBytes.data(), keyBytes.size());
    return key;
}

struct CallResult {
    std::int16_t status;
    std::uint16_t outputLength;
};

// One dispatcher call over `buffer`, which holds the input at its start and is
// also the output when `inPlace`; otherwise the output is a block of exactly
// `capacity` bytes. Checks what the contract says about status and buffers.
CallResult call_checked(const Bytes& input, std::uint16_t capacity, bool inPlace,
                        const Bytes& keyBytes, std::uint16_t type, Bytes& output) {
    const std::size_t unit = unit_of(type);
    const std::size_t padded = padded_length(input.size(), unit);

    Block in(inPlace ? std::max<std::size_t>(input.size(), capacity) : input.size());
    std::memset(in.bytes.get(), kOutputFill, in.size);
    if (!input.empty()) std::memcpy(in.bytes.get(), input.data(), input.size());
    Block separateOut(inPlace ? 0 : capacity);
    std::memset(separateOut.bytes.get(), kOutputFill, separateOut.size);
    Block& out = inPlace ? in : separateOut;
    const Bytes outBefore = out.copy();

    auto key = make_key(keyBytes, unit);
    const std::uint16_t inputLength = static_cast<std::uint16_t>(input.size());
    CallResult result{kStatusSentinel, kLengthSentinel};
    des_encrypt_bit_field(in.bytes.get(), &inputLength, out.bytes.get(), &capacity,
                          &result.outputLength, key.get(), &type, &result.status);

    const std::int16_t expected = type >= kFirstUnsupported ? QRN_BUFFER_UNSUPPORTED
                                  : padded > capacity       ? QRN_BUFFER_NO_ROOM
                                                            : QRN_BUFFER_OK;
    require(result.status == expected || result.status == QRN_BUFFER_NO_MEMORY,
            "status is the one the type and capacity call for");
    const Bytes outAfter = out.copy();
    if (result.status != QRN_BUFFER_OK) {
        require(result.outputLength == kLengthSentinel, "refused call leaves output length");
        require(outAfter == outBefore, "refused call leaves the output buffer");
        return result;
    }
    require(result.outputLength <= capacity, "output length within capacity");
    require(type == 2 ? result.outputLength <= padded : result.outputLength == padded,
            "output length is the padded length (type 2: at most)");
    require(std::equal(outAfter.begin() + padded, outAfter.end(), outBefore.begin() + padded),
            "nothing written past the padded length");
    output.assign(outAfter.begin(), outAfter.begin() + padded);
    return result;
}

// DES encrypts with 0 and decrypts with 1; the other pairs are the other way round.
std::uint16_t decrypt_type_of(std::uint16_t encryptType) {
    return encryptType == 0 ? 1 : encryptType - 1;
}

// Encrypting and decrypting with the matching type and a fresh copy of the same
// key buffer gives back the input with its zero padding.
void check_round_trip(const Bytes& input, const Bytes& cipherText, bool inPlace,
                      const Bytes& keyBytes, std::uint16_t encryptType) {
    const std::uint16_t decryptType = decrypt_type_of(encryptType);
    const std::uint16_t capacity = static_cast<std::uint16_t>(cipherText.size());
    Bytes plain;
    const CallResult result =
        call_checked(cipherText, capacity, inPlace, keyBytes, decryptType, plain);
    if (result.status == QRN_BUFFER_NO_MEMORY) return;
    require(result.status == QRN_BUFFER_OK, "decryption of a cipher text succeeds");

    Bytes expected = input;
    expected.resize(cipherText.size(), 0);
    require(plain == expected, "round trip restores the zero-padded input");
    if (decryptType == 2) {
        // Triple DES decryption reports the text up to its first zero byte.
        const auto zero = std::find(expected.begin(), expected.end(), 0);
        require(result.outputLength == zero - expected.begin(), "type 2 reports the text length");
    }
}

void fuzz_dispatcher(const Bytes& input, std::uint16_t type, int capacitySlack, bool inPlace,
                     const Bytes& keyBytes) {
    const std::size_t padded = padded_length(input.size(), unit_of(type));
    const auto capacity = static_cast<std::uint16_t>(
        std::clamp<long>(static_cast<long>(padded) + capacitySlack, 0, UINT16_MAX));
    Bytes cipherText;
    const CallResult result = call_checked(input, capacity, inPlace, keyBytes, type, cipherText);
    const bool encrypts = type == 0 || type == 3 || type == 5 || type == 7;
    if (result.status == QRN_BUFFER_OK && encrypts) {
        check_round_trip(input, cipherText, inPlace, keyBytes, type);
    }
}

// The wrappers read the input up to its first zero byte, so the input block is
// the fuzzed bytes and a terminator; the dispatcher reads the low 16 bits of the
// length argument, which stay within that block.
void fuzz_wrapper(const Bytes& data, std::int32_t inputLength, std::int32_t type, bool encrypt,
                  const Bytes& keyBytes) {
    Block input(data.size() + 1);
    if (!data.empty()) std::memcpy(input.bytes.get(), data.data(), data.size());
    input.bytes[data.size()] = 0;

    const std::int32_t defaultType = encrypt ? 5 : 4;
    const auto effectiveType =
        static_cast<std::uint16_t>((type < 0 || type > kHighestWrapperType) ? defaultType : type);
    auto key = make_key(keyBytes, unit_of(effectiveType));

    unsigned char* output = nullptr;
    std::uint16_t outputLength = kLengthSentinel;
    const auto call = encrypt ? CriptografarBuffer : DecriptografarBuffer;
    const std::int32_t result =
        call(input.bytes.get(), inputLength, key.get(), &output, &outputLength, type);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(output, &std::free);

    if (result == QRN_BUFFER_NO_OUTPUT) {
        require(output == nullptr, "failed allocation leaves the output slot null");
        return;
    }
    require(output != nullptr, "the wrapper allocates the output");
    const std::size_t textLength = std::strlen(reinterpret_cast<const char*>(input.bytes.get()));
    const auto capacity = static_cast<std::uint16_t>(2 * textLength);
    const std::size_t padded =
        padded_length(static_cast<std::uint16_t>(inputLength), unit_of(effectiveType));
    const std::int32_t expected = effectiveType >= kFirstUnsupported ? QRN_BUFFER_UNSUPPORTED
                                  : padded > capacity                ? QRN_BUFFER_NO_ROOM
                                                                     : QRN_BUFFER_OK;
    require(result == expected || result == QRN_BUFFER_NO_MEMORY,
            "wrapper result is the dispatcher's status");
    if (result == QRN_BUFFER_OK) {
        require(outputLength <= capacity, "wrapper output length within the announced capacity");
    } else {
        require(outputLength == kLengthSentinel, "refused wrapper call leaves output length");
    }
}

std::uint16_t consume_type(FuzzedDataProvider& provider) {
    // Mostly the provided and refused types; now and then any 16-bit value.
    const auto small = provider.ConsumeIntegralInRange<std::uint16_t>(0, 15);
    return small < 15 ? small : provider.ConsumeIntegral<std::uint16_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    require(SetPassWdType(provider.ConsumeBool() ? 2 : 1) == 1, "password type 1 or 2 accepted");
    const std::uint16_t type = consume_type(provider);
    const int capacitySlack = provider.ConsumeIntegralInRange<int>(-17, 17);
    const bool inPlace = provider.ConsumeBool();
    const auto wrapperType = provider.ConsumeIntegral<std::int8_t>();
    const auto wrapperLengthHigh = provider.ConsumeIntegral<std::uint16_t>();
    const auto wrapperLengthPick = provider.ConsumeIntegral<std::uint16_t>();
    const bool wrapperEncrypts = provider.ConsumeBool();
    const Bytes keyBytes = provider.ConsumeBytes<std::uint8_t>(
        provider.ConsumeIntegralInRange<std::size_t>(0, kMaxKeyBytes));
    Bytes input = provider.ConsumeRemainingBytes<std::uint8_t>();
    if (input.size() > UINT16_MAX) input.resize(UINT16_MAX);

    fuzz_dispatcher(input, type, capacitySlack, inPlace, keyBytes);

    const auto wrapperLengthLow = static_cast<std::uint16_t>(
        wrapperLengthPick % (std::min<std::size_t>(input.size(), UINT16_MAX - 1) + 2));
    const auto wrapperLength = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(wrapperLengthHigh) << 16) | wrapperLengthLow);
    fuzz_wrapper(input, wrapperLength, wrapperType, wrapperEncrypts, keyBytes);
    return 0;
}
