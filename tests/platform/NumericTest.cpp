/*
 * Pins how numbers are rounded, narrowed to smaller types, read from text and written as text.
 * Most tests run a table of inputs through one function and trace the input, so a failure names
 * its row. Calls that must not succeed go through errorNumberOf, whose result is compared with
 * ErrOverflow. The reading and writing sides meet at the end, where what numberText wrote is read
 * back by val.
 */
#include "platform/Numeric.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <cmath>
#include <limits>

using namespace platform;

TEST(Numeric, RoundsHalvesToEven) {
    const struct {
        double in, out;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, -0.0},
                 {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.0, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(roundHalfEven(c.in), c.out);
    }
    // EXPECT_EQ holds 0.0 and -0.0 equal, so the table cannot see the sign of the zero.
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.5)));
    EXPECT_EQ(toInt16(254.5), 254);
    // Truncation would give 255 here; the tie goes to the even 256.
    EXPECT_EQ(toInt16(255.5), 256);
    EXPECT_EQ(toInt32(-2.5), -2);
}

// The range is judged after rounding: 32767.4 becomes 32767 and fits, while 32767.5 goes to the
// even 32768 and overflows.
TEST(Numeric, ConversionsOutsideTheRangeOverflow) {
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768); // the half goes to the even neighbour, inside
    EXPECT_EQ(testsupport::errorNumberOf([] { toInt16(32767.5); }), ErrOverflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { toInt16(-32769); }), ErrOverflow);
    // NaN compares false with both limits, so a check for "below the least or above the greatest"
    // would let it through.
    EXPECT_EQ(testsupport::errorNumberOf([] { toInt16(std::numeric_limits<double>::quiet_NaN()); }),
              ErrOverflow);
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(testsupport::errorNumberOf([] { toInt32(2147483647.5); }), ErrOverflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { toInt32(std::numeric_limits<double>::infinity()); }),
              ErrOverflow);
    EXPECT_EQ(checkedInt16(-32768), -32768);
    EXPECT_EQ(testsupport::errorNumberOf([] { checkedInt16(32768); }), ErrOverflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { checkedInt16(-40000); }), ErrOverflow);
    EXPECT_EQ(checkedByte(255), 255);
    EXPECT_EQ(testsupport::errorNumberOf([] { checkedByte(256); }), ErrOverflow);
    EXPECT_EQ(testsupport::errorNumberOf([] { checkedByte(-1); }), ErrOverflow);
}

// Blanks are skipped even between digits and reading stops at the first character that cannot
// continue the number, so "12 34 5x6" gives 12345. Text without a number gives 0, not an error,
// and an exponent mark without digits is dropped: "1e" is 1.
TEST(Numeric, ValTakesTheLeadingNumber) {
    // Hex and octal values that fit 16 bits are read as signed 16-bit, so &HFFFF is -1, but
    // &H10000 is 65536. The same happens at 32 bits, and beyond that the value stays positive.
    const struct {
        const char* in;
        double out;
    } cases[] = {
        {"12abc", 12},      {" - 3.5e2x", -350},
        {"&HFF", 255},      {"", 0},
        {"abc", 0},         {"1 2", 12},
        {"\t\n 7", 7},      {"+4", 4},
        {".5", 0.5},        {"-.25", -0.25},
        {"1.2.3", 1.2},     {"2D3", 2000},
        {"1e", 1},          {"1e+", 1},
        {"1E-2", 0.01},     {"1e 2", 100},
        {"3,5", 3},         {"-", 0},
        {".", 0},           {"&h1f", 31},
        {"&O17", 15},       {"&o8", 0},
        {"&HFFFF", -1},     {"&H8000", -32768},
        {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&O177777", -1},   {"&H123456789", 4886718345.0},
        {"&H000FF", 255},   {"&X1", 0},
        {"0x1F", 0},        {"12 34 5x6", 12345},
        {"1e-400", 0},      {"007", 7},
        {"255.5", 255.5},   {"- 0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.in)), c.out);
    }
    EXPECT_FALSE(std::signbit(val(QStringLiteral("-0"))));
    // 300 hex F digits and 400 octal 7 digits both come to about 2^1200, beyond the largest
    // double, just under 2^1024.
    for (const QString& t :
         {QStringLiteral("1e400"), QStringLiteral("-1e999"), QStringLiteral("1D999 x"),
          QStringLiteral("&H") + QString(300, u'F'), QStringLiteral("&O") + QString(400, u'7')}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(testsupport::errorNumberOf([&] { val(t); }), ErrOverflow);
    }
    // Too small is no error, unlike too large: the value becomes 0.
    EXPECT_EQ(val(QStringLiteral("1e-999")), 0.0);
}

// Stricter than val: "1 2" and "1e" are refused here though val reads 12 and 1. Blanks at the ends
// or after the sign are still allowed.
TEST(Numeric, IsNumericWantsTheWholeText) {
    const struct {
        const char* in;
        bool out;
    } cases[] = {
        {"12", true},   {" 12 ", true}, {"-3.5e2", true}, {"+.5", true},    {"5.", true},
        {"&HFF", true}, {"&O17", true}, {"- 3", true},    {"12abc", false}, {"1 2", false},
        {"", false},    {" ", false},   {"-", false},     {".", false},     {"1e", false},
        {"&H", false},  {"&HG", false}, {"&O8", false},   {"1e5x", false},  {"1D2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(isNumeric(QString::fromLatin1(c.in)), c.out);
    }
}

// Doubles are written with at most 15 significant digits, which hides the rounding error in 0.1 +
// 0.2. 1e15 would need 16 digits and so takes an exponent.
TEST(Numeric, NumberTextIsShortestWithoutLeadingBlank) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-7, "-7"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-2.5e-10, "-2.5E-10"},
        {1e100, "1E+100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(numberText(c.in), QString::fromLatin1(c.out));
    }
    EXPECT_EQ(numberTextF(1200.0f), QStringLiteral("1200"));
    EXPECT_EQ(numberTextF(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(numberTextF(1.0f / 3), QStringLiteral("0.3333333"));
    // Floats keep seven digits, so the eight of 12345678 are rounded and an exponent is used.
    EXPECT_EQ(numberTextF(12345678.0f), QStringLiteral("1.234568E+07"));
    EXPECT_EQ(numberTextF(-46.5f), QStringLiteral("-46.5"));
    // Text written by numberText reads back through val.
    for (double v : {0.3, -1234.5678, 1e-7, 6.02e23})
        EXPECT_DOUBLE_EQ(val(numberText(v)), v);
}
