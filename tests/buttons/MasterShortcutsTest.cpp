// The MASTER Shortcuts window as the console opens it: its buttons from the
// show's list, presses by mouse, by typed number and from events, the
// arrangements and drops, and the fixed-key help window.
#include "buttons/MasterShortcuts.h"
#include "buttons/MasterShortcutList.h"
#include "buttons/ShortcutsDefined.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "platform/Dialogs.h"
#include "playback/engine/SequenceFile.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace buttons::master;

// The shortcut list, the windows and the playback frame are shared by the whole test program, so
// each test begins with an emptied list and cleared playbacks, and hides its windows when it ends.
// Without that, an assignment or a running sequence from one test would show up on the buttons of
// the next.
class MasterShortcutsTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        frame().reDimAllPlaybackControls();
        // The list counts from 1, and element 1 is cleared too although it has no button, since a
        // test can fill it.
        for (long i = 1; i <= ZLC1::shortcutSequences.ubound(); ++i)
            ZLC1::shortcutSequences(i).clear();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        frame().reDimAllPlaybackControls();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    // Writes a record in which just the playback number is set, which is what arranging by
    // playback reads. Tests that play a sequence write twoSteps() instead.
    void sequenceFor(const QString& belowSequences, int playback) {
        zsq::SequenceRecord r;
        r.setPlaybackText(QString::number(playback));
        writeFile(QStringLiteral("Sequences/") + belowSequences, zsq::encode(r));
    }
    static QAction* action(const char* name) {
        return Main::instance().findChild<QAction*>(QLatin1String(name));
    }
    static MasterShortcuts& window() { return MasterShortcuts::instance(); }
    // Copies the elements from and to, both included, numbered as in the list: element 11 belongs
    // to button 10.
    static QStringList list(int from, int to) {
        QStringList l;
        for (int i = from; i <= to; ++i)
            l << ZLC1::shortcutSequences(i);
        return l;
    }
};

} // namespace

// typedKeyDown() keeps the typed number in the caption it is given, changes it in place and
// returns which button to press. In the cases 97 and 98 are the pad's digits 1 and 2, 13 is Enter
// and 107 the pad's plus.
TEST(MasterShortcutKeys, TypedNumbersPressOnEnterOrPlusAndOtherKeysKeepThem) {
    const QString title = QLatin1String(MasterShortcuts::title);
    // A press of 0 means no button. pressTyped tells whether the key asked for a press at all, so
    // Enter on an empty caption gives 0 with true, while a plus that is refused gives 0 with false
    // and leaves the caption as it was.
    struct Case {
        const char* what;
        QString caption;
        int key, channels;
        QString captionAfter;
        int press;
        bool pressTyped;
    } cases[] = {
        {"first digit replaces the title", title, 97, 512, "1", 0, false},
        {"digits append", "1", 98, 512, "12", 0, false},
        {"Enter presses the typed button", "12", 13, 512, "", 12, true},
        {"pad plus below the channel count presses", "12", 107, 512, "", 12, true},
        {"pad plus at the count is no press", "512", 107, 512, "512", 0, false},
        {"Enter on nothing presses nothing", "", 13, 512, "", 0, true},
        {"Enter beyond the buttons presses nothing", "600", 13, 1024, "", 0, true},
        {"a number above the count is cleared", "900", 65, 512, "", 0, false},
        {"a letter keeps the number", "3", 65, 512, "3", 0, false},
        {"so does the digit row", "3", 50, 512, "3", 0, false},
    };
    for (const Case& c : cases) {
        // A copy, because the call writes to its caption and the case is const.
        QString caption = c.caption;
        const TypedKey r = typedKeyDown(caption, title, c.key, c.channels);
        EXPECT_EQ(caption, c.captionAfter) << c.what;
        EXPECT_EQ(r.press, c.press) << c.what;
        EXPECT_EQ(r.pressTyped, c.pressTyped) << c.what;
    }
}

TEST(MasterShortcutArrangements, AlphabeticalEmptiesElementOneAndPlaybackOrderIsStable) {
    // Index i holds element i + 1, so the 511 buttons stand at indexes 1 to 511 and index 599 lies
    // beyond them.
    QStringList l(600);
    l[0] = QStringLiteral("Show\\zz.ZSQ"); // element 1: sorted in, then emptied
    l[1] = QStringLiteral("Show\\b.ZSQ");
    l[3] = QStringLiteral("Show\\A.ZSQ");
    l[599] = QStringLiteral("Show\\c.ZSQ"); // beyond the buttons: sorted in and kept
    const QStringList a = arrangeAlphabetically(l);
    EXPECT_EQ(a[0], QString());
    // The four names sort without regard to case into indexes 1 to 4. The old places of b and A
    // are overwritten, but index 599 is not cleared, so c ends up in the list twice.
    EXPECT_EQ(a.mid(1, 5),
              (QStringList{QStringLiteral("Show\\A.ZSQ"), QStringLiteral("Show\\b.ZSQ"),
                           QStringLiteral("Show\\c.ZSQ"), QStringLiteral("Show\\zz.ZSQ"), QString()}));
    EXPECT_EQ(a[599], QStringLiteral("Show\\c.ZSQ"));

    QStringList p(600);
    p[0] = QStringLiteral("first"); // element 1 is no button and stays
    const char* files[] = {"two", "none", "nine", "one", "twoAgain", "bad"};
    for (int i = 0; i < 6; ++i)
        p[i + 1] = QLatin1String(files[i]);
    // The file "bad" is left out on purpose, so that its lookup below throws as an unreadable file
    // would.
    const std::map<QString, double> playbackOf{
        {"two", 2}, {"none", 0}, {"nine", 9}, {"one", 1}, {"twoAgain", 2}};
    const QStringList b = arrangeByPlayback(p, [&](const QString& f) {
        auto it = playbackOf.find(f);
        if (it == playbackOf.end()) throw std::runtime_error("unreadable");
        return it->second;
    });
    EXPECT_EQ(b[0], QStringLiteral("first"));
    // A file without a playback, one that asks for playback 9 and an unreadable one rank alike and
    // come first, in the order they had: none, nine, bad. Then come playback 1 and playback 2,
    // where two stays ahead of twoAgain.
    EXPECT_EQ(b.mid(1, 7), (QStringList{"none", "nine", "bad", "one", "two", "twoAgain", QString()}));
}

TEST_F(MasterShortcutsTest, TheConsoleOpensItAndAClickPlaysTheSequenceInItsPlayback) {
    writeFile(QStringLiteral("Sequences/Show/Run.ZSQ"), testsupport::twoSteps(200, 100, false, 0));
    // A playable sequence that prefers playback 3 (its playback text at 578).
    QByteArray idle = testsupport::twoSteps(50, 60, false, 0);
    // Thirty bytes take the place of thirty, padded with blanks, so that the fields after them
    // keep their offsets.
    idle.replace(578, 30, QByteArray("3").leftJustified(30, ' '));
    writeFile(QStringLiteral("Sequences/Show/Idle.ZSQ"), idle);
    ZLC1::shortcutSequences(1) = QStringLiteral("Show\\Never.ZSQ");
    ZLC1::shortcutSequences(2) = QStringLiteral("Show\\Idle.ZSQ");
    ZLC1::shortcutSequences(3) = QStringLiteral("Show\\Run.ZSQ");
    ZLC1::shortcutSequences(512) = QStringLiteral("Show\\Last.ZSQ");

    ASSERT_NE(action("clkMasterShortcuts"), nullptr);
    action("clkMasterShortcuts")->trigger();
    MasterShortcuts& w = window();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("MASTER Shortcuts"));
    // Opening the window is noted in the program's settings.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Windows"),
                                                QStringLiteral("Shortcuts"), QString()),
              QStringLiteral("True"));
    // Hidden first, so that the toolbar has to show it again by itself; both ways lead to the same
    // window.
    w.hide();
    Main::instance().Toolbar1_ButtonClick(9);
    ASSERT_TRUE(w.isVisible());

    // Button n shows element n + 1; element 1 is never shown.
    EXPECT_EQ(w.ShortcutCommand(1)->text(), QStringLiteral("Idle"));
    EXPECT_EQ(w.ShortcutCommand(2)->text(), QStringLiteral("Run"));
    // Element 512 lands on the last button, 511. The tooltip gives the path as it is stored, while
    // the button's text has neither folder nor extension.
    EXPECT_EQ(w.ShortcutCommand(511)->toolTip(), QStringLiteral("Show\\Last.ZSQ"));
    EXPECT_EQ(w.ShortcutCommand(3)->text(), QStringLiteral("Sequence 3"));
    // An empty button and an assigned one differ in colour; a third colour, checked after the
    // click below, marks the one that runs.
    EXPECT_EQ(w.ShortcutCommand(3)->property("backColor").toInt(), 0xC0C0C0);
    EXPECT_EQ(w.ShortcutCommand(1)->property("backColor").toInt(), 0x80FF);
    // The question comes with a forward slash and still finds the stored backslash path: element
    // 3, so button 2. Never.ZSQ sits in element 1, which has no button, and gives 0 like a file
    // that is not assigned.
    EXPECT_EQ(services::buttonAutomation().masterShortcutFor(QStringLiteral("Show/Run.ZSQ")), 2);
    EXPECT_EQ(services::buttonAutomation().masterShortcutFor(QStringLiteral("Show\\Never.ZSQ")), 0);

    // A narrow window holds one column beside its slider.
    // (Places are drawn in whole pixels of 15 twips.)
    EXPECT_NEAR(w.leftTwips(1), 120, 15);
    // Buttons 1 and 2 share their left edge and lie 465 twips apart, which is the single column;
    // the tolerance of 15 is one pixel.
    EXPECT_NEAR(w.topTwips(1), 100, 15);
    EXPECT_NEAR(w.topTwips(2), 565, 15);
    EXPECT_NEAR(w.leftTwips(2), 120, 15);
    // Even with one column it is wide enough for its title in a window
    // manager's title bar, beside the icon and three buttons of 16 pixels.
    QFont bold = w.font();
    bold.setBold(true);
    EXPECT_GE(w.width(), QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 4 * 16);
    // Nothing of a second column peeks out beside the slider.
    const QRect slider(w.Slider1->mapTo(&w, QPoint(0, 0)), w.Slider1->size());
    for (int n = 1; n <= 511; ++n) {
        // Both rectangles are taken in the window's coordinates, as slider and button need not
        // have the same parent. Buttons outside the window's area are passed over.
        QPushButton* b = w.ShortcutCommand(n);
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        if (r.intersects(w.rect())) {
            EXPECT_LT(r.right(), slider.left()) << "button " << n;
        }
    }

    QTest::mouseClick(w.ShortcutCommand(2), Qt::LeftButton);
    // Run is expected in playback 1, unlike Idle further down, whose file asks for 3.
    frmPlayBackControl* p = frame().findPlayback(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->theSequenceFilename, file(QStringLiteral("Sequences/Show/Run.ZSQ")));
    EXPECT_TRUE(p->getTimerStatus());
    EXPECT_EQ(w.ShortcutCommand(2)->property("backColor").toInt(), 0xFF0000);
    EXPECT_EQ(w.ShortcutCommand(1)->property("backColor").toInt(), 0x80FF);
    w.grab().save(testsupport::screenshotFolder() + QStringLiteral("/master_shortcuts.png"));

    // Pressing it again while it runs starts it once more, never stops it.
    QTest::mouseClick(w.ShortcutCommand(2), Qt::LeftButton);
    // The playback is looked up afresh instead of through p, so the check holds even if the press
    // put another control in its place.
    EXPECT_TRUE(frame().findPlayback(1)->getTimerStatus());

    // The preferred playback 3 takes Idle, typed on the numeric pad.
    QTest::keyClick(&w, Qt::Key_1, Qt::KeypadModifier);
    // The window's title doubles as the display of the typed number: the digit replaces the title,
    // Enter presses button 1, which is element 2 and so Idle, and the title is left empty.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("1"));
    QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.windowTitle(), QString());
    ASSERT_NE(frame().findPlayback(3), nullptr);
    EXPECT_EQ(frame().findPlayback(3)->theSequenceFilename, file(QStringLiteral("Sequences/Show/Idle.ZSQ")));
    // The playback that was just loaded also becomes the current one.
    EXPECT_EQ(ZLC1::currentPlayback, 3);
}

TEST_F(MasterShortcutsTest, AMissingFileRemovesTheAssignmentByHandButAnEventOnlyReports) {
    // Element 5 belongs to button 4, the number both presses below use. The file is not written,
    // so the assignment leads nowhere.
    ZLC1::shortcutSequences(5) = QStringLiteral("Show\\Gone.ZSQ");
    MasterShortcuts& w = window();
    w.Form_Load();
    {
        // The braces end this script before the next one starts, so each press has its prompts
        // counted on its own.
        platform::DialogScript script;
        services::buttonAutomation().pressMasterShortcut(4);
        EXPECT_EQ(script.unexpectedCount(), 0);
        ASSERT_EQ(script.prompts().size(), 1u);
        // A notice asks nothing, so an event in a running show does not wait for an answer, and
        // the assignment survives for when the file is back.
        EXPECT_EQ(script.prompts()[0].kind, platform::Prompt::Notify);
        EXPECT_EQ(ZLC1::shortcutSequences(5), QStringLiteral("Show\\Gone.ZSQ"));
    }
    platform::DialogScript script;
    // The answers are used in the order they are queued: OK to the notice about the removal, then
    // Cancel to the question about deleting the file.
    script.answer(platform::vbOK).answer(platform::vbCancel);
    script.onUnexpected = [](const platform::Prompt&) {}; // the show save's own prompts
    QTest::mouseClick(w.ShortcutCommand(4), Qt::LeftButton);
    // At least two, because saving the show after the removal can add prompts of its own.
    ASSERT_GE(script.prompts().size(), 2u);
    EXPECT_EQ(script.prompts()[0].text,
              QStringLiteral("Sequence File Does Not Exits, Removing Sequence Shortcut Assignment."));
    EXPECT_EQ(script.prompts()[1].text,
              QStringLiteral("Would you like to delete the Sequence file as well?"));
    EXPECT_EQ(ZLC1::shortcutSequences(5), QString());
    EXPECT_EQ(w.ShortcutCommand(4)->text(), QStringLiteral("Sequence 4"));
}

TEST_F(MasterShortcutsTest, DroppedFilesFillTheButtonsFromTheOneDroppedOnAndTheMenuArranges) {
    // The playbacks 2, 0 and 1 are chosen so that the order by playback differs from the order by
    // name.
    sequenceFor(QStringLiteral("Show/Zeta.ZSQ"), 2);
    sequenceFor(QStringLiteral("Show/Alpha.ZSQ"), 0);
    sequenceFor(QStringLiteral("Top.ZSQ"), 1);
    MasterShortcuts& w = window();
    w.Form_Load();
    {
        platform::DialogScript script;
        // Button 10 is element 11, so the four files go to elements 11 to 14. The text file is
        // refused with one message but uses up its place, which leaves element 12 empty, and the
        // files after it are still assigned.
        w.dropFiles(10, {file(QStringLiteral("Sequences/Show/Zeta.ZSQ")), file(QStringLiteral("notes.txt")),
                         file(QStringLiteral("Sequences/Top.ZSQ")),
                         file(QStringLiteral("Sequences/Show/Alpha.ZSQ"))});
        ASSERT_EQ(script.prompts().size(), 1u);
        EXPECT_EQ(script.prompts()[0].text,
                  QStringLiteral(
                      "File type cannot be assigned to a Sequence Shortcut, must have a 'ZSQ' extension."));
    }
    EXPECT_EQ(list(11, 14), (QStringList{"Show\\Zeta.ZSQ", QString(), "Top.ZSQ", "Show\\Alpha.ZSQ"}));
    EXPECT_EQ(w.ShortcutCommand(10)->text(), QStringLiteral("Zeta"));

    // findChild() looks an action up by its object name and gives null for an unknown one, so the
    // names used here have to match the window's letter for letter, the odd spelling in
    // showSeqeuenceNumberClick included.
    w.findChild<QAction*>(QStringLiteral("arrangeChaser"))->trigger();
    // Arranging also closes the gaps: the three files move from elements 11 to 14 up to element 2
    // and on, by playback 0, 1 and 2.
    EXPECT_EQ(list(1, 5),
              (QStringList{QString(), "Show\\Alpha.ZSQ", "Top.ZSQ", "Show\\Zeta.ZSQ", QString()}));
    w.findChild<QAction*>(QStringLiteral("arrangeAlpha"))->trigger();
    // The whole stored path is compared, folder included, so Show\Zeta comes before Top.
    EXPECT_EQ(list(1, 4), (QStringList{QString(), "Show\\Alpha.ZSQ", "Show\\Zeta.ZSQ", "Top.ZSQ"}));

    w.findChild<QAction*>(QStringLiteral("showSeqeuenceNumberClick"))->trigger();
    EXPECT_EQ(w.ShortcutCommand(2)->text(), QStringLiteral("Zeta-2"));
    // The choice is written to the settings file at once, without closing the window.
    EXPECT_EQ(miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("Shortcuts"),
                                                QStringLiteral("ShowNumbers"), QString()),
              QStringLiteral("1"));
}

TEST_F(MasterShortcutsTest, TheHelpWindowListsTheFixedKeys) {
    ASSERT_NE(action("clkShortcutsDefined"), nullptr);
    action("clkShortcutsDefined")->trigger();
    ShortcutsDefined& h = ShortcutsDefined::instance();
    ASSERT_TRUE(h.isVisible());
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Shortcuts Defined"));
    // The count guards the item() calls below, which give null for a row that does not exist. The
    // rows checked are samples from the start, the middle and the end, so a line added or lost
    // between them shifts a text and fails the test.
    ASSERT_EQ(h.List1->count(), 67);
    EXPECT_EQ(h.List1->item(0)->text(), QStringLiteral("A = Strobe All"));
    EXPECT_EQ(h.List1->item(30)->text(), QStringLiteral("0 = Sequence 10"));
    EXPECT_EQ(h.List1->item(41)->text(), QStringLiteral("Shift + F10 = Multi Sequence 10"));
    EXPECT_EQ(h.List1->item(66)->text(), QStringLiteral("F12 = Stop Schedule"));
    h.grab().save(testsupport::screenshotFolder() + QStringLiteral("/shortcuts_defined.png"));
}
