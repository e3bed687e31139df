// Fuzzes the hexadecimal codec on any text: decoding writes exactly half the
// text's length and may work in place, encoding writes exactly twice it, and
// decoding what was encoded gives back the text, bytes above 0x7F included.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz_invariant.h"
#include "qrncrypto/qrncrypto.h"

namespace {

using qrn::fuzz::require;

std::unique_ptr<char[]> terminated_copy(const char* text, std::size_t length) {
    auto copy = std::make_unique<char[]>(length + 1);
    if (length != 0) std::memcpy(copy.get(), text, length);
    copy[length] = '\0';
    return copy;
}

void check_decoding(const char* text, std::size_t length) {
    auto decoded = std::make_unique<char[]>(length / 2);
    const char* result = ConvertHexa2Char(decoded.get(), text);
    if (length % 2 != 0) {
        require(result == nullptr, "odd-length text is refused");
        return;
    }
    require(result == decoded.get(), "decoding returns the destination");

    auto inPlace = terminated_copy(text, length);
    require(ConvertHexa2Char(inPlace.get(), inPlace.get()) == inPlace.get(),
            "in-place decoding returns the destination");
    require(std::memcmp(inPlace.get(), decoded.get(), length / 2) == 0,
            "in-place decoding equals decoding into another buffer");
}

void check_encoding_round_trip(const char* text, std::size_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto encoded = std::make_unique<char[]>(2 * length);
    require(ConvertChar2Hexa(encoded.get(), text) == encoded.get(),
            "encoding returns the destination");
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x80) continue;
        require(encoded[2 * i] == kDigits[byte >> 4] && encoded[2 * i + 1] == kDigits[byte & 15],
                "bytes below 0x80 encode as upper-case hexadecimal");
    }

    auto hexText = terminated_copy(encoded.get(), 2 * length);
    auto decoded = std::make_unique<char[]>(length);
    require(ConvertHexa2Char(decoded.get(), hexText.get()) == decoded.get(),
            "encoded text decodes");
    require(std::memcmp(decoded.get(), text, length) == 0, "decoding restores the encoded text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = terminated_copy(reinterpret_cast<const char*>(data), size);
    const std::size_t length = std::strlen(text.get());
    // The exact block of the text itself, so a read past its terminator is caught.
    auto exact = terminated_copy(text.get(), length);
    check_decoding(exact.get(), length);
    check_encoding_round_trip(exact.get(), length);
    return 0;
}
