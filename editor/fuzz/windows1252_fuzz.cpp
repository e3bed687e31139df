// Fuzzes the Windows-1252 conversion both ways. Every byte string decodes to
// one character per byte and encodes back to itself; any text (the input read
// as UTF-16, lone surrogates included) either encodes to bytes that decode
// back to it, or has a first character that the page cannot hold, named whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Windows1252.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

void check_bytes(const QByteArray& bytes) {
    const QString text = vantor::windows1252::decode(bytes);
    require(text.size() == bytes.size());
    const auto back = vantor::windows1252::encode(text);
    require(back.has_value() && *back == bytes);
    require(!vantor::windows1252::firstUnencodable(text).has_value());
}

// The unit at which encoding must fail: the first whose character has no byte.
qsizetype first_unencodable_unit(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!vantor::windows1252::encode(text.mid(i, 1)).has_value()) return i;
    return -1;
}

void check_text(const QString& text) {
    const auto bytes = vantor::windows1252::encode(text);
    const auto unencodable = vantor::windows1252::firstUnencodable(text);
    const qsizetype at = first_unencodable_unit(text);
    require(bytes.has_value() == (at < 0));
    require(unencodable.has_value() == (at >= 0));
    if (bytes) require(vantor::windows1252::decode(*bytes) == text);
    if (!unencodable) return;
    const bool pair =
        text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    require(*unencodable == text.mid(at, pair ? 2 : 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_bytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::vector<char16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    check_text(QString(reinterpret_cast<const QChar*>(units.data()),
                       static_cast<qsizetype>(units.size())));
    return 0;
}
