/*
 * Checks the byte layout of FieldWriter and FieldReader from three sides: exact bytes for known
 * values, a round trip from writer to reader, and failures at the limits. The reader takes fields
 * strictly in sequence with no type marks in the data, so reads must mirror the writes in order
 * and width. Failing calls are expected to raise a numbered error and leave the writer's bytes or
 * the reader's position as they were.
 */
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <cmath>
#include <limits>

using namespace platform;

TEST(FieldWriter, LaysOutLittleEndianFields) {
    FieldWriter w;
    w.i16(-2);
    w.u16(0xABCD);
    w.i32(0x12345678);
    // A flag takes 16 bits: true is stored as ffff and false as 0000.
    w.boolFlag(true);
    w.boolFlag(false);
    w.u8(200);
    w.i8(-1);
    // Fixed text has no length prefix. It is padded with spaces to its width, so "ab" in 4 gives
    // 61622020, and cut when too long, so "toolong" in 3 keeps "too".
    w.fixedText(QStringLiteral("ab"), 4);
    w.fixedText(QStringLiteral("toolong"), 3);
    // Variable text starts with a 16-bit count of bytes. The euro sign becomes the single byte 80,
    // as in Windows-1252, so the count here is 2, not the 4 that UTF-8 would need.
    w.varText(QString::fromUtf8("\u20AC!"));
    w.f32(1.5f);
    EXPECT_EQ(w.bytes.toHex(), QByteArray("feff"
                                          "cdab"
                                          "78563412"
                                          "ffff"
                                          "0000"
                                          "c8"
                                          "ff"
                                          "61622020"
                                          "746f6f"
                                          "0200"
                                          "8021"
                                          "0000c03f"));
    EXPECT_EQ(w.pos(), w.bytes.size());
}

TEST(FieldWriter, RefusesValuesOutsideTheFieldAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(FieldWriter&)> write;
    };
    const Case cases[] = {
        {"i16 above", [](FieldWriter& w) { w.i16(32768); }},
        {"i16 below", [](FieldWriter& w) { w.i16(-32769); }},
        {"u16 negative", [](FieldWriter& w) { w.u16(-1); }},
        {"u8 above", [](FieldWriter& w) { w.u8(256); }},
        {"i8 below", [](FieldWriter& w) { w.i8(-129); }},
        {"i32 above", [](FieldWriter& w) { w.i32(qint64(INT32_MAX) + 1); }},
        {"long text", [](FieldWriter& w) { w.varText(QString(70000, u'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case means that even a partial write, such as a count without its
        // text, shows up as non-empty bytes.
        FieldWriter w;
        EXPECT_EQ(testsupport::errorNumberOf([&] { c.write(w); }), ErrOverflow);
        EXPECT_TRUE(w.bytes.isEmpty());
    }
    FieldWriter w;
    w.i16(-32768);
    w.i16(32767);
    EXPECT_EQ(w.bytes.size(), 4);
}

TEST(FieldReader, ReadsBackWhatTheWriterWrote) {
    FieldWriter w;
    w.i8(-5);
    w.u8(250);
    w.i16(-32768);
    w.u16(65535);
    w.i32(-100000);
    w.f32(3.25f);
    // Too small for a 32-bit float, so a detour through one would turn it into zero.
    w.f64(-1e-300);
    w.boolFlag(true);
    w.fixedText(QString::fromUtf8("Caf\u00E9"), 8);
    w.varText(QString::fromUtf8("Stage \u2018left\u2019"));
    w.varText(QString());
    w.raw(QByteArray("\x01\x02", 2));

    FieldReader r(w.bytes);
    EXPECT_EQ(r.i8(), -5);
    EXPECT_EQ(r.u8(), 250);
    EXPECT_EQ(r.i16(), -32768);
    EXPECT_EQ(r.u16(), 65535);
    EXPECT_EQ(r.i32(), -100000);
    EXPECT_EQ(r.f32(), 3.25f);
    EXPECT_EQ(r.f64(), -1e-300);
    EXPECT_TRUE(r.boolFlag());
    EXPECT_EQ(r.fixedText(8), QString::fromUtf8("Caf\u00E9    ")); // not trimmed
    EXPECT_EQ(r.varText(), QString::fromUtf8("Stage \u2018left\u2019"));
    EXPECT_EQ(r.varText(), QString());
    EXPECT_EQ(r.raw(2), QByteArray("\x01\x02", 2));
    // Reaching the end exactly shows that every read used the same width as its write.
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.remaining(), 0);

    // Any non-zero flag is true; seek and skip move within the data.
    FieldReader flags(QByteArray("\x01\x00\x00\x00\x00\x80", 6));
    EXPECT_TRUE(flags.boolFlag());
    EXPECT_FALSE(flags.boolFlag());
    EXPECT_TRUE(flags.boolFlag());
    flags.seek(2);
    flags.skip(2);
    EXPECT_EQ(flags.pos(), 4);
    EXPECT_EQ(flags.u16(), 0x8000);
}

TEST(FieldReader, ReadPastTheEndFailsAndConsumesNothing) {
    const QByteArray data("\x05\x00\x41\x42\x43", 5); // a text claiming 5 bytes with only 3
    struct Case {
        const char* what;
        qint64 start;
        std::function<void(FieldReader&)> read;
    };
    const Case cases[] = {
        {"i32", 2, [](FieldReader& r) { r.i32(); }},
        {"f64", 0, [](FieldReader& r) { r.f64(); }},
        {"u8 at end", 5, [](FieldReader& r) { r.u8(); }},
        {"varText cut short", 0, [](FieldReader& r) { r.varText(); }},
        {"varText without count", 4, [](FieldReader& r) { r.varText(); }},
        {"fixedText", 1, [](FieldReader& r) { r.fixedText(5); }},
        {"raw", 1, [](FieldReader& r) { r.raw(5); }},
        {"negative raw", 1, [](FieldReader& r) { r.raw(-1); }},
        {"skip", 1, [](FieldReader& r) { r.skip(5); }},
        {"seek", 1, [](FieldReader& r) { r.seek(6); }},
        {"requireRemaining", 0, [](FieldReader& r) { r.requireRemaining(6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldReader r(data);
        // This runs outside the checked call, so each start must itself be a valid position; 5,
        // just past the last byte, is allowed.
        r.seek(c.start);
        EXPECT_EQ(testsupport::errorNumberOf([&] { c.read(r); }), ErrInputPastEnd);
        // For the text cut short, the count at 0 and 1 can be read before the shortage shows, yet
        // the position must be back at 0, not 2.
        EXPECT_EQ(r.pos(), c.start);
    }
    FieldReader r(data);
    r.requireRemaining(5);
    r.seek(5);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(FieldReader(QByteArray()).fixedText(0), QString());
}
