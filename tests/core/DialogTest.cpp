/*
 * Drives the rename dialog, the confirm dialog and the main window's load command by calling their
 * click handlers directly, with no user present. The fixture fills the global show state with a
 * small show and replaces the calls into other windows by recorders that append to one list.
 * Answers for message boxes and file dialogs are queued before the click that needs them and used
 * up in order. The tests then look at the show state, the recorded calls, the prompts and the
 * files in the program folder.
 */
#include "core/Dialog.h"

#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "support/FrameCalls.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QLineEdit>

using namespace ZLC1;

namespace {

// Each test starts from a show named Club with two fixtures: Spot from channel 1 and Wash from
// channel 7. The dialogs are shared instances and the show state is global, so what a test depends
// on is set here or at its own start.
class DialogTest : public testsupport::ProgramFolderTest {
  protected:
    testsupport::StagePlotFake stagePlot;
    testsupport::StagePlotCalls core;
    QStringList calls;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The reset comes before the values below, which would otherwise not be sure to hold.
        resetToEmpty();
        initialiseForStartup();
        showio::showFilePath().clear();
        showFileName = QStringLiteral("Club.ZCF");
        showName = QStringLiteral("Club");
        numberOfFixtures = 2;
        fixtureName(1) = QStringLiteral("Spot");
        fixtureName(2) = QStringLiteral("Wash");
        fixtureStartChannel(1) = 1;
        fixtureStartChannel(2) = 7;
        channelFixtureName(1) = QStringLiteral("Spot");
        channelFixtureName(7) = QStringLiteral("Wash");
        auto& h = core;
        // The recorders write their arguments into the text, so a test can check which fixture or
        // playback was meant as well as the order of the calls.
        h.fixtureRenamed = [this](int f, const QString& n) {
            calls << QStringLiteral("renamed(%1,%2)").arg(f).arg(n);
        };
        h.deleteAllPages = [this] { calls << QStringLiteral("deleteAllPages"); };
        h.refreshShortcuts = [this](int, bool) { calls << QStringLiteral("refreshShortcuts"); };
        h.hidePlayback = [this](int p) { calls << QStringLiteral("hide(%1)").arg(p); };
        h.clearSequenceInChaser = [this](int p) { calls << QStringLiteral("clearSequence(%1)").arg(p); };
    }
    void TearDown() override { ProgramFolderTest::TearDown(); }
    // Runs one whole rename of the second fixture. The dialog finds its fixture by the current
    // start channel: 7 is where fixture 2 begins. The text is typed after the set-up, as a user
    // would do it.
    void renameFixture(const QString& typed) {
        currentStartChannel = 7;
        Dialog& d = Dialog::instance();
        d.setUpFixtureRename();
        d.Text1->setText(typed);
        d.OKButton_Click();
    }
};

} // namespace

TEST_F(DialogTest, FixtureRenameStoresTheTrimmedNameAndTellsTheWindows) {
    // Cleared first, so that the true expected below can only come from the rename.
    showChanged = false;
    renameFixture(QStringLiteral("  Wash Left "));
    EXPECT_EQ(fixtureName(2), QStringLiteral("Wash Left"));
    EXPECT_EQ(channelFixtureName(7), QStringLiteral("Wash Left"));
    // One notification goes out, with the fixture's number 2 rather than its channel 7, and with
    // the name already trimmed.
    EXPECT_EQ(calls, QStringList{QStringLiteral("renamed(2,Wash Left)")});
    EXPECT_TRUE(showChanged);
    EXPECT_EQ(dialogMode, QString());
}

TEST_F(DialogTest, FixtureRenameRefusesATakenNameButNotAnotherCase) {
    dialogs().answer(platform::vbOK);
    renameFixture(QStringLiteral("Wash")); // its own name counts as taken
    EXPECT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("Each fixture must have a unique name, Please try different "
                                         "name, name already taken.")});
    EXPECT_EQ(dialogMode, QStringLiteral("Wash")); // the dialog stays for another try
    // The first fixture is called Spot, so this passes only because names are compared with regard
    // to case.
    renameFixture(QStringLiteral("spot"));
    EXPECT_EQ(fixtureName(2), QStringLiteral("spot"));
}

TEST_F(DialogTest, PlaybackLabelNeedsText) {
    // With no mode set, OK stores the text as the label of the current playback instead of
    // renaming something.
    dialogMode.clear();
    currentPlayback = 3;
    Dialog& d = Dialog::instance();
    d.Text1->setText(QString());
    d.OKButton_Click();
    EXPECT_EQ(playbackLabels(3), QString());
    d.Text1->setText(QStringLiteral("Front wash"));
    d.OKButton_Click();
    EXPECT_EQ(playbackLabels(3), QStringLiteral("Front wash"));
    currentPlayback = 9; // no label slot: nothing stored, nothing fails
    d.Text1->setText(QStringLiteral("x"));
    d.OKButton_Click();
}

TEST_F(DialogTest, SequenceRenameTakesABareNameInsideTheShowsSequenceFolder) {
    writeFile(QStringLiteral("Sequences/Club/Page1/Intro.ZSQ"), "seq");
    writeFile(QStringLiteral("Sequences/Other/Theirs.ZSQ"), "other");
    Dialog& d = Dialog::instance();
    // The name is given relative to the Sequences folder with backslashes; the text box shows only
    // the bare file name, without folder or extension.
    d.setUpSequenceRename(QStringLiteral("Club\\Page1\\Intro.ZSQ"));
    EXPECT_EQ(d.Text1->text(), QStringLiteral("Intro"));
    d.Text1->setText(QStringLiteral("Opening"));
    d.OKButton_Click();
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page1/Opening.ZSQ")), QByteArray("seq"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Club/Page1/Intro.ZSQ"))));
    EXPECT_TRUE(calls.contains(QStringLiteral("refreshShortcuts")));

    // A path for the name, or a file of another show's folder, is refused.
    struct Case {
        // The first three cases put a path into the typed name, with either kind of slash. The
        // last two name a source outside the show's folder; the very last starts with Club but
        // climbs out through "..", so comparing the beginning of the path would not be enough to
        // refuse it.
        QString original, typed;
    } refused[] = {{"Club\\Page1\\Opening.ZSQ", "..\\..\\escaped"},
                   {"Club\\Page1\\Opening.ZSQ", "Club\\Page1\\Moved"},
                   {"Club\\Page1\\Opening.ZSQ", "Page2/Moved"},
                   {"Other\\Theirs.ZSQ", "Mine"},
                   {"Club\\..\\Other\\Theirs.ZSQ", "Mine"}};
    for (const Case& c : refused) {
        dialogs().answer(platform::vbOK);
        d.setUpSequenceRename(c.original);
        d.Text1->setText(c.typed);
        d.OKButton_Click();
        // The texts pile up over the loop, so the last one belongs to this case.
        EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Error Occured: ")))
            << c.typed.toStdString();
    }
    // A refusal must also leave the disk alone: both sources are still in place and none of the
    // targets has appeared.
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Club/Page1/Opening.ZSQ"))));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Other/Theirs.ZSQ"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("escaped.ZSQ"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Club/Page1/Moved.ZSQ"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Other/Mine.ZSQ"))));
}

TEST_F(DialogTest, ClearQuestionReleasesTheCurrentPlayback) {
    currentPlayback = 3;
    DialogConfirm& c = DialogConfirm::instance();
    c.setUpClearPlayback();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Playback 3"));
    c.OkButton_Click();
    // The sequence is cleared before the playback is hidden, both for number 3; the current
    // playback then falls back to 1.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("clearSequence(3)"), QStringLiteral("hide(3)")}));
    EXPECT_EQ(currentPlayback, 1);
}

TEST_F(DialogTest, NewShowAsksBeforeItDeletesThePages) {
    // The page lies under newConfiguration, the name the show takes from the file chosen below,
    // not under Club.
    writeFile(QStringLiteral("Sequences/newConfiguration/Page1/a.ZSQ"), "seq");
    DialogConfirm& c = DialogConfirm::instance();
    c.setUpNewShow();
    // The first answer is the file for the save dialog, the second refuses the deletion of the
    // pages.
    dialogs().answer(file(QStringLiteral("Configurations/newConfiguration.ZCF"))).answer(platform::vbNo);
    c.OkButton_Click();
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Name and Save Show/Configuration File"));
    EXPECT_TRUE(dialogs().prompts()[1].text.startsWith(QStringLiteral("Delete all sequence pages")));
    // Saying no spares only the pages: the show is still emptied, renamed after the chosen file
    // and saved.
    EXPECT_FALSE(calls.contains(QStringLiteral("deleteAllPages")));
    EXPECT_EQ(showName, QStringLiteral("newConfiguration"));
    EXPECT_FALSE(showChanged);
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Configurations/newConfiguration.ZCF"))));

    // Emptied in place: no save dialog, the show keeps its name.
    showFileName = QStringLiteral("Club.ZCF");
    showName = QStringLiteral("Club");
    // A single answer is enough here, since only the question about the pages is asked.
    dialogs().answer(platform::vbYes);
    writeFile(QStringLiteral("Sequences/Club/Page1/a.ZSQ"), "seq");
    c.clearConfig(true);
    EXPECT_EQ(showName, QStringLiteral("Club"));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Configurations/Club.ZCF"))));
    EXPECT_TRUE(calls.contains(QStringLiteral("deleteAllPages")));
}

// The dialog is asked with the tick running, so a cancel has nothing to
// bring back: no timer and no server is touched.
TEST_F(DialogTest, MenuLoadCancelledLeavesTheTimersRunning) {
    // Timers and servers report into one list, so a single touch of any of them, even off and on
    // again, breaks the check for an empty list.
    QStringList timers;
    testsupport::FrameCalls frame(testsupport::absentFrame());
    frame.setTickEnabled = [&](bool on) {
        timers << (on ? QStringLiteral("tick on") : QStringLiteral("tick off"));
    };
    stagePlot.setSimulationTimer = [&](bool on) {
        timers << (on ? QStringLiteral("sim on") : QStringLiteral("sim off"));
    };
    core.updateWebInterface = [&] { timers << QStringLiteral("web"); };
    core.stopServer = [&] { timers << QStringLiteral("server off"); };
    // The first answer goes to the file dialog, the second to the message box that reports the
    // cancel.
    dialogs().answer(QString()).answer(platform::vbOK);
    Main::instance().LOADCONFIG_Click();
    EXPECT_FALSE(showLoaded);
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("Error loading Configuration File Cancel was selected."));
    EXPECT_TRUE(timers.isEmpty()) << timers.join(QLatin1Char(',')).toStdString();
}

TEST_F(DialogTest, LoadedPlaybackCollectionSkipsRepeatedNumbers) {
    auto& h = core;
    // Of the four slots, slot 2 is hidden and slot 4 reports number 3, which slot 3 already has.
    // That leaves numbers 1 and 3, and number 3 keeps the caption of slot 3, the first to bring
    // it.
    h.documentCount = [] { return 4; };
    h.slotVisible = [](int s) { return s != 2; };
    h.slotPlaybackNumber = [](int s) { return s == 4 ? 3 : s; };
    h.slotCaption = [](int s) { return QStringLiteral("PB slot %1").arg(s); };
    Main& m = Main::instance();
    m.updateLoadedPlaybackCollection();
    ASSERT_EQ(m.loadedPlaybacks.size(), 2u);
    EXPECT_EQ(m.loadedPlaybacks[0], std::make_pair(QStringLiteral("1"), QStringLiteral("PB slot 1")));
    EXPECT_EQ(m.loadedPlaybacks[1], std::make_pair(QStringLiteral("3"), QStringLiteral("PB slot 3")));
}
