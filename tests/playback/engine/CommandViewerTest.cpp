// The command builder: what it shows of the current step's command and what
// it stores.
#include "core/ZLC1.h"
#include "platform/Files.h"
#include "playback/engine/clsEventEngine.h"
#include "playback/engine/frmCommandViewer.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test playback 2 with three steps, standing on step 2. The viewer is opened with
// nothing but a screen position, so it finds its playback and step through this shared state.
class CommandViewerTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        // The manager is a single instance that outlives a test, so its playbacks are reset both
        // here and in TearDown.
        frame().reDimAllPlaybackControls();
        frmPlayBackManager::installSeams();
        ZLC1::currentPlayback = 2;
        frame().clkAddPlaybackControl(2, false, false, false);
        p = frame().findPlayback(2);
        int n = 3;
        p->reDimForStepCountNew(n);
        p->maxSteps = 3;
        p->currentStep = 2;
    }
    void TearDown() override {
        // The viewer goes first, while the playback it was opened on is still there. A saved or
        // closed viewer may merely be hidden, so current() can still return one.
        if (frmCommandViewer* w = frmCommandViewer::current()) delete w;
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    frmCommandViewer& openOn(const QString& command) {
        // The command has to be in the step before the viewer opens, because opening is what fills
        // the fields.
        p->sceneCommands(2) = command;
        return frmCommandViewer::open(QPoint(20, 20));
    }
    // Borrowed from the manager and looked up anew in each SetUp; the fixture never deletes it.
    frmPlayBackControl* p = nullptr;
};

} // namespace

// A command is a type number, two parameters and notes, separated by commas, and saving writes all
// four fields. So " 3 ,Intro,2" loses its spaces and gains an empty notes field: "3,Intro,2,".
// Type 17 is one past the last entry, 16, so nothing is chosen and it is saved as -1 with its
// parameters kept.
TEST_F(CommandViewerTest, OpensOnTheStoredCommandAndSavesItBack) {
    struct Case {
        QString stored;
        int chosen;
        QString one, two, notes, label1, label2, saved;
    } cases[] = {
        {QString(), 0, {}, {}, {}, "Not Aplicable", "Playback to Stop", "0,,,"},
        {"8,song.mp3,100,Auto Insert From Wizard", 8, "song.mp3", "100", "Auto Insert From Wizard",
         "Media FileName", "Volume", "8,song.mp3,100,Auto Insert From Wizard"},
        {"-1,,,", -1, {}, {}, {}, "Parameter One", "Parameter Two", "-1,,,"},
        {"17,a,b,c", -1, "a", "b", "c", "Parameter One", "Parameter Two", "-1,a,b,c"},
        {" 3 ,Intro,2", 3, "Intro", "2", {}, "Sequence FileName", "Playback To Execute On", "3,Intro,2,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        frmCommandViewer& w = openOn(c.stored);
        EXPECT_EQ(w.cmboCommandType->currentIndex(), c.chosen);
        // With index -1 the combo box has no current item and shows its placeholder instead.
        if (c.chosen < 0) {
            EXPECT_EQ(w.cmboCommandType->placeholderText(), QStringLiteral("Select Event Type"));
        }
        EXPECT_EQ(w.cmboCommandType->count(), 17);
        EXPECT_EQ(w.cmboCommandType->itemText(16), QStringLiteral("Level Meter"));
        EXPECT_EQ(w.txtParamOne->text(), c.one);
        EXPECT_EQ(w.txtParam2->text(), c.two);
        EXPECT_EQ(w.txtNotes->toPlainText(), c.notes);
        EXPECT_EQ(w.lblParam1->text(), c.label1);
        EXPECT_EQ(w.lblParam2->text(), c.label2);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_EQ(p->sceneCommands(2), c.saved);
        // The window is still read after the save, so saving must hide it and not destroy it on
        // the spot.
        EXPECT_FALSE(w.isVisible());
    }
}

// The test calls setupForm itself after each change of index. Type 9 empties both parameters but
// leaves the notes and the labels of type 1; type 12 then brings its own labels. The edits live
// only in the form, so after closing, step 2 still holds its old text.
TEST_F(CommandViewerTest, MultiColorEqEmptiesTheParametersAndClosingStoresNothing) {
    frmCommandViewer& w = openOn(QStringLiteral("1,x,4,keep me"));
    w.cmboCommandType->setCurrentIndex(9);
    w.setupForm();
    EXPECT_EQ(w.txtParamOne->text(), QString());
    EXPECT_EQ(w.txtParam2->text(), QString());
    EXPECT_EQ(w.txtNotes->toPlainText(), QStringLiteral("keep me"));
    EXPECT_EQ(w.lblParam2->text(), QStringLiteral("Playback Number To Start")) << "labels stay";
    w.cmboCommandType->setCurrentIndex(12);
    w.setupForm();
    EXPECT_EQ(w.lblParam1->text(), QStringLiteral("Parameter 1"));
    EXPECT_EQ(w.txtParamOne->text(), QString());
    w.close();
    EXPECT_EQ(p->sceneCommands(2), QStringLiteral("1,x,4,keep me"));
}

TEST_F(CommandViewerTest, FileButtonPutsTheChosenSequencesPathAndTheOtherKindsBareName) {
    frmCommandViewer& w = openOn(QStringLiteral("3,,1,"));
    // Any page's sequence can be named: the command keeps its whole path.
    writeFile(QStringLiteral("Sequences/Show/Page1/Other.ZSQ"), "x");
    const QString other = file(QStringLiteral("Sequences/Show/Page1/Other.ZSQ"));
    dialogs().answer(other);
    w.cmdOpenFile_Click();
    EXPECT_EQ(w.txtParamOne->text(), platform::toStoredPath(other));
    // The stored form must lead back to the very file that was picked, or the step could not find
    // its sequence.
    EXPECT_EQ(playback::clsEventEngine::sequenceFileFor(w.txtParamOne->text(), QString()), other);
    dialogs().answer(QString()); // cancelled: the path stays
    w.cmdOpenFile_Click();
    EXPECT_EQ(w.txtParamOne->text(), platform::toStoredPath(other));

    // A schedule is named by its bare name, so it must come from its folder.
    w.cmboCommandType->setCurrentIndex(5);
    writeFile(QStringLiteral("Schedules/Night.ZSC"), "x");
    dialogs().answer(file(QStringLiteral("Schedules/Night.ZSC")));
    w.cmdOpenFile_Click();
    EXPECT_EQ(w.txtParamOne->text(), QStringLiteral("Night.ZSC"));
    // Two answers are queued: the first picks a sequence file while the type is 5, the second
    // dismisses the message that refuses it. The earlier name stays in the field.
    dialogs().answer(other).answer(platform::vbOK);
    w.cmdOpenFile_Click();
    EXPECT_EQ(w.txtParamOne->text(), QStringLiteral("Night.ZSC"));
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("The step finds its file by name in ")));
}

// The builder opened on a step's media command, as the operator sees it.
TEST_F(CommandViewerTest, Screenshot) {
    frmCommandViewer& w = openOn(QStringLiteral("8,song.mp3,100,Auto Insert From Wizard"));
    EXPECT_EQ(w.txtParamOne->text(), QStringLiteral("song.mp3"));
    EXPECT_EQ(w.txtParam2->text(), QStringLiteral("100"));
    // save returns false when the picture cannot be written, which fails the test.
    EXPECT_TRUE(w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/command_builder.png")));
}
