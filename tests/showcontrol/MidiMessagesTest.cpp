/*
 * Checks the steps that turn raw MIDI bytes into the note, channel and velocity strings the
 * console works with. Bytes are packed into one word and decoded, and a per-device map file can
 * then replace the note and channel. Two helpers are checked beside that path: a stateful filter
 * for repeated values and the lookup that finds a wing's output for its input. The map tests write
 * real ini files, because the lookup answers with an empty path when no file matches.
 */
#include "showcontrol/MidiMessages.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace showcontrol;

namespace {

struct DecodeCase {
    std::vector<uint8_t> bytes;
    const char* note;
    const char* channel;
    const char* velocity;
};

// Channels run on from one message kind to the next in blocks of 16, with note off sharing the
// block of note on. From 0x90 upwards the channel is the status minus 0x8F: 0xB0 gives 33, 0xE3
// gives 84 and 0xF8 gives 105.
TEST(MidiDecode, MessageKindsFoldIntoTheChannel) {
    const DecodeCase cases[] = {
        {{0x90, 60, 100}, "60", "1", "100"}, // note on
        {{0x9F, 60, 100}, "60", "16", "100"},
        {{0x90, 60, 0}, "60", "1", "0"},  // note on at 0 stays 0
        {{0x80, 60, 64}, "60", "1", "0"}, // note off: no velocity
        {{0x8F, 61, 64}, "61", "16", "0"},
        {{0xA0, 62, 33}, "62", "17", "33"}, // key pressure
        {{0xB0, 7, 64}, "7", "33", "64"},   // controller: a wing fader
        {{0xBF, 7, 64}, "7", "48", "64"},
        {{0xC0, 5}, "5", "49", "0"}, // program change
        {{0xCF, 5}, "5", "64", "0"},
        {{0xD0, 90}, "90", "65", "0"},          // channel pressure
        {{0xE3, 0x11, 0x40}, "17", "84", "64"}, // pitch bend: low then high 7 bits
        {{0xF8}, "0", "105", "0"},              // clock
    };
    for (const DecodeCase& c : cases) {
        // The size matters: program change and channel pressure have only two bytes, and their
        // velocity must read as 0.
        const MidiInput m = decodeMidiWord(midiWord(c.bytes.data(), c.bytes.size()));
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(m.note, QLatin1String(c.note));
        EXPECT_EQ(m.channel, QLatin1String(c.channel));
        EXPECT_EQ(m.velocity, QLatin1String(c.velocity));
    }
}

TEST(MidiDecode, PackedWordHoldsStatusThenData) {
    // The status sits in the low byte, the first data byte above it and the second on top: 127, 45
    // and 0x91 make 0x7F2D91. The arguments therefore run in the reverse of wire order.
    EXPECT_EQ(packShortMessage(127, 45, 0x91), 0x7F2D91u);
    const uint8_t bytes[] = {0x91, 45, 127};
    EXPECT_EQ(midiWord(bytes, 3), packShortMessage(127, 45, 0x91));
}

TEST(MidiRepeatFilter, ActsOnEveryThirdMessageOfARun) {
    struct Case {
        std::vector<long> values;
        std::vector<bool> results;
    };
    // In an unbroken run the third and sixth messages give false. In 70, 71, 72, 72 the third
    // message is a new value and still gives true, so the false falls on its repeat, the fourth.
    const Case cases[] = {
        {{70, 70, 70, 70, 70, 70}, {true, true, false, true, true, false}},
        // A different value only changes what is remembered, not the count.
        {{70, 71, 71}, {true, true, false}},
        {{70, 71, 72, 72}, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        // The filter remembers earlier messages, so each case needs a fresh one.
        RepeatFilter f;
        std::vector<bool> got;
        for (long v : c.values)
            got.push_back(f.checkRepeatedValue(v));
        EXPECT_EQ(got, c.results);
    }
}

TEST(MidiWingPairing, OutputOfTheSameWingClient) {
    const QStringList outputs = {QStringLiteral("Synth:out 1"), QStringLiteral("Quillon Control Wing:input"),
                                 QStringLiteral("USB Audio Device:USB Audio Device MIDI 1 24:0")};
    // Each side of a wing opened as its own JACK client gets "-01".
    EXPECT_EQ(wingOutputFor(QStringLiteral("Quillon Control Wing-01:out"), outputs), outputs[1]);
    // Here input and output carry the same full name, so the pair is found without any suffix.
    EXPECT_EQ(wingOutputFor(QStringLiteral("USB Audio Device:USB Audio Device MIDI 1 24:0"), outputs),
              outputs[2]);
    EXPECT_EQ(wingOutputFor(QStringLiteral("Synth:in 1"), outputs), QString()); // no wing
    // A wing without a matching output gets an empty name, not some other device's port.
    EXPECT_EQ(wingOutputFor(QStringLiteral("Quillon Control Wing"), {QStringLiteral("Synth:out 1")}),
              QString());
}

class MidiMapTest : public testsupport::ProgramFolderTest {};

TEST_F(MidiMapTest, MapSectionReplacesNoteAndChannelByKey) {
    // Sections are keyed by "note,channel" as received, and either key inside may be left out.
    writeFile(QStringLiteral("midiMaps/Pad.ini"),
              "[36,1]\r\nnote=60\r\n[37,2]\r\nchannel=5\r\n[38,1]\r\nnote=70\r\nchannel=33\r\n");
    const QString map = midiMapFile(QStringLiteral("Pad"));
    // An empty path would make the remapping below do nothing, so the test stops here.
    ASSERT_FALSE(map.isEmpty());
    struct Case {
        const char *note, *channel, *wantNote, *wantChannel;
    };
    // 37 on channel 1 has no section and stays as it is, although 37 on channel 2 has one. That
    // one sets only the channel, so its note stays 37.
    const Case cases[] = {
        {"36", "1", "60", "1"}, {"37", "1", "37", "1"}, {"37", "2", "37", "5"}, {"38", "1", "70", "33"}};
    for (const Case& c : cases) {
        MidiInput m{QLatin1String(c.note), QLatin1String(c.channel), QStringLiteral("100")};
        remapMidi(map, m);
        EXPECT_EQ(m.note, QLatin1String(c.wantNote));
        EXPECT_EQ(m.channel, QLatin1String(c.wantChannel));
        EXPECT_EQ(m.velocity, QStringLiteral("100"));
    }
    MidiInput none{QStringLiteral("36"), QStringLiteral("1"), QStringLiteral("9")};
    // With an empty map path the message passes through unchanged.
    remapMidi(QString(), none);
    EXPECT_EQ(none.note, QStringLiteral("36"));
}

TEST_F(MidiMapTest, DeviceNameBecomesOneFileNameComponent) {
    writeFile(QStringLiteral("midiMaps/a_b.ini"), "[1,1]\r\nnote=2\r\n");
    // This file really exists one level above the map folder, so the empty result for "../secret"
    // below shows that the name did not reach it.
    writeFile(QStringLiteral("secret.ini"), "[1,1]\r\nnote=2\r\n");
    writeFile(QStringLiteral("midiMaps/Wing 1_ out.ini"), "[1,1]\r\nnote=2\r\n");
    // Separators cannot lead out of the folder or into a subfolder.
    EXPECT_EQ(midiMapFile(QStringLiteral("a/b")), file(QStringLiteral("midiMaps/a_b.ini")));
    EXPECT_EQ(midiMapFile(QStringLiteral("a\\b")), file(QStringLiteral("midiMaps/a_b.ini")));
    EXPECT_EQ(midiMapFile(QStringLiteral("../secret")), QString());
    EXPECT_EQ(midiMapFile(QStringLiteral("..")), QString());
    EXPECT_EQ(midiMapFile(QString()), QString());
    // A line break is replaced by an underscore just as the separators are, while spaces are kept.
    EXPECT_EQ(midiMapFile(QStringLiteral("Wing 1\n out")), file(QStringLiteral("midiMaps/Wing 1_ out.ini")));
    EXPECT_EQ(midiMapFile(QStringLiteral("missing")), QString());
    // Found whatever the letter case of the file.
    writeFile(QStringLiteral("midiMaps/OTHER.Ini"), "[1,1]\r\nnote=2\r\n");
    EXPECT_FALSE(midiMapFile(QStringLiteral("other")).isEmpty());
}

} // namespace
