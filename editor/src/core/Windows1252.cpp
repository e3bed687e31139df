#include "core/Windows1252.h"

#include <array>

namespace vantor::windows1252 {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined ones keep their C1 control.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr unsigned kTableStart = 0x80;
constexpr unsigned kTableEnd = 0xA0;

std::optional<char> byteOf(QChar character) {
    const char16_t unit = character.unicode();
    if (unit < kTableStart || (unit >= kTableEnd && unit <= 0xFF)) {
        return char(unit);
    }
    for (unsigned i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit) {
            return char(kTableStart + i);
        }
    }
    return std::nullopt;
}

}  // namespace

QString decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        const bool tabled = value >= kTableStart && value < kTableEnd;
        text.append(QChar(tabled ? kHighControls[value - kTableStart] : char16_t(value)));
    }
    return text;
}

std::optional<QByteArray> encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const std::optional<char> byte = byteOf(character);
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

std::optional<QString> firstUnencodable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!byteOf(text[i])) {
            // A character outside the basic plane is two units; name it whole. A
            // lone surrogate is named alone, not with the character after it.
            const bool pair =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            return text.mid(i, pair ? 2 : 1);
        }
    }
    return std::nullopt;
}

}  // namespace vantor::windows1252
