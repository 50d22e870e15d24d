#include "platform/Codec1252.h"
#include "platform/BinaryIO.h"
#include "support/TestEnv.h"

using namespace platform;

TEST(Codec1252, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
    // Latin-1 range is identity.
    for (int b = 0xA0; b < 256; ++b)
        EXPECT_EQ(text.at(b).unicode(), b);
}

TEST(Codec1252, HighControlRangeFollowsTheCodePage) {
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i + 0x80);
        EXPECT_EQ(fromCp1252(QByteArray(1, char(0x80 + i))).at(0).unicode(), expected[i]);
        EXPECT_EQ(toCp1252(QString(QChar(expected[i]))), QByteArray(1, char(0x80 + i)));
    }
}

TEST(Codec1252, CharactersWithoutACodeBecomeQuestionMarks) {
    // A Greek letter, a CJK character and one outside the basic plane (one '?', not two).
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u03A9b\u4E2Dc\U0001F600d")), QByteArray("a?b?c?d"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("\u20AC 5 \u2013 Caf\u00E9")), QByteArray("\x80 5 \x96 Caf\xE9"));
    // A lone surrogate is one character without a code.
    EXPECT_EQ(toCp1252(QString(QChar(0xD800))), QByteArray("?"));
}
