// The group submaster page: its columns, the grand master, GO through a
// group's buttons, the manual crossfader's calls, the bump and the control
// wing's fixed layout.
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "platform/Colour.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/PlaybackCalls.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A MIDI service with a wing attached that records the wing's lights.
class WingMidi : public services::AbsentMidiService {
  public:
    // Starting and stopping do nothing, so a test that reaches them opens no MIDI port.
    void initMidi() override {}
    void closeMidi() override {}
    bool quillonControlWing() const override { return wing; }
    void setQuillonControlWing(bool on) override { wing = on; }
    bool midiShiftHeld() const override { return shift; }
    void setMidiShiftHeld(bool on) override { shift = on; }
    // The light is logged as text in argument order, so a test can compare the whole list,
    // including the sequence: the blackout test expects "on 1 119 64" and then "off 1 119 0".
    void sendWingNoteOn(int c, int n, int v) override {
        lights << QStringLiteral("on %1 %2 %3").arg(c).arg(n).arg(v);
    }
    void sendWingNoteOff(int c, int n, int v) override {
        lights << QStringLiteral("off %1 %2 %3").arg(c).arg(n).arg(v);
    }
    // Gives the same answer whatever the value is; it stays false in these tests, so no controller
    // value counts as a repeat.
    bool checkRepeatedValue(long) override { return repeated; }
    bool wing = true;
    bool shift = false;
    bool repeated = false;
    QStringList lights;
};

// The page and the playback manager are singletons that outlive a test, so SetUp brings them to a
// known state and TearDown detaches the page from this fixture. The button screen is replaced by
// lambdas that write to started, placed and groupValues; frame calls go to log once a test calls
// watchCalls().
class GroupPageTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        playbacktest::makeShow(512, 16);
        // Watch expects the page to ask for files under "Show\Page1\", which matches this file's
        // base name and the page name set below.
        ZLC1::showFileName = folder() + QStringLiteral("/Configurations/Show.ZCF");
        fakes.currentPage = [] { return QStringLiteral("Page1"); };
        midiInPlace.emplace(midi);
        frmPageSubmasters& p = page();
        // An earlier test may have pointed the shared page at its own Watch, so the routes are set
        // again before anything else is done with the page.
        p.useFrameRoutes();
        // The design size is in twips and resize() takes pixels; at 96 dpi a pixel is 15 twips.
        p.resize(frmPageSubmasters::designWidth / 15, frmPageSubmasters::designHeight / 15);
        // Columns left by an earlier test are unloaded first; the count and the crossfade flags
        // are then set outright, so the start does not depend on what unloading leaves behind.
        for (int i = 1; i <= 10; ++i)
            p.unloadNewSubmaster(i);
        p.pageSubmasterCount = 0;
        p.midiCrossfadeHeld = false;
        p.crossfadeActive = false;
        // A grand master of 100 leaves playback factors unscaled until a test lowers it.
        p.setGrandMaster(100);
        // The button screen: one group of buttons A, B, C, its cursor on A.
        auto& out = panel_;
        // The group number is ignored: all groups share one cursor. The remainder wraps it, so
        // from C (2) the next is (2 + 1) % 3 = 0, which is A.
        out.highlightNextButtonInGroup = [this](int) {
            cursor = (cursor + 1) % int(buttons.size());
            return buttons[size_t(cursor)];
        };
        // Adding the size less one instead of subtracting one keeps the index from going negative:
        // from A, (0 + 2) % 3 = 2, which is C.
        out.highlightPreviousButtonInGroup = [this](int) {
            cursor = (cursor + int(buttons.size()) - 1) % int(buttons.size());
            return buttons[size_t(cursor)];
        };
        // The button is read from the cursor at the moment of the call, so an entry shows what was
        // highlighted when GO was pressed. "1:A x1 t3.25" is group 1, button A, crossfade 1, time
        // 3.25; the last argument is not recorded.
        out.pressGoFromSubmaster = [this](int group, int crossfade, float time, int) {
            started << QStringLiteral("%1:%2 x%3 t%4")
                           .arg(group)
                           .arg(buttons[size_t(cursor)])
                           .arg(crossfade)
                           .arg(time);
        };
        out.placeButtonInGroup = [this](int group) { placed << QString::number(group); };
        out.adjustCurrentPageGroup = [this](int group, int value) {
            groupValues << QStringLiteral("%1=%2").arg(group).arg(value);
        };
    }
    void TearDown() override {
        // Ends the scoped service while midi is still alive.
        midiInPlace.reset();
        fakes.clear();
        // The page would otherwise keep calling a Watch that is destroyed with this fixture.
        page().useFrameRoutes();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPageSubmasters& page() { return frmPageSubmasters::instance(); }
    // Loads and shows the columns, then gives group 1 alone a next sequence, A, and a current one,
    // "Current". Watch does not know "Current" as a loaded file, so the first GO has no outgoing
    // playback to set up. A test that needs a current sequence in another group must set it
    // itself.
    void layOut(int groups) {
        for (int i = 1; i <= groups; ++i)
            page().loadNewSubmaster(i, platform::rgb(40 * i, 200, 255 - 20 * i),
                                    QStringLiteral("Group %1").arg(i));
        page().showAllSubmasters();
        page().updateNextSequence(1, buttons[0]);
        page().setGroupsCurrrentSequence(1, QStringLiteral("Current"));
    }
    static QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // The frame calls the page makes, in order; the grand master still goes to the frame.
    struct Watch : frmPageSubmasters::FrameCalls {
        QStringList& log;
        explicit Watch(QStringList& l) : log(l) {}
        // A is loaded as playback 4 and B as playback 6; any other name, such as C or "Current",
        // is not loaded and leaves n untouched. The numbers in the expected logs come from here.
        bool returnIfFilenameIsLoaded(const QString& file, int& n) override {
            if (!file.endsWith(QStringLiteral("\\A.ZSQ")) && !file.endsWith(QStringLiteral("\\B.ZSQ")))
                return false;
            EXPECT_TRUE(file.startsWith(QStringLiteral("Show\\Page1\\"))) << file.toStdString();
            n = file.endsWith(QStringLiteral("A.ZSQ")) ? 4 : 6;
            return true;
        }
        void setfadeInStatusfadeTimes(float u, float d, int n) override {
            log << QStringLiteral("fadeTimes(%1,%2,%3)").arg(u).arg(d).arg(n);
        }
        void setFadeInStatus(int n, bool s) override { log << QStringLiteral("fadeIn(%1,%2)").arg(n).arg(b(s)); }
        void setLiveCrossFadeFlag(bool s, const QString& name, float t) override {
            log << QStringLiteral("live(%1,%2,%3)").arg(b(s), name).arg(t);
        }
        // The number is written in its short form, so 0.4 reads "cross(0.4,B)" and a full
        // crossfade reads "cross(1,B)".
        void setCrossFade(float p, const QString& name) override {
            log << QStringLiteral("cross(%1,%2)").arg(p).arg(name);
        }
        void setPause(int n, bool all) override { log << QStringLiteral("pause(%1,%2)").arg(n).arg(b(all)); }
        void setFadeTimeSliderValue(int n, int v) override {
            log << QStringLiteral("fadeTime(%1,%2)").arg(n).arg(v);
        }
    };
    // Call this after layOut() if the log should start with the test's own actions; until then the
    // page uses its frame routes.
    void watchCalls() { page().watchFrameCalls(watch); }
    // Declared before midiInPlace, so that it is destroyed after it and the scoped service does
    // not outlive the object it refers to.
    WingMidi midi;
    testsupport::PlaybackCalls fakes;
    std::optional<testsupport::ScopedService<services::MidiService>> midiInPlace;
    std::vector<QString> buttons{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    int cursor = 0;
    QStringList started, placed, groupValues, log;
    // Must stay below log, whose reference it takes; tests clear log directly and Watch goes on
    // writing to the same list.
    Watch watch{log};
    // The button screen and the console as the page sees them.
    testsupport::PanelCalls& panel_ = fakes;
    testsupport::FrameCalls frameCalls_{testsupport::frameWindowOnly()};
};

TEST_F(GroupPageTest, ColumnsLayOutFromThePreviousCrossfader) {
    layOut(3);
    const auto& c1 = page().column(1);
    const auto& c2 = page().column(2);
    const auto& t = page().column(0);
    // The first column takes its horizontal places from column 0; the later ones follow from the
    // crossfader to their left.
    EXPECT_EQ(page().twips(c1.sldrGroupSubMaster).x(), page().twips(t.sldrGroupSubMaster).x());
    EXPECT_EQ(page().twips(c1.cmdGo).x(), page().twips(t.cmdGo).x());
    EXPECT_EQ(page().twips(c2.sldrGroupSubMaster).x(),
              page().twips(c1.crossFader).x() + page().twips(c1.crossFader).width() + 200);
    // One column to the next: crossfader + submaster + strip + 290 twips.
    EXPECT_EQ(page().twips(c2.crossFader).x() - page().twips(c1.crossFader).x(), 825 + 945 + 420 + 290);
    // The width is 5 twips less than the step between columns: 2475 against 2480.
    EXPECT_EQ(page().returnFaderWidth(), 825 + 945 + 420 + 285);
    // isHidden() tells whether a widget was itself hidden, so this works although the page's
    // window is not shown. Column 4 was not loaded and must stay hidden.
    EXPECT_FALSE(c2.cmdGo->isHidden());
    EXPECT_TRUE(page().column(4).cmdGo->isHidden());
    page().updateCrossFadeTime(2, 2.5f);
    const QString shot = testsupport::screenshotFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shot);
    EXPECT_TRUE(page().grab().save(shot + QStringLiteral("/group_page.png")));
}

TEST_F(GroupPageTest, ACommaInAGroupNameStaysInTheNameAndTheTimeReadsBack) {
    layOut(1);
    // Loads column 1 a second time, so the new name has to replace "Group 1".
    page().loadNewSubmaster(1, 0x00FF00, QStringLiteral("Front, warm"));
    page().updateCrossFadeTime(1, 3.25f);
    EXPECT_EQ(page().column(1).groupName, QStringLiteral("Front, warm"));
    EXPECT_FLOAT_EQ(page().column(1).crossfadeTime, 3.25f);
    // GO crossfades with the time that was set.
    page().showAllSubmasters();
    page().updateNextSequence(1, QStringLiteral("A"));
    page().cmdGo_MouseDown(1, 1);
    ASSERT_EQ(started.size(), 1);
    // The time that was set turns the crossfade on: x1 here, where GO without a time gives x0.
    EXPECT_EQ(started[0], QStringLiteral("1:A x1 t3.25"));
}

TEST_F(GroupPageTest, GoWalksTheGroupAThenBThenCThenAAgain) {
    layOut(1);
    watchCalls();
    // Four rounds for three buttons, so the last one shows the wrap from C back to A.
    for (int i = 0; i < 4; ++i) {
        page().cmdGo_MouseDown(1, 1);
        page().cmdGo_MouseUp(1);
    }
    EXPECT_EQ(started, (QStringList{"1:A x0 t0", "1:B x0 t0", "1:C x0 t0", "1:A x0 t0"}));
    EXPECT_EQ(page().column(1).txtCurrentSequence->text(), QStringLiteral("A"));
    EXPECT_EQ(page().column(1).crossFaderTag, QStringLiteral("C")); // the outgoing one
    EXPECT_TRUE(log.isEmpty());                                     // no crossfade time: no fade settings
    // With a time, the outgoing playback gets its fade-in state and times.
    page().updateCrossFadeTime(1, 2);
    page().cmdGo_MouseDown(1, 1);
    // The fourth GO left A running, and A is playback 4; its fade-in state comes before its times,
    // and the one time of 2 serves for both up and down.
    EXPECT_EQ(log, (QStringList{"fadeIn(4,true)", "fadeTimes(2,2,4)"}));
    EXPECT_EQ(started.last(), QStringLiteral("1:B x1 t2"));
}

TEST_F(GroupPageTest, CrossfaderMakesItsCallsInOrder) {
    layOut(1);
    watchCalls();
    page().cmdGo_MouseDown(1, 1); // A goes live; tag "Current"
    page().updateNextSequence(1, QStringLiteral("B"));
    // Puts the button screen on B as well, so that the GO started by the press agrees with the
    // next sequence.
    cursor = 1;
    log.clear();
    QSlider* x = page().column(1).crossFader;
    page().crossFader_MouseDown(1);
    x->setValue(40);
    page().crossFader_Scroll(1);
    page().crossFader_MouseUp(1);
    // The press prepares playback 4, which is A, and turns live crossfading on; the slider at 40
    // becomes 0.4 for the incoming B and then the outgoing A; the release takes both to 1 and
    // turns live crossfading off in the same order.
    EXPECT_EQ(
        log, (QStringList{"fadeTimes(1,1,4)", "live(true,Current,0)", "live(true,A,0)", "cross(0.4,B)",
                          "cross(0.4,A)", "cross(1,B)", "cross(1,A)", "live(false,B,0)", "live(false,A,0)"}));
    // The crossfade is 1 even with a time of 0, because the fader and not a timed fade carries it
    // out.
    EXPECT_EQ(started.last(), QStringLiteral("1:B x1 t0"));
    EXPECT_EQ(page().column(1).txtCurrentSequence->text(), QStringLiteral("B"));
    // The fader goes back to 0, ready for the next crossfade.
    EXPECT_EQ(x->value(), 0);
    EXPECT_FALSE(page().crossfadeActive);

    // Next and current alike: the press starts nothing, the drag still sets both.
    log.clear();
    page().crossFader_MouseDown(1);
    x->setValue(50);
    page().crossFader_Scroll(1);
    EXPECT_EQ(log, (QStringList{"cross(0.5,B)", "cross(0.5,A)"}));
    page().crossFader_MouseUp(1);
}

TEST_F(GroupPageTest, GrandMasterScalesEveryPlaybacksFactorAndPaintsItsGrey) {
    frmPlayBackManager::instance().clkAddPlaybackControl(1, false, false, false);
    // Lets the frame read the grand master from the page, so the factor below follows
    // setGrandMaster().
    frameCalls_.grandMaster = [] { return page().grandMaster(); };
    frmPlayBackControl& p = *frmPlayBackManager::instance().findPlayback(1);
    p.setTheSliderValue(50, false);
    page().setGrandMaster(40);
    // The slider at 50 gives 0.5 and the grand master 0.4; their product is 0.2.
    EXPECT_FLOAT_EQ(frame::routes().getSliderValue(1), 0.2f);
    // The grey at 40 is 100, not the 102 that 40 percent of 255 would give.
    EXPECT_EQ(frmPageSubmasters::faderGrey(page().sldrGrandMaster), platform::rgb(100, 100, 100));
}

// A right press on a control names it for learning, pops up the menu and
// then leaves the focus where the control says.
TEST_F(GroupPageTest, AHeldFaderShowsItAndNamesItselfForLearning) {
    layOut(2);
    frmPageSubmasters& p = page();
    struct Case {
        QSlider* fader;
        QString learned;
    } const cases[] = {{p.column(2).sldrGroupSubMaster, QStringLiteral("Sub,2")},
                       {p.sldrGrandMaster, QStringLiteral("GrandMMAASSTTEERR,0")}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.learned.toStdString());
        // Emptied so that a name left by the case before cannot satisfy the check.
        p.learnTarget.clear();
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, k.fader->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(k.fader, &press);
        EXPECT_EQ(p.learnTarget, k.learned);
        EXPECT_TRUE(k.fader->property("held").toBool());
        // On a release, the set of buttons still down no longer holds the one let go, hence
        // Qt::NoButton after Qt::LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, k.fader->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(k.fader, &release);
        EXPECT_FALSE(k.fader->property("held").toBool());
    }
}

TEST_F(GroupPageTest, RightPressPopsUpTheMenuAndPlacesTheFocus) {
    layOut(2);
    frmPageSubmasters& p = page();
    const auto& c = p.column(2);
    std::vector<QMenu*> popped;
    // popupMenu is static and its replacement refers to locals of this test, so the old one is
    // kept and put back at the end.
    const auto before = Main::popupMenu;
    Main::popupMenu = [&](QMenu* m) { popped.push_back(m); };
    // The focus is parked here before each press, so a control that leaves the focus alone, as
    // CmdPreviousSequence does, can be told from one that takes it.
    QWidget* const elsewhere = p.column(1).cmdGo;
    struct Case {
        QWidget* pressed;
        QString learned;
        QWidget* focusAfter;
    } const cases[] = {
        {c.cmdGo, QStringLiteral("GO,2"), c.cmdGo},
        {c.cmdNextSequence, QStringLiteral("Fwd,2"), c.cmdNextSequence},
        {c.CmdPreviousSequence, QStringLiteral("Bwd,2"), elsewhere},
        {c.sldrGroupSubMaster, QStringLiteral("Sub,2"), c.sldrGroupSubMaster},
        {c.txtCurrentSequence, QStringLiteral("BumpP,2"), c.sldrGroupSubMaster},
        {p.sldrGrandMaster, QStringLiteral("GrandMMAASSTTEERR,0"), p.sldrGrandMaster},
        {p.cmdBlackOut, QStringLiteral("BlackOOUUTT,0"), p.sldrGrandMaster},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.learned.toStdString());
        popped.clear();
        p.learnTarget.clear();
        elsewhere->setFocus();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), k.pressed->mapToGlobal(QPointF(2, 2)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(k.pressed, &press);
        EXPECT_EQ(p.learnTarget, k.learned);
        EXPECT_EQ(popped, std::vector<QMenu*>{p.clkMenu});
        // focusWidget() gives the child that last received setFocus() within the page, even if the
        // window is not active.
        EXPECT_EQ(p.focusWidget(), k.focusAfter);
    }
    ASSERT_EQ(p.clkMenu->actions().size(), 1);
    EXPECT_EQ(p.clkMenu->actions().at(0)->text(), QStringLiteral("Assign/Delete Midi Note"));
    EXPECT_TRUE(p.clkAssignMidiNote->isEnabled());
    // A left press pops nothing up.
    popped.clear();
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(2, 2), c.cmdGo->mapToGlobal(QPointF(2, 2)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p.sldrGrandMaster, &left);
    EXPECT_TRUE(popped.empty());
    Main::popupMenu = before;
}

TEST_F(GroupPageTest, BumpRestoresTheValueSavedAtThePress) {
    layOut(2);
    QSlider* sub = page().column(2).sldrGroupSubMaster;
    sub->setValue(30);
    page().txtCurrentSequence_MouseDown(2);
    EXPECT_EQ(sub->value(), 100);
    EXPECT_EQ(page().learnTarget, QStringLiteral("BumpP,2"));
    // A move while the bump is held must not replace the saved value: the release gives 30, not
    // 70.
    sub->setValue(70);
    page().txtCurrentSequence_MouseUp(2);
    EXPECT_EQ(sub->value(), 30);
    // The restored value also reaches the button screen, so the group's level there agrees with
    // the fader.
    EXPECT_EQ(groupValues.last(), QStringLiteral("2=30"));
}

TEST_F(GroupPageTest, WingNotesAndControllersFollowTheFixedLayout) {
    layOut(2);
    watchCalls();
    // GO notes are left to the deferred GO.
    EXPECT_FALSE(page().recieveMidiNote("49", "1", "127"));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(page().recieveMidiGO("49", "1", "127"));
    EXPECT_EQ(started, QStringList{"1:A x0 t0"});
    EXPECT_EQ(frmPageSubmasters::highlight(page().column(1).cmdGo), 0xFFFFFF);
    EXPECT_TRUE(page().recieveMidiNote("49", "1", "0")); // the release restores the highlight
    EXPECT_NE(frmPageSubmasters::highlight(page().column(1).cmdGo), 0xFFFFFF);
    EXPECT_FALSE(page().recieveMidiGO("50", "1", "127")); // not a GO note

    // 52 pauses group 1, 57 group 2: the playback running its current sequence.
    page().setGroupsCurrrentSequence(2, QStringLiteral("B"));
    EXPECT_TRUE(page().recieveMidiNote("52", "1", "127"));
    EXPECT_TRUE(page().recieveMidiNote("57", "1", "127"));
    EXPECT_EQ(log, (QStringList{"pause(4,false)", "pause(6,false)"}));

    // Controller 2: the fade time of every playback.
    log.clear();
    // The scale runs backwards, 127 giving 11 and 0 giving 5160, and the answer is false although
    // the call was made.
    EXPECT_FALSE(page().recieveMidiNote("2", "33", "127"));
    EXPECT_FALSE(page().recieveMidiNote("2", "33", "0"));
    EXPECT_EQ(log, (QStringList{"fadeTime(0,11)", "fadeTime(0,5160)"}));

    // Controller 48 at 64: group 1's submaster at 50; controller 1: the grand master.
    EXPECT_TRUE(page().recieveMidiNote("48", "33", "64"));
    EXPECT_EQ(page().column(1).sldrGroupSubMaster->value(), 50);
    EXPECT_TRUE(page().recieveMidiNote("1", "33", "127"));
    EXPECT_EQ(page().grandMaster(), 100);
    EXPECT_TRUE(page().recieveMidiNote("1", "33", "64"));
    EXPECT_EQ(page().grandMaster(), 50);

    // A bump of the group after the last is taken; its pause is refused.
    page().pageSubmasterCount = 1;
    EXPECT_TRUE(page().recieveMidiNote("53", "1", "127"));
    EXPECT_EQ(placed, QStringList{"2"});
    EXPECT_FALSE(page().recieveMidiNote("57", "1", "127"));

    // Shift and a GO note release the group's buttons instead.
    int released = -1;
    panel_.returnButtonIndexForGroup = [](int g) { return 100 + g; };
    panel_.releaseAllOnPage = [&](int b) { released = b; };
    page().recieveMidiGO("47", "1", "127");
    EXPECT_TRUE(midi.shift);
    // The count shows that GO with shift held starts nothing besides the release.
    const int before = int(started.size());
    EXPECT_TRUE(page().recieveMidiGO("49", "1", "127"));
    EXPECT_EQ(released, 101);
    EXPECT_EQ(int(started.size()), before);

    // Without a wing nothing is taken.
    midi.wing = false;
    // The same note was accepted above while the wing was attached.
    EXPECT_FALSE(page().recieveMidiNote("52", "1", "127"));
}

TEST_F(GroupPageTest, BlackoutAlternatesAndTellsTheWing) {
    int toggles = 0;
    panel_.lblBlackout_Click = [&] { ++toggles; };
    page().cmdBlackOut_Click();
    EXPECT_EQ(frmPageSubmasters::highlight(page().cmdBlackOut), 0);
    page().cmdBlackOut_Click();
    EXPECT_EQ(frmPageSubmasters::highlight(page().cmdBlackOut), 0xFFFFFF);
    EXPECT_EQ(toggles, 2);
    // One light message per click: on with the first, off with the second.
    EXPECT_EQ(midi.lights, (QStringList{"on 1 119 64", "off 1 119 0"}));
}

} // namespace
