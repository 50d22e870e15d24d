// The console's current-playback panel, fixture popup and wing as the
// program installs them: every test starts through installAllSeams().
#include "shell/ConsolePanel.h"
#include "buttons/sequenceProperties.h"
#include "core/Dialog.h"
#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/frmWorkingDialog.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/ClsFixture.h"
#include "patch/PatchMap.h"
#include "patch/PatchOperation.h"
#include "patch/fixture.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"
#include "programmer/FixtureRemoval.h"
#include "shell/FixtureClipboard.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "showcontrol/MIDIEngine.h"
#include "support/PatchShow.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

// The windows and services used here are single instances that live on between tests. Setup and
// teardown therefore clear the playbacks, and a test puts back other things it changes, such as
// the console's size.
class ConsolePanelTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 0);
        installAllSeams();
        shell::openConsoleWindows();
        // Menus are not displayed, so a test triggers their actions directly and nothing waits for
        // a choice.
        Main::popupMenu = [](QMenu*) {};
        fixture::instance().Simulation_timer.setEnabled(false);
        frame().reDimAllPlaybackControls();
    }
    void TearDown() override {
        frame().reDimAllPlaybackControls();
        // The wing mode belongs to the shared MIDI engine, and one test turns it on, so it is
        // switched off here for the tests that follow.
        showcontrol::MIDIEngine::instance().setQuillonControlWing(false);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static Main& console() { return Main::instance(); }

    // Playback n with the file Sequences/<name>.ZSQ loaded.
    frmPlayBackControl* loaded(int n, const QString& name) {
        // The playback is neither made current nor stopped here. A test that needs it current sets
        // currentPlayback itself, and one that needs it standing still pauses it after the load.
        const QString rel = QStringLiteral("Sequences/") + name + QStringLiteral(".ZSQ");
        writeFile(rel, testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().clkAddPlaybackControl(n, false, true, false);
        services::playbackFrame().loadSequenceInDoc(n, file(rel));
        return frame().findPlayback(n);
    }

    // Patches `count` fixtures of a profile at `start` as the patch dialog does.
    static void patch(const QString& name, const QStringList& attributes, int start, int count) {
        patchshow::patchProfile(name, attributes, start, count);
    }
    // The start channel and light class come from the patch, so the fixture must be patched before
    // this is called.
    static void makeCurrentFixture(long f) {
        currentFixtureNumber = qint32(f);
        currentStartChannel = fixtureStartChannel(f);
        currentLightClass = fixtureLightClass(f);
    }
    // Sends a three-byte MIDI message through the engine's decoder, so a test also covers the way
    // from raw bytes to the panel's buttons. Values must fit in a byte.
    static void wing(int status, int note, int velocity) {
        showcontrol::MIDIEngine::instance().decodeMidiInput(
            {uint8_t(status), uint8_t(note), uint8_t(velocity)}, QString());
    }
};

// A group is a list of fixture numbers with a comma after each. Taking fixture 4 out of "12,3,5,"
// leaves 3 alone and lowers 12 to 11 and 5 to 4, in the same order. Removing 2 from "2," leaves an
// empty list, not a lone comma. No console is needed, so this is a plain test.
TEST(FixtureGroupsAfterRemoval, MembersAboveTheRemovedFixtureMoveDown) {
    struct Case {
        const char* members;
        long removed;
        const char* after;
    };
    for (const Case& c : {Case{"2,4,", 2, "3,"}, Case{"1,2,3,", 2, "1,2,"}, Case{"2,", 2, ""},
                          Case{"12,3,5,", 4, "11,3,4,"}, Case{"1,", 2, "1,"}}) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(programmer::membersWithoutFixture(QLatin1String(c.members), c.removed),
                  QLatin1String(c.after));
    }
}

// Removing fixture 2 shifts everything indexed by fixture number down by one, while the channels
// stay where they were patched. The two Spots lie at channels 1 to 2 and 3 to 4, the two Pars at
// 10 and 11.
TEST_F(ConsolePanelTest, RemovingAFixtureRenumbersFixturesAndGroupsAndSavesTheShow) {
    allowUnexpectedPrompts = true; // the stage plot may miss its pictures
    patch(QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("dimmer")}, 1, 2);
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 10, 2);
    ASSERT_EQ(numberOfFixtures, 4);
    // The names are kept before the removal, because afterwards the same numbers refer to other
    // fixtures.
    const QString third = fixtureName(3), fourth = fixtureName(4);
    // A position set by hand shows that the stage plot's data moves along with its fixture, from
    // index 3 to 2.
    fixtureIconX(3) = 333;
    groupMembers(1) = QStringLiteral("2,4,");
    groupMembers(2) = QStringLiteral("1,2,3,");
    showFileName = QStringLiteral("Tour.ZCF");
    // With a show name but no full path, the save has to end up under the Configurations folder,
    // which is checked below.
    showio::showFilePath().clear();

    for (int f = 1; f <= 4; ++f) // only fixture 2, whatever an earlier test selected
        services::stagePlot().setSelected(f, f == 2);
    makeCurrentFixture(2);
    // The answer is queued before the trigger, because the question is asked while trigger() is
    // still running.
    dialogs().answer(platform::vbYes);
    console().removefixture->trigger();

    EXPECT_EQ(numberOfFixtures, 3);
    EXPECT_EQ(groupMembers(1), QStringLiteral("3,"));
    EXPECT_EQ(groupMembers(2), QStringLiteral("1,2,"));
    EXPECT_EQ(fixtureName(2), third);
    EXPECT_EQ(fixtureName(3), fourth);
    EXPECT_EQ(fixtureIconX(2), 333);
    // Fixtures 2 and 3 are now the Pars, still at channels 10 and 11: renumbering must not
    // repatch.
    EXPECT_EQ(fixtureStartChannel(2), 10);
    EXPECT_EQ(fixtureStartChannel(3), 11);
    // Channels 3 and 4 belonged to the removed Spot and must be free for another fixture.
    for (long ch : {3, 4}) {
        EXPECT_EQ(channelProperty(ch), QStringLiteral("none")) << ch;
        EXPECT_TRUE(channelFixtureName(ch).isEmpty()) << ch;
    }
    EXPECT_EQ(fixtureLightClass(2), fixtureLightClass(3)) << "both Pars keep their profile";
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Configurations/Tour.ZCF"))));
    // The removal saves the show itself, so no unsaved change remains.
    EXPECT_FALSE(showChanged);
}

// Watches the working box while an operation keeps the event loop busy: the
// texts it painted, whether it lay inside the screen and whether its text
// fitted.
class WorkingBoxWatch : public QObject {
  public:
    // A filter on the application object sees the events of the widgets in the main thread, so the
    // box is caught although the code that opens it runs inside trigger().
    WorkingBoxWatch() { qApp->installEventFilter(this); }
    ~WorkingBoxWatch() override { qApp->removeEventFilter(this); }
    QStringList texts;
    bool allInsideScreen = true;
    bool allTextsFit = true;
    QPixmap shot;

  protected:
    // A box is picked up at its first Show event, and from then on its captionChanged signal
    // reports each new text. The filter returns false throughout, so the box still receives its
    // own events.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<frmWorkingDialog*>(o);
        // A box that is shown again is skipped, or its signal would be connected twice.
        if (!box || e->type() != QEvent::Show || watched_.contains(box)) return false;
        watched_ << box;
        note(box);
        // The watcher is the connection's context object, so the connection ends when the watcher
        // is destroyed, even if the box lives on.
        connect(box, &frmWorkingDialog::captionChanged, this, [this, box] { note(box); });
        return false;
    }

  private:
    QList<QObject*> watched_;
    // A text is added only if it differs from the last one noted, so a repeated caption counts
    // once.
    void note(frmWorkingDialog* box) {
        const QString text = box->Label1->text();
        if (texts.isEmpty() || texts.back() != text) texts << text;
        const QRect screen = box->screen()->geometry();
        // The flag is joined with its old value, so one bad sight keeps it false to the end.
        allInsideScreen = allInsideScreen && screen.contains(box->frameGeometry());
        allTextsFit =
            allTextsFit && box->Label1->fontMetrics().horizontalAdvance(text) <= box->Label1->width();
        // Only the first sight of the box is photographed.
        if (shot.isNull()) shot = box->grab();
    }
};

TEST_F(ConsolePanelTest, TheWorkingBoxShowsWhileFixturesAreRemovedAndGoesAfter) {
    allowUnexpectedPrompts = true;
    patch(QStringLiteral("Spot"), {QStringLiteral("pan"), QStringLiteral("dimmer")}, 1, 3);
    // The name is read before the removal, since number 2 then passes to the next fixture.
    const QString second = fixtureName(2);
    for (int f = 1; f <= 3; ++f)
        services::stagePlot().setSelected(f, f == 2);
    makeCurrentFixture(2);
    // The watcher has to exist before the trigger, because the box comes and goes within that
    // call.
    WorkingBoxWatch watch;
    dialogs().answer(platform::vbYes);
    console().removefixture->trigger();

    ASSERT_EQ(numberOfFixtures, 2);
    // At least two texts are needed: the fixture being removed and the waiting message. On failure
    // the texts seen are printed, parted by bars.
    ASSERT_GE(watch.texts.size(), 2) << watch.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(watch.texts.front(), QStringLiteral("Removing: ") + second);
    EXPECT_TRUE(watch.texts.contains(QStringLiteral("Working.... Please Wait")));
    EXPECT_TRUE(watch.allInsideScreen);
    EXPECT_TRUE(watch.allTextsFit);
    EXPECT_EQ(frmWorkingDialog::current(), nullptr) << "the box is gone after the removal";
    EXPECT_TRUE(watch.shot.save(testsupport::screenshotFolder() + QStringLiteral("/working_dialog.png")));

    // A name longer than the box's design width widens it instead of cutting
    // the name.
    const QString longName = QStringLiteral("Removing: ") + QString(30, QLatin1Char('W'));
    frmWorkingDialog& box = frmWorkingDialog::showWith(longName);
    // The width is read while the box is still loaded; unload() below ends its use.
    EXPECT_GE(box.Label1->width(), box.Label1->fontMetrics().horizontalAdvance(longName));
    frmWorkingDialog::unload();
    EXPECT_EQ(frmWorkingDialog::current(), nullptr);
}

// Removing the last fixture leads on to a new show, whose save asks for a file name. If the
// operator cancels that, the old show file must keep its contents.
TEST_F(ConsolePanelTest, TheLastFixtureGoesOnlyAfterTheQuestionAndTheShowFileIsNotOverwritten) {
    allowUnexpectedPrompts = true;
    patch(QStringLiteral("Spot"), {QStringLiteral("dimmer")}, 1, 1);
    showFileName = QStringLiteral("Tour.ZCF");
    // The file holds text that is no real show, so any save over it would be noticed.
    writeFile(QStringLiteral("Configurations/Tour.ZCF"), QByteArray("the operator's show"));
    showio::showFilePath() = file(QStringLiteral("Configurations/Tour.ZCF"));
    services::stagePlot().setSelected(1, true);
    makeCurrentFixture(1);

    // No has to leave the fixture in the patch, which also keeps it there for the second attempt.
    dialogs().answer(platform::vbNo);
    console().removefixture->trigger();
    EXPECT_EQ(numberOfFixtures, 1) << "No keeps the fixture";

    // Answers are used in the order they are queued: Yes for the removal, then the empty file
    // name.
    dialogs().answer(platform::vbYes).answer(QString()); // then the new show's save is cancelled
    console().removefixture->trigger();
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Tour.ZCF")), QByteArray("the operator's show"));
    // The prompts are searched for a save question, which shows that the file survived because the
    // operator was asked, not because no save was attempted.
    bool askedForAFile = false;
    for (const platform::Prompt& p : dialogs().prompts())
        askedForAFile = askedForAFile || p.kind == platform::Prompt::Save;
    EXPECT_TRUE(askedForAFile);
}

// Ten steps of fixture 1 are copied and inserted for fixture 2 behind step 4. The playback grows
// from 10 steps to 20, and the pasted values fill steps 5 to 14.
TEST_F(ConsolePanelTest, ASequencePastedAfterTheCurrentStepGrowsThePlayback) {
    allowUnexpectedPrompts = true;
    // The Pars take two channels each, so the dimmers are channel 2 for fixture 1 and channel 4
    // for fixture 2.
    patch(QStringLiteral("Par"), {QStringLiteral("red"), QStringLiteral("dimmer")}, 1, 2);
    services::playbackFrame().clkAddPlaybackControl(1, false, true, false);
    currentPlayback = 1;
    frmPlayBackControl* p = frame().findPlayback(1);
    ASSERT_NE(p, nullptr);
    // The dimmer rises by 10 with each step, from 10 to 100, so a pasted step can be traced to its
    // source.
    for (long s = 1; s <= 10; ++s)
        frame::routes().recieveChaserValueData(2, s, int32_t(s * 10), 1);
    ASSERT_EQ(frame().getMaxSteps(1), 10);

    makeCurrentFixture(1);
    shell::FixtureClipboard& clip = shell::FixtureClipboard::instance();
    clip.copyFixtureSequence();
    // The paste position is the playback's current step, so it is set between the copy and the
    // paste.
    frame::routes().setCurrentStep(1, 4);
    makeCurrentFixture(2);
    dialogs().answer(platform::vbYes);
    clip.pasteFixtureSequence();

    EXPECT_EQ(frame().getMaxSteps(1), 20);
    // Step 5 must hold the source's step 1, which is 10, and step 14 its step 10, which is 100.
    // Step 4 lies before the paste and stays at 0.
    for (long s = 5; s <= 14; ++s)
        EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(4, s, 1), (s - 4) * 10) << s;
    EXPECT_EQ(frame::routes().sendChaserValueFromPlayback(4, 4, 1), 0);
}

TEST_F(ConsolePanelTest, SavingAsAButtonOpensTheSequencePropertiesOnTheCurrentPlayback) {
    sequenceProperties& dialog = sequenceProperties::instance();
    // The shared dialog may remember a playback from before; 0 makes sure that the 3 checked below
    // comes from this click.
    dialog.playback = 0;
    loaded(3, QStringLiteral("Intro"));
    currentPlayback = 3;
    QTest::mouseClick(console().cmdSaveChanges, Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible()) << "the console's save opens the dialog";
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.playback, 3);
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Intro"))
        << "the loaded sequence names the button";

    // An empty playback records the stage as its one step and is loaded afresh.
    services::playbackFrame().clkAddPlaybackControl(4, false, true, false);
    currentPlayback = 4;
    // The playback must be empty at first, or the single step found after the save would prove
    // nothing.
    ASSERT_EQ(frame().getMaxSteps(4), 0);
    QAction* saveSeq = console().findChild<QAction*>(QStringLiteral("SaveSeq"));
    ASSERT_NE(saveSeq, nullptr);
    // This goes by the menu action, where the first save went by the button, and both have to open
    // the same dialog.
    saveSeq->trigger();
    EXPECT_EQ(frame().getMaxSteps(4), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.playback, 4);
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Enter Sequence Button Name Here"));
    // A click in the box chooses the prompt whole: the name typed replaces it.
    QTest::mouseClick(dialog.txtButtonName, Qt::LeftButton, {},
                      QPoint(dialog.txtButtonName->width() / 2, dialog.txtButtonName->height() / 2));
    // Anything the click has queued is handled before the typing starts.
    QApplication::processEvents();
    QTest::keyClicks(dialog.txtButtonName, QStringLiteral("Club Chase"));
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Club Chase"));

    // The matrix's "Create Button" shows the dialog as it is.
    dialog.close();
    ASSERT_FALSE(dialog.isVisible());
    // This way in does not choose a playback, so the dialog keeps the 4 from its last opening.
    services::buttonScreen().showSequenceProperties();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.playback, 4);
    dialog.close();
}

// The caption follows currentPlayback at each call: a loaded sequence gives its number and name,
// and an empty playback is called the programmer.
TEST_F(ConsolePanelTest, CaptionsNameTheCurrentPlayback) {
    loaded(3, QStringLiteral("Intro"));
    services::playbackFrame().clkAddPlaybackControl(4, false, true, false);
    auto caption = [] {
        // The word "none" marks a missing answer, so it cannot be confused with the empty name
        // expected for playback 9.
        return services::programmer().returnSequenceNameForCurrentChaser().value_or(QStringLiteral("none"));
    };
    currentPlayback = 3;
    EXPECT_EQ(caption(), QStringLiteral("3 - Intro"));
    currentPlayback = 4;
    EXPECT_EQ(caption(), QStringLiteral("Programmer - 4"));
    // Going back to 3 shows that the caption is worked out again and not left over from playback
    // 4.
    currentPlayback = 3;
    EXPECT_EQ(caption(), QStringLiteral("3 - Intro"));
    currentPlayback = 9;
    EXPECT_EQ(caption(), QString()) << "no playback 9 has no name";
    EXPECT_TRUE(shell::latched(console().cmdBlackout)) << "no playback 9: shown pressed";
}

// The lock shows as priority 10 in place of 5. While it is on, Stop neither halts the playback nor
// unloads its sequence.
TEST_F(ConsolePanelTest, LockModeKeepsThePlaybackRunningOnStop) {
    frmPlayBackControl* p = loaded(1, QStringLiteral("Chase"));
    ASSERT_NE(p, nullptr);
    currentPlayback = 1;
    QTest::mouseClick(console().BTON, Qt::LeftButton);
    ASSERT_TRUE(p->getTimerStatus());

    // A right click with Shift and a left click without it each miss one half of the gesture, so
    // the priority must still be 5 after both.
    QTest::mouseClick(console().cmdAllPlaybacks, Qt::RightButton, Qt::ShiftModifier);
    QTest::mouseClick(console().cmdAllPlaybacks, Qt::LeftButton);
    EXPECT_EQ(frame().reportPlayBackPriority(1), 5) << "only Shift with the left button locks";
    QTest::mouseClick(console().cmdAllPlaybacks, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(frame().reportPlayBackPriority(1), 10);
    QTest::mouseClick(console().BT_OFf, Qt::LeftButton);
    EXPECT_TRUE(p->getTimerStatus());
    EXPECT_FALSE(p->theSequenceFilename.isEmpty());

    // The same gesture takes the lock off again.
    QTest::mouseClick(console().cmdAllPlaybacks, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(frame().reportPlayBackPriority(1), 5);
    QTest::mouseClick(console().BT_OFf, Qt::LeftButton);
    EXPECT_FALSE(p->getTimerStatus()) << "unlocked, Stop stops it";
}

// The third button works in two stages: while a playback is altered it clears only the altered
// ones, and once none is left the next click clears the rest.
TEST_F(ConsolePanelTest, ClearAllFirstTakesBackOnlyTheAlteredPlaybacks) {
    frmPlayBackControl* altered = loaded(1, QStringLiteral("Look"));
    frmPlayBackControl* other = loaded(2, QStringLiteral("Chase"));
    ASSERT_TRUE(altered && other);
    altered->alteredPlayback = true;
    // The flag was set directly, so the button's caption is brought up to date by hand.
    shell::showClearAllState();
    EXPECT_EQ(console().cmdCreateNew[2]->text(), QStringLiteral("Clear Live"));

    console().cmdCreateNew[2]->click();
    EXPECT_FALSE(other->theSequenceFilename.isEmpty()) << "the unaltered playback stays loaded";
    EXPECT_EQ(console().cmdCreateNew[2]->text(), QStringLiteral("Clear All"));

    // The caption now reads Clear All, and this second click also unloads the playback that was
    // spared before.
    console().cmdCreateNew[2]->click();
    EXPECT_TRUE(other->theSequenceFilename.isEmpty());
    EXPECT_EQ(console().cmdAllPlaybacks->text(), QStringLiteral("Empty Playback"));
}

// reportBlackoutStatus() is false while a playback is dark and true while it gives light, the
// reverse of the grand blackout's own state.
TEST_F(ConsolePanelTest, TheGrandBlackoutReachesEveryVisiblePlaybackAndNewLoads) {
    frmPlayBackControl* one = loaded(1, QStringLiteral("One"));
    frmPlayBackControl* two = loaded(2, QStringLiteral("Two"));
    ASSERT_TRUE(one && two);
    QLabel* label = console().lblBlackout;
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(shell::returnGrandBlackoutState());
    EXPECT_FALSE(frame::routes().reportBlackoutStatus(1));
    EXPECT_FALSE(frame::routes().reportBlackoutStatus(2));

    // Playback 3 is loaded after the blackout began, so it has to take over the state without
    // having been there for the click.
    frmPlayBackControl* three = loaded(3, QStringLiteral("Three"));
    ASSERT_NE(three, nullptr);
    EXPECT_FALSE(frame::routes().reportBlackoutStatus(3)) << "a load during the blackout starts dark";

    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(shell::returnGrandBlackoutState());
    // Lifting the blackout must also light playback 3, which was loaded in the dark.
    for (int n : {1, 2, 3})
        EXPECT_TRUE(frame::routes().reportBlackoutStatus(n)) << n;
}

// "BlackOut" lies on the top of CLEAR ALL: at the strip's heights of both
// screen sizes (with this platform's larger letters) it lies inside the button and clear of the button's
// centred caption.
TEST_F(ConsolePanelTest, BlackOutStaysClearOfTheClearAllCaption) {
    Main& m = console();
    // The strip may sit inside another widget. That one is shown for the measurement, or the
    // console itself if it has no parent.
    QWidget* place = m.parentWidget() ? m.parentWidget() : &m;
    const bool wasShown = place->isVisible();
    place->show();
    const QSize before = m.size();
    for (const QSize size : {QSize(1910, 142), QSize(1272, 95)}) {
        m.resize(size);
        // Pending layout work is finished before the geometry is read.
        QCoreApplication::processEvents();
        // The letters' rows: from the capitals' top to the base line (the
        // label's word has no descenders), the caption's down to its
        // descenders.
        QPushButton* clear = m.cmdCreateNew[2];
        // Button and label may have different fonts, so each is measured with its own metrics.
        const QFontMetrics cfm = clear->fontMetrics(), lfm = m.lblBlackout->fontMetrics();
        const QRect b = clear->geometry(), label = m.lblBlackout->geometry();
        // The caption is centred by its full font height. In a button 60 high at y 0, a font 20
        // high starts at 20; with an ascent of 16 and capitals of 11, the letters begin at 20 + 16
        // - 11 = 25.
        const int captionTop = b.y() + (b.height() - cfm.height()) / 2;
        const int captionInk = captionTop + cfm.ascent() - cfm.capHeight();
        // The label's text is taken to start at the top of the label, so its capitals end at the
        // ascent, on the base line.
        const int labelInkTop = label.y() + lfm.ascent() - lfm.capHeight();
        const int labelInkBottom = label.y() + lfm.ascent();
        EXPECT_LT(labelInkBottom, captionInk)
            << size.height() << ": BlackOut's letters " << labelInkTop << ".." << labelInkBottom
            << ", CLEAR ALL's from " << captionInk;
        EXPECT_GT(labelInkTop, b.y()) << size.height() << ": inside the button";
        EXPECT_LE(label.right(), b.right()) << size.height();
        EXPECT_GE(lfm.capHeight(), 5) << size.height() << ": readable";
    }
    // Size and visibility go back to what they were, as later tests use the same console.
    m.resize(before);
    place->setVisible(wasShown);
}

// Notes pass through the MIDI engine first and then straight into the panel's handler, where the
// return value tells whether the note did something.
TEST_F(ConsolePanelTest, WingNotesAreThePanelsButtons) {
    frmPlayBackControl* p = loaded(1, QStringLiteral("Chase"));
    ASSERT_NE(p, nullptr);
    currentPlayback = 1;
    frame::routes().setPause(1, false); // the load started it
    ASSERT_FALSE(p->getTimerStatus());
    showcontrol::MIDIEngine::instance().setQuillonControlWing(true);
    frmTop& top = frmTop::instance();
    // Starting in playback mode makes the switch to programming mode by the first note visible.
    top.cmdPlaybackMode_Click();
    ASSERT_FALSE(top.programingMode);

    wing(0x90, 20, 100); // not a panel note: it only switches the mode
    EXPECT_TRUE(top.programingMode);
    EXPECT_FALSE(p->getTimerStatus());

    wing(0x90, 34, 100);
    EXPECT_EQ(frmTop::theme(console().BTON), 0xFFFFFF) << "GO held";
    EXPECT_FALSE(p->getTimerStatus()) << "GO acts on its release";
    // A note-on with velocity 0 counts as a release in MIDI, so this lets GO go and the chase
    // starts.
    wing(0x90, 34, 0);
    EXPECT_TRUE(p->getTimerStatus());
    EXPECT_NE(frmTop::theme(console().BTON), 0xFFFFFF);

    EXPECT_FALSE(shell::recieveMidiNote(QStringLiteral("91"), QStringLiteral("1"), QStringLiteral("100")))
        << "without the fade-time mode";
    // Note 115 switches the fade-time mode on its release: the press reports false and changes
    // nothing yet, the release reports true. Only then does note 91 move the fader.
    EXPECT_FALSE(shell::recieveMidiNote(QStringLiteral("115"), QStringLiteral("1"), QStringLiteral("100")));
    EXPECT_TRUE(shell::recieveMidiNote(QStringLiteral("115"), QStringLiteral("1"), QStringLiteral("0")));
    const int before = console().sldrFadetime->value();
    EXPECT_TRUE(shell::recieveMidiNote(QStringLiteral("91"), QStringLiteral("1"), QStringLiteral("100")));
    // One press adds 10 but never goes past the fader's maximum, whatever value an earlier test
    // left.
    EXPECT_EQ(console().sldrFadetime->value(), std::min(before + 10, console().sldrFadetime->maximum()));
    // A second release switches the mode off again, which also keeps the static flag from reaching
    // other tests.
    shell::recieveMidiNote(QStringLiteral("115"), QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_FALSE(Main::wingFadeTimeAdjust);

    if (QWidget* sub = console().parentWidget()) sub->show();
    console().show();
    // The picture is taken at the size the console asks for, but at least 940 by 117.
    console().resize(console().sizeHint().expandedTo(QSize(940, 117)));
    const QPixmap shot = console().grab();
    EXPECT_TRUE(shot.save(testsupport::screenshotFolder() + QStringLiteral("/console_panel.png")));
}

} // namespace

namespace {

// A shortcut's entry is cleared even if its path leads out of the Sequences folder, but the file
// it points to must stay.
TEST_F(ConsolePanelTest, RemovingAShortcutPathDeletesNothingOutsideTheSequences) {
    allowUnexpectedPrompts = true; // the in-place save of a show without a file
    writeFile(QStringLiteral("keep.ZSQ"), testsupport::twoSteps(1, 2, false, 0));
    // The array may be too short in a fresh show, so it is enlarged only if entry 2 does not exist
    // yet.
    if (!shortcutSequences.inRange(2)) shortcutSequences.redim(1, 2);
    shortcutSequences(2) = QStringLiteral("..\\keep.ZSQ");
    // The dialog's index counts from 0 and the shortcuts from 1, so index 1 means entry 2.
    dialogIndex = 1;
    dialogs().answer(platform::vbOK);
    shell::removepath_Click();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("keep.ZSQ"))));
    EXPECT_TRUE(shortcutSequences(2).isEmpty());
}

} // namespace

// The keypad a time box opens takes the keys typed next, also when it was
// open already behind the console: the numeric pad's digits go into it, not
// into the box, and its Enter closes it. It opens at one place each time,
// clear of the console strip's blackout.
TEST_F(ConsolePanelTest, TheTimeKeypadTakesTheKeysAndOpensAtOnePlaceClearOfTheBlackout) {
    Main& m = console();
    ZLC1::currentPlayback = 1;
    frame().show();
    // The console is brought to the front and waited for, so the keypad has to win the keys back.
    // ASSERT_TRUE returns from the lambda only, not from the test.
    const auto activateConsole = [&] {
        m.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.window()));
    };
    // The keys go to whichever widget has the focus and not to the keypad by name, so digits that
    // land in the wrong place are noticed.
    const auto type = [](std::initializer_list<Qt::Key> keys) {
        for (Qt::Key k : keys)
            QTest::keyClick(QApplication::focusWidget(), k, Qt::KeypadModifier);
    };
    frmKeyPad& pad = frmKeyPad::instance();
    // The button's place is turned into screen coordinates, because the keypad's frame is given in
    // those too.
    const QRect blackout(m.cmdBlackout->mapToGlobal(QPoint(0, 0)), m.cmdBlackout->size());
    QRect first;
    // Two boxes that lie apart show that the keypad's place does not depend on which one was
    // clicked.
    for (int box : {0, 2}) {
        SCOPED_TRACE(box);
        activateConsole();
        m.txtfadeTime[size_t(box)]->setText(QStringLiteral("9"));
        QTest::mouseClick(m.txtfadeTime[size_t(box)], Qt::LeftButton);
        ASSERT_TRUE(pad.isVisible());
        // The first opening sets the place that the later one is compared with.
        if (first.isNull()) first = pad.geometry();
        EXPECT_EQ(pad.geometry(), first);
        EXPECT_FALSE(pad.frameGeometry().intersects(blackout));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pad, 500));
        type({Qt::Key_3, Qt::Key_5});
        EXPECT_EQ(pad.txtValue->text(), QStringLiteral("35"));
        // The box keeps its 9 while digits are typed; the value is handed over only by Enter.
        EXPECT_EQ(m.txtfadeTime[size_t(box)]->text(), QStringLiteral("9"));
        // Opened again from the console while it is open: the keys are still its.
        activateConsole();
        // A second click must not lose the 35 already typed, which Enter then puts into the box.
        QTest::mouseClick(m.txtfadeTime[size_t(box)], Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pad, 500));
        type({Qt::Key_Enter});
        EXPECT_FALSE(pad.isVisible()) << "Enter closes the keypad";
        EXPECT_EQ(m.txtfadeTime[size_t(box)]->text(), QStringLiteral("35"));
    }
}

// "Change Fixture Name" opens with the keys in its box, the name selected, so
// what the operator types replaces it; opened again while it is open behind
// the console, it takes the keys back.
TEST_F(ConsolePanelTest, ChangeFixtureNameOpensWithTheKeysInItsBox) {
    // One fixture is entered by hand, without a profile, since only its name and first channel
    // matter here.
    numberOfFixtures = 1;
    fixtureName(1) = QStringLiteral("Wash");
    fixtureStartChannel(1) = 1;
    channelFixtureName(1) = QStringLiteral("Wash");
    currentStartChannel = 1;
    currentLightClass = 1;
    frame().show();
    Dialog& d = Dialog::instance();
    // The dialog is left open after the first round, so in the second it lies behind the console
    // when it is asked for again.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        console().window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(console().window()));
        shell::renamefixture_Click();
        ASSERT_TRUE(d.isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d, 500));
        EXPECT_EQ(QApplication::focusWidget(), d.Text1);
        // If the old name were not selected, the typed letters would be added to it, as in
        // "WashSpot".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Spot"));
        EXPECT_EQ(d.Text1->text(), QStringLiteral("Spot"));
    }
    // The dialog is shared and still open after the second round, so it is unloaded here.
    d.unload();
}

// Three cues recorded from the panel, each with the times its boxes were
// given just before: by the time keypad, by typing into a box, and the hold
// time. Each cue keeps its own times.
TEST_F(ConsolePanelTest, TheTimeBoxesAndTheKeypadSetTheTimesOfTheStepRecorded) {
    Main& m = console();
    ZLC1::currentPlayback = 1;
    // Gives playback 1 four channels at one level, which is the look the next recording takes up.
    auto look = [](int level) {
        for (long c = 1; c <= 4; ++c) {
            channelOwner(c) = 1;
            dmxValues(c) = level;
        }
    };
    // The value is set in the keypad's own field and confirmed with its button, so it reaches the
    // time box only through the keypad.
    auto viaKeypad = [&](int box, const char* value) {
        QTest::mouseClick(m.txtfadeTime[size_t(box)], Qt::LeftButton);
        frmKeyPad& pad = frmKeyPad::instance();
        ASSERT_TRUE(pad.isVisible());
        pad.txtValue->setText(QLatin1String(value));
        QTest::mouseClick(pad.cmdEnter, Qt::LeftButton);
    };
    // Selecting everything first makes the typed value replace the old one. The keypad is then
    // hidden in case it is open.
    auto typed = [&](int box, const char* value) {
        QLineEdit* e = m.txtfadeTime[size_t(box)];
        e->selectAll();
        QTest::keyClicks(e, QLatin1String(value));
        frmKeyPad::instance().hide();
    };
    look(255);
    viaKeypad(0, "2"); // fade up, and the fade down with it
    viaKeypad(2, "0.5");
    QTest::mouseClick(m.cmdRecordAndAddScene, Qt::LeftButton);
    look(128);
    typed(0, "3");
    typed(1, "4");
    // The delay box still holds 0.5 from the first cue, so 0 is typed to keep it out of the
    // second.
    typed(2, "0");
    QTest::mouseClick(m.cmdRecordAndAddScene, Qt::LeftButton);
    look(0);
    viaKeypad(0, "1.5");
    // Box 4 is the hold time, checked as followTimes below. The delay box is not touched, so it
    // still gives 0.
    viaKeypad(4, "6");
    QTest::mouseClick(m.cmdRecordAndAddScene, Qt::LeftButton);

    frmPlayBackControl* p = frame().findPlayback(1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->maxSteps, 3);
    struct Want {
        float up, down, delay, hold;
        // The times are fade up, fade down, delay and hold in seconds as entered. The third cue
        // gives 1.5 for both fades, because the keypad sets the fade down along with the fade up.
        int level;
    } want[] = {{2, 2, 0.5f, 0, 255}, {3, 4, 0, 0, 128}, {1.5f, 1.5f, 0, 6, 0}};
    for (long s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        // Steps count from 1 and the table from 0.
        const Want& w = want[s - 1];
        EXPECT_FLOAT_EQ(p->fadeUpTimes(s), w.up);
        EXPECT_FLOAT_EQ(p->fadeDownTimes(s), w.down);
        EXPECT_FLOAT_EQ(p->delayUpTimes(s), w.delay);
        EXPECT_FLOAT_EQ(p->followTimes(s), w.hold);
        EXPECT_EQ(p->chaserValue(1, s), w.level);
    }
}

// Qt lays out a hidden widget's window before it renders a picture of it, and this must not shrink
// the console or collapse its buttons.
TEST_F(ConsolePanelTest, AShotOfTheHiddenConsoleLeavesItsControlsInPlace) {
    const QSize size = console().size();
    // An empty size would make the comparison below meaningless.
    ASSERT_FALSE(size.isEmpty());
    (void)console().sldrDimmer->grab();
    EXPECT_EQ(console().size(), size);
    EXPECT_FALSE(console().cmdSaveChanges->geometry().isEmpty()) << "the save button can still be clicked";
}

namespace {

// The console's "Scene List" names each step and its number apart, so a
// scene named with a number of its own is not read as another step.
TEST_F(ConsolePanelTest, TheSceneListKeepsEachStepsNumberApartFromItsName) {
    frmPlayBackControl* p = loaded(1, QStringLiteral("Song"));
    ASSERT_NE(p, nullptr);
    currentPlayback = 1;
    // The blanks after the name are dropped before the step number is added in brackets: "Cue 1"
    // in step 1 becomes "Cue 1 (1)".
    p->sceneNames(1) = QStringLiteral("Cue 1  ");
    // A name made only of blanks counts as no name, so the entry is the bare step number.
    p->sceneNames(2) = QString(50, QLatin1Char(' ')); // no name
    QMenu* list = console().cmdSceneList->menu();
    ASSERT_NE(list, nullptr);
    // The list is filled when the menu is about to show, so emitting the signal builds the entries
    // without opening the menu.
    emit list->aboutToShow();
    QStringList entries;
    for (QAction* a : list->actions())
        entries << a->text();
    EXPECT_EQ(entries, QStringList({QStringLiteral("Cue 1 (1)"), QStringLiteral("2")}));
}

} // namespace
