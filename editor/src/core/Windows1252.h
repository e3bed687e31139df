// Windows-1252, the single-byte code page of the stored configuration text.
//
// The store and the old plain files speak bytes; the window speaks Unicode. Qt 6 has no
// built-in codec for this page, so the 32 positions where it differs from Latin-1 are
// tabled here. The five positions that the page leaves undefined map to the C1 control of
// the same number, so every byte string decodes and encodes back unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vantor::windows1252 {

// Every byte has a character, so decoding never fails.
QString decode(const QByteArray& bytes);

// The bytes of text, or nothing when a character has no place in the page.
std::optional<QByteArray> encode(const QString& text);

// The first character of text that the page cannot hold, or nothing when all fit.
std::optional<QString> firstUnencodable(const QString& text);

}  // namespace vantor::windows1252
