/*
 * Tests the Windows-1252 codec in both directions. All 256 bytes survive decode and then encode,
 * and the listed characters map to single bytes and back. For text outside the page, encode
 * returns no value and firstUnencodable names the first such character.
 */
#include "core/Windows1252.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(Windows1252, EveryByteDecodesAndEncodesBackUnchanged) {
    QByteArray all;
    // Every byte value in order, so any byte that decode changes or encode refuses fails the
    // comparison.
    for (int value = 0; value < 256; ++value) {
        all.append(char(value));
    }
    const std::optional<QByteArray> back = windows1252::encode(windows1252::decode(all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Windows1252, PortugueseAndTabledCharactersAreSingleBytes) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("ç"), QByteArray("\xE7")},
        {QStringLiteral("ã"), QByteArray("\xE3")},
        {QStringLiteral("Ação"), QByteArray("A\xE7\xE3o")},
        {QStringLiteral("€"), QByteArray("\x80")},
        {QStringLiteral("Ÿ"), QByteArray("\x9F")},
        {QStringLiteral("“x”"), QByteArray("\x93x\x94")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // "Ação" becomes four bytes, one per character.
        EXPECT_EQ(windows1252::encode(c.text), c.bytes);
        EXPECT_EQ(windows1252::decode(c.bytes), c.text);
    }
}

TEST(Windows1252, CharactersOutsideThePageAreRefusedAndNamed) {
    struct Case {
        QString text;
        QString first;
    };
    const Case cases[] = {
        {QStringLiteral("senha\u0107"), QStringLiteral("\u0107")},
        {QStringLiteral("a\u4E2Db\u4E2E"), QStringLiteral("\u4E2D")},
        {QStringLiteral("x\U0001F600"), QStringLiteral("\U0001F600")},
        {QStringLiteral("\u0080"), QStringLiteral("\u0080")},  // a C1 control the page replaced
        {QString(QChar(0xD83D)) + QStringLiteral("a"), QString(QChar(0xD83D))},  // lone surrogate
        {QString(QChar(0xD83D)) + QChar(0xD83D), QString(QChar(0xD83D))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_FALSE(windows1252::encode(c.text).has_value());
        // The first offending character is returned whole: the full surrogate pair of U+1F600, and
        // U+4E2D rather than the later U+4E2E.
        EXPECT_EQ(windows1252::firstUnencodable(c.text), c.first);
    }
    // Text the page holds completely, € and ç included, gives no character.
    EXPECT_FALSE(windows1252::firstUnencodable(QStringLiteral("Provider=SQLOLEDB;€ç")));
}

}  // namespace
}  // namespace vantor
