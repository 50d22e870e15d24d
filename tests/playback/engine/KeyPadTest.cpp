// The time keypad: what it types and where Enter delivers the time.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/Programmer.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmKeyPad.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ProgrammerService.h"
#include "support/ScopedService.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the on-screen number pad through its buttons, its keys and direct handler calls, then
// checks which time boxes, playback steps or grid cells took the number. Each test builds a
// playback if it needs one, opens the pad with a target name and an index, enters text and presses
// Enter. The target must be set by opening before Enter, because Enter delivers to whatever was
// named last. The frame and the pad outlive a single test, so setup and teardown both reset the
// playbacks, and teardown also hides the pad.
class KeyPadTest : public testsupport::ProgramFolderTest {
  protected:
    // The console window answers for its time boxes, as in the program.
    testsupport::ScopedService<services::Programmer> console_{shell::programmerService()};
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        frame().reDimAllPlaybackControls();
        frmPlayBackManager::installSeams();
        // The grid test ends with "3" still in the box and teardown only hides the pad, so the
        // text is emptied here and no test starts on leftovers.
        pad().txtValue->clear();
    }
    void TearDown() override {
        pad().hide();
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static frmKeyPad& pad() { return frmKeyPad::instance(); }
    static QString text() { return pad().txtValue->text(); }
    // Clicks the keypad's buttons for each character.
    static void type(const QString& keys) {
        // Buttons 0 to 8 carry the digits 1 to 9, button 9 the zero and button 10 the point, so
        // "7" clicks button 6. Keys may hold only digits and points: any other character gives -2,
        // which is no valid index.
        for (QChar c : keys) {
            const int i = c == u'.' ? 10 : c == u'0' ? 9 : c.digitValue() - 1;
            QTest::mouseClick(pad().cmdButton[size_t(i)], Qt::LeftButton);
        }
    }
    // Playback 1 with three steps standing at step 2, each step's times 1 s.
    frmPlayBackControl& threeSteps() {
        // Callers that build this more than once must empty the frame first, so that playback 1
        // starts afresh with its times at 1.
        frame().clkAddPlaybackControl(1, false, false, false);
        frmPlayBackControl& p = *frame().findPlayback(1);
        int n = 3;
        p.reDimForStepCountNew(n);
        p.maxSteps = 3;
        p.currentStep = 2;
        for (long s = 1; s <= 4; ++s)
            p.fadeUpTimes(s) = p.fadeDownTimes(s) = 1;
        return p;
    }
};

} // namespace

TEST_F(KeyPadTest, TypedTimeGoesRoundedIntoTheFadeBoxesAndTheCurrentStep) {
    frmPlayBackControl& p = threeSteps();
    // Index 0 sets both fade boxes and both times of the step, while index 1 in the next test
    // leaves the fade-up times alone.
    frmKeyPad::openFor(QStringLiteral("txtfadeTime"), 0, QPoint(10, 10));
    type(QStringLiteral("75.256"));
    EXPECT_EQ(text(), QStringLiteral("75.256"));
    QTest::mouseClick(pad().cmdEnter, Qt::LeftButton);
    Main& console = Main::instance();
    EXPECT_EQ(console.txtfadeTime[0]->text(), QStringLiteral("75.26"));
    EXPECT_EQ(console.txtfadeTime[1]->text(), QStringLiteral("75.26"));
    EXPECT_FLOAT_EQ(p.fadeUpTimes(2), 75.26f);
    EXPECT_FLOAT_EQ(p.fadeDownTimes(2), 75.26f);
    EXPECT_FLOAT_EQ(p.fadeUpTimes(1), 1.f) << "a stopped playback changes only its current step";
    EXPECT_FALSE(pad().isVisible());
    EXPECT_EQ(text(), QString());
}

TEST_F(KeyPadTest, FadeDownBoxChangesEveryStepOnlyWhileThePlaybackRuns) {
    struct Case {
        bool running;
        float step1;
    } cases[] = {{false, 1.f}, {true, 2.5f}};
    for (const Case& c : cases) {
        // Each case starts from an empty frame, otherwise the 2.5 stored by the stopped case would
        // still stand when the running case begins.
        frame().reDimAllPlaybackControls();
        frmPlayBackControl& p = threeSteps();
        // Only the flag is set and no tick runs, so step 2 stays current and the flag alone
        // decides whether step 1 becomes 2.5 or keeps 1.
        p.timerRunning = c.running;
        frmKeyPad::openFor(QStringLiteral("txtfadeTime"), 1, QPoint(10, 10));
        type(QStringLiteral("2.5"));
        pad().cmdEnter_Click();
        EXPECT_FLOAT_EQ(p.fadeDownTimes(2), 2.5f) << c.running;
        EXPECT_FLOAT_EQ(p.fadeDownTimes(1), c.step1) << c.running;
        EXPECT_FLOAT_EQ(p.fadeUpTimes(1), 1.f) << c.running;
    }
}

TEST_F(KeyPadTest, TextRulesAndKeys) {
    frmKeyPad::openFor(QStringLiteral("scroll"), 0, QPoint(10, 10));
    type(QStringLiteral("1000"));
    EXPECT_EQ(text(), QStringLiteral("1000"));
    // The limit itself is allowed: 1000 stays, but going on to 1000.5 passes it and leaves "0",
    // neither an empty box nor the last digit.
    type(QStringLiteral(".5"));
    EXPECT_EQ(text(), QStringLiteral("0")) << "above 1000 the text starts again";
    pad().cmdClear_Click();
    // Backspace on text that is already empty must leave it empty.
    pad().cmdBackSpace_Click();
    EXPECT_EQ(text(), QString());

    // Only the numeric keypad types; Delete clears, Backspace takes one back.
    QTest::keyClick(pad().cmdEnter, Qt::Key_4);
    EXPECT_EQ(text(), QString()) << "the main keyboard's digits do not type";
    // A line edit would normally insert this digit by itself, so the box has to refuse it as well
    // as the button.
    QTest::keyClick(pad().txtValue, Qt::Key_4);
    EXPECT_EQ(text(), QString());
    // The keypad modifier is what makes a key count, and the keys build one text whether the box
    // or the Enter button receives them.
    QTest::keyClick(pad().txtValue, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(pad().cmdEnter, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(pad().cmdEnter, Qt::Key_0, Qt::KeypadModifier);
    QTest::keyClick(pad().cmdEnter, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(text(), QStringLiteral("4.07"));
    QTest::keyClick(pad().cmdEnter, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("4.0"));
    QTest::keyClick(pad().cmdEnter, Qt::Key_Delete);
    EXPECT_EQ(text(), QString());

    // No number: said so, and the keypad stays with its text and target.
    for (const QString& bad : {QString(), QStringLiteral("1.2.")}) {
        pad().txtValue->setText(bad);
        // The answer is queued before the key press because the message comes up while Enter is
        // being handled.
        dialogs().answer(platform::vbOK);
        QTest::keyClick(pad().cmdEnter, Qt::Key_Return);
        EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Not a numerical Value, Please Try Again"));
        EXPECT_TRUE(pad().isVisible());
        EXPECT_EQ(text(), bad);
    }
    // The target "scroll" takes nothing: Enter only empties and closes.
    Main::instance().txtfadeTime[0]->setText(QStringLiteral("7"));
    // The 3 differs from the 7 put in the fade box, so a wrong delivery would show there.
    pad().txtValue->setText(QStringLiteral("3"));
    QTest::keyClick(pad().cmdEnter, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(pad().isVisible());
    EXPECT_EQ(text(), QString());
    EXPECT_EQ(Main::instance().txtfadeTime[0]->text(), QStringLiteral("7"));
}

TEST_F(KeyPadTest, GridTargetWritesTheCellOfTheActiveWindowsRowAndStoresTheCurrentStep) {
    frmPlayBackControl& p = threeSteps();
    p.displaySequenceData();
    QAbstractItemView* grid = p.msfgSequenceDetail;
    // Without a third row the index below would be invalid and no row would be chosen.
    ASSERT_GE(grid->model()->rowCount(), 3);
    grid->setCurrentIndex(grid->model()->index(2, 0)); // step 3, not the current step 2
    p.setVisible(true);
    frame().mdiArea()->setActiveSubWindow(p.subWindow());
    // Enter is told only a target name and a column, not a playback, so the test stops here if the
    // wrong window is active.
    ASSERT_EQ(frame().mdiArea()->currentSubWindow(), p.subWindow());

    const float delayUp3 = p.delayUpTimes(3);
    frmKeyPad::openFor(QStringLiteral("theGrid"), playback::CueListModel::DelayUp, QPoint(10, 10));
    // 0.125 is exact in binary, so this is a true tie: 12.5 hundredths go to the even 12, not up
    // to 13.
    type(QStringLiteral("0.125"));
    pad().cmdEnter_Click();
    // Row 3 shows the value (halves to the even neighbour); the current step
    // 2 takes its own row back and step 3 keeps its time.
    EXPECT_EQ(grid->model()->index(2, playback::CueListModel::DelayUp).data().toString(),
              QStringLiteral("0.12"));
    EXPECT_FLOAT_EQ(p.delayUpTimes(3), delayUp3);
    // Had the typed value gone to the current step, this would be 0.12.
    EXPECT_FLOAT_EQ(p.delayUpTimes(2), 0.0f);
    EXPECT_FALSE(pad().isVisible());

    // No row chosen: nothing delivered, the keypad stays.
    grid->setCurrentIndex(QModelIndex());
    frmKeyPad::openFor(QStringLiteral("theGrid"), playback::CueListModel::DelayUp, QPoint(10, 10));
    type(QStringLiteral("3"));
    dialogs().answer(platform::vbOK);
    pad().cmdEnter_Click();
    // The 3 is a valid number, yet a missing row brings the same message as bad text.
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral("Not a numerical Value, Please Try Again"));
    EXPECT_TRUE(pad().isVisible());
}

TEST_F(KeyPadTest, Screenshot) {
    frmKeyPad::openFor(QStringLiteral("scroll"), 0, QPoint(10, 10));
    type(QStringLiteral("12.5"));
    EXPECT_EQ(pad().txtValue->text(), QStringLiteral("12.5"));
    // Saving reports false when the file cannot be written, which fails the test; the picture
    // itself is compared with nothing.
    EXPECT_TRUE(pad().grab().save(testsupport::screenshotFolder() + QStringLiteral("/keypad.png")));
}
