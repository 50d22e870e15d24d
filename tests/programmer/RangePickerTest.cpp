/*
 * Opens range pickers on a wheel bound to light class 1, picks cells, and checks what reaches the
 * wheel, the output tables and the playback. SetUp fills the global show state and the ranges of
 * two profile channels. The small service classes answer from plain fields and note the calls that
 * matter to the tests. Tests change those fields between picks, so later picks run on the state
 * that earlier ones left.
 */
#include "programmer/RangePicker.h"

#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/ClsFixture.h"
#include "playback/engine/StepEvents.h"
#include "programmer/Wheel.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

class Priorities : public services::AbsentPlaybackEngine {
  public:
    long refused = 0;
    bool checkPriorities(long channel, bool) override { return channel != refused; }
};
class Frame : public services::AbsentPlaybackFrame {
  public:
    bool running = false;
    int steps = 3, current = 2;
    bool recordPlusLast = false;
    std::vector<playback::clsEvent> events;
    std::vector<long> adjusted;
    bool getChaserFlag(long) override { return running; }
    int getMaxSteps(int) override { return steps; }
    int thecurrentStep(int) override { return current; }
    bool getRecordPlusLast(int) override { return recordPlusLast; }
    void sendEventToPlayback(int, const playback::clsEvent& e) override { events.push_back(e); }
    void adjustPlayBackValuesInRealTime(long, long channel, long) override { adjusted.push_back(channel); }
};
class Plot : public services::AbsentStagePlot {
  public:
    std::vector<int> selected;
    bool isSelected(int f) override {
        return std::find(selected.begin(), selected.end(), f) != selected.end();
    }
};
class Console : public services::AbsentProgrammer {
  public:
    int autoRecords = 0;
    void autoRecord() override { ++autoRecords; }
};
class Palettes : public services::AbsentPaletteWindow {
  public:
    bool palettesLiveMode() override { return false; }
};

class RangePickerTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 0);
        numberOfFixtures = 3;
        currentPlayback = 2;
        ClsFixture& c = lightClasses(1);
        c.taken = true;
        c.ChannelsUsed = 2;
        // Channel 1 splits 0 to 255 into two halves. The three names on channel 2 cover a plain
        // colour number, a number with text after it and a picture file.
        range(1, 1, "Closed", 0, 127);
        range(1, 2, "Full", 128, 255);
        range(2, 1, "16711680", 0, 9);
        range(2, 2, "255abc", 10, 19);
        range(2, 3, "gobo1.bmp", 20, 29);
        for (long ch = 1; ch <= 2; ++ch)
            channelProperty(ch) = ch == 1 ? QStringLiteral("dimmer") : QStringLiteral("color");
        channelProperty(9) = QStringLiteral("color"); // the same attribute on another fixture
    }
    static void range(int channel, int r, const char* name, int from, int too) {
        ClsFixture& c = lightClasses(1);
        // Profile channel n keeps its ranges in column n + 1: range(2, 1, ...) fills row 1 of
        // column 3.
        c.setProperties(r, channel + 1, QString::fromLatin1(name));
        c.setFrom(r, channel + 1, qint16(from));
        c.setToo(r, channel + 1, qint16(too));
    }
    // The wheel of profile channel `channel`, absolute channel `channel` too.
    programmer::Wheel& bind(int channel, const char* name) {
        wheel.myChannelNumber = channel;
        wheel.channelLightClass = 1;
        wheel.myChannelNumberLightClass = channel;
        wheel.changeChannelName(QLatin1String(name));
        return wheel;
    }
    std::vector<QString> captions(const programmer::RangePicker& p) {
        std::vector<QString> out;
        for (size_t i = 1; i < p.cells().size(); ++i)
            out.push_back(p.cells()[i].label->text());
        return out;
    }
    // Members are built in this order and destroyed in reverse: the service objects must exist
    // before the ScopedService members made from them and outlast them, and the wheel goes first.
    Priorities engine;
    Frame frame;
    Plot plot;
    Console console;
    Palettes palettes;
    testsupport::ScopedService<services::PlaybackEngine> e{engine};
    testsupport::ScopedService<services::PlaybackFrame> f{frame};
    testsupport::ScopedService<services::StagePlot> s{plot};
    testsupport::ScopedService<services::Programmer> c{console};
    testsupport::ScopedService<services::PaletteWindow> p{palettes};
    programmer::Wheel wheel;
};

TEST_F(RangePickerTest, ACellPerNamedRangeThenTheEffectCreator) {
    QPointer<programmer::RangePicker> picker = &programmer::RangePicker::openFor(bind(2, "color"), {});
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("color"));
    EXPECT_EQ(captions(*picker),
              (std::vector<QString>{"16711680", "255abc", "gobo1.bmp", "FX - CREATOR.bmp"}));
    EXPECT_EQ(picker->cells()[1].tag, QStringLiteral("0,9"));
    // 16711680 is 255 * 65536: red is the lowest byte and blue the third, so only blue is set.
    EXPECT_EQ(picker->cells()[1].label->palette().color(QPalette::Window), QColor(0, 0, 255))
        << "blue swatch";
    EXPECT_EQ(picker->cells()[2].label->palette().color(QPalette::Window), QColor(255, 0, 0))
        << "leading 255";
    EXPECT_TRUE(picker->grab().save(testsupport::screenshotFolder() + QStringLiteral("/range_picker.png")));
    picker->close();

    // Every range named: 50 cells, no effect creator; the ninth starts row two.
    for (int r = 1; r <= 50; ++r)
        range(1, r, "R", r, r);
    // Without openFor, the light class and the channel have to be set by hand before loadControls
    // runs.
    programmer::RangePicker full;
    currentLightClass = 1;
    full.myRealChannelNumber = 1;
    full.loadControls();
    // 50 ranges plus the template; an effect creator would make it 52.
    ASSERT_EQ(full.cells().size(), 51u);
    EXPECT_EQ(full.cells()[50].label->text(), QStringLiteral("R"));
    EXPECT_EQ(full.cells()[9].leftTwips, 200);
    EXPECT_EQ(full.cells()[9].topTwips, 1245);
    full.unLoadControls();
    EXPECT_EQ(full.cells().size(), 1u) << "the template stays";
}

TEST_F(RangePickerTest, EveryRangeColumnOfTheProfileCanBePickedFrom) {
    // cells leaves the template out: 2 is the one named range plus the effect creator, and 0 means
    // that no cell was loaded.
    struct Case {
        long channel;
        size_t cells;
    };
    // Profile channel 31 and up still have range columns in the profile.
    for (const Case& c : {Case{0, 0}, Case{31, 2}, Case{ClsFixture::channelCount - 1, 2},
                          Case{ClsFixture::channelCount, 0}}) {
        // Channel n needs column n + 1, so channelCount - 1 is the last channel that has one. The
        // guard keeps the test from writing a range for the two outer cases.
        if (c.channel >= 1 && c.channel + 1 <= ClsFixture::channelCount)
            range(int(c.channel), 1, "Open", 0, 9);
        programmer::RangePicker p;
        currentLightClass = 1;
        p.myRealChannelNumber = c.channel;
        p.loadControls();
        // size() is unsigned, so the subtraction relies on the template being there.
        EXPECT_EQ(p.cells().size() - 1, c.cells) << "profile channel " << c.channel;
    }
}

TEST_F(RangePickerTest, APickLimitsTheWheelAndOnColourRecordsAnEvent) {
    // Cell 2 is "Full", 128 to 255: the wheel takes the range's start as its value and both ends
    // as its limits, and channel 1 goes to the current playback, 2.
    programmer::RangePicker::openFor(bind(1, "dimmer"), {}).pick(2);
    EXPECT_EQ(wheel.myValue(), 128);
    EXPECT_EQ(wheel.minValue, 128);
    EXPECT_EQ(wheel.maxValue, 255);
    EXPECT_EQ(wheel.lblChannel->palette().color(QPalette::WindowText), QColor(255, 255, 0))
        << "a limited range";
    EXPECT_EQ(dmxValues(1), 128);
    EXPECT_EQ(channelOwner(1), 2);
    EXPECT_TRUE(frame.events.empty()) << "no event on a dimmer";
    EXPECT_EQ(console.autoRecords, 1);

    // step is what the event must carry: at step 3 of 3, recordPlusLast gives 4, one past the end,
    // and without it the event stays on 3. An empty playback still gets step 1.
    struct Case {
        const char* what;
        int steps, current;
        bool recordPlusLast;
        int step;
    };
    plot.selected = {1, 2};
    for (const Case& k :
         {Case{"at the current step", 3, 2, false, 2}, Case{"after the last", 3, 3, true, 4},
          Case{"last without record-and-add", 3, 3, false, 3}, Case{"empty playback", 0, 0, false, 1}}) {
        SCOPED_TRACE(k.what);
        // frame lives for the whole test, so the events of the previous case have to go before the
        // count of one can hold.
        frame.events.clear();
        frame.steps = k.steps;
        frame.current = k.current;
        frame.recordPlusLast = k.recordPlusLast;
        int spread = 0;
        // Cell 3 is "gobo1.bmp", starting at 20: the event name drops the extension and the
        // channel gets 20.
        programmer::RangePicker::openFor(bind(2, "color"), [&spread] { ++spread; }).pick(3);
        ASSERT_EQ(frame.events.size(), 1u);
        const playback::clsEvent& ev = frame.events.front();
        EXPECT_EQ(ev.eventType, QStringLiteral("Color"));
        EXPECT_EQ(ev.eventFixtureNumbers(), QStringLiteral("1,2,"));
        EXPECT_EQ(ev.eventName, QStringLiteral("gobo1"));
        EXPECT_EQ(ev.eventChannelName, QStringLiteral("color"));
        EXPECT_EQ(ev.eventStepNumber, k.step);
        EXPECT_EQ(dmxValues(2), 20);
        EXPECT_EQ(spread, 1);
    }

    // A higher playback holds the channel: the wheel stays, the chase and the event still follow.
    engine.refused = 2;
    frame.running = true;
    frame.events.clear();
    // Channel 9 is put under playback 2 and has the same attribute, so it joins channel 2 in the
    // adjusted list. Channel 1 belongs to playback 2 as well, but it is a dimmer and stays out.
    channelOwner(9) = 2;
    // Cell 1 starts at 0, so a 5 that survives shows that the pick wrote nothing.
    dmxValues(2) = 5;
    wheel.setMyValue(5);
    programmer::RangePicker::openFor(bind(2, "color"), {}).pick(1);
    EXPECT_EQ(wheel.myValue(), 5);
    EXPECT_EQ(dmxValues(2), 5);
    EXPECT_EQ(frame.adjusted, (std::vector<long>{2, 9})) << "the running chase's channels of that attribute";
    EXPECT_EQ(frame.events.size(), 1u);
}

} // namespace
