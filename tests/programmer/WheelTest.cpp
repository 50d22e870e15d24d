/*
 * Drives a wheel bound to channel 10 through presses, moves, clicks and direct entry, and checks
 * its value, labels and signals along with the global output and owner tables. The fixture runs on
 * manual time: scroll ticks come when a test calls ManualTime::advance, so their number is exact.
 * Its connections turn the wheel's signals into letters in one string, which lets a test compare
 * their order. Whether the wheel may write depends on the priority service object, which a test
 * tightens by lowering refusedFrom.
 */
#include "programmer/Wheel.h"

#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Timer.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// Channels above `refusedFrom` belong to a playback of higher priority.
class Priorities : public services::AbsentPlaybackEngine {
  public:
    long refusedFrom = 100000;
    // refusedFrom itself is refused too: at 10, channel 10 may not be written.
    bool checkPriorities(long channel, bool) override { return channel < refusedFrom; }
};
class Chase : public services::AbsentPlaybackFrame {
  public:
    bool running = false;
    bool getChaserFlag(long) override { return running; }
};
class Palettes : public services::AbsentPaletteWindow {
  public:
    bool palettesLiveMode() override { return false; }
};

class WheelTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 0);
        currentPlayback = 3;
        // Manual time has to be on before a press starts the scroll timer, or the ticks would
        // follow the real clock.
        platform::ManualTime::enable(true);
        platform::ManualTime::setDateTime(QDateTime(QDate(2026, 5, 4), QTime(12, 0, 0)));
        wheel.myChannelNumber = 10;
        wheel.changeChannelName(QStringLiteral("dimmer"));
        // Connected last, so that no signal from the set-up above lands in events.
        connect();
    }
    void TearDown() override {
        platform::ManualTime::enable(true);
        ProgramFolderTest::TearDown();
    }
    void connect() {
        QObject::connect(&wheel, &programmer::Wheel::mouseDown, [this] { events += 'D'; });
        QObject::connect(&wheel, &programmer::Wheel::change, [this] { events += 'c'; });
        QObject::connect(&wheel, &programmer::Wheel::mouseUp, [this] { events += 'U'; });
    }
    Priorities engine;
    Chase chase;
    Palettes palettes;
    // Built after the objects they are made from and destroyed before them; the wheel, declared
    // later, goes before all of these.
    testsupport::ScopedService<services::PlaybackEngine> e{engine};
    testsupport::ScopedService<services::PlaybackFrame> f{chase};
    testsupport::ScopedService<services::PaletteWindow> p{palettes};
    programmer::Wheel wheel;
    std::string events;
    static constexpr double kUpper = 100, kLower = 1200; // twips within the strip
};

TEST_F(WheelTest, HoldingTheStripStepsEvery100Then50Then1Ms) {
    // From 0, the first second brings 10 ticks, the next one 20 and the last 100 ms another 100,
    // so the value reads 10, 30 and 130.
    wheel.stripMouseDown(1, 300, kUpper);
    EXPECT_TRUE(wheel.mouseDownFlag);
    EXPECT_EQ(events, "D");

    platform::ManualTime::advance(1000); // ticks at 1, 101, ... 901
    EXPECT_EQ(wheel.myValue(), 10);
    EXPECT_EQ(wheel.tmrScroll.interval(), 100);
    EXPECT_EQ(dmxValues(10), 10) << "each step is written";
    EXPECT_EQ(channelOwner(10), 3);
    platform::ManualTime::advance(1000); // after 1 s: 1001, 1051, ... 1951
    EXPECT_EQ(wheel.myValue(), 30);
    EXPECT_EQ(wheel.tmrScroll.interval(), 50);
    platform::ManualTime::advance(100); // after 2 s: every millisecond from 2001
    EXPECT_EQ(wheel.myValue(), 130);
    EXPECT_EQ(wheel.tmrScroll.interval(), 1);

    // A left-button move restarts the speed-up, here on the lower half.
    wheel.stripMouseMove(true, 300, kLower);
    EXPECT_EQ(wheel.scrollStep(), 5);
    // The pending tick still comes 1 ms later, at 2101, followed by 2201 and 2301: three steps
    // down take 130 to 127.
    platform::ManualTime::advance(300);
    EXPECT_EQ(wheel.tmrScroll.interval(), 100);
    EXPECT_EQ(wheel.myValue(), 127) << "one millisecond tick, then 100 ms ones";

    events.clear();
    wheel.stripMouseUp();
    EXPECT_FALSE(wheel.mouseDownFlag);
    EXPECT_EQ(events, "U");
    platform::ManualTime::advance(1000);
    EXPECT_EQ(wheel.myValue(), 127) << "released, nothing moves";
}

TEST_F(WheelTest, ScrollStepsStopAtTheRangeEndsButTheRidgesStillMove) {
    struct Case {
        const char* what;
        // upOrDown is the distance the ridges move, negative being up, while the value changes by
        // one the other way: -5 takes 40 to 41.
        long start, min, max, upOrDown, after;
    };
    // A limit stops a value that stands on it, not one already beyond it: 40 under a minimum of 50
    // still falls to 39.
    for (const Case& c :
         {Case{"up at 255", 255, 0, 255, -5, 255}, Case{"up at max", 90, 0, 90, -5, 90},
          Case{"down at 0", 0, 0, 255, 5, 0}, Case{"down at min", 50, 50, 255, 5, 50},
          Case{"below min keeps falling", 40, 50, 255, 5, 39}, Case{"up inside", 40, 50, 255, -5, 41}}) {
        SCOPED_TRACE(c.what);
        wheel.setMyValue(c.start);
        wheel.minValue = c.min;
        wheel.maxValue = c.max;
        const int ridge = wheel.ridgeY(0);
        wheel.moveLines(c.upOrDown);
        EXPECT_EQ(wheel.myValue(), c.after);
        EXPECT_EQ(wheel.ridgeY(0), ridge + c.upOrDown);
    }
    // The ridges wrap from the bottom of the strip to its top.
    wheel.setMyValue(100);
    // The six cases above move the ridges by -5, -5, 5, 5, 5 and -5, which adds up to 0, so ridge
    // 0 starts from its first place, 1080. A new case that changes this sum would change the
    // expected end.
    for (int i = 0; i < 30; ++i)
        wheel.moveLines(5);
    EXPECT_EQ(wheel.ridgeY(0), 120 + 5 * (30 - 27)) << "1080 reaches 1215 at the 27th step";
}

TEST_F(WheelTest, TheRangeIsTakenOnlyWithinALevelsBounds) {
    struct Case {
        long min, max;
        bool taken;
    };
    // Each end is checked against 0 to 255, but not their order, so 200 to 100 is taken.
    for (const Case& c :
         {Case{10, 300, false}, Case{-1, 100, false}, Case{200, 100, true}, Case{0, 255, true}}) {
        // 7 and 8 appear in no case, so they show whether the call left the old limits alone.
        wheel.minValue = 7;
        wheel.maxValue = 8;
        wheel.updateMinMax(c.min, c.max);
        EXPECT_EQ(wheel.minValue, c.taken ? c.min : 7) << c.min << "," << c.max;
        EXPECT_EQ(wheel.maxValue, c.taken ? c.max : 8) << c.min << "," << c.max;
    }
}

TEST_F(WheelTest, OneShotChangesWriteTheChannelAndEndLikeADrag) {
    wheel.updateValue(300);
    EXPECT_EQ(wheel.myValue(), 255) << "clamped";
    EXPECT_EQ(dmxValues(10), 255);
    EXPECT_EQ(channelOwner(10), 3);
    EXPECT_EQ(events.substr(events.size() - 4), "cDcU") << "refresh, then the closing three";
    EXPECT_EQ(wheel.lblValue->text(), QStringLiteral("255"));
    EXPECT_EQ(wheel.lblPercentage->text(), QStringLiteral("100%"));
    wheel.updateValue(-4);
    EXPECT_EQ(dmxValues(10), 0);

    wheel.setMyValue(77);
    events.clear();
    // Release sets both the output and the owner to 0 while the wheel keeps showing 77; the number
    // label still reads the current playback, 3.
    wheel.releaseValue();
    EXPECT_EQ(wheel.myValue(), 77) << "the shown value stays";
    EXPECT_EQ(dmxValues(10), 0);
    EXPECT_EQ(channelOwner(10), 0);
    EXPECT_EQ(wheel.lblPlaybackNumber[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(events, "cDcU");

    channelOwner(10) = 2;
    // Button 2 clears the owner although playback 2, not the current 3, holds the channel; button
    // 1 leaves that owner in place.
    wheel.offMouseDown(2);
    EXPECT_EQ(channelOwner(10), 0) << "right button: out of every playback";
    EXPECT_EQ(wheel.lblPlaybackNumber[1]->text(), QStringLiteral("3"));
    channelOwner(10) = 2;
    wheel.offMouseDown(1);
    EXPECT_EQ(channelOwner(10), 2);

    wheel.fullClick();
    EXPECT_EQ(dmxValues(10), 255);
    engine.refusedFrom = 10;
    // 5 is neither full nor zero, so a write of either would show.
    dmxValues(10) = 5;
    wheel.fullClick();
    wheel.offMouseDown(1);
    EXPECT_EQ(dmxValues(10), 5) << "a higher playback keeps the channel";
}

TEST_F(WheelTest, AnUnboundWheelWritesNothing) {
    wheel.myChannelNumber = 0; // no channel 0: the output tables start at 1
    events.clear();
    wheel.updateValue(100);
    wheel.releaseValue();
    wheel.increaseValue();
    wheel.fullClick();
    wheel.offMouseDown(2);
    EXPECT_EQ(events, "");
    EXPECT_EQ(wheel.myValue(), 0);
}

TEST_F(WheelTest, DraggingTheKnobFollowsThePointerAndClampsAtTheStripEnds) {
    // The knob sits at the bottom at 0: a press on it grabs it without a timer.
    wheel.stripMouseDown(1, 100, 1100);
    EXPECT_TRUE(wheel.draggingKnob());
    EXPECT_FALSE(wheel.tmrScroll.enabled());
    EXPECT_EQ(events, "");
    // A widget keeps getting moves from beyond its edge while the button is held, so such
    // positions are ordinary input and have to clamp.
    wheel.stripMouseMove(true, 100, -800);
    EXPECT_EQ(wheel.myValue(), 255) << "above the strip";
    wheel.stripMouseMove(true, 100, 5000);
    EXPECT_EQ(wheel.myValue(), 0) << "below it";
    wheel.stripMouseUp();
    EXPECT_FALSE(wheel.draggingKnob());

    // Through the widget: a real press on the upper half scrolls up.
    wheel.show();
    QTest::mousePress(wheel.frmFader, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(wheel.mouseDownFlag);
    // Only the tick at 1 ms falls within these 5 ms, as the next one is due at 101.
    platform::ManualTime::advance(5);
    EXPECT_EQ(wheel.myValue(), 1);
    QTest::mouseRelease(wheel.frmFader, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(wheel.mouseDownFlag);
    wheel.updateValue(128);
    wheel.updateProperty(QStringLiteral("Open"));
    EXPECT_TRUE(wheel.grab().save(testsupport::screenshotFolder() + QStringLiteral("/channel_wheel.png")));
}

TEST_F(WheelTest, DirectEntryTakesOnlyWholeLevelsFrom0To255) {
    struct Case {
        const char* reply;
        long shown;
        const char* message;
    };
    // Refused replies leave the starting 9 in place. Halves round to the even neighbour: 12.5
    // becomes 12 and 13.5 becomes 14.
    for (const Case& c :
         {Case{"abc", 9, nullptr}, Case{"", 9, nullptr}, Case{"300", 9, nullptr}, Case{"12.5", 12, nullptr},
          Case{"13.5", 14, nullptr}, Case{"99999999999", 9, "Please Enter a Value from 0 to 255 6"}}) {
        SCOPED_TRACE(c.reply);
        wheel.setMyValue(9);
        // Answers are queued before the click, because the dialogs take them while valueClick
        // runs.
        dialogs().answer(QString::fromLatin1(c.reply));
        if (c.message) dialogs().answer(platform::vbOK);
        wheel.valueClick();
        EXPECT_EQ(wheel.myValue(), c.shown);
        if (c.message) {
            EXPECT_EQ(dialogs().texts().last(), QLatin1String(c.message));
        }
        // An answer left over would mean that an expected dialog never opened.
        EXPECT_TRUE(dialogs().exhausted());
    }
}

// At either end of the strip the knob lies over one of the two playback
// numbers: its percentage stays readable and the other number shows.
TEST_F(WheelTest, TheKnobsPercentageIsNeverOverprintedByThePlaybackNumber) {
    wheel.updatePlayback(7);
    for (const long level : {255L, 0L}) {
        SCOPED_TRACE(level);
        wheel.setMyValue(level);
        const QImage shot = wheel.grab().toImage();
        // mapTo turns the label's corner into the wheel's own coordinates, the ones the grabbed
        // image is laid out in.
        const QRect knob(wheel.lblPercentage->mapTo(&wheel, QPoint(0, 0)), wheel.lblPercentage->size());
        int yellowOnKnob = 0, yellowElsewhere = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // White has high red and green too; the limit on blue keeps it out of the count.
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                    ++(knob.contains(x, y) ? yellowOnKnob : yellowElsewhere);
            }
        EXPECT_EQ(yellowOnKnob, 0) << "the number overprints \"" << wheel.lblPercentage->text().toStdString()
                                   << "\"";
        // Without this, a number that is not drawn at all would pass the check above.
        EXPECT_GT(yellowElsewhere, 0) << "the number at the other end shows";
    }
}

TEST(WheelText, RangeTextsAreClassifiedAndColourNamesMarkColourMixing) {
    struct Case {
        const char* text;
        int kind;
    };
    // The extension counts before digits, so gobo3.bmp is 1 and not 3, and capitals are accepted.
    // A space after it, as in "Star.ICO ", makes the text plain, 2.
    for (const Case& c : {Case{"", 0}, Case{"gobo3.bmp", 1}, Case{"Star.ICO ", 2}, Case{"x.ICO", 1},
                          Case{"Open", 2}, Case{"16711680", 3}, Case{"Red 1234", 3}, Case{"12", 3}})
        EXPECT_EQ(programmer::Wheel::classifyPropertyText(QLatin1String(c.text)), c.kind) << c.text;

    programmer::Wheel w;
    w.changeChannelName(QStringLiteral("Red"));
    EXPECT_FALSE(w.colorMixChannel) << "case-sensitive";
    w.changeChannelName(QStringLiteral("green1"));
    EXPECT_TRUE(w.colorMixChannel);
    // 255 * 65536 sets only the third byte, which is blue.
    w.updateProperty(QStringLiteral("16711680"));
    EXPECT_EQ(w.lblChannel->palette().color(QPalette::Window), QColor(0, 0, 255)) << "a blue swatch";
}

} // namespace
