// The grand master window: its fade in timer ticks, and what a move of its
// fader writes to the dimmer channels.
#include "playback/frame/MasterFader.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/Submaster.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/ShowState.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class MasterFaderTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frame().reDimAllPlaybackControls();
        playbacktest::makeShow(512, 16);
        panel_.returnGrandBlackoutState = [this] { return blackout; };
        panel_.lblBlackout_Click = [this] {
            blackout = !blackout;
            ++blackoutClicks;
        };
        MasterFader& m = master();
        m.FadeOutTimer.setEnabled(false);
        m.Form_Load();
        m.masterAtZero = false;
        m.faderHeld = false;
        m.sldrDimmer->setValue(100);
        m.cmdFadeOut->setText(QStringLiteral("Fade Out"));
        m.fadePosition = 100;
    }
    void TearDown() override {
        master().FadeOutTimer.setEnabled(false);
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static MasterFader& master() { return MasterFader::instance(); }
    // Ticks the fade until its timer stops; the number of ticks it took.
    int ticksToEnd() {
        int ticks = 0;
        while (master().FadeOutTimer.enabled() && ticks < 10000) {
            master().FadeOutTimer_Timer();
            ++ticks;
        }
        return ticks;
    }
    bool blackout = false;
    int blackoutClicks = 0;
    testsupport::PanelCalls panel_;
    // The frame as it answers for itself.
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

TEST_F(MasterFaderTest, FadeOutEndsOnTheTickItsTimeGives) {
    struct Case {
        int seconds, hundredths, ticks;
    };
    // 1.01 s: 20.2 ticks of 50 ms; 30 s: 600 ticks, yet the step left over
    // in single precision ends it at 595; no time at all ends on the first.
    for (const Case c : {Case{1, 1, 20}, Case{30, 0, 595}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.seconds * 100 + c.hundredths);
        master().sldrDimmer->setValue(100);
        master().fadePosition = 100;
        blackout = false;
        master().setFadeTime(c.seconds, c.hundredths);
        master().cmdFadeOut_Click();
        EXPECT_EQ(master().cmdFadeOut->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(ticksToEnd(), c.ticks);
        EXPECT_EQ(master().sldrDimmer->value(), 0);
        EXPECT_EQ(master().cmdFadeOut->text(), QStringLiteral("Fade Up"));
        EXPECT_TRUE(master().masterAtZero);
        EXPECT_TRUE(blackout);
        // Back up: the blackout goes off at once, the fade ends at 100.
        master().cmdFadeOut_Click();
        EXPECT_FALSE(blackout);
        EXPECT_GT(ticksToEnd(), 0);
        EXPECT_EQ(master().sldrDimmer->value(), 100);
        EXPECT_EQ(master().cmdFadeOut->text(), QStringLiteral("Fade Out"));
        EXPECT_FALSE(master().masterAtZero);
    }
}

TEST_F(MasterFaderTest, DefaultFadeTimeIsOneSecondAndOneHundredth) {
    EXPECT_EQ(master().fadeSeconds(), 1);
    EXPECT_EQ(master().fadeHundredths(), 1);
    const QString shot = testsupport::screenshotFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shot);
    EXPECT_TRUE(master().grab().save(shot + QStringLiteral("/grand_master.png")));
}

TEST_F(MasterFaderTest, HoldingTheFaderFreezesTheFade) {
    master().setFadeTime(1, 0);
    master().cmdFadeOut_Click();
    for (int i = 0; i < 5; ++i)
        master().FadeOutTimer_Timer();
    const int held = master().sldrDimmer->value();
    EXPECT_EQ(held, 75);
    master().sldrDimmer_MouseDown();
    master().sldrDimmer->setValue(60);
    for (int i = 0; i < 5; ++i)
        master().FadeOutTimer_Timer();
    EXPECT_EQ(master().sldrDimmer->value(), 60);
    master().sldrDimmer_MouseUp();
    master().FadeOutTimer_Timer();
    EXPECT_EQ(master().sldrDimmer->value(), 55); // on from where it was let go
}

TEST_F(MasterFaderTest, FaderScalesOwnedDimmersByTheirOwnersFactorAndLeavesUnownedOnes) {
    ZLC1::numberOfFixtures = 2;
    ZLC1::fixtureDimmerChannel(1) = 3;
    ZLC1::fixtureDimmerChannel(2) = 4;
    frame().clkAddPlaybackControl(1, false, false, false);
    frame().findPlayback(1)->setTheSliderValue(50, false); // factor 0.5 under a grand master of 100
    ZLC1::channelOwner(3) = 1;
    ZLC1::channelOwner(4) = 0;
    frame().findPlayback(1)->setChannelLevel(3, 200);
    master().setMyValuemem(200, 4);
    ZLC1::dmxValues(4) = 170;
    ZLC1::dmxValues(5) = 99; // not a dimmer channel
    master().sldrDimmer->setValue(80);
    EXPECT_EQ(ZLC1::dmxValues(3), 80);
    EXPECT_EQ(ZLC1::dmxValues(4), 170);
    EXPECT_EQ(ZLC1::dmxValues(5), 99);
}

// A fade-out and a fade-up over two playbacks: the running one comes back to
// its own level although another playback's step stored 255 for its dimmer
// last, the stopped one stays dark all the way, and the blackout's release at
// the "Fade Up" click shows no frame of the stored levels.
TEST_F(MasterFaderTest, AFadeUpLiftsEachDimmerToItsOwnersLevelWithoutAFlash) {
    ZLC1::numberOfFixtures = 2;
    ZLC1::fixtureDimmerChannel(1) = 3;
    ZLC1::fixtureDimmerChannel(2) = 4;
    frame().clkAddPlaybackControl(1, false, false, false);
    frame().clkAddPlaybackControl(2, false, false, false);
    frmPlayBackControl& running = *frame().findPlayback(1);
    frmPlayBackControl& stopped = *frame().findPlayback(2);
    running.setTheSliderValue(100, false);
    stopped.setTheSliderValue(100, false);
    ZLC1::channelOwner(3) = 1;
    ZLC1::channelOwner(4) = 2;
    running.setChannelLevel(3, 200);
    ZLC1::dmxValues(3) = 200;
    stopped.setChannelLevel(4, 0); // stopped: its dimmer is dark
    ZLC1::dmxValues(4) = 0;
    master().setMyValuemem(255, 3); // another playback's step, not the owner's
    master().setMyValuemem(180, 4); // the stopped playback's level before it stopped
    // The blackout's release writes the playbacks' step levels back at once.
    panel_.lblBlackout_Click = [this] {
        blackout = !blackout;
        if (!blackout) ZLC1::dmxValues(3) = 200, ZLC1::dmxValues(4) = 180;
    };

    master().cmdFadeOut_Click();
    ticksToEnd();
    ASSERT_EQ(master().sldrDimmer->value(), 0);
    ASSERT_TRUE(blackout);
    master().cmdFadeOut_Click(); // "Fade Up"
    EXPECT_FALSE(blackout);
    EXPECT_EQ(ZLC1::dmxValues(3), 0) << "a frame at the stored level";
    EXPECT_EQ(ZLC1::dmxValues(4), 0) << "a frame at the stored level";
    int highestStopped = 0;
    while (master().FadeOutTimer.enabled()) {
        master().FadeOutTimer_Timer();
        highestStopped = std::max(highestStopped, ZLC1::dmxValues(4));
    }
    EXPECT_EQ(master().sldrDimmer->value(), 100);
    EXPECT_EQ(ZLC1::dmxValues(3), 200);
    EXPECT_EQ(highestStopped, 0);
}

// A step's levels go into the master's and the submasters' memories at once,
// each kept as the 16-bit value a single store keeps; a step longer than the
// show stores what fits, then fails.
TEST_F(MasterFaderTest, AStepsLevelsGoIntoBothMemoriesAsSingleStoresWould) {
    struct Memory {
        const char* name;
        std::function<void(const int32_t*, long)> store;
        std::function<int32_t(long)> read;
    };
    const Memory memories[] = {
        {"master", [](const int32_t* l, long n) { master().setValuememAll(l, n); },
         [](long c) { return master().valueMem(c); }},
        {"submasters", [](const int32_t* l, long n) { Submaster::instance().setValuememAll(l, n); },
         [](long c) { return Submaster::instance().valueMem(c); }},
    };
    const long n = ZLC1::numberOfChannels;
    std::vector<int32_t> levels(static_cast<size_t>(n + 2), 9);
    levels[0] = 70000; // 70000 - 65536
    levels[1] = -5;
    levels[2] = 255;
    for (const Memory& m : memories) {
        m.store(levels.data(), 3);
        EXPECT_EQ(m.read(1), 4464) << m.name;
        EXPECT_EQ(m.read(2), -5) << m.name;
        EXPECT_EQ(m.read(3), 255) << m.name;
        EXPECT_THROW(m.store(levels.data() + 1, n + 1), std::exception) << m.name;
        EXPECT_EQ(m.read(1), -5) << m.name;
        EXPECT_EQ(m.read(n), 9) << m.name;
    }
}

TEST_F(MasterFaderTest, ActivationAtZeroKeepsTheMemory) {
    ZLC1::dmxValues(7) = 120;
    master().Form_Activate();
    EXPECT_EQ(master().valueMem(7), 120);
    master().sldrDimmer->setValue(0);
    ZLC1::dmxValues(7) = 0;
    master().Form_Activate();
    EXPECT_EQ(master().valueMem(7), 120);
}

TEST_F(MasterFaderTest, CloseAsksAndNoKeepsTheWindow) {
    ZLC1::numberOfFixtures = 1;
    ZLC1::fixtureDimmerChannel(1) = 3;
    frame().clkAddPlaybackControl(1, false, false, false);
    frame().findPlayback(1)->setTheSliderValue(100, false);
    ZLC1::channelOwner(3) = 1;
    frame().findPlayback(1)->setChannelLevel(3, 200);
    master().sldrDimmer->setValue(50);
    EXPECT_EQ(ZLC1::dmxValues(3), 100);
    dialogs().answer(platform::vbNo);
    EXPECT_FALSE(master().Form_QueryUnload());
    EXPECT_EQ(ZLC1::dmxValues(3), 100);
    blackout = true;
    dialogs().answer(platform::vbYes);
    EXPECT_TRUE(master().Form_QueryUnload());
    EXPECT_EQ(ZLC1::dmxValues(3), 200); // at a master of 100
    EXPECT_FALSE(blackout);
}

// A fixed tool window with only a close box, whose title reads whole even
// where the window manager draws its icon, minimise, maximise and close
// (about 20 pixels each with their margins) beside it all the same.
TEST_F(MasterFaderTest, TheWindowHasNoMinimiseOrMaximiseAndRoomForItsTitle) {
    const Qt::WindowFlags f = master().windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(master().windowTitle(), QStringLiteral("Grand Master"));
    QFont bold = master().font();
    bold.setBold(true);
    EXPECT_GE(master().width(), QFontMetrics(bold).horizontalAdvance(master().windowTitle()) + 5 * 20);
    EXPECT_EQ(master().minimumSize(), master().maximumSize());
}

// Keys reach the console once whichever part of the window has them, and the
// control still acts on its own key.
TEST_F(MasterFaderTest, EveryKeyOfTheWindowGoesToTheConsoleOnce) {
    struct Heard {
        int key, shift;
        bool down;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    testsupport::StagePlotCalls calls;
    calls.buttonScreenKey = [&](int key, int shift, bool down) { heard.push_back({key, shift, down}); };
    MasterFader& m = master();
    QWidget* const targets[] = {&m, m.sldrDimmer, m.cmdFadeOut, m.dtTimepicker};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        heard.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
        EXPECT_EQ(heard, (std::vector<Heard>{{Qt::Key_F, 3, true}, {Qt::Key_F, 3, false}}));
    }
    heard.clear();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(m.sldrDimmer, &down);
    EXPECT_EQ(heard, (std::vector<Heard>{{40, 0, true}})) << "the console's own code of the Down arrow";
    EXPECT_EQ(m.sldrDimmer->value(), 99);
}

TEST_F(MasterFaderTest, ModifiedClickClearsTheShiftMarkAndRightClickPopsUpTheGroups) {
    std::vector<QMenu*> popped;
    const auto before = Main::popupMenu;
    Main::popupMenu = [&](QMenu* menu) { popped.push_back(menu); };
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int16_t flagAfter;
        bool popsUp;
    } const cases[] = {
        {Qt::LeftButton, Qt::ShiftModifier, 0, false}, {Qt::RightButton, Qt::ControlModifier, 0, false},
        {Qt::LeftButton, Qt::AltModifier, 0, false},   {Qt::RightButton, Qt::NoModifier, -1, true},
        {Qt::LeftButton, Qt::NoModifier, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.button) * 100 + int(c.modifiers >> 25));
        popped.clear();
        ZLC1::shiftClickFlag = -1;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 250),
                          master().mapToGlobal(QPointF(150, 250)), c.button, c.button, c.modifiers);
        QCoreApplication::sendEvent(&master(), &press);
        EXPECT_EQ(ZLC1::shiftClickFlag, c.flagAfter);
        EXPECT_EQ(popped,
                  c.popsUp ? std::vector<QMenu*>{Main::instance().groupselect} : std::vector<QMenu*>{});
    }
    Main::popupMenu = before;
}

} // namespace
