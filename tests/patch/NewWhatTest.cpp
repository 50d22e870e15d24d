/*
 * Tests the patch dialog, the channel map helpers behind it and the code that moves levels inside
 * sequence files. The patch data is global, so patchshow::resetState() runs before a test builds
 * its own fixtures, and the dialog is one shared instance that the test classes load and unload.
 * Message boxes are scripted: the answer is queued with dialogs().answer() before the action that
 * raises the box, and the texts shown are collected in dialogs().texts() and compared afterwards.
 * Tests of sequence files build the binary data with sequenceFile() and then check single bytes by
 * record and channel.
 */
#include "patch/NewWhat.h"

#include "core/services/PatchStage.h"
#include "support/PatchShow.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include "core/ZLC1.h"
#include "fixtures/Light_Editor.h"
#include "patch/PatchMap.h"
#include "patch/SequenceDataMove.h"
#include "platform/Files.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

TEST(NewWhatLookups, DecimalToBinaryPadsToEightDigitsAndDipSwitchesReadItsBits) {
    // The width of eight is a minimum and not a limit: 5 is padded to 00000101, while 256 and 512
    // need nine and ten digits and must come back whole.
    const std::pair<qint32, const char*> cases[] = {
        {0, "00000000"},    {1, "00000001"},    {5, "00000101"},    {255, "11111111"},
        {256, "100000000"}, {511, "111111111"}, {512, "1000000000"}};
    for (auto [n, bits] : cases) {
        qint32 v = n;
        EXPECT_EQ(NewWhat::decimaltobinary(v), QString::fromLatin1(bits)) << n;
    }
    // 300 = 4 + 8 + 32 + 256; 512 shows no switch on.
    std::vector<int> on;
    for (int s = 1; s <= 9; ++s)
        if (patchmap::dipSwitchOn(300, s)) on.push_back(s);
    EXPECT_EQ(on, (std::vector<int>{3, 4, 6, 9}));
    // The nine switches cover the bits 1 to 256. 512 is the tenth bit, so its lower nine bits are
    // all 0 and the loop finds every switch off.
    for (int s = 1; s <= 9; ++s)
        EXPECT_FALSE(patchmap::dipSwitchOn(512, s));
}

TEST(NewWhatLookups, FreeViewSlotIsTheFirstEmptyEntryAmongTheFixtures) {
    patchshow::resetState();
    // With no fixtures patched the answer is slot 1, which is a different result from the 0
    // returned further down when the entries of all 20 fixtures are taken.
    EXPECT_EQ(patchmap::findFreeViewSlot(), 1);
    numberOfFixtures = 20;
    for (int v = 1; v <= 20; ++v)
        viewNames(v) = QStringLiteral("M%1").arg(v);
    EXPECT_EQ(patchmap::findFreeViewSlot(), 0);
    // A gap in the middle has to be found again, so slot numbers freed by a removal are reused:
    // entry 7 is empty here and 7 comes back, although 8 to 20 are still named.
    viewNames(7).clear();
    EXPECT_EQ(patchmap::findFreeViewSlot(), 7);
}

TEST(NewWhatLookups, LastIconOnTheBottomRowIsTheRightmostOfTheLowestVisible) {
    patchshow::resetState();
    numberOfFixtures = 4;
    struct Icon {
        bool visible;
        qint32 top, left;
    };
    // Entry 0 is a dummy, so that the index equals the icon number. Icons 2 and 3 share the lowest
    // visible row at top 900, and 3 wins with left 700 against 300. Icon 4 lies lower still but is
    // hidden, so it must not count.
    const Icon icons[] = {{}, {true, 100, 50}, {true, 900, 300}, {true, 900, 700}, {false, 5000, 900}};
    auto& ic = patchmap::iconPlaces();
    // The count includes the dummy at index 0: five entries stand for icons 1 to 4, the same four
    // that numberOfFixtures announces.
    ic.count = [] { return 5; };
    ic.visible = [&](qint32 i) { return icons[i].visible; };
    ic.top = [&](qint32 i) { return icons[i].top; };
    ic.left = [&](qint32 i) { return icons[i].left; };
    EXPECT_EQ(patchmap::findLastIconOnBottomRow(), 3);
    // Without fixtures the answer is 0, even though the icon places still describe visible icons.
    numberOfFixtures = 0;
    EXPECT_EQ(patchmap::findLastIconOnBottomRow(), 0);
}

// A sequence file of S steps in U universes; level of channel c (1..512) of
// universe u in step s is `level(u, s, c)`.
QByteArray sequenceFile(int steps, int universes, const std::function<int(int, int, int)>& level) {
    // Each universe has one record per step and one closing ownership record, and after all
    // universes come another steps + 1 records. For 3 steps and 2 universes that is 2 * 4 + 4 = 12
    // records of 608 bytes, or 7296 bytes.
    const int records = universes * (steps + 1) + steps + 1;
    QByteArray b(records * sequencemove::recordSize, '\0');
    // Records are counted from 1 here, as are steps, universes and channels, so one is taken off
    // for the byte offset.
    auto rec = [&](int n) { return b.data() + (n - 1) * sequencemove::recordSize; };
    // Universe u takes the records (u - 1) * (steps + 1) + 1 onwards. With 3 steps, universe 2 has
    // its steps in records 5 to 7 and its ownership mask in record 8. The mask marks channels 1 to
    // 5 with 255 whatever `level` returns. Levels are stored as one byte, so `level` has to stay
    // within 0 to 255.
    for (int u = 1; u <= universes; ++u)
        for (int s = 1; s <= steps + 1; ++s)
            for (int c = 1; c <= 512; ++c)
                rec((u - 1) * (steps + 1) + s)[c - 1] =
                    char(s <= steps ? level(u, s, c) : (c <= 5 ? 255 : 0));
    // The step count sits in the first record and the universe count in the very last one, both
    // little endian. A reader has to get both right before it can tell where a universe begins.
    qToLittleEndian<qint16>(qint16(steps), rec(1) + 516);
    qToLittleEndian<qint32>(universes, rec(records) + 574);
    return b;
}

TEST(SequenceDataMove, LevelsAndOwnershipOfTheUniverseMoveAndTheOldPlacesClear) {
    // The level encodes its own place, so a value that lands in the wrong record or channel is
    // recognised: universe 2, step 3, channel 5 holds 235, which still fits a byte. Channel 200
    // holds 7 as a bystander outside both ranges.
    const QByteArray file = sequenceFile(
        3, 2, [](int u, int s, int c) { return c <= 5 ? u * 100 + s * 10 + c : (c == 200 ? 7 : 0); });
    EXPECT_EQ(file.size(), 7296);
    // The arguments are the old start, the new start, the new last channel and the universe. The
    // last channel is inclusive, so 100 to 104 moves five channels, 1 to 5.
    const QByteArray moved = sequencemove::moveLevels(file, 1, 100, 104, 2);
    // Goes through quint8 because char may be signed, in which case 235 would read as a negative
    // number.
    auto at = [&](const QByteArray& b, int record, int channel) {
        return int(quint8(b[(record - 1) * sequencemove::recordSize + channel - 1]));
    };
    // Records 4 + s are the steps of universe 2. Step 1 of channel 1 holds 211 and has to turn up
    // at channel 100 of record 5, while channel 1 of that record reads 0.
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(at(moved, 4 + s, 99 + c), 200 + s * 10 + c);
            EXPECT_EQ(at(moved, 4 + s, c), 0);
            EXPECT_EQ(at(moved, s, c), 100 + s * 10 + c) << "universe 1 keeps its levels";
        }
    EXPECT_EQ(at(moved, 8, 100), 255) << "the ownership mask follows";
    EXPECT_EQ(at(moved, 8, 1), 0);
    EXPECT_EQ(at(moved, 6, 200), 7);
    // The first eight records belong to the two universes, so everything from byte 8 * 608 on must
    // be identical to the input.
    EXPECT_EQ(moved.mid(8 * 608), file.mid(8 * 608)) << "timing and closing records are untouched";

    // Three inputs whose size and contents disagree: 7000 bytes is no whole number of 608-byte
    // records, five claimed universes of 3 steps would need 24 records where there are 12, and the
    // empty array has no record to read a count from. Each has to throw and not return partly
    // moved data.
    QByteArray claimsMore = file;
    qToLittleEndian<qint32>(5, claimsMore.data() + 11 * 608 + 574);
    for (const QByteArray& bad : {file.left(7000), claimsMore, QByteArray()})
        EXPECT_THROW(sequencemove::moveLevels(bad, 1, 100, 104, 2), platform::Error);
}

// Overlapping moves take the old range whole: the moved levels win where the
// ranges overlap, and only the uncovered old channels read 0.
TEST(SequenceDataMove, OverlappingMovesKeepEveryMovedLevelInBothDirections) {
    // One move goes up, one goes down and one stays in place. A channel by channel copy in a fixed
    // direction would overwrite levels it has yet to read in one of the first two. The third would
    // be wiped if the old range were cleared after the new one is written.
    const struct { long oldStart, newStart; } cases[] = {{1, 3}, {10, 8}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.oldStart).arg(c.newStart).toStdString());
        // Six levels 11..16 at the old place in every step.
        const QByteArray file = sequenceFile(2, 1, [&](int, int, int ch) {
            return ch >= c.oldStart && ch < c.oldStart + 6 ? int(10 + ch - c.oldStart + 1) : 0;
        });
        const QByteArray moved = sequencemove::moveLevels(file, c.oldStart, c.newStart, c.newStart + 5, 1);
        // For 1 -> 3 the channels 3 to 8 must read 11 to 16 and the channels 1 and 2 must read 0.
        // For 10 -> 8 the levels sit at 8 to 13, and 14 and 15 are the ones left empty.
        for (int record = 1; record <= 2; ++record)
            for (long ch = 1; ch <= 20; ++ch) {
                const int level =
                    int(quint8(moved.at(qsizetype((record - 1) * sequencemove::recordSize + ch - 1))));
                const bool inNew = ch >= c.newStart && ch < c.newStart + 6;
                EXPECT_EQ(level, inNew ? int(10 + ch - c.newStart + 1) : 0)
                    << "record " << record << " ch " << ch;
            }
    }
}

TEST(PatchMapMove, OverlappingMovesCarryEveryChannelInBothDirections) {
    const struct { qint32 oldStart, newStart; } cases[] = {{1, 3}, {10, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.oldStart).arg(c.newStart).toStdString());
        patchshow::resetState();
        const QStringList roles = {QStringLiteral("pan"), QStringLiteral("tilt"),  QStringLiteral("dimmer"),
                                   QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
        // Every channel gets a distinct role and strobe rate, so a shifted or doubled channel
        // shows up, and just the second one is inverted. The fixture name is set on the first
        // channel alone, as the name marks where a fixture starts.
        for (qint32 j = 0; j < 6; ++j) {
            channelProperty(c.oldStart + j) = roles[j];
            channelFixtureType(c.oldStart + j) = QStringLiteral("Wash");
            strobeRateHigh(c.oldStart + j) = qint16(200 + j);
            channelInvert(c.oldStart + j) = j == 1;
        }
        channelFixtureName(c.oldStart) = QStringLiteral("Wash 1");
        patchmap::moveFixtureChannels(c.oldStart, c.newStart, 6);
        // Looks past both ranges on purpose. A vacated channel must go back to its empty state,
        // which is the role "none" and not an empty string, with no type, name, strobe rate or
        // inversion left over.
        for (qint32 ch = 1; ch <= 20; ++ch) {
            SCOPED_TRACE(ch);
            const qint32 j = ch - c.newStart;
            if (j >= 0 && j < 6) {
                EXPECT_EQ(channelProperty(ch), roles[j]);
                EXPECT_EQ(channelFixtureType(ch), QStringLiteral("Wash"));
                EXPECT_EQ(strobeRateHigh(ch), 200 + j);
                EXPECT_EQ(channelInvert(ch), j == 1);
                EXPECT_EQ(channelFixtureName(ch), j == 0 ? QStringLiteral("Wash 1") : QString());
            } else {
                EXPECT_EQ(channelProperty(ch), QStringLiteral("none"));
                EXPECT_EQ(channelFixtureType(ch), QString());
                EXPECT_EQ(strobeRateHigh(ch), 0);
                EXPECT_FALSE(channelInvert(ch));
                EXPECT_EQ(channelFixtureName(ch), QString());
            }
        }
    }
}

// Runs the dialog against a made-up profile editor. The dialog asks its editor through function
// objects, so the tests can switch the editor's visibility or its profile without opening the real
// one. The profile has five channels, which is where the starts 1, 6 and 11 and the limit of 508
// in the tests come from.
class NewWhatTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        patchshow::resetState();
        editorShown = true;
        cls = patchshow::profile(QStringLiteral("Mover"),
                                 {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer"),
                                  QStringLiteral("red"), QStringLiteral("gobo")});
        // The seams are set before Form_Load(), so that loading already sees the test profile.
        // They read the members at the time of the call, so a test that changes editorShown later
        // affects the next redraw without setting anything again.
        auto& ed = NewWhat::editor();
        ed.visible = [this] { return editorShown; };
        ed.profile = [this] { return cls; };
        ed.setClassName = [](const QString&) {};
        ed.unload = [] {};
        w = &NewWhat::instance();
        // The instance is shared between tests, so a view-only state left by an earlier one has to
        // be reset before the form loads.
        w->myState = 0;
        w->Form_Load();
    }
    void TearDown() override {
        w->Form_Unload();
        ProgramFolderTest::TearDown();
    }
    // Patches `count` movers at `start` through the patch operation.
    void patchMovers(int start, int count) {
        // The patch operation reports its result in a message box, so an answer is queued first.
        // That text stays first in the list, which is why tests that patch movers this way compare
        // from texts().mid(1).
        dialogs().answer(platform::vbOK);
        patchop::newOKbutton(patchshow::request(start, count), cls);
        patchmap::refreshLoadedFixtureTypes();
    }
    NewWhat* w = nullptr;
    bool editorShown = true;
    patchop::Profile cls;
};

TEST_F(NewWhatTest, MapShowsFreePatchedAndStartChannelsAndSearchesTheNextFreeStart) {
    patchMovers(1, 2);
    w->displayChannelBoxes();
    // Box colours carry blue in the high byte and red in the low one: 0xFF0000 is the blue that
    // the grabbed picture below shows as QColor(0, 0, 255), and 0x0000FF is red.
    EXPECT_EQ(w->boxBackColour(1), 0xFF0000); // start: blue
    EXPECT_EQ(w->boxTextColour(1), 0xFFFFFF);
    EXPECT_EQ(w->channel[1]->toolTip(), QStringLiteral("Mover 1 pan"));
    EXPECT_EQ(w->boxBackColour(2), 0x808080); // patched: grey
    EXPECT_EQ(w->boxBackColour(6), 0xFF0000);
    EXPECT_EQ(w->boxBackColour(11), 0xE0E0E0); // free
    // Two movers of five channels fill 1 to 10, so the redraw itself writes 11 into the start box.
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("11"));
    EXPECT_TRUE(w->newOKbutton->isEnabled());
    EXPECT_FALSE(w->lblChangeStartChannel->isVisibleTo(w));

    // What the operator sees.
    w->show();
    const QImage shot = w->grab().toImage();
    EXPECT_TRUE(shot.save(testsupport::screenshotFolder() + QStringLiteral("/patch-dialog.png")));
    // The colours are compared exactly, so the sampled point must miss the digits painted in the
    // box; it lies 6 pixels to the right of the centre. geometry() is relative to the box's
    // parent, so using it on the dialog's picture relies on the boxes being placed in dialog
    // coordinates.
    auto centre = [&](int i) {
        return shot.pixelColor(w->channel[size_t(i)]->geometry().center() + QPoint(6, 0));
    };
    EXPECT_EQ(centre(1), QColor(0, 0, 255));
    EXPECT_EQ(centre(3), QColor(128, 128, 128));
    EXPECT_EQ(centre(40), QColor(224, 224, 224));
    // Each box shows its channel number, dark on a free box, white on a start.
    auto inks = [&](int i, const QColor& ink) {
        // Leaves out a two pixel rim so that the border does not count as ink. A pixel counts when
        // its lightness is within 60 of the ink. Pure blue has 127 and is not taken for white, but
        // the free grey of 224 would be, so white is looked for on a start box and black on a free
        // one.
        const QRect r = w->channel[size_t(i)]->geometry().adjusted(2, 2, -2, -2);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (std::abs(shot.pixelColor(x, y).lightness() - ink.lightness()) < 60) ++n;
        return n;
    };
    EXPECT_GT(inks(40, Qt::black), 0);
    EXPECT_GT(inks(1, Qt::white), 0);
}

// The steppers beside the number boxes are drawn as two arrows and step the
// number in their box; the matrix steppers make the quantity width x height.
TEST_F(NewWhatTest, UpDownsShowArrowsAndStepTheirBoxes) {
    w->show();
    for (UpDown* u : {w->UpDown1, w->UpDown2, w->UpDownX, w->UpDownY}) {
        const QImage img = u->grab().toImage();
        ASSERT_FALSE(img.isNull());
        // The lower half takes the remaining rows when the height is odd, so no row is dropped
        // between the two.
        for (const QRect half : {QRect(0, 0, img.width(), img.height() / 2),
                                 QRect(0, img.height() / 2, img.width(), img.height() - img.height() / 2)}) {
            // The arrow: dark pixels in the middle of each half.
            const QRect middle =
                QRect(0, 0, half.width() / 2, half.height() / 2)
                    .translated(half.left() + half.width() / 4, half.top() + half.height() / 4);
            // The inspected area is the middle half in both directions, away from the frame. A
            // dark border can therefore not pass for an arrow.
            int dark = 0;
            for (int y = middle.top(); y <= middle.bottom(); ++y)
                for (int x = middle.left(); x <= middle.right(); ++x)
                    if (img.pixelColor(x, y).lightness() < 100) ++dark;
            EXPECT_GT(dark, 0) << u->objectName().toStdString();
        }
    }
    w->Text1[0]->setText(QStringLiteral("7"));
    w->UpDown2->upButton()->click();
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("8"));
    // UpDown1 steps the quantity, which is 1 after loading. One step up and two down end at 0, so
    // the stepper goes below one fixture.
    w->UpDown1->upButton()->click();
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("2"));
    w->UpDown1->downButton()->click();
    w->UpDown1->downButton()->click();
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("0"));

    w->txtX->setText(QStringLiteral("4"));
    w->UpDownX->setValue(4);
    // The height goes from 1 to 2 and the quantity follows as 4 * 2 = 8. While the matrix sets the
    // quantity, its own stepper is disabled so that the two cannot disagree.
    w->UpDownY->upButton()->click();
    EXPECT_EQ(w->txtY->text(), QStringLiteral("2"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("8"));
    EXPECT_TRUE(w->chkMatrix->isChecked());
    EXPECT_FALSE(w->UpDown1->isEnabled());
}

// The check waits for the press: typing or a redraw asks nothing, the press
// says how far the batch reaches and leaves the dialog as it was.
TEST_F(NewWhatTest, ABatchPastTheLastChannelIsToldOnThePressAndAddUniverseMakesItFit) {
    w->Text1[1]->setText(QStringLiteral("120")); // 600 channels
    w->displayChannelBoxes();
    EXPECT_TRUE(dialogs().texts().isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->lblChangeStartChannel->isVisibleTo(w));
    EXPECT_TRUE(w->newOKbutton->isEnabled()) << "the press tells why";
    dialogs().answer(platform::vbOK);
    w->newOKbutton->click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral(
                                     "Please add More Universes to Patch This Amount Of Fixtures: 120 "
                                     "Mover(s) from Universe 1 channel 1 reach Universe 2; the show has 1 "
                                     "universe.")});
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("120"));

    w->cmdAddUniverse_Click();
    // A universe has 512 channels. The 120 movers are not laid end to end across the boundary: 102
    // of them end at channel 510, the last two channels stay empty and the other 18 start afresh
    // in universe 2.
    EXPECT_EQ(numberOfChannels, 1024);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->newOKbutton->isEnabled());
    EXPECT_FALSE(w->lblChangeStartChannel->isVisibleTo(w));
    EXPECT_TRUE(w->checkPatchFits()) << "102 movers in universe 1, 18 in universe 2";

    w->cmdAddUniverse_Click();
    EXPECT_EQ(numberOfChannels, 1536);
    ASSERT_EQ(w->cmgUniverseComboListBox->count(), 3);
    EXPECT_EQ(w->cmgUniverseComboListBox->itemText(2), QStringLiteral("Universe 3"));
    EXPECT_EQ(w->cmgUniverseComboListBox->currentIndex(), 0);
    // The list is back at universe 1: the dialog says what was added.
    EXPECT_TRUE(w->Label2->text().startsWith(QStringLiteral("Universe 3 added")))
        << w->Label2->text().toStdString();
}

// Typed with real keys: no message box comes up while typing to take the
// next key; the press refuses a batch past the show's end or a start from
// which the first fixture would run into the next universe, with the
// numbers as typed left in their boxes.
TEST_F(NewWhatTest, TypedCountsAndStartsAreCheckedOnThePress) {
    w->show();
    QApplication::setActiveWindow(w);
    // Selecting the old text makes the first key replace it, so the box passes through every
    // partial number, such as 1, 12 and 120 on the way to 1200. None of them may raise a message.
    auto type = [](QLineEdit* box, const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    // With 102 movers to a universe, eleven universes hold 1122, so 1200 reach into the twelfth.
    // In the second case a mover at 510 would need the channels 510 to 514, and the highest start
    // that fits is 512 - 5 + 1 = 508.
    const struct {
        const char *count, *start, *message;
    } cases[] = {
        {"1200", "1",
         "Please add More Universes to Patch This Amount Of Fixtures: 1200 Mover(s) from Universe 1 channel "
         "1 "
         "reach Universe 12; the show has 1 universe."},
        {"1", "510",
         "A Mover has 5 channels: from Universe 1 channel 510 it would run into Universe 2, and no interface "
         "can "
         "feed one fixture from two universes. Please start it at channel 508 or lower, or at channel 1 of "
         "Universe 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The list of texts grows over the whole test, so the count before typing separates the
        // messages of this pass from those of the previous one.
        const qsizetype before = dialogs().texts().size();
        type(w->Text1[1], c.count);
        type(w->Text1[0], c.start);
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(c.count));
        EXPECT_EQ(w->Text1[0]->text(), QString::fromLatin1(c.start));
        EXPECT_EQ(dialogs().texts().size(), before) << "nothing is asked while typing";
        EXPECT_TRUE(w->lblChangeStartChannel->isVisibleTo(w));
        ASSERT_TRUE(w->newOKbutton->isEnabled());
        dialogs().answer(platform::vbOK);
        QTest::mouseClick(w->newOKbutton, Qt::LeftButton);
        EXPECT_EQ(dialogs().texts().mid(before), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(numberOfFixtures, 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(c.count));
    }
    // The quantity is still 1 from the last case. 508 is the boundary itself: the mover takes 508
    // to 512 and the same button now patches it.
    type(w->Text1[0], "508");
    EXPECT_FALSE(w->lblChangeStartChannel->isVisibleTo(w));
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(w->newOKbutton, Qt::LeftButton);
    ASSERT_EQ(numberOfFixtures, 1);
    EXPECT_EQ(channelFixtureName(508), QStringLiteral("Mover 1"));
}

TEST_F(NewWhatTest, WithTheEditorHiddenTheSearchRunsToItsEnd) {
    // Nothing is patched, so channel 1 would be free, yet the search ends at 513, one past the
    // last channel. That start cannot be used, so the button is disabled here, unlike for a batch
    // that is merely too large.
    editorShown = false;
    w->displayChannelBoxes();
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("513"));
    EXPECT_TRUE(w->lblChangeStartChannel->isVisibleTo(w));
    EXPECT_FALSE(w->newOKbutton->isEnabled());
}

TEST_F(NewWhatTest, DroppingAStartBoxMovesTheFixtureWithItsOptionsAndSequenceLevels) {
    patchMovers(1, 2);
    // Options are set on the third and fourth channel of the first mover, so after the move to 100
    // they must be found at 102 and 103.
    channelFadeOut(3) = true;
    channelSync(4) = true;
    showName = QStringLiteral("Club");
    const QString seq = QStringLiteral("Sequences/Club/Page 1/Intro.ZSQ");
    // Ten channels are lit, five for each mover, with levels that differ by step and channel. This
    // shows both that the moved fixture takes its levels along and that its neighbour keeps its
    // own.
    writeFile(seq, sequenceFile(2, 1, [](int, int s, int c) { return c <= 10 ? s * 20 + c : 0; }));
    w->displayChannelBoxes();

    // Onto its own box: highlighted, nothing moves.
    w->channel_DragDrop(1, 1);
    EXPECT_EQ(w->boxBackColour(1), 0x0000FF);
    EXPECT_EQ(w->boxTextColour(5), 0x00FFFF);
    EXPECT_EQ(w->boxBackColour(6), 0xFF0000);
    // Overlapping its own channels, or another fixture's: refused.
    const QString occupied = QStringLiteral("Cannot Move fixture, The target channel(s) are occupied. Please "
                                            "Find an available channel. You can still "
                                            "move this fixture to another universe.");
    const QString across = QStringLiteral(
        "A Mover has 5 channels: from Universe 1 channel 510 it would run into Universe 2, and no interface "
        "can "
        "feed one fixture from two universes. Please start it at channel 508 or lower, or at channel 1 of "
        "Universe 2.");
    // Two refusals follow, so two answers are queued. Target 2 would need the channels 2 to 6,
    // which are in use, and target 510 would run past channel 512.
    dialogs().answer(platform::vbOK).answer(platform::vbOK);
    w->channel_DragDrop(1, 2);
    w->channel_DragDrop(6, 510);
    EXPECT_EQ(dialogs().texts().mid(1), (QStringList{occupied, across}));
    EXPECT_EQ(fixtureStartChannel(1), 1);

    dialogs().answer(platform::vbOK);
    w->channel_DragDrop(1, 100);
    EXPECT_TRUE(dialogs().texts().back().endsWith(QStringLiteral("in 1 sequence(s):\nPage 1/Intro.ZSQ")));
    EXPECT_EQ(fixtureStartChannel(1), 100);
    // The second fixture is not renumbered or shifted to close the gap that the first one leaves
    // at 1 to 5.
    EXPECT_EQ(fixtureStartChannel(2), 6);
    EXPECT_EQ(fixturePanChannel(1), 100);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(channelProperty(1 + j), QStringLiteral("none"));
        EXPECT_TRUE(channelFixtureType(1 + j).isEmpty());
    }
    EXPECT_EQ(channelProperty(100), QStringLiteral("pan"));
    EXPECT_EQ(channelFixtureName(100), QStringLiteral("Mover 1"));
    EXPECT_TRUE(channelFade(100));
    EXPECT_TRUE(channelFadeOut(102));
    EXPECT_TRUE(channelSync(103));
    EXPECT_FALSE(channelFadeOut(3));
    EXPECT_EQ(w->boxBackColour(100), 0xFF0000);
    EXPECT_EQ(w->boxBackColour(1), 0xE0E0E0);

    // The file has one universe, so its first two records are the two steps. Byte 99 is channel
    // 100: in step 2 it must hold 2 * 20 + 1 = 41, the former level of channel 1, and byte 5 must
    // still hold 46.
    const QByteArray after = readFile(seq);
    for (int s = 1; s <= 2; ++s) {
        const char* levels = after.constData() + (s - 1) * 608;
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(int(quint8(levels[99 + j])), s * 20 + 1 + j);
            EXPECT_EQ(int(levels[j]), 0);
            EXPECT_EQ(int(quint8(levels[5 + j])), s * 20 + 6 + j) << "the other fixture keeps its levels";
        }
    }
    EXPECT_TRUE(QDir(file(QStringLiteral("Sequences/Club/Page 1"))).entryList(QDir::Files) ==
                QStringList{QStringLiteral("Intro.ZSQ")})
        << "no temporary file left behind";

    // A press and release on a free box that no fixture starts at only sets the start.
    w->channel_MouseDown(300, 1, 0);
    w->channel_DragDrop(300, 300);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("300"));
    EXPECT_EQ(fixtureStartChannel(1), 100);
}

TEST_F(NewWhatTest, ShiftPressOffersTheChannelResetAndGreyBoxesIgnoreClicks) {
    patchMovers(1, 1);
    w->displayChannelBoxes();
    // Channel 3 belongs to the mover and is not its start, so the click is ignored and the start
    // stays at 6, the next free channel.
    w->channel_Click(3);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("6"));
    dialogs().answer(platform::vbYes);
    // With Shift held the press asks first. Yes clears this one channel and leaves its neighbours
    // in the fixture patched, and No, tried on channel 2 below, changes nothing.
    w->channel_MouseDown(3, 1, 1);
    EXPECT_EQ(channelProperty(3), QStringLiteral("none"));
    EXPECT_EQ(channelProperty(4), QStringLiteral("red"));
    EXPECT_EQ(w->boxBackColour(3), 0xE0E0E0);
    dialogs().answer(platform::vbNo);
    w->channel_MouseDown(2, 1, 1);
    EXPECT_EQ(channelProperty(2), QStringLiteral("tilt"));
}

TEST_F(NewWhatTest, ViewOnlyUseKeepsOnlyTheMapAndTheUniverseList) {
    // The state is read while the dialog is being shown, so it can go back to 0 straight after;
    // the dialog stays in its view-only form until it is unloaded.
    w->myState = 1;
    w->show(); // as the console's "DMX Channel Configuration" opens it
    w->myState = 0;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dmx Configuration"));
    EXPECT_FALSE(w->newOKbutton->isEnabled());
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    EXPECT_FALSE(w->cmdAddUniverse->isEnabled());
    EXPECT_TRUE(w->cmgUniverseComboListBox->isEnabled());
    EXPECT_TRUE(w->channel[17]->isEnabled());
    // A click does not change the start; the highlight of setStartEnd lasts one redraw.
    w->myState = 1;
    w->channel_Click(40);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("1"));
    // The end is exclusive: 10 to 15 highlights box 10 but no longer box 15.
    qint32 s = 10, e = 15, u = 1;
    w->setStartEnd(s, e, u);
    w->displayChannelBoxes();
    EXPECT_EQ(w->boxBackColour(10), 0x0000FF);
    EXPECT_EQ(w->boxBackColour(15), 0xE0E0E0);
    w->displayChannelBoxes();
    EXPECT_EQ(w->boxBackColour(10), 0xE0E0E0);
    w->Form_Unload();
    w->Form_Load();
    EXPECT_TRUE(w->Text1[0]->isEnabled()) << "a new load is a new window";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Load Fixture"));

    // Closed from its title bar, the view leaves no disabled patch dialog.
    w->myState = 1;
    w->show();
    w->myState = 0;
    ASSERT_FALSE(w->newOKbutton->isEnabled());
    // Closing has to unload the dialog and not just hide it. The disabled controls belong to the
    // shared instance, and it is the next load that enables them again.
    w->close();
    EXPECT_FALSE(w->isLoaded());
    w->load();
    EXPECT_TRUE(w->newOKbutton->isEnabled()) << "the patch after a closed view";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Load Fixture"));
}

TEST_F(NewWhatTest, MatrixSizeSetsTheQuantityAndAutoGroupsIsKeptInTheSettings) {
    w->txtX->setText(QStringLiteral("4"));
    w->txtY->setText(QStringLiteral("8"));
    // 4 * 8 gives 32, and the quantity box is locked because the matrix now decides it. An entry
    // that is no number, as below, is answered with a message and leaves the last valid quantity
    // of 32 standing.
    w->txtXY_Change();
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("32"));
    EXPECT_TRUE(w->chkMatrix->isChecked());
    EXPECT_FALSE(w->Text1[1]->isEnabled());
    w->txtY->setText(QStringLiteral("x"));
    dialogs().answer(platform::vbOK);
    w->txtXY_Change();
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Numbers Only"));
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("32"));

    w->chkAutoCreateGroups->setChecked(false);
    // The choice is stored on the click, so it survives the unload, while the quantity and matrix
    // entries are not stored and start again at their defaults.
    w->chkAutoCreateGroups_Click();
    w->Form_Unload();
    w->Form_Load();
    EXPECT_FALSE(w->chkAutoCreateGroups->isChecked());
    EXPECT_TRUE(w->Text1[1]->isEnabled()) << "what was typed is gone after an unload";
    EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("1"));
}

TEST_F(NewWhatTest, PatchButtonPatchesSavesNothingWithoutAShowNameAndCloses) {
    w->displayChannelBoxes();
    w->Text1[1]->setText(QStringLiteral("3"));
    w->chkAutoCreateGroups->setChecked(true);
    w->show();
    dialogs().answer(platform::vbOK);
    w->newOKbutton_Click();
    EXPECT_EQ(numberOfFixtures, 3);
    // Member lists end with a comma after the last number as well, so code that splits them must
    // expect an empty last part.
    EXPECT_EQ(groupMembers(1), QStringLiteral("1,2,3,"));
    EXPECT_EQ(groupMembers(2), QStringLiteral("2,"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isLoaded());
    // Three movers of five channels start at 1, 6 and 11. A successful patch also hides and
    // unloads the dialog, where a refused one leaves it open.
    EXPECT_EQ(fixtureStartChannel(3), 11);
}

} // namespace

namespace {

TEST_F(NewWhatTest, DraggingAStartBoxWithTheMouseMovesTheFixture) {
    patchMovers(1, 1);
    w->displayChannelBoxes();
    w->show();
    ChannelBox* from = w->channel[1];
    ChannelBox* to = w->channel[40];
    // Sends real mouse events through the box, where the tests above call the handler directly.
    // The dialog has to work out the target box from the release position, which lies far outside
    // the box that was pressed.
    QTest::mousePress(from, Qt::LeftButton, {}, from->rect().center());
    // The release goes to the box that took the press, at the place of the target.
    QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFrom(w, to->geometry().center()));
    EXPECT_EQ(fixtureStartChannel(1), 40);
    EXPECT_EQ(channelProperty(40), QStringLiteral("pan"));
    EXPECT_EQ(w->boxBackColour(40), 0xFF0000);
}

// The profile editor hands its profile to the dialog through the dialog's seams.
class NewWhatWithEditorTest : public testsupport::ProgramFolderTest {
  protected:
    // Connects the dialog to the real profile editor. The previous access is kept and put back,
    // because NewWhat::editor() is shared by all tests in the process.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        patchshow::resetState();
        saved = NewWhat::editor();
        NewWhat::editor() = NewWhat::profileEditorAccess();
    }
    void TearDown() override {
        NewWhat::editor() = saved;
        // The test's patch press may already have unloaded the dialog, so it is unloaded here just
        // when it is still loaded.
        if (NewWhat::instance().isLoaded()) NewWhat::instance().Form_Unload();
        ProgramFolderTest::TearDown();
    }
    void setProfile(const QString& name, const QStringList& attributes) {
        Light_Editor& ed = Light_Editor::instance();
        ed.ensureLoaded();
        // The number of attributes is entered and confirmed with Enter before the rows are filled
        // in, and the editor is told that this is a new profile. Attributes are written to column
        // 1, with rows counted from 0.
        ed.creatingNewProfile = true;
        ed.txtFields[0]->setText(QString::number(attributes.size()));
        ed.txtFields_KeyUp(0, keycode::Enter);
        ed.txtFields[1]->setText(name);
        for (int r = 0; r < attributes.size(); ++r)
            ed.setGridText(r, 1, attributes[r]);
    }
    NewWhat::EditorAccess saved;
    // As a member it is set up before SetUp() runs and destroyed after TearDown(), so
    // services::patchStage() leads to this dialog for the whole test.
    testsupport::ScopedService<services::PatchStage> dialogInPlace{NewWhat::service()};
};

TEST_F(NewWhatWithEditorTest, EditorProfileIsPatchedAndItsUpdateRewritesEveryFixtureOfTheClass) {
    setProfile(QStringLiteral("Scan"),
               {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("color")});
    Light_Editor::instance().show();
    services::patchStage().loadPatchDialog();
    NewWhat& nw = NewWhat::instance();
    EXPECT_EQ(nw.Label1[1]->text(), QStringLiteral("How many Scan(s) would you like to add?"));
    nw.Text1[1]->setText(QStringLiteral("2"));
    ASSERT_TRUE(nw.newOKbutton->isEnabled());
    dialogs().answer(platform::vbOK);
    nw.newOKbutton_Click();
    ASSERT_EQ(numberOfFixtures, 2);
    // Two fixtures of three channels take 1 to 3 and 4 to 6, so channel 4 is the start of the
    // second one.
    EXPECT_EQ(channelProperty(4), QStringLiteral("pan"));

    setProfile(QStringLiteral("Scan"),
               {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("gobo")});
    // The update asks a question and then reports, in that order, so Yes has to be queued before
    // OK.
    dialogs().answer(platform::vbYes).answer(platform::vbOK);
    Light_Editor::instance().upadteprofileclick();
    EXPECT_EQ(dialogs().texts().mid(1),
              (QStringList{QStringLiteral("Do you want to only UPDATE the present profile?"),
                           QStringLiteral("Scan Profile was updated ")}));
    EXPECT_EQ(numberOfFixtures, 2);
    // The third attribute changed from color to gobo, and it must change in both fixtures, at
    // channels 3 and 6. Channel 7 stays at "none" and the count at 2, which shows that the profile
    // was updated in place and not patched once more.
    EXPECT_EQ(channelProperty(3), QStringLiteral("gobo"));
    EXPECT_EQ(channelProperty(6), QStringLiteral("gobo"));
    EXPECT_EQ(channelProperty(7), QStringLiteral("none"));
    EXPECT_EQ(lightClasses(1).Channel_prop(3), QStringLiteral("gobo"));
    Light_Editor::instance().hide();
}

} // namespace

namespace {

class SequenceFilesTest : public testsupport::ProgramFolderTest {};

TEST_F(SequenceFilesTest, AFileThatDoesNotFitIsNamedAndLeftWhileTheOthersMove) {
    ZLC1::showName = QStringLiteral("Club");
    // One step and one universe make four records, 2432 bytes. Cut to 1000 bytes the file no
    // longer holds the records it announces.
    const QByteArray good = sequenceFile(1, 1, [](int, int, int c) { return c == 1 ? 99 : 0; });
    const QByteArray bad = good.left(1000);
    writeFile(QStringLiteral("Sequences/Club/A/Good.ZSQ"), good);
    // The lower-case ending is deliberate: the message below names this file, so the search takes
    // .zsq as well as .ZSQ.
    writeFile(QStringLiteral("Sequences/Club/B/Cut.zsq"), bad);
    writeFile(QStringLiteral("Sequences/Club/B/notes.txt"), "keep");
    writeFile(QStringLiteral("Sequences/Other/A/Else.ZSQ"), good);
    dialogs().answer(platform::vbOK);
    sequencemove::moveSequenceData(1, 10, 2, 10, 1);
    // One message covers the whole run. The failure of one file must not stop the others, and the
    // file that failed keeps its exact bytes.
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts()[0].contains(QStringLiteral("Cut.zsq")));
    // Byte 9 is channel 10, where the level of channel 1 has to be after the move.
    EXPECT_EQ(int(quint8(readFile(QStringLiteral("Sequences/Club/A/Good.ZSQ"))[9])), 99);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/B/Cut.zsq")), bad);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Other/A/Else.ZSQ")), good)
        << "only the show's own sequences";

    // A show name that is no folder name reaches no file.
    ZLC1::showName = QStringLiteral("../Other");
    sequencemove::moveSequenceData(1, 10, 2, 10, 1);
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Other/A/Else.ZSQ")), good);
}

// Every sequence of the show moves, the captured multi members in the show
// folder too; the one message names what changed; a range that cannot fit
// is refused before any file is touched.
TEST_F(SequenceFilesTest, EveryShowSequenceMovesAndTheReportNamesTheChangedOnes) {
    ZLC1::showName = QStringLiteral("Club");
    const QByteArray lit = sequenceFile(1, 1, [](int, int, int c) { return c == 50 ? 99 : 0; });
    // Lit at channel 300 alone, far from the channels 50 and 60 moved below, so the move has
    // nothing to change in this file.
    const QByteArray untouched = sequenceFile(1, 1, [](int, int, int c) { return c == 300 ? 5 : 0; });
    writeFile(QStringLiteral("Sequences/Club/A/Wash.ZSQ"), lit);
    writeFile(QStringLiteral("Sequences/Club/Look 1.zsq"), lit);
    writeFile(QStringLiteral("Sequences/Club/B/Dark.ZSQ"), untouched);

    dialogs().answer(platform::vbOK);
    // The channels 600 to 605 lie beyond the 512 of a universe. The refusal comes once for the
    // call and not once per file, and both lit files must still be byte for byte the same.
    sequencemove::moveSequenceData(1, 600, 2, 605, 1);
    ASSERT_EQ(dialogs().texts().size(), 1);
    EXPECT_TRUE(dialogs().texts()[0].startsWith(QStringLiteral("Error 9 (")));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/A/Wash.ZSQ")), lit) << "nothing moved";
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Look 1.zsq")), lit);

    dialogs().answer(platform::vbOK);
    // Moves the single channel 50 to 60. The returned names are relative to the show folder, so a
    // file lying directly in it appears without a folder in front.
    const QStringList changed = sequencemove::moveSequenceData(50, 60, 50, 60, 1);
    EXPECT_EQ(changed, (QStringList{QStringLiteral("A/Wash.ZSQ"), QStringLiteral("Look 1.zsq")}));
    for (const QString& f :
         {QStringLiteral("Sequences/Club/A/Wash.ZSQ"), QStringLiteral("Sequences/Club/Look 1.zsq")}) {
        const QByteArray b = readFile(f);
        EXPECT_EQ(int(quint8(b[59])), 99) << f.toStdString();
        EXPECT_EQ(int(quint8(b[49])), 0) << f.toStdString();
    }
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/B/Dark.ZSQ")), untouched);
    // Texts are kept over the whole test: entry 0 is the earlier refusal and entry 1 the report of
    // this move.
    ASSERT_EQ(dialogs().texts().size(), 2);
    const QString report = dialogs().texts()[1];
    EXPECT_TRUE(report.contains(QStringLiteral("in 2 sequence(s)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Look 1.zsq")));
    EXPECT_FALSE(report.contains(QStringLiteral("Dark.ZSQ"))) << "an unchanged file is not named";
}

} // namespace
