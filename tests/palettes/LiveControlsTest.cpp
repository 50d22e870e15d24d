// The palette window's live controls without their widgets, after the
// program's start-up: the joystick's 16-bit aim, the nudge step, the fan and
// the 360 flip, the encoder wheels and the remote colour. Every live write
// asks the engine first; a channel a higher playback holds is left alone.
#include "palettes/ColourMixing.h"
#include "palettes/EncoderWheels.h"
#include "palettes/PanTiltLogic.h"

#include "PresetShow.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackEngine.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"

#include <cmath>
#include <set>

namespace {

using namespace presettest;
using palettes::CoarseFine;
using palettes::NudgeDirection;

// Stands in for the engine's priority check: a channel listed in refused is denied and the rest
// are granted, whatever the second argument is. The check reads the set at each call, so a test
// can change refused between two writes.
struct Priorities : services::AbsentPlaybackEngine {
    std::set<long> refused;
    bool checkPriorities(long channel, bool) override { return !refused.count(channel); }
};

class LiveControlsTest : public PresetShow {
  protected:
    // The base fixture is set up first and the seams are installed next. The two frame callbacks
    // are assigned last, so nothing the installation puts in place can replace them.
    void SetUp() override {
        PresetShow::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
        // Keeps just the last value sent for each channel and drops the first argument, so a test
        // can check what reached the running playback but not how often.
        frame.adjustPlayBackValuesInRealTime = [this](long, long c, long v) { adjusted[c] = v; };
        frame.getChaserFlag = [this](long) { return chaseRunning; };
    }

    // A moving head: pan, pan fine, tilt, tilt fine, dimmer, red, green, blue.
    ClsFixture& headClass(int slot, bool fine = true) {
        // Positions in the list are the channel numbers below, counted from 1. The short form has
        // no fine channels and no blue, so tilt moves up to 2, red to 4 and green to 5.
        ClsFixture& p =
            fine ? profile(slot, {"pan", "pan fine", "tilt", "tilt fine", "dimmer", "red", "green", "blue"})
                 : profile(slot, {"pan", "tilt", "dimmer", "red", "green"});
        p.panChannel = 1;
        // 0 means the class has no such channel; head() and the code under test both depend on
        // that.
        p.panFineChannel = fine ? 2 : 0;
        p.tiltChannel = fine ? 3 : 2;
        p.tiltFineChannel = fine ? 4 : 0;
        p.redChannel = fine ? 6 : 4;
        p.greenChannel = fine ? 7 : 5;
        p.blueChannel = fine ? 8 : 0;
        p.panRange = 540;
        return p;
    }
    // Patches a fixture of the given class and fills the tables that patching alone is not relied
    // on for: each channel's property and owner fixture, then the fixture's pan and tilt channels.
    // It also adds the fixture to the selection, so each call widens what the next live control
    // acts on. The class in that slot must have been built by headClass first.
    int head(int slot, int start) {
        const int f = patch(slot, start);
        const ClsFixture& c = *lightClasses.get(slot);
        for (int j = 1; j <= c.ChannelsUsed; ++j) {
            channelProperty(start + j - 1) = c.Channel_prop(j);
            channelFixture(start + j - 1) = qint16(f);
        }
        // Class channels count from 1, so the absolute channel is start + channel - 1: tilt 3 on a
        // head at 41 is channel 43.
        fixturePanChannel(f) = qint16(start + c.panChannel - 1);
        fixtureTiltChannel(f) = qint16(start + c.tiltChannel - 1);
        // An absent fine channel must stay 0. Without the test, a coarse-only head at 21 would get
        // 21 + 0 - 1 = 20, a channel outside the fixture.
        fixturePanFineChannel(f) = qint16(c.panFineChannel ? start + c.panFineChannel - 1 : 0);
        fixtureTiltFineChannel(f) = qint16(c.tiltFineChannel ? start + c.tiltFineChannel - 1 : 0);
        selected.insert(f);
        return f;
    }

    Priorities priorities;
    testsupport::ScopedService<services::PlaybackEngine> engineScope{priorities};
    std::map<long, long> adjusted;
    bool chaseRunning = false;
};

// The value falls evenly from 256 at position 0 to 0 at W - 300. For x = 1000 in a 3000 frame that
// is (2700 - 1000) / 2700 x 256 = 161.185: coarse 161, fine 0.185 x 256 = 47, and 41263 as a
// 16-bit number.
TEST_F(LiveControlsTest, JoystickPositionsMapToSixteenBitValues) {
    struct Case {
        float x;
        long coarse, fine, label16;
    };
    // A 3000-twip frame: high pan at the left, 0 at W - 300, left edge aims as 20 twips.
    const Case cases[] = {{1000, 161, 47, 41263}, {1350, 128, 0, 32768}, {2700, 0, 0, 0},
                          {2900, 0, 0, 0},        {0, 254, 27, 65051},   {-40, 254, 27, 65051}};
    // Clamping comes before the conversion: 2900 is pulled back to 2700 and gives 0, while 0 and
    // -40 both become 20 and give 254.104. Its fraction, 0.104 x 256 = 26.5, rounds up to a fine
    // byte of 27.
    for (const Case& c : cases) {
        const float v = palettes::joystickPositionToValue(palettes::joystickClamp(c.x, 3000), 3000);
        EXPECT_EQ(palettes::joystickCoarse(v), c.coarse) << c.x;
        EXPECT_EQ(palettes::joystickFine(v), c.fine) << c.x;
        EXPECT_EQ(std::lround(double(v) * 256), c.label16) << c.x;
    }
    EXPECT_NEAR(palettes::joystickPositionToValue(1000, 3000), 161.185, 0.001);
    // An odd whole value rounds its coarse byte to the even neighbour.
    EXPECT_EQ(palettes::joystickCoarse(129.0f), 128);
    EXPECT_EQ(palettes::joystickFine(129.0f), 0);
    // The way back from value to position: 128 is half of 256, so it lies at half of 2700.
    EXPECT_FLOAT_EQ(palettes::joystickValueToPosition(0, 3000), 2700);
    EXPECT_FLOAT_EQ(palettes::joystickValueToPosition(128, 3000), 1350);
}

// One aim is sent to three heads that differ in one respect each, then a second aim is sent with
// pan locked. Both axes use the same mapping, so the expected bytes are those of the position
// table above.
TEST_F(LiveControlsTest, JoystickAimsTheSelectionThroughThePriorityCheckAndLocks) {
    headClass(1);
    headClass(2, false);
    const int a = head(1, 1);  // channels 1..8, with fine channels
    const int b = head(2, 21); // 21..25, coarse only
    const int c = head(1, 41); // its pan held by a higher playback
    (void)a, (void)b, (void)c;
    // Channel 41 is the third head's coarse pan. Its fine pan, 42, is not listed, yet it must stay
    // unwritten too: a fine byte without its coarse byte would shift the head off the level the
    // playback holds.
    priorities.refused = {41};
    chaseRunning = true;

    palettes::JoystickAim aim = palettes::aimSelection(1000, 1350, 3000, 3000, false, false);
    EXPECT_EQ(dmxValues(1), 161);
    EXPECT_EQ(dmxValues(2), 47);
    EXPECT_EQ(dmxValues(3), 128);
    EXPECT_EQ(dmxValues(4), 0);
    EXPECT_EQ(dmxValues(21), 161);
    EXPECT_EQ(dmxValues(22), 128);
    EXPECT_TRUE(channelLone(1));
    EXPECT_EQ(adjusted[2], 47);
    // Refused: neither coarse nor fine written; its tilt still goes.
    EXPECT_EQ(dmxValues(41), 0);
    EXPECT_EQ(dmxValues(42), 0);
    EXPECT_EQ(dmxValues(43), 128);
    // The label joins the coarse byte with the 16-bit value taken from the unrounded position,
    // 161.185 x 256, not with coarse x 256, which would be 41216.
    EXPECT_EQ(aim.panLabel, QStringLiteral("161 :PAN: 41263"));
    EXPECT_EQ(aim.tiltLabel, QStringLiteral("128 :TILT: 32768"));

    // Position 2700 would send pan to 0 if it were free, so the unchanged 161 shows the lock at
    // work. Tilt at 0 is clamped to 20 and lands on 254 and 27.
    aim = palettes::aimSelection(2700, 0, 3000, 3000, true, false);
    EXPECT_EQ(dmxValues(1), 161) << "a locked pan stays";
    EXPECT_TRUE(aim.panLabel.isEmpty());
    EXPECT_EQ(dmxValues(3), 254);
    EXPECT_EQ(dmxValues(4), 27);
}

// Fine steps add up in the low byte until they no longer fit, then the coarse byte moves by one.
// Up raises tilt and left raises pan.
TEST_F(LiveControlsTest, NudgeStepsFineThenCoarseAndStopsAtTheEnds) {
    using D = NudgeDirection;
    CoarseFine t{100, 0};
    // Seven steps of 32 make 224. The eighth would make 256, so coarse goes to 101 and fine starts
    // again at 0.
    for (int i = 0; i < 7; ++i)
        t = palettes::nudgeStep(t, D::up, 32, 1, true);
    EXPECT_EQ(t, (CoarseFine{100, 224}));
    EXPECT_EQ(palettes::nudgeStep(t, D::up, 32, 1, true), (CoarseFine{101, 0}));

    CoarseFine p{100, 0};
    // The overflow is dropped, not carried: after 127 and 254 the third step would reach 381, and
    // the result is 101 with fine 0 rather than 125.
    p = palettes::nudgeStep(p, D::left, 127, 1, true);
    EXPECT_EQ(p, (CoarseFine{100, 127}));
    p = palettes::nudgeStep(p, D::left, 127, 1, true);
    EXPECT_EQ(p, (CoarseFine{100, 254}));
    EXPECT_EQ(palettes::nudgeStep(p, D::left, 127, 1, true), (CoarseFine{101, 0}));

    struct Case {
        CoarseFine from;
        D dir;
        long step, inc;
        bool fine;
        CoarseFine to;
    };
    // The rows cover the edges. A whole step of 256 down leaves fine at 255, not 0. At either end
    // the pair stops at 0/0 or 255/255. With an increment above 1 the coarse byte moves by that
    // increment; left then clears the fine byte while up keeps it at 30. Without fine channels a
    // move that would pass 255 is not made at all: 254 + 4 leaves 254.
    const Case cases[] = {
        {{100, 0}, D::left, 256, 1, true, {101, 0}},  {{100, 0}, D::right, 256, 1, true, {99, 255}},
        {{0, 10}, D::right, 32, 1, true, {0, 0}},     {{255, 240}, D::left, 32, 1, true, {255, 255}},
        {{100, 30}, D::left, 127, 4, true, {104, 0}}, {{100, 30}, D::up, 127, 4, true, {104, 30}},
        {{254, 0}, D::left, 256, 4, false, {254, 0}}, {{100, 0}, D::down, 256, 3, false, {97, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palettes::nudgeStep(c.from, c.dir, c.step, c.inc, c.fine), c.to)
            << c.from.coarse << "/" << c.from.fine << " step " << c.step << " inc " << c.inc;

    // The 32 step forces single increments whatever the wing's acceleration.
    headClass(1);
    head(1, 1);
    dmxValues(3) = 100;
    // Were the increment of 5 honoured, coarse tilt would jump to 105 as in the rows with
    // increment 4. Instead coarse stays at 100 and the fine byte takes one step of 32.
    EXPECT_EQ(palettes::nudgeSelection(D::up, 32, 5), 1);
    EXPECT_EQ(dmxValues(3), 100);
    EXPECT_EQ(dmxValues(4), 32);
}

// Each fan replaces the levels with an even run centred on their mean, from mean - spread / 2 to
// mean + spread / 2 in selection order. A negative spread reverses the run.
TEST_F(LiveControlsTest, FansSpreadAroundTheMeanThroughThePriorityCheck) {
    struct Case {
        std::vector<int> levels;
        long spread;
        std::vector<int> fanned;
    };
    // The fourth row has mean 220 and would end at 270, so it is cut to 255 without moving the
    // others. The last row's levels are out of order, but their mean is 384 / 3 = 128, so it fans
    // exactly like the first.
    const Case cases[] = {{{100, 128, 156}, 2, {127, 128, 129}},
                          {{100, 128, 156}, 254, {1, 128, 255}},
                          {{100, 128, 156}, -254, {255, 128, 1}},
                          {{200, 220, 240}, 100, {170, 220, 255}},
                          {{10, 240, 134}, 2, {127, 128, 129}}};
    headClass(1);
    // The pan channels land on 1, 11 and 21, the channels read throughout this test.
    for (int i = 0; i < 3; ++i)
        head(1, 1 + 10 * i);
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            dmxValues(1 + 10 * i) = c.levels[std::size_t(i)];
        palettes::fanSelection(palettes::Axis::pan, c.spread);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dmxValues(1 + 10 * i), c.fanned[std::size_t(i)])
                << "spread " << c.spread << " fixture " << i;
    }
    EXPECT_EQ(channelOwner(11), currentPlayback);
    // adjusted keeps the last value sent, so 129 comes from the last row of the table.
    EXPECT_EQ(adjusted[21], 129);

    // A held channel keeps its level; the others still fan.
    priorities.refused = {11};
    for (int i = 0; i < 3; ++i)
        dmxValues(1 + 10 * i) = 128;
    dmxValues(11) = 100;
    // The returned list names just the channels that were written, so the refused 11 is missing
    // from it.
    const auto written = palettes::fanSelection(palettes::Axis::pan, 254);
    EXPECT_EQ(written, (std::vector<long>{1, 21}));
    EXPECT_EQ(dmxValues(11), 100);

    // One fixture: nothing written, one log line.
    selected = {1};
    dmxValues(1) = 50;
    EXPECT_TRUE(palettes::fanSelection(palettes::Axis::tilt, 100).empty());
    EXPECT_EQ(dmxValues(1), 50);
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("Error Init Fan: "));

    // The spread is limited to 256 in both directions. 130 steps of 2 would make 260; the limit is
    // reached at step 128 and the last two change nothing.
    long spread = 0;
    for (int i = 0; i < 130; ++i)
        spread = palettes::addSpread(spread, 2);
    EXPECT_EQ(spread, 256);
    EXPECT_EQ(palettes::addSpread(-256, -2), -256);
}

// A full turn on a 540 range is 360 / 540 of 255, or 170 coarse steps, which links 200 and 30.
// Coarse returns to 200 after two flips, but fine comes back as 57 instead of the 0 it started
// from, so a round trip is not exact to the last byte. A range of 360 has no room for another
// turn, and the value is returned unchanged.
TEST_F(LiveControlsTest, TheFlipTurnsPanByOneFullTurnBothWays) {
    EXPECT_EQ(palettes::flipPan360({200, 0}, 540, true), (CoarseFine{30, 57}));
    EXPECT_EQ(palettes::flipPan360({30, 57}, 540, true), (CoarseFine{200, 57}));
    EXPECT_EQ(palettes::flipPan360({200, 0}, 360, true), (CoarseFine{200, 0}));
    // In the middle of a 540 range (180..360 degrees) there is no other turn.
    EXPECT_EQ(palettes::flipPan360({128, 0}, 540, true), (CoarseFine{128, 0}));

    headClass(1);
    head(1, 1);
    dmxValues(1) = 200;
    palettes::flipSelectionBy360();
    EXPECT_EQ(dmxValues(1), 30);
    EXPECT_EQ(dmxValues(2), 57);
}

// One object goes through all the rows, so each call has to replace the names left by the tab
// before. Wheels are numbered 0 to 10, and an empty name is a wheel with no attribute on that tab.
TEST_F(LiveControlsTest, WheelsNameTheirAttributesPerTab) {
    palettes::EncoderWheels w;
    struct Case {
        palettes::WheelTab tab;
        int wheel;
        const char* name;
    };
    const Case cases[] = {{palettes::WheelTab::color, 0, "red"},
                          {palettes::WheelTab::color, 7, "amber"},
                          {palettes::WheelTab::gobo, 5, "gobo rotation"},
                          {palettes::WheelTab::shutter, 2, "strobe intensity"},
                          {palettes::WheelTab::beam, 0, "dimmer"},
                          {palettes::WheelTab::function, 1, "color function"},
                          {palettes::WheelTab::rotation, 2, "rotating gobo"},
                          {palettes::WheelTab::speed, 0, "mspeed"},
                          {palettes::WheelTab::media, 2, "Hue"},
                          {palettes::WheelTab::speed, 8, ""},
                          {palettes::WheelTab::beam, 10, "tilt"}};
    for (const Case& c : cases) {
        w.setAttributesFor(c.tab);
        EXPECT_EQ(w.mainName(c.wheel), QLatin1String(c.name)) << int(c.tab) << " wheel " << c.wheel;
    }
    w.setAttributesFor(palettes::WheelTab::media);
    // Choosing the media tab sets starting levels by itself; no readLevels call is needed, unlike
    // the tabs whose levels come from channels.
    EXPECT_EQ(w.level(0), QStringLiteral("128"));
    EXPECT_EQ(w.level(5), QStringLiteral("255"));
    // Tabs without wheels keep the last names.
    w.setAttributesFor(palettes::WheelTab::other);
    EXPECT_EQ(w.mainName(2), QStringLiteral("Hue"));
}

// The direction of a drag comes from comparing the distance from the press point with the distance
// at the last move, so the steps below depend on each other and on their order.
TEST_F(LiveControlsTest, AWheelDragStepsOneLevelPerMoveAndSpreadsWithAModifier) {
    ClsFixture& dim = profile(1, {"dimmer", "red"});
    (void)dim;
    for (int start : {1, 11, 21}) {
        const int f = patch(1, start);
        channelProperty(start) = QStringLiteral("dimmer");
        channelFixture(start) = qint16(f);
    }
    // Fixtures 1 and 2 are selected; the third, at 21, is there to show that a drag stays within
    // the selection.
    selected = {1, 2};
    dmxValues(1) = 10;
    dmxValues(11) = 200;
    dmxValues(21) = 77; // not selected

    palettes::EncoderWheels w;
    w.setAttributesFor(palettes::WheelTab::beam);
    w.readLevels();
    EXPECT_EQ(w.level(0), QStringLiteral("200")) << "the higher fixture number wins";
    EXPECT_FALSE(w.hasLevel(1)) << "no prism";
    EXPECT_FALSE(w.drag(1, true, false, 5));

    w.press(40);
    // The first move compares with the offset kept from before (0): up.
    EXPECT_TRUE(w.drag(0, true, false, 39));
    EXPECT_EQ(w.level(0), QStringLiteral("201"));
    EXPECT_EQ(dmxValues(1), 201);
    EXPECT_EQ(dmxValues(11), 201);
    EXPECT_EQ(dmxValues(21), 77);
    // A long move still steps one level; moving back down lowers it.
    w.drag(0, true, false, 0);
    EXPECT_EQ(w.level(0), QStringLiteral("202"));
    w.drag(0, true, false, 30);
    EXPECT_EQ(w.level(0), QStringLiteral("201"));
    // No left button: nothing.
    EXPECT_FALSE(w.drag(0, false, false, 0));

    dmxValues(1) = 10;
    dmxValues(11) = 200;
    // setLevel changes the wheel's own level without writing to the channels; otherwise the 10 set
    // just above would be gone before the spread drag.
    w.setLevel(0, QStringLiteral("200"));
    // With the modifier each channel moves from its own level instead of taking the wheel's: 10
    // becomes 12 and 200 becomes 203, while the wheel itself goes up by one.
    w.drag(0, true, true, 0);
    EXPECT_EQ(w.level(0), QStringLiteral("201"));
    EXPECT_EQ(dmxValues(1), 12);
    EXPECT_EQ(dmxValues(11), 203);

    // A held channel is left alone by the wheel and its spread.
    priorities.refused = {11};
    w.drag(0, true, false, -10);
    EXPECT_EQ(dmxValues(1), 202);
    EXPECT_EQ(dmxValues(11), 203);
    w.drag(0, true, true, -20);
    EXPECT_EQ(dmxValues(11), 203);

    // Bounds.
    w.setLevel(0, QStringLiteral("255"));
    // Distance 70 is a move up from 60 and the level is held at 255. Position 50 below gives -10,
    // a move down, and the level is held at 0.
    w.drag(0, true, false, -30);
    EXPECT_EQ(w.level(0), QStringLiteral("255"));
    w.setLevel(0, QStringLiteral("0"));
    w.drag(0, true, false, 50);
    EXPECT_EQ(w.level(0), QStringLiteral("0"));
}

TEST_F(LiveControlsTest, TheEntryBoxHoldsTheLevelAndForgetsItsWheelAfterEnter) {
    profile(1, {"dimmer", "zoom"});
    const int f = patch(1, 1);
    channelProperty(1) = QStringLiteral("dimmer");
    channelProperty(2) = QStringLiteral("zoom");
    channelFixture(1) = channelFixture(2) = qint16(f);
    selected = {f};
    dmxValues(1) = 40;
    dmxValues(2) = 90;
    palettes::EncoderWheels w;
    w.setAttributesFor(palettes::WheelTab::beam);
    w.readLevels();

    // Typed values are limited to 0 to 255, but a fraction stays in the wheel's text. The channel
    // takes a whole number, so 12.5 is written as 12.
    const std::pair<const char*, const char*> cases[] = {{"300", "255"}, {"-5", "0"}, {"12.5", "12.5"}};
    for (auto [typed, kept] : cases) {
        // Committing forgets the wheel, so the box has to be opened again for each entry.
        ASSERT_TRUE(w.openEntry(0));
        EXPECT_TRUE(w.commitEntry(QLatin1String(typed)));
        EXPECT_EQ(w.level(0), QLatin1String(kept)) << typed;
    }
    EXPECT_EQ(dmxValues(1), 12);
    EXPECT_EQ(w.entryWheel(), -1);
    // A second Enter without a wheel does nothing.
    EXPECT_FALSE(w.commitEntry(QStringLiteral("99")));
    EXPECT_EQ(dmxValues(1), 12);

    // A drag on the zoom wheel sets the box's text; opening the zoom box must
    // not write that text to the dimmer again.
    w.press(10);
    // Zoom is wheel 4 on the beam tab. The drag lifts it from 90 to 91, and that is the text the
    // box shows once it opens.
    w.drag(4, true, false, 5);
    ASSERT_TRUE(w.openEntry(4));
    EXPECT_EQ(w.level(0), QStringLiteral("12.5"));
    EXPECT_EQ(dmxValues(1), 12);
    EXPECT_EQ(w.entryText(), QStringLiteral("91"));
}

// Red is the low byte of the colour, then green, then blue. A hold argument of 0 marks the written
// channels as held.
TEST_F(LiveControlsTest, TheRemoteColourSetsRedGreenBlueAndHoldsThem) {
    headClass(1);
    headClass(2, false); // red and green only
    const int a = head(1, 1);
    const int b = head(2, 21);
    (void)a, (void)b;

    // The 5 matches the channels checked below: red, green and blue at 6 to 8 on the first head,
    // red and green at 24 and 25 on the second, which has no blue.
    EXPECT_EQ(palettes::setFixtureColor(255, 0, false), 5);
    EXPECT_EQ(dmxValues(6), 255);
    EXPECT_EQ(dmxValues(7), 0);
    EXPECT_EQ(dmxValues(8), 0);
    EXPECT_EQ(dmxValues(24), 255);
    EXPECT_EQ(dmxValues(25), 0);
    for (long c : {6, 7, 8, 24, 25}) {
        EXPECT_TRUE(channelSpotlight(c)) << c;
        EXPECT_TRUE(channelLone(c)) << c;
        EXPECT_EQ(channelOwner(c), currentPlayback);
    }
    // Freed with a non-zero hold; only the low 24 bits are the colour.
    palettes::setFixtureColor(0x7F00FF00L + 0x1000000L * 0, 1, false);
    EXPECT_EQ(dmxValues(6), 0);
    EXPECT_EQ(dmxValues(7), 255);
    EXPECT_EQ(dmxValues(8), 0);
    EXPECT_FALSE(channelSpotlight(6));
    // -1 has all of its low 24 bits set, which makes white and leaves green at 255 for the refusal
    // check that follows.
    palettes::setFixtureColor(-1, 1, false);
    EXPECT_EQ(dmxValues(6), 255);
    EXPECT_EQ(dmxValues(8), 255);

    // Live mode holds nothing; a held channel is refused.
    for (long c : {6, 7, 8})
        channelSpotlight(c) = channelLone(c) = false;
    priorities.refused = {7};
    // Plain red asks for green 0. Channel 7 is refused, so it keeps the 255 from the white before.
    palettes::setFixtureColor(0x0000FF, 0, true);
    EXPECT_FALSE(channelSpotlight(6));
    EXPECT_EQ(dmxValues(7), 255);

    // A fixture patched past the show's channels is passed over.
    const int far = patch(1, qint16(numberOfChannels - 2));
    selected.insert(far);
    EXPECT_NO_THROW(palettes::setFixtureColor(255, 0, false));
}

// The caption belongs to the mode just entered, so starting from 0 the first is RGB and the fifth
// step returns to 0 as Normal. A mode outside the cycle, such as 7, comes back unchanged.
TEST_F(LiveControlsTest, ColourModesCycleAndPicksStayInsideThePicture) {
    int mode = 0;
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
        const palettes::ColourMode m = palettes::nextColourMode(mode);
        mode = m.mode;
        captions << m.caption;
    }
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(captions, (QStringList{"RGB", "CTemp", "Rosco", "Lee", "Normal"}));
    EXPECT_EQ(palettes::nextColourMode(7).mode, 7);

    const palettes::PickPoint p = palettes::clampPickPoint({-4, 0.5}, 100, 40);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // The upper limit is the size less 3, so even 39, which lies inside a height of 40, is pulled
    // back to 37.
    const palettes::PickPoint q = palettes::clampPickPoint({150, 39}, 100, 40);
    EXPECT_EQ(q.x, 97);
    EXPECT_EQ(q.y, 37);
}

} // namespace

namespace {

// The media tab's wheels as the video output receives them.
struct MediaCalls : services::AbsentMediaPlayer {
    // Each call is kept as one line of text, its name followed by its arguments, in order of
    // arrival. The references are only read, so the wheels' own values are not altered here.
    QStringList calls;
    void setBrightness(int& v, int l) override { calls << QStringLiteral("bright %1 %2").arg(v).arg(l); }
    void setContrast(int& v, int l) override { calls << QStringLiteral("contrast %1 %2").arg(v).arg(l); }
    void setHue(int& v, int l) override { calls << QStringLiteral("hue %1 %2").arg(v).arg(l); }
    void setSaturation(int& v, int l) override { calls << QStringLiteral("satur %1 %2").arg(v).arg(l); }
    void setRate(double v, int l) override { calls << QStringLiteral("rate %1 %2").arg(v).arg(l); }
    void moveLayer(int& x, int& y, int& w, int& h, int l, int a) override {
        calls << QStringLiteral("move %1 %2 %3 %4 %5 %6").arg(x).arg(y).arg(w).arg(h).arg(l).arg(a);
    }
    void clearall() override { calls << QStringLiteral("clear"); }
};

} // namespace

// Applying a media wheel calls the player instead of writing channels, and reports the levels once
// through onMediaLevels. The report joins wheels 0 to 6, then 9 and 10; wheels 7 and 8 carry no
// level in it.
TEST_F(LiveControlsTest, TheMediaWheelsDriveTheCurrentLayerAndKeepTheirLevelsInTheStep) {
    MediaCalls media;
    testsupport::ScopedService<services::MediaPlayer> inPlace{media};
    palettes::EncoderWheels w;
    w.setAttributesFor(palettes::WheelTab::media);
    std::vector<std::pair<bool, QString>> kept;
    w.onMediaLevels = [&](bool cleared, const QString& levels) { kept.emplace_back(cleared, levels); };
    // These three differ from the tab's starting levels, so a mix-up between wheels shows in the
    // calls and in the joined text.
    w.setLevel(9, QStringLiteral("100"));
    w.setLevel(10, QStringLiteral("90"));
    w.setLevel(4, QStringLiteral("62.5"));
    struct Case {
        int wheel;
        const char* call; // "" for none
    } const cases[] = {
        {0, "bright 128 0"},
        {1, "contrast 128 0"},
        {2, "hue 128 0"},
        {3, "satur 128 0"},
        {4, "rate 62.5 0"},
        {5, "move 100 90 255 255 0 255"},
        {6, "move 100 90 255 255 0 255"},
        {7, "clear"},
        {8, ""},
        {9, "move 100 90 0 0 0 255"},
        {10, "move 100 90 0 0 0 255"},
    };
    // Wheels 5 and 6 send position and size together, while 9 and 10 send the position with a size
    // of 0. Wheel 8 calls nothing on the player but still reports its levels, and wheel 7 alone
    // reports cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel);
        // Both records are emptied before each wheel, so what setLevel or an earlier row caused is
        // not counted.
        media.calls.clear();
        kept.clear();
        EXPECT_TRUE(w.apply(c.wheel).empty()) << "no channel is written";
        EXPECT_EQ(media.calls, *c.call ? QStringList{QLatin1String(c.call)} : QStringList{});
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].first, c.wheel == 7);
        EXPECT_EQ(kept[0].second, QStringLiteral("128:128:128:128:62.5:255:255:100:90"));
    }
}
