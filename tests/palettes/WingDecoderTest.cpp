// The control wing's notes through the program's own MIDI engine (its
// repeat filter and its LED output to a scripted wing) into a recording
// palette window: page switches, encoder acceleration on the monotonic
// clock, the joystick page's rows, the Faders page's banks and the LEDs.
#include "palettes/WingDecoder.h"

#include "core/MainState.h"
#include "core/MidiService.h"
#include "core/services/AppShell.h"
#include "platform/MidiScript.h"
#include "platform/Timer.h"
#include "shell/InstallSeams.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using palettes::WingDecoder;
namespace page = palettes::wingpage;
using Bytes = std::vector<uint8_t>;

// These two names are the scripted MIDI ports. SetUp offers them as the only input and output, and
// leds() reads what was sent under the output name.
const QString kWingIn = QStringLiteral("Quillon Control Wing-01:out");
const QString kWingOut = QStringLiteral("Quillon Control Wing:input");

// Starts in programming mode, so a test that wants the switch must clear the flag first. The click
// toggles the flag and counts itself, which lets a test tell one switch from a repeated one.
struct Shell : services::AbsentAppShell {
    bool programming = true;
    int switches = 0;
    bool programingMode() override { return programming; }
    void cmdProgramingMode_Click() override {
        programming = !programming;
        ++switches;
    }
};

// The palette window, recording what the wing asked of it.
struct Window : palettes::WingControls {
    // Tests choose the page by writing this field. showPage() only logs the key, so a page switch
    // asked for by the wing does not change how later notes are read.
    int page = palettes::wingpage::color;
    QStringList calls;
    std::map<int, QString> wheels;
    std::map<int, long> faders;
    long shift = 0, total = 8, offset = 0;
    int selected = 0;
    int presetsInUse = 0;

    int shownPage() override { return page; }
    void showPage(int key) override { calls << QStringLiteral("page %1").arg(key); }
    void pressCreateButton() override { calls << QStringLiteral("create"); }
    void stepShape(int d) override { calls << QStringLiteral("shape %1").arg(d); }
    void nudgePanTilt(int t, int p) override { calls << QStringLiteral("nudge %1 %2").arg(t).arg(p); }
    void cycleNudgeStepSize() override { calls << QStringLiteral("step size"); }
    long stepShift() override { return shift; }
    void setStepShift(long v) override { shift = v; }
    long totalSteps() override { return total; }
    long fixtureOffset() override { return offset; }
    void setFixtureOffset(long v) override { offset = v; }
    // Levels travel as text, as in an edit box. Reading a wheel that no test has set creates an
    // empty entry, so tests fill in the wheels they turn.
    QString wheelLevel(int w) override { return wheels[w]; }
    void setWheelLevel(int w, const QString& l) override { wheels[w] = l; }
    void dragWheel(int w, bool s) override {
        calls << QStringLiteral("drag %1%2").arg(w).arg(s ? " shift" : "");
    }
    void spreadWheel(int w, int d) override { calls << QStringLiteral("spread %1 %2").arg(w).arg(d); }
    // Uses count() so that asking does not create the fader. faderValue() and the two step methods
    // use the map's index operator, which would add a missing fader at 0 and make it exist from
    // then on.
    bool faderExists(int f) override { return faders.count(f) > 0; }
    long faderValue(int f) override { return faders[f]; }
    void decreaseFader(int f) override { --faders[f]; }
    void increaseFader(int f) override { ++faders[f]; }
    void updateFader(int f, long v) override { faders[f] = v; }
    void releaseFader(int f) override { calls << QStringLiteral("release fader %1").arg(f); }
    int selectedFader() override { return selected; }
    // Counts from 0 over the buttons in use: with 12 in use, 0 to 11 are accepted and 12 is
    // refused without a log entry.
    bool pressPresetInUse(int n, bool down) override {
        if (n >= presetsInUse) return false;
        calls << QStringLiteral("preset %1 %2").arg(n).arg(down ? "down" : "up");
        return true;
    }
};

// Each test feeds notes to the decoder as text and then looks at three places: the return value of
// note(), what the Window recorded, and the LED messages the script collected.
class WingDecoderTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
        platform::ManualTime::enable(true);
        // The script and its port names must be in place before initMidi(), which looks for the
        // wing among them.
        platform::setMidiBackend(&script);
        script.inputs = {kWingIn};
        script.outputs = {kWingOut};
        services::midi().initMidi();
        // The shift flag and the fade time flag live outside the fixture, so they are set here
        // rather than taken over from whichever test ran before.
        services::midi().setMidiShiftHeld(false);
        MainState::wingFadeTimeAdjust = false;
    }
    void TearDown() override {
        // A test that ends with the wing's shift held must not hand it on.
        services::midi().setMidiShiftHeld(false);
        // The service is closed while its backend is still set. The backend pointer is cleared
        // next because the script is a member of this fixture and is destroyed after TearDown.
        services::midi().closeMidi();
        platform::setMidiBackend(nullptr);
        platform::ManualTime::enable(true);
        ProgramFolderTest::TearDown();
    }
    // Velocity 127 is a press and 0 a release. The result tells whether the decoder used the note.
    bool note(int n, int velocity = 127, int channel = 1) {
        return wing.receive(QString::number(channel), QString::number(n), QString::number(velocity));
    }
    // Takes the messages and empties the log, so each call returns only what was sent since the
    // last one. A bare call drops what earlier steps lit.
    std::vector<Bytes> leds() {
        auto sent = script.sent(kWingOut);
        script.clearSent();
        return sent;
    }

    // The order of these members matters: the scope refers to the shell and the decoder to the
    // window, so each must be built after, and destroyed before, what it refers to.
    Shell shell;
    testsupport::ScopedService<services::AppShell> shellScope{shell};
    platform::MidiScript script;
    Window window;
    WingDecoder wing{window};
};

// Note 47 is shift and 51 turns wheel 0 up. The level of 10 and the increment of 3 are set
// beforehand so that a note wrongly taken from channel 2 would show in one of them.
TEST_F(WingDecoderTest, OnlyChannelOneOfAnAttachedWingIsTaken) {
    window.wheels[0] = QStringLiteral("10");
    wing.setNudgeIncrement(3);
    EXPECT_FALSE(note(47, 127, 2));
    EXPECT_FALSE(note(51, 127, 2));
    EXPECT_FALSE(services::midi().midiShiftHeld());
    EXPECT_EQ(wing.nudgeIncrement(), 3);
    EXPECT_EQ(window.wheels[0], QStringLiteral("10"));

    // Without the attached flag even a note on channel 1 is refused.
    services::midi().setQuillonControlWing(false);
    EXPECT_FALSE(note(51));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(WingDecoderTest, PageKeysSwitchOnReleaseAndEnterProgrammingModeAtOnce) {
    shell.programming = false;
    EXPECT_TRUE(note(20, 127));
    EXPECT_TRUE(shell.programming);
    EXPECT_TRUE(window.calls.isEmpty()) << "the page waits for the release";
    EXPECT_TRUE(note(20, 0));
    EXPECT_EQ(window.calls, QStringList{"page 20"});

    // Programming mode is off again, but 39 and 40 are not page keys: the count stays at the 1
    // left by the press of 20.
    shell.programming = false;
    note(39);
    note(40);
    EXPECT_EQ(shell.switches, 1);

    window.calls.clear();
    note(47, 127); // shift
    // With shift held, the release of 18 presses the create button and no page call is logged.
    EXPECT_TRUE(note(18, 0));
    EXPECT_EQ(window.calls, QStringList{"create"});
    note(47, 0);
    EXPECT_FALSE(services::midi().midiShiftHeld());
}

TEST_F(WingDecoderTest, EncoderTurnsAccelerateWithTheIntervalOnTheMonotonicClock) {
    window.wheels[1] = QStringLiteral("0");
    struct Case {
        qint64 gapMs;
        long increment;
    };
    // Each gap counts from the note before it, so the order of the cases matters. From 46 ms up
    // the step is 1, and it grows to 6 at 0 ms. The level adds up as 1, 2, 4, 7, 11, 16, 22 and
    // 23, well inside the bound of 255.
    const Case cases[] = {{1500, 1}, {46, 1}, {40, 2}, {30, 3}, {20, 4}, {10, 5}, {0, 6}, {200, 1}};
    long expected = 0;
    for (const Case& c : cases) {
        platform::ManualTime::advance(c.gapMs);
        EXPECT_TRUE(note(56));
        EXPECT_EQ(wing.nudgeIncrement(), c.increment) << c.gapMs << " ms";
        expected += c.increment;
        EXPECT_EQ(window.wheels[1], QString::number(expected));
    }
}

TEST_F(WingDecoderTest, WheelTurnsStopAtTheBoundsAndSpreadWithShift) {
    platform::ManualTime::advance(2000);
    window.wheels[0] = QStringLiteral("252");
    note(47);
    // The shift note counts for the interval too. 252 + 5 would be 257, so the level is cut to
    // 255; the drag is still reported, although the note returns false.
    platform::ManualTime::advance(10); // 10 ms after the shift: increment 5
    // Up past 255: held at 255, not used, no spread even with shift.
    EXPECT_FALSE(note(51));
    EXPECT_EQ(window.wheels[0], QStringLiteral("255"));
    EXPECT_EQ(window.calls, QStringList{"drag 0 shift"});

    window.calls.clear();
    // The long pause brings the step back to 1, so 255 becomes 254. This turn stays within the
    // bounds and therefore also spreads.
    platform::ManualTime::advance(2000);
    EXPECT_TRUE(note(50));
    EXPECT_EQ(window.wheels[0], QStringLiteral("254"));
    EXPECT_EQ(window.calls, (QStringList{"drag 0 shift", "spread 0 -1"}));
    note(47, 0);

    // Wheels 9 and 10: nothing past the bounds, but the note is used.
    window.calls.clear();
    window.wheels[9] = window.wheels[10] = QStringLiteral("3");
    // Measured from the release of shift. 3 - 5 would be -2: unlike wheel 0, wheel 9 is not cut to
    // the bound but keeps its 3, and no drag is logged. After the pause a step of 1 fits and gives
    // 4.
    platform::ManualTime::advance(10); // increment 5
    EXPECT_TRUE(note(91));
    EXPECT_TRUE(note(94));
    EXPECT_EQ(window.wheels[9], QStringLiteral("3"));
    EXPECT_TRUE(window.calls.isEmpty());
    platform::ManualTime::advance(2000);
    EXPECT_TRUE(note(92));
    EXPECT_EQ(window.wheels[9], QStringLiteral("4"));
}

TEST_F(WingDecoderTest, JoystickRowsNudgeAndFilterRepeatsToEveryThirdMessage) {
    window.page = page::joystick;
    // These five keys act on their first message, without the filter that the shape keys below go
    // through.
    const std::pair<int, const char*> nudges[] = {
        {91, "nudge 0 -1"}, {92, "nudge 0 1"}, {95, "nudge -1 0"}, {94, "nudge 1 0"}, {93, "step size"}};
    for (auto [n, call] : nudges) {
        window.calls.clear();
        EXPECT_TRUE(note(n)) << n;
        EXPECT_EQ(window.calls, QStringList{call}) << n;
    }

    window.calls.clear();
    std::vector<bool> used;
    // Nine equal messages give three steps. The two swallowed before each step return false, so
    // the caller can see which message acted.
    for (int i = 0; i < 9; ++i)
        used.push_back(note(70));
    EXPECT_EQ(window.calls, (QStringList{"shape -1", "shape -1", "shape -1"}));
    EXPECT_EQ(used, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
    window.calls.clear();
    // A different key starts the count again, so neither 70 nor 71 ever reaches its third message
    // in a row.
    for (int i = 0; i < 6; ++i)
        note(i % 2 ? 71 : 70);
    EXPECT_TRUE(window.calls.isEmpty()) << "alternating keys never act";

    // A bound that fails hands the note to the wheels: 81 at offset 512
    // turns wheel 6 up; 75 at step shift 0 turns wheel 5 down.
    window.offset = 512;
    window.wheels[6] = QStringLiteral("40");
    window.wheels[5] = QStringLiteral("40");
    // The pause makes the wheel step 1, so 40 becomes 41. On this path a single note is enough; it
    // does not wait for a third message.
    platform::ManualTime::advance(2000);
    EXPECT_TRUE(note(81));
    EXPECT_EQ(window.wheels[6], QStringLiteral("41"));
    EXPECT_EQ(window.offset, 512);
    platform::ManualTime::advance(2000);
    EXPECT_TRUE(note(75));
    EXPECT_EQ(window.wheels[5], QStringLiteral("39"));
    // Within the bound: the third 76 steps the shift.
    for (int i = 0; i < 3; ++i)
        note(76);
    // Three messages make one step of the shift, from 0 to 1, below the total of 8.
    EXPECT_EQ(window.shift, 1);
}

TEST_F(WingDecoderTest, FaderKeysStepTheBankedFadersAndLightTheBankKeys) {
    window.page = page::faders;
    for (int f = 1; f <= 24; ++f)
        window.faders[f] = 100;
    // Key 88 acts on the selected fader and ignores velocity: press and release each take one off,
    // 100 to 98.
    window.selected = 3;
    // 88 steps the selected fader on the press and on the release.
    note(88, 127);
    note(88, 0);
    EXPECT_EQ(window.faders[3], 98);

    // The push of encoder 2 cycles fader 2: 0 -> 127 -> 255 -> 0, released at 0.
    window.faders[2] = 0;
    for (long want : {127L, 255L, 0L}) {
        EXPECT_TRUE(note(57));
        EXPECT_EQ(window.faders[2], want);
    }
    EXPECT_TRUE(window.calls.contains("release fader 2"));

    // Drops the LED messages of the steps above, so that the list checked below starts with the
    // bank switch.
    leds();
    EXPECT_TRUE(note(115, 0));
    EXPECT_TRUE(wing.faderBank(2));
    // Bank 2 adds 8 to the encoder's number, so encoder 1 steps fader 9 and leaves fader 1 at 100.
    note(51); // encoder 1 up: fader 9 in bank 2
    EXPECT_EQ(window.faders[9], 101);
    EXPECT_EQ(window.faders[1], 100);
    const auto sent = leds();
    // Page keys dark but the Faders key, the bank keys dark, then lit 27 and 115.
    ASSERT_FALSE(sent.empty());
    // In a MIDI status byte 0x9 is note on and 0x8 note off; the low digit 1 is the second
    // channel. The lit keys must come last, or the dark messages would put them out again.
    EXPECT_EQ(sent.back(), (Bytes{0x91, 115, 127}));
    EXPECT_EQ(sent[sent.size() - 2], (Bytes{0x91, 27, 127}));
    int pageOffs = 0;
    for (const Bytes& b : sent)
        if (b[0] == 0x81 && b[1] >= 16 && b[1] <= 31) {
            ++pageOffs;
            EXPECT_NE(b[1], 27);
        }
    // Keys 16 to 31 are sixteen; all but 27 are sent dark.
    EXPECT_EQ(pageOffs, 15);

    // Showing the Faders page afresh returns to bank 1.
    wing.turnMidiDisplay(page::faders);
    EXPECT_FALSE(wing.faderBank(2));
    EXPECT_TRUE(wing.faderBank(1));
    for (const Bytes& b : leds())
        EXPECT_FALSE(b[0] == 0x91 && b[1] == 114) << "bank 1 stays dark";
}

TEST_F(WingDecoderTest, PresetKeysCountButtonsInUseAndShiftAddsSixteen) {
    window.presetsInUse = 12;
    EXPECT_TRUE(note(3));
    EXPECT_TRUE(note(3, 0));
    EXPECT_EQ(window.calls, (QStringList{"preset 3 down", "preset 3 up"}));
    // Shift adds 16, so key 3 asks for index 19, the 20th button. Twelve in use are too few, 24
    // are enough.
    note(47);
    EXPECT_FALSE(note(3)) << "the 20th button in use is not there";
    window.presetsInUse = 24;
    EXPECT_TRUE(note(3));
    EXPECT_EQ(window.calls.last(), QStringLiteral("preset 19 down"));
}

TEST_F(WingDecoderTest, ActiveWheelLightsFollowTheControlSet) {
    leds();
    wing.showActiveWheels(QStringLiteral("joystick"));
    const auto sent = leds();
    std::vector<int> lit;
    for (const Bytes& b : sent)
        if (b[0] == 0x91) lit.push_back(b[1]);
    // The vector compares order as well as content, so the lights must be sent in just this
    // sequence. Messages that turn lights off are not collected.
    EXPECT_EQ(lit, (std::vector<int>{93, 96, 52, 57, 62, 67, 72, 77, 82, 87}));
    wing.showActiveWheels(QStringLiteral("palettes"));
    lit.clear();
    for (const Bytes& b : leds())
        if (b[0] == 0x91) lit.push_back(b[1]);
    EXPECT_EQ(lit, std::vector<int>{90});
}

TEST_F(WingDecoderTest, TheCursorWrapsOverButtonsInUse) {
    using palettes::PresetFrame;
    // Index 0 cannot be told from no cursor, since highlightedPreset() returns 0 for none; buttons
    // therefore count from 1. With 2 and 4 in use, next goes 1, 2, 4 and wraps to 2, and previous
    // goes from 2 back to 4, passing over the unused 1.
    std::vector<PresetFrame> frames(6);
    for (int i : {2, 4})
        frames[std::size_t(i)].inUse = true;
    palettes::movePreviousHighLight(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 1) << "button 1 takes a first cursor even unused";
    EXPECT_EQ(frames[1].borderWidth, 3);
    palettes::moveNextHighLight(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 2);
    EXPECT_EQ(frames[2].borderWidth, 4);
    palettes::moveNextHighLight(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 4);
    palettes::moveNextHighLight(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 2);
    palettes::movePreviousHighLight(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 4);
    palettes::clearPresetHighlights(frames);
    EXPECT_EQ(palettes::highlightedPreset(frames), 0);
}

} // namespace
