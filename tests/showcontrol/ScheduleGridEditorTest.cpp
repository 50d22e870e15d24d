// Editing the schedule grid in its cells: the choosers and what opening them
// fills in, the Start picker with the hundredths in the year's place, and the
// length a "Sequence Shortcut" row reads from its sequence file.
#include "showcontrol/media/MediaService.h"
#include "showcontrol/scheduler/ScheduleEditing.h"
#include "showcontrol/scheduler/ScheduleRunner.h"
#include "showcontrol/scheduler/Scheduler.h"
#include "showcontrol/scheduler/SchedulerService.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/ButtonScreen.h"
#include "core/services/Scheduler.h"
#include "platform/MediaControl.h"
#include "playback/engine/SequenceFile.h"
#include "shell/InstallSeams.h"
#include "shell/WindowRouter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

using namespace showcontrol;

namespace {

// A sequence file whose first records carry the given fade times; the
// first record holds the step count.
QByteArray sequenceWith(int steps, const std::vector<float>& times) {
    QByteArray out;
    for (size_t i = 0; i < times.size(); ++i) {
        zsq::SequenceRecord r;
        r.sceneTime = times[i];
        // The step count is given apart from the number of records, so a test can build a file
        // with records to spare or with too few.
        if (i == 0) r.stepCount = int16_t(steps);
        out += zsq::encode(r);
    }
    return out;
}

QStringList items(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

using ScheduleEditingTest = testsupport::ProgramFolderTest;

TEST_F(ScheduleEditingTest, ASequenceShortcutsLengthIsItsStepsFadeTimesFromTheFile) {
    // Three steps take 1.5 + 2.25 + 4.0 = 7.75 seconds; adding the fourth record's 9.0 would give
    // 16.75.
    writeFile(QStringLiteral("Sequences/Show/Page/three.zsq"), sequenceWith(3, {1.5f, 2.25f, 4.0f, 9.0f}));
    writeFile(QStringLiteral("Sequences/Show/Page/whole.zsq"), sequenceWith(2, {1.0f, 2.0f}));
    writeFile(QStringLiteral("Sequences/Show/Page/none.zsq"), sequenceWith(0, {5.0f}));
    writeFile(QStringLiteral("Sequences/Show/Page/short.zsq"), sequenceWith(5, {1.0f, 2.0f}));
    // This file does exist one level above Sequences, so the empty result for "..\\outside.zsq"
    // comes from its place and not from a missing file.
    writeFile(QStringLiteral("outside.zsq"), sequenceWith(1, {1.0f}));
    // The bytes are kept to show at the end that working out a length only reads the sequence
    // file.
    const QByteArray before = readFile(QStringLiteral("Sequences/Show/Page/three.zsq"));
    struct Case {
        const char* file;
        std::optional<QString> length;
    } cases[] = {
        {"Show\\Page\\three.zsq", QStringLiteral(" 7.75  secs")}, // the fourth record is no step
        {"Show\\Page\\whole.zsq", QStringLiteral(" 3.  secs")},
        {"Show\\Page\\none.zsq", QStringLiteral(" .  secs")},
        {"Show\\Page\\short.zsq", std::nullopt}, // steps beyond the file's end
        {"Show\\Page\\missing.zsq", std::nullopt},
        {"..\\outside.zsq", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::sequenceShortcutLength(QString::fromLatin1(c.file)), c.length) << c.file;
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Show/Page/three.zsq")), before);
}

TEST_F(ScheduleEditingTest, TheStartCellReadsByItsPlacesAndWritesBack) {
    const auto f = editing::startFields(QStringLiteral("12:34:56.78"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->hours, 12);
    EXPECT_EQ(f->minutes, 34);
    EXPECT_EQ(f->seconds, 56);
    EXPECT_EQ(f->hundredths, 78);
    EXPECT_EQ(editing::startText(*f), "12:34:56.78");
    EXPECT_FALSE(editing::startFields(QString()));
    // Each place is padded to two digits. Without the padding, 4 hundredths would be written as
    // ".4" and look like 40.
    EXPECT_EQ(editing::startText({1, 2, 3, 4}), "01:02:03.04");
}

// Drives the real schedule window against the one runner of the scheduler service. That runner
// outlives each test, so SetUp stops it and empties its rows, and TearDown clears the changed
// mark.
class ScheduleGridEditorTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        w = qobject_cast<Scheduler*>(shell::windowByName(win::scheduler));
        // A fatal failure here skips the test body, but TearDown still runs with w null, which is
        // why it checks the pointer first.
        ASSERT_NE(w, nullptr);
        w->resize(900, 420);
        w->show();
        runner().stop();
        runner().rows() = {};
    }
    void TearDown() override {
        if (w) {
            w->chooser()->hide();
            w->startPicker()->hide();
            w->hide();
        }
        runner().setScheduleChanged(false);
        ProgramFolderTest::TearDown();
    }
    static ScheduleRunner& runner() { return SchedulerService::service().runner(); }
    // The grid's signal is emitted directly, without a mouse event. Row and column count from 0
    // here, while the runner's rowFired and setRowFired count rows from 1.
    void click(int gridRow, int column) { emit w->grid()->cellClicked(gridRow, column); }
    Scheduler* w = nullptr;
};

TEST_F(ScheduleGridEditorTest, ChoosersOfferTheirListsAndFillTheRow) {
    struct Page : services::AbsentButtonScreen {
        QString currentPage() override { return QStringLiteral("Page"); }
    } page;
    testsupport::ScopedService<services::ButtonScreen> scoped(page);
    const QString show = ZLC1::showName;
    ZLC1::showName = QStringLiteral("Show");
    // The files are written as b, a, m. The choosers below must list a before b, and m.mul only
    // for the Multi Button row.
    writeFile(QStringLiteral("Sequences/Show/Page/b.zsq"), sequenceWith(1, {1.0f}));
    writeFile(QStringLiteral("Sequences/Show/Page/a.zsq"), sequenceWith(1, {1.0f}));
    writeFile(QStringLiteral("Sequences/Show/Page/m.mul"), QByteArray("x"));
    // Cells in column order: 0 type, 1 event, 2 trigger, 3 day, 4 start, 5 length, 6 playback. The
    // clicks below use these numbers.
    runner().rows() = {
        {"", "", "", "", "", "", ""},
        {"Stop Playback", "", "Media Time", "", "00:00:01.00", "", "2"},
        {"Sequence Button", "", "", "", "", "", ""},
        {"Multi Button", "", "Manual", "", "", "", ""},
        {"Set Volume Level", "", "", "", "", "", ""},
    };
    // Assigning through rows() goes straight into the runner's data and tells nobody, so the
    // change is announced by hand before the grid is used.
    runner().onChanged();

    click(0, 0);
    EXPECT_TRUE(w->chooser()->isVisible());
    EXPECT_EQ(items(w->chooser()), editing::chooserItems(0));
    EXPECT_EQ(w->chooser()->currentText(), "");
    EXPECT_EQ(runner().rows()[0].playback, "1"); // opening sets it, nothing chosen
    click(0, 0);
    EXPECT_FALSE(w->chooser()->isVisible()); // a second click hides it
    EXPECT_EQ(runner().rows()[0].eventType, "");
    click(0, 0);
    // Opening the chooser has already written to the row, so the mark is cleared here to show that
    // the commit sets it by itself.
    runner().setScheduleChanged(false);
    // The number is an index into the chooser's items. Item 0 is the blank one, so 1 is the first
    // real type.
    w->commitChoice(1);
    EXPECT_EQ(runner().rows()[0].eventType, "Sequence Button");
    EXPECT_FALSE(w->chooser()->isVisible());
    EXPECT_TRUE(runner().scheduleChanged());

    // Event To Execute of button rows: the page's files; an empty Trigger
    // follows the row above, or is Relative Time under the header.
    click(0, 1);
    EXPECT_EQ(items(w->chooser()), (QStringList{"", "Show\\Page\\a.zsq", "Show\\Page\\b.zsq"}));
    EXPECT_EQ(runner().rows()[0].trigger, "Relative Time");
    w->commitChoice(2);
    EXPECT_EQ(runner().rows()[0].eventToExecute, "Show\\Page\\b.zsq");
    click(2, 1);
    // The row had no trigger and took "Media Time" from the Stop Playback row directly above it.
    EXPECT_EQ(runner().rows()[2].trigger, "Media Time");
    EXPECT_EQ(runner().rows()[2].playback, "1");
    click(3, 1);
    EXPECT_EQ(items(w->chooser()), (QStringList{"", "Show\\Page\\m.mul"}));
    EXPECT_EQ(runner().rows()[3].trigger, "Manual"); // its own is kept
    // A Multi Button row gets "N/A" where the sequence rows got playback 1.
    EXPECT_EQ(runner().rows()[3].playback, "N/A");
    click(4, 1);
    EXPECT_EQ(w->chooser()->count(), 100);
    EXPECT_EQ(w->chooser()->currentText(), "1");
    click(1, 1);
    // Stop Playback has nothing to execute, so its list is one fixed text without the blank first
    // item.
    EXPECT_EQ(items(w->chooser()), (QStringList{"Not Applicable"}));

    click(1, 3);
    EXPECT_EQ(items(w->chooser()).mid(0, 2), (QStringList{"", "Sunday"}));
    click(1, 6);
    EXPECT_TRUE(w->chooser()->isVisible());
    EXPECT_EQ(items(w->chooser()).mid(0, 3), (QStringList{"", "All Playbacks", "1"}));
    click(1, 2);
    w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/scheduler-chooser.png"));
    // The item is looked up by its text, so the test does not depend on where "Loop" stands in the
    // trigger list.
    w->commitChoice(items(w->chooser()).indexOf("Loop"));
    EXPECT_EQ(runner().rows()[1].trigger, "Loop");
    ZLC1::showName = show;
}

TEST_F(ScheduleGridEditorTest, TheStartPickerWritesTheCellAndLetsTheRowFireAgain) {
    runner().rows() = {{"Stop Playback", "", "Relative Time", "", "12:34:56.78", "", "1"}};
    runner().onChanged();
    // Marked as fired by hand, so the test can tell showing the picker, which must keep the mark,
    // from editing in it, which must clear it.
    runner().setRowFired(1, true);
    click(0, 4);
    QDateTimeEdit* p = w->startPicker();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(w->chooser()->isVisible());
    EXPECT_EQ(p->time(), QTime(12, 34, 56));
    // The hundredths travel as a year after 2000: .78 is shown as 2078, and setting 2079 below
    // writes .79 back.
    EXPECT_EQ(p->date().year(), 2078);
    EXPECT_TRUE(runner().rowFired(1)); // showing it changes nothing
    w->grab().save(testsupport::screenshotFolder() + QStringLiteral("/scheduler-picker.png"));
    p->setDate(QDate(2079, 1, 1));
    EXPECT_EQ(runner().rows()[0].start, "12:34:56.79");
    EXPECT_FALSE(runner().rowFired(1));

    // Delete sets the whole start to zero and leaves the picker open for the next key.
    QTest::keyClick(p, Qt::Key_Delete);
    EXPECT_EQ(runner().rows()[0].start, "00:00:00.00");
    // The answer is set before the key is pressed, because the question comes up while the key is
    // being handled. Yes adds a row, No does not, and the picker closes either way.
    dialogs().answer(platform::vbYes);
    QTest::keyClick(p, Qt::Key_Return);
    EXPECT_EQ(runner().rows().size(), 2u);
    EXPECT_FALSE(p->isVisible());
    click(0, 4);
    dialogs().answer(platform::vbNo);
    QTest::keyClick(p, Qt::Key_Return);
    EXPECT_EQ(runner().rows().size(), 2u);
    EXPECT_FALSE(p->isVisible());
}

TEST_F(ScheduleGridEditorTest, ChoosingASequenceShortcutFillsItsLengthFromTheFile) {
    writeFile(QStringLiteral("Sequences/Show/Page/steps.zsq"), sequenceWith(2, {1.25f, 2.0f}));
    runner().rows() = {{"Sequence Shortcut", "", "Manual", "", "", "0:10", "1"}};
    runner().onChanged();
    click(0, 1);
    // The path is appended by hand, so the last index picks it whatever the list offers for this
    // type.
    w->chooser()->addItem(QStringLiteral("Show\\Page\\steps.zsq"));
    w->commitChoice(w->chooser()->count() - 1);
    EXPECT_EQ(runner().rows()[0].eventToExecute, "Show\\Page\\steps.zsq");
    // 1.25 + 2.0 = 3.25 replaces the "0:10" that the row started with.
    EXPECT_EQ(runner().rows()[0].length, " 3.25  secs");
    // Reading the length also leaves the full path of the sequence in this global.
    EXPECT_EQ(ZLC1::currentFilePath, file(QStringLiteral("Sequences/Show/Page/steps.zsq")));
    // A file that cannot be read leaves the Length and still commits.
    click(0, 1);
    w->chooser()->addItem(QStringLiteral("Show\\Page\\gone.zsq"));
    w->commitChoice(w->chooser()->count() - 1);
    EXPECT_EQ(runner().rows()[0].eventToExecute, "Show\\Page\\gone.zsq");
    EXPECT_EQ(runner().rows()[0].length, " 3.25  secs");
}

TEST(ScheduleEditing, AMediaLengthIsWholeMinutesAndSecondsRoundedToTheEven) {
    // Halves go to the even second: 90.5 becomes 90 and 61.5 becomes 62. Rounding comes before the
    // split into minutes, so 59.6 gives "01:00" and not "00:60", and 3599.5 gives 60 minutes with
    // no hours place.
    const std::pair<double, const char*> cases[] = {
        {200.4, "03:20"}, {90.5, "01:30"},   {59.6, "01:00"},
        {0.4, "00:00"},   {3599.5, "60:00"}, {61.5, "01:02"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(editing::mediaLengthText(seconds), QString::fromLatin1(text)) << seconds;
}

// A player that learns an item's length when the test says so, as a real
// back end does a moment after loading.
struct LengthControl : platform::MediaControl {
    State s = State::stopped;
    QString src;
    // Opening accepts any path without reading it and leaves the state stopped, so the test can
    // tell a loaded item from a playing one.
    bool open(const QString& path) override {
        src = path;
        return true;
    }
    void play() override { s = State::playing; }
    void pause() override {}
    void stop() override {
        src.clear();
        s = State::stopped;
    }
    State state() const override { return s; }
    double position() const override { return 0; }
    void setPosition(double) override {}
    QString source() const override { return src; }
    QWidget* view() override { return nullptr; }
    void setViewVisible(bool) override {}
};

TEST_F(ScheduleGridEditorTest, AChosenMediaFileFillsItsLengthFromThePlayerThatIsFree) {
    MediaService& media = MediaService::service();
    // These pointers only watch. The controls belong to whoever receives the unique_ptr, so the
    // list must be emptied once the media service has let them go.
    std::vector<LengthControl*> controls;
    media.setControlFactory([&](QWidget*) {
        auto c = std::make_unique<LengthControl>();
        controls.push_back(c.get());
        return c;
    });
    const QString show = ZLC1::showName;
    ZLC1::showName = QStringLiteral("Show");
    writeFile(QStringLiteral("Palettes/Show/Misc3/song.mp3"), QByteArray("ID3"));
    writeFile(QStringLiteral("Palettes/Show/Misc3/other.mp3"), QByteArray("ID3"));
    const QString song = file(QStringLiteral("Palettes/Show/Misc3/song.mp3"));
    const QString other = file(QStringLiteral("Palettes/Show/Misc3/other.mp3"));
    ASSERT_TRUE(media.player(1).start(other)); // player 1 plays the show
    // Controls are made on demand: one player in use means one control, and a second appears only
    // when the length is wanted.
    ASSERT_EQ(controls.size(), 1u);
    runner().rows() = {{"Start Media File", "", "Relative Time", "", "", "", ""}};
    runner().onChanged();

    // Clicking the event cell of a media row asks for a file instead of opening a chooser, so the
    // answer has to be waiting before the click.
    dialogs().answer(song);
    click(0, 1);
    ASSERT_EQ(controls.size(), 2u);
    LengthControl& second = *controls[1];
    EXPECT_EQ(second.src, song);                        // loaded into player 2
    EXPECT_EQ(second.s, LengthControl::State::stopped); // and not played
    EXPECT_EQ(controls[0]->src, other);                 // player 1 goes on undisturbed
    EXPECT_EQ(controls[0]->s, LengthControl::State::playing);
    EXPECT_EQ(runner().rows()[0].length, ""); // the length is not known yet
    ASSERT_TRUE(second.onDuration);
    // 200.4 rounds to 200 seconds, which is 3 minutes 20.
    second.onDuration(200.4);
    EXPECT_EQ(runner().rows()[0].eventToExecute, song);
    EXPECT_EQ(runner().rows()[0].length, "03:20");
    EXPECT_EQ(runner().rows()[0].playback, "1");
    // Ten seconds would read "00:10", so the unchanged text shows that the second report is
    // ignored.
    second.onDuration(10); // told again, the row keeps its length
    EXPECT_EQ(runner().rows()[0].length, "03:20");

    // A file outside the program's folders is opened by no player.
    media.reset();
    // The reset has dropped the old controls. The list would otherwise hold dead pointers, and the
    // loop below reads through each entry.
    controls.clear();
    const QString outside = QDir::temp().filePath(QStringLiteral("corvanta-outside.mp3"));
    {
        // The inner block closes the file before the click, so its bytes are on disk by then.
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ID3");
    }
    dialogs().answer(outside);
    click(0, 1);
    // The row still takes the path. Only the length is not looked up, so the earlier "03:20"
    // stays.
    EXPECT_EQ(runner().rows()[0].eventToExecute, outside);
    EXPECT_EQ(runner().rows()[0].length, "03:20");
    for (const LengthControl* c : controls)
        EXPECT_TRUE(c->src.isEmpty());
    QFile::remove(outside);
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("is not known"));

    // The factory set above refers to the local list of controls, so it must be replaced before
    // the test returns. The reset then drops the players made with it.
    media.setControlFactory([](QWidget* p) { return platform::makeMediaControl(p); });
    media.reset();
    ZLC1::showName = show;
}

// The button screen turning its page refills the open chooser of a visible
// schedule window, with every button of the page and no empty first item.
TEST_F(ScheduleGridEditorTest, TurningTheButtonScreensPageRefillsTheChooser) {
    struct Page : services::AbsentButtonScreen {
        // A plain member instead of a fixed text, so the test can turn the page between two calls.
        QString page = QStringLiteral("One");
        QString currentPage() override { return page; }
    } screen;
    testsupport::ScopedService<services::ButtonScreen> scoped(screen);
    const QString show = ZLC1::showName;
    ZLC1::showName = QStringLiteral("Show");
    writeFile(QStringLiteral("Sequences/Show/One/a.zsq"), sequenceWith(1, {1.0f}));
    writeFile(QStringLiteral("Sequences/Show/Two/first.zsq"), sequenceWith(1, {1.0f}));
    writeFile(QStringLiteral("Sequences/Show/Two/second.zsq"), sequenceWith(1, {1.0f}));
    runner().rows() = {{"Sequence Button", "", "Relative Time", "", "", "", "5"}};
    runner().onChanged();
    click(0, 1);
    EXPECT_EQ(items(w->chooser()), (QStringList{"", "Show\\One\\a.zsq"}));
    screen.page = QStringLiteral("Two");
    services::scheduler().listButtonsForCurrentPage();
    // With no blank item in front, the first button of the new page becomes the current choice.
    // The row's playback also goes from 5 to 1.
    EXPECT_EQ(items(w->chooser()), (QStringList{"Show\\Two\\first.zsq", "Show\\Two\\second.zsq"}));
    EXPECT_EQ(w->chooser()->currentText(), "Show\\Two\\first.zsq");
    EXPECT_EQ(runner().rows()[0].playback, "1");
    // A hidden window is left alone.
    w->hide();
    // Page One has a single button, so a refill would leave one item. The count of two shows that
    // the list was not touched.
    screen.page = QStringLiteral("One");
    services::scheduler().listButtonsForCurrentPage();
    EXPECT_EQ(w->chooser()->count(), 2);
    ZLC1::showName = show;
}

} // namespace
