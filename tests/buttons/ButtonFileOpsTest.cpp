// The button screen's file commands as the running program reaches them: its
// menus' rename, delete, bump, page rename and duplicate, and the move/copy
// dialog; with the show's state, timer and key files before and after.
#include "buttons/frmSequencePageOptions.h"
#include "buttons/frmSequenceShortcuts.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "platform/IniFile.h"
#include "shell/InstallSeams.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using platform::iniRead;
using platform::iniWrite;

// Every test starts on the same small show, with button A on page Songs carrying an entry in each
// ini file, so a command can be checked for what it moved and what it left. SetUp writes the files
// and entries first, then loads the pages, opens Songs and selects A. A test queues the dialog
// answers, triggers a menu action on the shared screen, and reads files and entries back from the
// show folder. The answers must be queued before the trigger, because the dialogs come up while
// the action runs.
class ButtonFileOpsTest : public testsupport::ProgramFolderTest {
  protected:
    // Order matters here: the seams are installed before the screen is used, and the show's name
    // is set and its files written before loadPageButtons() looks for pages.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        installAllSeams();
        ZLC1::showName = QStringLiteral("Gig");
        // C exists on both pages, which gives the move test its name clash and shows elsewhere
        // that work on Songs leaves Other alone.
        for (const char* f : {"Songs/A.ZSQ", "Songs/A.UQF", "Songs/A.bmp", "Songs/C.ZSQ", "Other/C.ZSQ"})
            writeFile(QStringLiteral("Sequences/Gig/%1").arg(QLatin1String(f)), "seq");
        // Key K presses A on Songs and C on Other.
        ini(keys, "K", "Songs", "A");
        // The trigger mode sits under the key with the button's name inside the entry's name and
        // no page, so renaming A has to rename this entry too, not just change a value.
        ini(keys, "K", "TriggerA", "Latch");
        // Key links are stored both ways: [K] Songs=A finds the button from the key, and [A]
        // Songs=K finds the key from the button. A command that updates one side only leaves the
        // two in disagreement.
        ini(keys, "A", "Songs", "K");
        ini(keys, "K", "Other", "C");
        ini(keys, "K", "TriggerC", "Bump");
        ini(keys, "C", "Other", "K");
        ini(status, "A", "Songs", "on");
        // A timer also has two halves: the section named by time and day holds page, button and
        // status, while the section "Songs,A" points back to it through TimeOnMonday. Renames and
        // moves must change both.
        ini(timers, "07:05 PM,Monday", "PageName", "Songs");
        ini(timers, "07:05 PM,Monday", "Button", "A");
        ini(timers, "07:05 PM,Monday", "Status", "ON");
        ini(timers, "Songs,A", "TimeOnMonday", "07:05 PM,Monday");
        ini(timers, "Songs,A", "Active", "True");
        // In pageSetting.ini x holds the button's top and y its left.
        ini(QStringLiteral("Songs/pageSetting.ini"), "A", "x", "900");
        ini(QStringLiteral("Songs/pageSetting.ini"), "A", "y", "300");
        services::buttonScreen().loadPageButtons();
        screen().model().pressPageButton(QStringLiteral("Songs"));
        select("A");
    }
    // The screen and the move dialog are shared instances that outlive a test, so a window left
    // open here would still be visible in the next one.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        ProgramFolderTest::TearDown();
    }
    const QString keys = QStringLiteral("keyboardShortcuts.ini");
    const QString status = QStringLiteral("shortcutsStatus.ini");
    const QString timers = QStringLiteral("buttonTimers.ini");
    QString show(const QString& f) const { return file(QStringLiteral("Sequences/Gig/") + f); }
    void ini(const QString& f, const char* section, const char* key, const char* value) {
        iniWrite(show(f), QLatin1String(section), QLatin1String(key), QLatin1String(value));
    }
    // The default "-" stands for a missing entry, so an expected "-" in the tests means the entry
    // must be gone.
    QString at(const QString& f, const QString& section, const QString& key) const {
        return iniRead(show(f), section, key, QStringLiteral("-"));
    }
    bool has(const QString& f) const { return QFileInfo::exists(show(f)); }
    static frmSequenceShortcuts& screen() { return frmSequenceShortcuts::instance(); }
    // Sets the selection directly instead of pressing the button. Name and index are set together,
    // since the menu commands act on the model's selection; a name not on the page gives index 0.
    static void select(const char* name) {
        auto& m = screen().model();
        m.selectedButtonName = QLatin1String(name);
        m.selectedButtonIndex = m.returnButtonIndex(m.selectedButtonName);
    }
    // The assertion leaves only this helper, not the calling test, so after a missing action the
    // test runs on and further failures may follow from it.
    static void trigger(const char* action) {
        QAction* a = screen().findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
};

// A rename takes the companions, the place, the state, the timer and the key
// along; the key's other page and the other button keep theirs.
TEST_F(ButtonFileOpsTest, RenameCarriesEveryEntryOfTheButtonAndNoOther) {
    // One queued answer is enough: the typed name.
    dialogs().answer(QStringLiteral("B"));
    trigger("clkRenameShortcut");
    for (const char* f : {"Songs/B.ZSQ", "Songs/B.UQF", "Songs/B.bmp"})
        EXPECT_TRUE(has(QLatin1String(f))) << f;
    EXPECT_FALSE(has(QStringLiteral("Songs/A.ZSQ")));
    EXPECT_EQ(at(QStringLiteral("Songs/pageSetting.ini"), "B", "x"), QStringLiteral("900"));
    EXPECT_EQ(at(QStringLiteral("Songs/pageSetting.ini"), "A", "x"), QStringLiteral("-"));
    // Each row is file, section, key and the value expected afterwards. The first rows follow A's
    // links to B in both directions, the rows with C prove that key K's link on Other is
    // untouched, and the last shows that the time section keeps its name while its Button value
    // changes.
    const struct {
        QString file, section, key, value;
    } after[] = {
        {keys, "K", "Songs", "B"},
        {keys, "K", "TriggerB", "Latch"},
        {keys, "B", "Songs", "K"},
        {keys, "A", "Songs", "-"},
        {keys, "K", "Other", "C"},
        {keys, "K", "TriggerC", "Bump"},
        {keys, "C", "Other", "K"},
        {status, "B", "Songs", "on"},
        {status, "A", "Songs", "-"},
        {timers, "Songs,B", "TimeOnMonday", "07:05 PM,Monday"},
        {timers, "Songs,B", "Active", "True"},
        {timers, "Songs,A", "Active", "-"},
        {timers, "07:05 PM,Monday", "Button", "B"},
    };
    for (const auto& e : after)
        EXPECT_EQ(at(e.file, e.section, e.key), e.value)
            << e.file.toStdString() << " [" << e.section.toStdString() << "] " << e.key.toStdString();
    EXPECT_EQ(screen().model().selectedButtonName, QStringLiteral("B"));
    // Index 0 means "not found", so anything above it proves that the page was listed again with
    // the new name.
    EXPECT_GT(screen().model().returnButtonIndex(QStringLiteral("B")), 0);

    // A typed name that is no safe file name, and one already on the page, change nothing.
    select("B");
    // Each refused rename uses up two answers, the typed name and then the OK that closes the
    // error message, so the two triggers below take these four in order.
    dialogs().answer(QStringLiteral("../Other/X")).answer(platform::vbOK);
    dialogs().answer(QStringLiteral("C")).answer(platform::vbOK);
    trigger("clkRenameShortcut");
    trigger("clkRenameShortcut");
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Error Renaming Button:")));
    EXPECT_TRUE(has(QStringLiteral("Songs/B.ZSQ")));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/Songs/C.ZSQ")), QByteArray("seq"));
}

// The No pass comes first on the same button, so the Yes pass also shows that a declined delete
// left the selection usable.
TEST_F(ButtonFileOpsTest, DeleteAskedNoKeepsAllAndYesTakesFilesEntriesAndHiddenMembers) {
    dialogs().answer(platform::vbNo);
    trigger("clkDeleteShortcut");
    EXPECT_TRUE(has(QStringLiteral("Songs/A.ZSQ")));
    EXPECT_EQ(at(keys, "K", "Songs"), QStringLiteral("A"));

    dialogs().answer(platform::vbYes);
    trigger("clkDeleteShortcut");
    for (const char* f : {"Songs/A.ZSQ", "Songs/A.UQF", "Songs/A.bmp"})
        EXPECT_FALSE(has(QLatin1String(f))) << f;
    // The first element spells out the tuple type, and the braces after it are converted to that
    // type. Both halves of the key link and of the timer are in the list.
    for (const auto& [f, s, k] : {std::tuple{keys, "K", "Songs"},
                                  {keys, "A", "Songs"},
                                  {status, "A", "Songs"},
                                  {timers, "Songs,A", "Active"},
                                  {timers, "07:05 PM,Monday", "Button"},
                                  {QStringLiteral("Songs/pageSetting.ini"), "A", "x"}})
        EXPECT_EQ(at(f, QLatin1String(s), QLatin1String(k)), QStringLiteral("-")) << s << " " << k;
    EXPECT_EQ(at(keys, "K", "Other"), QStringLiteral("C"));
    EXPECT_EQ(screen().model().returnButtonIndex(QStringLiteral("A")), 0);

    // A multi button takes the sequences of its hidden members with it, and
    // only those; a member name that leaves the show folder reaches nothing.
    std::vector<buttons::ButtonListRecord> members(4);
    // Type 99 marks a hidden member, whose sequence lies directly in the show folder and not on a
    // page. Member C keeps the default type and names a page, so it is an ordinary button that
    // must survive.
    members[0].name = QStringLiteral("X"), members[0].type = 99;
    members[1].name = QStringLiteral("Y"), members[1].type = 99;
    members[2].name = QStringLiteral("C"), members[2].page = QStringLiteral("Songs");
    members[3].name = QStringLiteral("../Keep"), members[3].type = 99;
    buttons::writeButtonList(show(QStringLiteral("Songs/Look.MUL")), members);
    // From the show folder "../Keep.zsq" resolves to Sequences/Keep.zsq, one level above Gig. The
    // file is really created there, so its survival below means something.
    for (const char* f : {"X.zsq", "X.UQF", "Y.zsq", "Y.UQF", "../Keep.zsq"})
        writeFile(QStringLiteral("Sequences/Gig/%1").arg(QLatin1String(f)), "seq");
    // Look.MUL was written to disk without the screen knowing, so the page is pressed again before
    // select() looks up its index.
    screen().model().pressActivePageButton();
    select("Look");
    dialogs().answer(platform::vbYes);
    trigger("clkDeleteShortcut");
    for (const char* f : {"Songs/Look.MUL", "X.zsq", "X.UQF", "Y.zsq", "Y.UQF"})
        EXPECT_FALSE(has(QLatin1String(f))) << f;
    EXPECT_TRUE(has(QStringLiteral("Songs/C.ZSQ")));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Sequences/Keep.zsq"))));
}

// The typed page name is cleaned; the page's buttons' keys, states and timers
// follow it; a second duplicate is refused with the existing target named.
TEST_F(ButtonFileOpsTest, RenamedPagesTakeTheirEntriesAndDuplicatesNeverOverwrite) {
    // A key can open a page as well: [P] PageName=Songs, with the way back under [Songs] Songs=P.
    // In that second entry the page's name is both section and key, so the rename must change both
    // parts.
    ini(keys, "P", "PageName", "Songs");
    ini(keys, "Songs", "Songs", "P");
    dialogs().answer(QStringLiteral("Show 1.5/Main"));
    trigger("clkRenamePage");
    // Dots become commas and the slash becomes an ampersand, so "Show 1.5/Main" ends up as one
    // folder and not as a folder inside another.
    const QString page = QStringLiteral("Show 1,5&Main");
    EXPECT_TRUE(QFileInfo(show(page)).isDir());
    EXPECT_FALSE(has(QStringLiteral("Songs")));
    EXPECT_EQ(screen().model().currentPage, page);
    EXPECT_EQ(at(keys, "K", page), QStringLiteral("A"));
    EXPECT_EQ(at(keys, "A", page), QStringLiteral("K"));
    EXPECT_EQ(at(keys, "K", "Songs"), QStringLiteral("-"));
    EXPECT_EQ(at(keys, "P", "PageName"), page);
    EXPECT_EQ(at(keys, page, page), QStringLiteral("P"));
    EXPECT_EQ(at(keys, "K", "Other"), QStringLiteral("C"));
    EXPECT_EQ(at(status, "A", page), QStringLiteral("on"));
    // The page name now contains a comma itself, which makes this section "Show 1,5&Main,A". Code
    // that cut such a name at its first comma would get the wrong page and button.
    EXPECT_EQ(at(timers, page + QStringLiteral(",A"), "Active"), QStringLiteral("True"));
    EXPECT_EQ(at(timers, "07:05 PM,Monday", "PageName"), page);

    // The first duplicate needs no answer. The second one aims at the same " Copy" folder, finds
    // it there and reports an error, which the queued OK closes.
    trigger("clkDuplicatePage");
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/") + page + QStringLiteral(" Copy/A.ZSQ")),
              QByteArray("seq"));
    EXPECT_EQ(at(keys, "K", page + QStringLiteral(" Copy")), QStringLiteral("-")) << "keys are not copied";
    dialogs().answer(platform::vbOK);
    trigger("clkDuplicatePage");
    EXPECT_TRUE(dialogs().texts().back().startsWith(QStringLiteral("Error Duplicating Page:")));
    EXPECT_TRUE(dialogs().texts().back().contains(QStringLiteral("exists")));
}

// The button starts without a bump entry, and the first toggle stores True, so a missing entry
// counts as off. Switching off stores the word False and does not remove the entry.
TEST_F(ButtonFileOpsTest, BumpTogglesTheStoredFlag) {
    trigger("clkBumpOption");
    EXPECT_EQ(at(QStringLiteral("Songs/pageSetting.ini"), "A", "bump"), QStringLiteral("True"));
    trigger("clkBumpOption");
    EXPECT_EQ(at(QStringLiteral("Songs/pageSetting.ini"), "A", "bump"), QStringLiteral("False"));
}

// The dialog opens from the menu with the button and every page; a move onto
// a same-named button asks first, and a move carries the button's entries.
TEST_F(ButtonFileOpsTest, MoveOntoASameNamedButtonAsksAndAMoveCarriesTheEntries) {
    services::buttonScreen().pressActivePageButton();
    screen().show();
    select("C");
    trigger("clkMoveShortcutPage");
    frmSequencePageOptions& d = frmSequencePageOptions::instance();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtSequenceName->text(), QStringLiteral("C"));
    // Songs is the page on screen, yet the dialog opens with the other page chosen as the target.
    EXPECT_EQ(d.chosenPage(), QStringLiteral("Other"));
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/move_copy_button.png");
    // Saving fails when the screenshot folder can't be written, and the test stops there.
    ASSERT_TRUE(d.grab().save(png));

    // The source gets contents of its own, because both C files held "seq" until now and an
    // overwrite would not have shown.
    writeFile(QStringLiteral("Sequences/Gig/Songs/C.ZSQ"), "songs C");
    dialogs().answer(platform::vbNo);
    d.cmdMove->click();
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Gig/Other/C.ZSQ")), QByteArray("seq")) << "No keeps it";

    select("A");
    trigger("clkMoveShortcutPage");
    d.choosePage(QStringLiteral("Other"));
    dialogs().answer(platform::vbYes);
    d.cmdMove->click();
    EXPECT_TRUE(has(QStringLiteral("Other/A.ZSQ")));
    EXPECT_TRUE(has(QStringLiteral("Other/A.UQF")));
    EXPECT_FALSE(has(QStringLiteral("Songs/A.ZSQ")));
    EXPECT_EQ(at(status, "A", "Other"), QStringLiteral("on"));
    EXPECT_EQ(at(timers, "Other,A", "Active"), QStringLiteral("True"));
    EXPECT_EQ(at(timers, "07:05 PM,Monday", "PageName"), QStringLiteral("Other"));
    // On Other the key already belongs to C, so the moved button gives up its key there instead of
    // taking it over. Its entry on Songs goes as well, while state and timer move along.
    EXPECT_EQ(at(keys, "K", "Other"), QStringLiteral("C")) << "K already presses C there";
    EXPECT_EQ(at(keys, "K", "Songs"), QStringLiteral("-"));
    // After the move the screen has switched to the target page.
    EXPECT_EQ(screen().model().currentPage, QStringLiteral("Other"));
}

} // namespace
