// A preset applied live to the selected fixtures and recorded at the current
// playback's step.
#include "palettes/PaletteFolders.h"
#include "palettes/clsPalettePreset.h"

#include "PresetShow.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "support/ScopedService.h"

#include <QtEndian>

namespace {

using namespace presettest;
using palettes::clsPalettePreset;

// Applies presets live through executePreset and checks its three effects: channel levels, channel
// owners and the event sent to the current playback. The set-up selects a wheel fixture and a
// color mixer, because a preset name that is a colour number is mixed on mixers, while other names
// are read from a preset file in the folder of currentTypeName. The frame callbacks supply the
// step count and current step that decide the event's step, and sent collects the events for
// checking. Callbacks, selection and type name must be set before executePreset is called.
class PresetExecutionTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        // A moving head with a colour wheel whose Red starts at 40, and an RGB
        // fixture at channel 101.
        ClsFixture& head = profile(1, {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("color"),
                                       QStringLiteral("gobo")});
        range(head, 3, 1, QStringLiteral("Red"), 40, 49);
        ClsFixture& rgb =
            profile(2, {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")});
        (void)rgb;
        patch(1, 1);
        patch(2, 101);
        // Only fixtures flagged here are mixed from a colour number; fixture 1 stays unflagged and
        // serves as the counterexample.
        fixtureIsColorMixer(2) = true;
        selected = {1, 2};
        palettes::makeFolders();
        writePreset(QStringLiteral("Color/Red.USF"),
                    {entry(1, QStringLiteral("color"), QStringLiteral("Red"))});
        m.currentTypeName = QStringLiteral("Color");
        frame.getMaxSteps = [](int) { return 4; };
        frame.thecurrentStep = [](int) { return 2; };
        frame.getChaserFlag = [](long) { return false; };
        // Events are stored by value, so they can be checked after the call that sent them has
        // returned.
        frame.sendEventToPlayback = [this](int p, const playback::clsEvent& ev) { sent.push_back({p, ev}); };
    }
    clsPalettePreset m;
    std::vector<std::pair<int, playback::clsEvent>> sent;
};

TEST_F(PresetExecutionTest, TheWorkedExampleGivesItsLevelsOwnersAndEvents) {
    // The folder and extension are dropped and the bare name is written back through the
    // reference; the folder actually read comes from the type name.
    QString name = QStringLiteral("/anywhere/Red.USF");
    // An override of -1 means none, so the level comes from the preset: the start of Red's range,
    // 40.
    m.executePreset(name, -1, false);
    EXPECT_EQ(name, QStringLiteral("Red"));
    EXPECT_EQ(dmxValues(3), 40);
    EXPECT_EQ(channelOwner(3), 1);
    for (long c : {101, 102, 103})
        EXPECT_EQ(channelOwner(c), 0) << "Red is no colour number";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 1);
    EXPECT_EQ(sent[0].second.eventType, QStringLiteral("Color"));
    EXPECT_EQ(sent[0].second.eventName, QStringLiteral("Red"));
    // The event lists the whole selection, even though the preset has an entry for fixture 1 only.
    EXPECT_EQ(sent[0].second.eventFixtureNumbers(), QStringLiteral("1, 2,"));
    EXPECT_EQ(sent[0].second.eventStepNumber, 2);
    EXPECT_FALSE(sent[0].second.justDelete);
    EXPECT_EQ(sent[0].second.eventChannelName.trimmed(), QStringLiteral("color"));

    // The leading space does not stop the name from being read as a number, and the event carries
    // it trimmed. Red is the lowest byte, so 255 gives levels 255, 0, 0.
    name = QStringLiteral(" 255");
    m.executePreset(name, -1, false);
    EXPECT_EQ(std::vector<int>({dmxValues(101), dmxValues(102), dmxValues(103)}),
              std::vector<int>({255, 0, 0}));
    EXPECT_EQ(channelOwner(101), 1);
    EXPECT_EQ(dmxValues(3), 40) << "the wheel fixture mixes nothing";
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].second.eventName, QStringLiteral("255"));
    // For a colour number only the mixers among the selected fixtures are listed, unlike the file
    // preset above, which listed both.
    EXPECT_EQ(sent[1].second.eventFixtureNumbers(), QStringLiteral("2,"));
    EXPECT_EQ(sent[1].second.eventStepNumber, 2);
}

TEST_F(PresetExecutionTest, OverridePriorityAndTheRecordedStep) {
    struct Priorities : services::AbsentPlaybackEngine {
        // Refuses channel 4 alone, which is the gobo channel of fixture 1 patched at channel 1.
        bool checkPriorities(long channel, bool) override { return channel != 4; }
    } priorities;
    testsupport::ScopedService<services::PlaybackEngine> scoped(priorities);
    // Only the first entry has a channel to go to: the profile has no zoom, and fixture 3 is not
    // patched. The other two must be passed over without harm to the first.
    writePreset(QStringLiteral("Gobo/Star.USF"),
                {entry(1, QStringLiteral("gobo"), QStringLiteral("Star"), 77),
                 entry(1, QStringLiteral("zoom"), QStringLiteral("x"), 5),
                 entry(3, QStringLiteral("gobo"), QString(), 9)});
    m.currentTypeName = QStringLiteral("Gobo");
    // The starting level differs from both the override 37 and the stored 77, so either one
    // reaching the channel would show.
    dmxValues(4) = 1;
    QString name = QStringLiteral("Star");
    m.executePreset(name, 37, false);
    EXPECT_EQ(dmxValues(4), 1) << "a higher playback owns it";
    // The refused channel does not hold back the event; it is still sent for both selected
    // fixtures.
    EXPECT_EQ(sent.back().second.eventFixtureNumbers(), QStringLiteral("1, 2,"));
    EXPECT_TRUE(sent.back().second.justDelete) << "an override above 0 takes the preset out";

    struct Case {
        int steps, current;
        bool plusLast;
        int step;
    };
    // An empty sequence or a current step of 0 records at step 1. At step 8 of 8 the event goes to
    // a new step 9 if recording past the last is on, and otherwise stays at 8.
    for (const Case& c : {Case{0, 0, false, 1}, Case{8, 8, true, 9}, Case{8, 8, false, 8},
                          Case{8, 0, false, 1}, Case{8, 3, false, 3}}) {
        // Captures the case by value, so the callback does not depend on the loop variable after
        // the iteration ends.
        frame.getMaxSteps = [c](int) { return c.steps; };
        frame.thecurrentStep = [c](int) { return c.current; };
        frame.getRecordPlusLast = [c](int) { return c.plusLast; };
        name = QStringLiteral("Star");
        m.executePreset(name, -1, false);
        EXPECT_EQ(sent.back().second.eventStepNumber, c.step) << c.steps << " " << c.current;
    }
}

TEST_F(PresetExecutionTest, APresetFileClaimingMoreEntriesThanItHoldsChangesNothing) {
    QByteArray bytes = readFile(QStringLiteral("Palettes/Club/Color/Red.USF"));
    // Overwrites the entry count in the trailer with a million, though the file holds one entry.
    qToLittleEndian<qint32>(1000000, bytes.data() + bytes.size() - 2911 + 148);
    writeFile(QStringLiteral("Palettes/Club/Color/Red.USF"), bytes);
    QString name = QStringLiteral("Red");
    m.executePreset(name, -1, false);
    // Even the one entry that is present is not applied. Live execution refuses such a file whole,
    // whereas the replay into steps uses the entries it finds.
    EXPECT_EQ(dmxValues(3), 0);
    EXPECT_EQ(channelOwner(3), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("Error in Execute Preset:"));
}

TEST_F(PresetExecutionTest, ColourNumbersMixOnEveryKindOfFixture) {
    // Ten channels from 201: one full set with white and amber, then two partial cells numbered 1
    // and 2, which must follow the same colour as the plain channels.
    ClsFixture& led = profile(3, {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                                  QStringLiteral("white"), QStringLiteral("amber"), QStringLiteral("red1"),
                                  QStringLiteral("green1"), QStringLiteral("blue1"), QStringLiteral("red2"),
                                  QStringLiteral("white1")});
    (void)led;
    // Cyan, magenta and yellow take 255 minus red, green and blue, so a red of 128 becomes a cyan
    // of 127.
    profile(4, {QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")});
    patch(3, 201);
    patch(4, 301);
    fixtureIsColorMixer(3) = fixtureIsColorMixer(4) = true;
    selected = {3, 4};
    struct Case {
        const char* colour;
        bool whiteAmber;
        std::vector<int> led; // 201..210
        std::vector<int> cmy; // 301..303
    };
    // The numbers pack red, then green times 256, then blue times 65536. 8421504 is 128 in all
    // three, 16777215 is 255 in all three, and 65280 is 255 times 256, pure green.
    const Case cases[] = {
        {"8421504", true, {128, 128, 128, 128, 128, 128, 128, 128, 128, 128}, {127, 127, 127}},
        {"16777215", true, {255, 255, 255, 255, 0, 255, 255, 255, 255, 255}, {0, 0, 0}},
        {"255", true, {255, 0, 0, 0, 0, 255, 0, 0, 255, 0}, {0, 255, 255}},
        // Without white and amber the plain white stays; the cells get 0.
        {"65280", false, {0, 255, 0, 7, 7, 0, 255, 0, 0, 0}, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        // White and amber are set to 7 before each case because the previous one may have changed
        // them; a 7 left afterwards means the channel was not written.
        for (long ch : {204, 205})
            dmxValues(ch) = 7;
        QString name = QString::fromLatin1(c.colour);
        m.executePreset(name, -1, c.whiteAmber);
        std::vector<int> ledLevels, cmyLevels;
        for (long ch = 201; ch <= 210; ++ch)
            ledLevels.push_back(dmxValues(ch));
        for (long ch = 301; ch <= 303; ++ch)
            cmyLevels.push_back(dmxValues(ch));
        EXPECT_EQ(ledLevels, c.led) << c.colour;
        EXPECT_EQ(cmyLevels, c.cmy) << c.colour;
    }
}

} // namespace
