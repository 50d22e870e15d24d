#include "showcontrol/MidiTimeCodeDecoder.h"

#include <gtest/gtest.h>

using namespace showcontrol;

namespace {

void feed(MidiTimeCodeDecoder& d, std::initializer_list<int> dataBytes) {
    for (int b : dataBytes)
        d.decodeQuarterFrame(0xF1u | uint32_t(b) << 8);
}

QString text(const MidiTimeCodeDecoder& d) {
    return MidiTimeCodeDecoder::displayText(d.position());
}

TEST(MidiTimeCode, FullFrameAfterLossOfOrderGivesTimeAndRate) {
    struct Case {
        int last;
        const char* time;
        const char* rate;
    };
    const Case cases[] = {
        {0x74, "01:02:03.04", "SMPTE 30(Drop-Frame)"},
        {0x72, "01:02:03.04", "SMPTE 25"},
        {0x70, "01:02:03.04", "SMPTE 24"},
        {0x76, "01:02:03.04", "SMPTE 30(Non-Drop)"},
        {0x77, "17:02:03.04", "SMPTE 30(Non-Drop)"}, // hours bit 4 too
    };
    for (const Case& c : cases) {
        MidiTimeCodeDecoder d;
        feed(d, {0x30}); // out of order
        feed(d, {0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, c.last});
        EXPECT_EQ(text(d), QLatin1String(c.time));
        EXPECT_EQ(d.rateName(), QLatin1String(c.rate));
    }
}

TEST(MidiTimeCode, RateNameChangesOnlyAfterALossOfOrder) {
    MidiTimeCodeDecoder d;
    feed(d, {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x72});
    EXPECT_EQ(d.rateName(), QString()); // reception began at piece 0
    EXPECT_EQ(d.position().rateCode, 1);
    feed(d, {0x25}); // piece 2 where piece 0 is expected
    feed(d, {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x74});
    EXPECT_EQ(d.rateName(), QStringLiteral("SMPTE 30(Drop-Frame)"));
    feed(d, {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x72});
    EXPECT_EQ(d.rateName(), QStringLiteral("SMPTE 30(Drop-Frame)")); // order was kept
}

TEST(MidiTimeCode, PiecesOutOfOrderAreDroppedUntilTheNextPieceZero) {
    MidiTimeCodeDecoder d;
    // Starting at piece 3: pieces 3 to 7 are dropped.
    feed(d, {0x39, 0x40, 0x50, 0x60, 0x70});
    EXPECT_EQ(text(d), QStringLiteral("00:00:00.00"));
    feed(d, {0x05, 0x10, 0x29, 0x30});
    EXPECT_EQ(text(d), QStringLiteral("00:00:09.05"));
    // Piece 2 lost: frames change at piece 1, piece 3 is dropped, and so is
    // everything up to the next piece 0.
    feed(d, {0x40, 0x50, 0x60, 0x70});
    feed(d, {0x07, 0x10, 0x31, 0x42, 0x50});
    EXPECT_EQ(text(d), QStringLiteral("00:00:09.07"));
    feed(d, {0x08, 0x10});
    EXPECT_EQ(text(d), QStringLiteral("00:00:09.08"));
}

TEST(MidiTimeCode, DataAbovePieceSevenChangesNothing) {
    MidiTimeCodeDecoder d;
    feed(d, {0x03, 0x80, 0x9F, 0x10}); // 0x80 and 0x9F neither count nor reset
    EXPECT_EQ(text(d), QStringLiteral("00:00:00.03"));
}

} // namespace
