// The console's playback faders, step buttons, step number and solo mode as
// the program installs them: every test starts through installAllSeams().
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "patch/fixture.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsolePanel.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/PatchShow.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// The console and the playback manager are single instances shared by the tests, so each test
// begins and ends by clearing the playbacks.
class ConsoleFadersTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        // An empty function takes the place of the menu display, so no menu waits for a choice.
        Main::popupMenu = [](QMenu*) {};
        // The timer is stopped so that its ticks do not run between a test's steps and its checks.
        fixture::instance().Simulation_timer.setEnabled(false);
        frame().reDimAllPlaybackControls();
    }
    void TearDown() override {
        console().sldrDimmer->setValue(100); // the console window outlives the test
        frame().reDimAllPlaybackControls();
        // The playback manager is the one top-level window left as it is; the others are hidden so
        // the next test does not find them open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static Main& console() { return Main::instance(); }

    // Gives playback n a two-step chase, makes it current and leaves it stopped. The file is
    // written and the playback added before the load that needs both. The result is null if the
    // playback was not found.
    frmPlayBackControl* loaded(int n) {
        const QString rel = QStringLiteral("Sequences/Chase.ZSQ");
        writeFile(rel, testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().clkAddPlaybackControl(n, false, true, false);
        services::playbackFrame().loadSequenceInDoc(n, file(rel));
        currentPlayback = qint16(n);
        frmPlayBackControl* p = frame().findPlayback(n);
        // Passing false to setPause() stops the playback; it is called only if the load left the
        // timer running.
        if (p && p->getTimerStatus()) frame::routes().setPause(n, false); // loaded, standing still
        return p;
    }
    // The operator drags a fader's knob to `value`.
    static void drag(QSlider* s, int value) {
        // While the slider is down, a new position emits sliderMoved, and letting go emits
        // sliderReleased. A plain setValue() emits neither, which is how the console can tell the
        // operator's hand from a level being shown.
        s->setSliderDown(true);
        s->setSliderPosition(value);
        s->setSliderDown(false);
    }
};

TEST_F(ConsoleFadersTest, DraggingTheDimmerSendsItToThePlaybackAChangeOnlyShowsIt) {
    frmPlayBackControl* p = loaded(1);
    ASSERT_NE(p, nullptr);
    QSlider* dimmer = console().sldrDimmer;

    // The grey is 2.5 times the percentage: 40 gives 100, which is 0x64 in each colour byte.
    drag(dimmer, 40);
    EXPECT_EQ(p->getDimmerValue(), 40);
    EXPECT_EQ(console().lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 40%"));
    EXPECT_EQ(dimmer->property("backColor").toInt(), 0x646464) << "grey 100";
    EXPECT_EQ(dimmer->palette().color(QPalette::Window), QColor(100, 100, 100));

    // 61 times 2.5 is 152.5, which becomes 152, or 0x98. The playback must keep the 40 that was
    // dragged.
    dimmer->setValue(61); // the playback's own fader showing its level
    EXPECT_EQ(p->getDimmerValue(), 40) << "a change is not sent";
    EXPECT_EQ(console().lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: 61%"));
    EXPECT_EQ(dimmer->property("backColor").toInt(), 0x989898) << "152.5 rounds to even";
    dimmer->setValue(0);
    EXPECT_EQ(dimmer->property("backColor").toInt(), 0);

    console().sldrDimmer->grab().save(testsupport::screenshotFolder() +
                                      QStringLiteral("/console_dimmer.png"));
}

// Pressing the fade fader hands the fade time to the console only if the playback is running. A
// value set by the program does so in either case.
TEST_F(ConsoleFadersTest, PressingTheFadeFaderTicksOverrideOnlyWhileTheChaseRuns) {
    frmPlayBackControl* p = loaded(1);
    ASSERT_NE(p, nullptr);
    Main& m = console();
    m.chkUseFadetime->setChecked(false);
    auto& r = frame::routes();
    // The box starts unticked and the playback on its own fade times, so a takeover shows in both
    // places.
    r.setUseSequenceFadetime(1, true);

    // This emits sliderPressed without a mouse, and the handler notes the press in mouseDownOnFade
    // even while the chase stands still.
    m.sldrFadetime->setSliderDown(true);
    EXPECT_TRUE(m.mouseDownOnFade);
    EXPECT_FALSE(m.chkUseFadetime->isChecked()) << "the playback stands still";
    m.sldrFadetime->setSliderDown(false);
    EXPECT_FALSE(m.mouseDownOnFade);

    // GO starts the chase, so the same press now has to tick the override.
    QTest::mouseClick(m.BTON, Qt::LeftButton);
    ASSERT_TRUE(p->getTimerStatus());
    m.sldrFadetime->setSliderDown(true);
    EXPECT_TRUE(m.chkUseFadetime->isChecked());
    EXPECT_FALSE(r.getSequencefadetimeStatus(1)) << "the playback now takes the console's time";
    m.sldrFadetime->setSliderDown(false);

    // Moved from elsewhere: the flag is left as found, the override always ticked.
    m.chkUseFadetime->setChecked(false);
    r.setUseSequenceFadetime(1, true);
    for (bool held : {false, true}) {
        m.mouseDownOnFade = held;
        // The value is counted from the slider's own minimum, so it stays in range and differs
        // from the lowest position.
        services::programmer().setFadeTimeSlider(m.sldrFadetime->minimum() + 7);
        EXPECT_EQ(m.mouseDownOnFade, held);
        EXPECT_TRUE(m.chkUseFadetime->isChecked());
        EXPECT_FALSE(r.getSequencefadetimeStatus(1));
        EXPECT_EQ(m.sldrFadetime->value(), m.sldrFadetime->minimum() + 7);
    }
    // The console outlives the test, so the flag set by hand is put back.
    m.mouseDownOnFade = false;
}

TEST_F(ConsoleFadersTest, StepButtonsLookPressedWhileHeldAndTheStepNumberShrinksPast999) {
    loaded(1);
    Main& m = console();
    for (QPushButton* b : {m.StepFoward, m.StepPrevious}) {
        // A known colour other than white is set first, so both the pressed look and the return to
        // the old one can be seen.
        frmTop::setTheme(b, 0x404040);
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_EQ(frmTop::theme(b), 0xFFFFFF) << b->objectName().toStdString();
        QTest::mouseRelease(b, Qt::LeftButton);
        EXPECT_EQ(frmTop::theme(b), 0x404040) << b->objectName().toStdString();
    }
    struct Case {
        const char* text;
        int size;
    };
    // The short number comes last to show that the font grows back to 10 after 1000 has shrunk it
    // to 8.
    for (const Case& c : {Case{"999", 10}, Case{"1000", 8}, Case{"12", 10}}) {
        services::programmer().setStepNumber(QLatin1String(c.text), 0xFFFFFF);
        EXPECT_EQ(m.stepNumber->font().pointSize(), c.size) << c.text;
    }
}

// The solo action works on the whole fixture: if any of its channels is still free it holds them
// all, and only a fully held fixture is released.
TEST_F(ConsoleFadersTest, SoloHoldsAPartlyHeldFixtureAndReleasesAWhollyHeldOne) {
    allowUnexpectedPrompts = true; // the patch reports what it loaded
    // Two fixtures of two channels lie at 1 to 2 and 3 to 4, so s + 2 is the first channel of the
    // neighbour.
    patchshow::patchProfile(QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("dimmer")}, 1, 2);
    currentFixtureNumber = 1;
    currentStartChannel = fixtureStartChannel(1);
    currentLightClass = fixtureLightClass(1);
    const long s = currentStartChannel;
    channelSpotlight(s) = true; // partly held
    QAction* solo = console().editfixture->actions().value(0);
    // The action is taken by its place in the list, so its text is checked before it is triggered.
    ASSERT_EQ(solo->text(), QStringLiteral("SOLO/Spotlight Mode"));

    solo->trigger();
    EXPECT_TRUE(channelSpotlight(s) && channelSpotlight(s + 1));
    EXPECT_TRUE(channelLone(s) && channelLone(s + 1));
    EXPECT_FALSE(channelSpotlight(s + 2)) << "the next fixture is not touched";
    EXPECT_TRUE(solo->isChecked());

    // Both channels are held by now, so the same action lets both go and clears its tick.
    solo->trigger();
    EXPECT_FALSE(channelSpotlight(s) || channelSpotlight(s + 1));
    EXPECT_FALSE(channelLone(s) || channelLone(s + 1));
    EXPECT_FALSE(solo->isChecked());
}

} // namespace
