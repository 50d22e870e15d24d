/*
 * Drives the fixture list, the properties window, the patch dialog and the patch list by calling
 * their handlers, and checks how the patch table is printed. Fixtures are patched through patchop
 * into the global ZLC1 state, and the windows are then filled from it. The windows are shared
 * instances, so a test sets the fields it needs before showing one. Calls toward the stage are
 * caught by callbacks that a test installs. Printing is checked in three ways: the page layout
 * alone, a PDF file, and a paint device that records the texts drawn on it.
 */
#include "support/PatchShow.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include "core/ZLC1.h"
#include "patch/NewWhat.h"
#include "patch/PatchMap.h"
#include "patch/fixtureList.h"
#include "patch/frmFixtureProperties.h"
#include "patch/frmPatchDetails.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <set>

using namespace ZLC1;

namespace {

class FixtureWindowsTest : public testsupport::ProgramFolderTest {
  protected:
    testsupport::StagePlotCalls stageCalls;
    testsupport::StagePlotFake stagePlot;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        patchshow::resetState();
    }
    // Patches through the patch operation and derives start channels and roles.
    void patch(const QString& name, const QStringList& attributes, int start, int count,
               int universeIndex = 0) {
        // Patching raises one message box, so its OK is queued first. That prompt stays in the
        // record and counts when a test looks at the number of prompts.
        dialogs().answer(platform::vbOK);
        patchop::newOKbutton(patchshow::request(start, count, universeIndex),
                             patchshow::profile(name, attributes));
        patchmap::refreshLoadedFixtureTypes();
    }
};

TEST_F(FixtureWindowsTest, FixtureListShowsTheFixturesAndTogglesLocateMode) {
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 1, 3);
    fixtureList& l = fixtureList::instance();
    fixtureList::rebuild();
    ASSERT_EQ(l.List1->count(), 3);
    EXPECT_EQ(l.List1->item(2)->text(), QStringLiteral("Par 3"));
    // The list is disabled after a rebuild, so the selections below are made by code, which works
    // on a disabled widget as well.
    EXPECT_FALSE(l.List1->isEnabled());

    // The stage plot marks entries through the list's service.
    services::FixtureList& calls = fixtureList::service();
    calls.fixtureListSetSelected(1, true);
    calls.fixtureListSetSelected(2, true);
    EXPECT_EQ(calls.fixtureListSelCount(), 2);
    l.clearAllSelected();
    EXPECT_EQ(calls.fixtureListSelCount(), 0);

    std::vector<std::pair<long, int>> highlighted;
    stageCalls.highLightFixture = [&](long f, int mode) { highlighted.emplace_back(f, mode); };
    l.List1->setCurrentRow(1);
    l.cmdLocateFixture_MouseDown();
    EXPECT_TRUE(l.findFixtureMode);
    EXPECT_TRUE(calls.fixtureListFindMode());
    EXPECT_EQ(l.cmdLocateFixture->text(), QStringLiteral("Select one Fixture Above"));
    EXPECT_EQ(l.locateColour(), 0xFF);
    l.cmdLocateFixture_MouseDown();
    EXPECT_FALSE(l.findFixtureMode);
    EXPECT_EQ(l.cmdLocateFixture->text(), QStringLiteral("Locate Fixture"));
    // List rows count from 0 and fixtures from 1, so row 1 is fixture 2. Mode 0 is sent when
    // locating starts and mode 1 when it ends.
    EXPECT_EQ(highlighted, (std::vector<std::pair<long, int>>{{2, 0}, {2, 1}}));

    int created = 0;
    stagePlot.creategroup_Click = [&] { ++created; };
    ASSERT_EQ(l.Groups->actions().size(), 4);
    EXPECT_EQ(l.Groups->actions()[0]->text(), QStringLiteral("Create New Group from Selected Fixtures"));
    l.Groups->actions()[0]->trigger();
    l.Groups->actions()[2]->trigger(); // nobody installed: nothing happens
    EXPECT_EQ(created, 1);

    EXPECT_EQ(l.returnFixtureNumber(QStringLiteral(" Par 2 ")), 2);
    // An unknown name gives 1, the same answer as the first fixture, so the result cannot be used
    // to detect a miss.
    EXPECT_EQ(l.returnFixtureNumber(QStringLiteral("nobody")), 1);

    // Rebuilt after the patch changes; an empty show gives an empty list.
    patchshow::resetState();
    fixtureList::rebuild();
    EXPECT_EQ(l.List1->count(), 0);
}

// One start address and what it should be shown as. Addresses run on through universes of 512
// channels, so the universe is (start - 1) / 512 + 1 and the channel (start - 1) % 512 + 1: 512 is
// still channel 512 of universe 1, and 513 is channel 1 of universe 2. DIP switch n is worth 2 to
// the power n - 1, so 300 = 4 + 8 + 32 + 256 sets switches 3, 4, 6 and 9. Channel 512 would need a
// tenth switch, so none is on.
struct AddressCase {
    long start;
    int channel, universe;
    std::vector<int> switchesOn;
};

TEST_F(FixtureWindowsTest, PropertiesShowTheStartAddressAsChannelUniverseAndDipSwitches) {
    const AddressCase cases[] = {
        {512, 512, 1, {}},           {513, 1, 2, {1}}, {1024, 512, 2, {}},
        {300, 300, 1, {3, 4, 6, 9}}, {1, 1, 1, {1}},   {511, 511, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    frmFixtureProperties& d = frmFixtureProperties::instance();
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.start);
        d.myFixtureName = QStringLiteral("Fixture Name: Spot 4");
        d.myFixtureProfileClass = QStringLiteral("Profile Definition: Spot");
        d.myFixtureNumber = 4;
        // Goes in as the address across all universes and is replaced by showDetails with the
        // channel inside its universe, so it has to be set again before another call.
        d.myStartChannel = c.start;
        d.myChannelUsed = QStringLiteral("16");
        d.showDetails();
        EXPECT_EQ(d.myStartChannel, c.channel);
        EXPECT_EQ(d.displayUniverse(), c.universe);
        const QString where =
            QStringLiteral("Start Channel: %1   Universe: %2").arg(c.channel).arg(c.universe);
        EXPECT_EQ(d.lblStartChannel->text(), where);
        EXPECT_EQ(d.cmdStartChannel->text(), where);
        std::vector<int> on;
        for (int i = 1; i <= 9; ++i)
            if (d.switchOn(i)) on.push_back(i);
        EXPECT_EQ(on, c.switchesOn);
    }
    EXPECT_EQ(d.lblFixturealias->text(), QStringLiteral("Fixture Name: Spot 4"));
    EXPECT_EQ(d.lblFixtureNumber->text(), QStringLiteral("Fixture Number:  4"));
    EXPECT_EQ(d.lblFixtureChannelsUsed->text(), QStringLiteral("Channels Used:  16"));
    // Six calls have run by now, one for each case, and the number of entries has not grown.
    EXPECT_EQ(d.switches.size(), 10u) << "the switches are made afresh, not added";
}

TEST_F(FixtureWindowsTest, RenumberingExchangesNamesAndPlacesOnClose) {
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 1, 3);
    // Each marker sits on one side of the exchange, so values that moved can be told from values
    // that were merely copied: X goes from 1 to 3, while Y and Z go from 3 to 1.
    fixtureIconX(1) = 111;
    fixtureIconY(3) = 333;
    fixture3dZ(3) = 9;
    frmFixtureProperties& d = frmFixtureProperties::instance();
    d.myFixtureNumber = 1;
    d.myStartChannel = 1;
    d.myChannelUsed = QStringLiteral("1");
    d.showDetails();
    d.show();

    // Closing without the up-down asks nothing.
    d.Form_QueryUnload();
    // The one prompt on record is the message from patching.
    EXPECT_TRUE(dialogs().prompts().size() == 1);

    d.show();
    d.udChangeFixtureNumber->setValue(3);
    EXPECT_EQ(d.txtNewFixtureNumber->text(), QStringLiteral("3"));
    dialogs().answer(platform::vbYes);
    // The question is asked on closing, not when the number is changed, so the answer has to be
    // queued before this call.
    d.close();
    EXPECT_EQ(dialogs().texts().last(),
              QStringLiteral("Are you sure you would like to change the current fixtures "
                             "fixture number, this will effect how FX chases work as well "
                             "as Presets."));
    EXPECT_FALSE(d.isVisible());
    // The name travels with the fixture: the one that was number 3 is now number 1 and is still
    // called Par 3.
    EXPECT_EQ(fixtureName(1), QStringLiteral("Par 3"));
    EXPECT_EQ(fixtureName(3), QStringLiteral("Par 1"));
    EXPECT_EQ(fixtureIconX(3), 111);
    EXPECT_EQ(fixtureIconY(1), 333);
    EXPECT_EQ(fixture3dZ(1), 9);
    EXPECT_TRUE(showChanged);
    EXPECT_EQ(d.txtNewFixtureNumber->text(), QStringLiteral("1"));

    // A matrix pixel is never a target.
    fixtureIsMatrix(2) = QStringLiteral("YesMatrix");
    d.udChangeFixtureNumber->setValue(2);
    // With a Yes waiting, the unchanged names below cannot be put down to a declined question.
    dialogs().answer(platform::vbYes);
    d.Form_QueryUnload();
    EXPECT_EQ(fixtureName(2), QStringLiteral("Par 2"));
    EXPECT_EQ(fixtureName(1), QStringLiteral("Par 3"));
}

TEST_F(FixtureWindowsTest, StartChannelOpensThePatchDialogWithTheFixtureHighlighted) {
    // The second universe has to exist before the fixture can be patched into it with universe
    // index 1.
    patchmap::addUniverse();
    patch(QStringLiteral("Mover"), {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")},
          1, 1, 1);
    auto& ed = NewWhat::editor();
    ed.visible = [] { return false; };
    ed.profile = [] { return patchshow::profile(QStringLiteral("Mover"), {QStringLiteral("pan")}); };
    frmFixtureProperties& d = frmFixtureProperties::instance();
    d.myFixtureNumber = 1;
    // This is 513, channel 1 of universe 2. showDetails turns it into channel 1, so the dialog has
    // to be opened with the universe as well, which the combo box index checks.
    d.myStartChannel = fixtureStartChannel(1);
    d.myChannelUsed = QStringLiteral("3");
    d.showDetails();
    d.show();
    d.cmdStartChannel_Click();
    NewWhat& nw = NewWhat::instance();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(nw.isVisible());
    EXPECT_EQ(nw.myState, 1);
    EXPECT_EQ(nw.cmgUniverseComboListBox->currentIndex(), 1);
    // The fixture covers channels 1 to 3, and those boxes are red, with red in the low byte; box 4
    // shows the colour of a channel outside it.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(nw.boxBackColour(i), 0x0000FF);
    EXPECT_EQ(nw.boxBackColour(4), 0xE0E0E0);
    EXPECT_EQ(nw.windowTitle(), QStringLiteral("Dmx Configuration"));
    // The dialog is a shared instance, so it is unloaded here and not left open for the tests that
    // follow.
    nw.Form_Unload();
}

TEST_F(FixtureWindowsTest, PatchListRowsInversionTogglesAndRemovalOfTheConfirmedRow) {
    patchmap::addUniverse();
    // Three channels from 510 end on 512, the last channel of the universe, so the End column is
    // checked right at the border.
    patch(QStringLiteral("Mover"), {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")},
          510, 1);
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 1, 1, 1);
    frmPatchDetails& w = frmPatchDetails::instance();
    w.fillPatchGrid();
    ASSERT_EQ(w.rowCount(), 3);
    const QStringList header{"Fixture Number", "Fixture Name", "Start", "End", "Inverse Pan", "Inverse Tilt"};
    const QStringList mover{"1", "Mover 1", "U:1 CH:510", "U:1 CH:512", "False", "False"};
    // Par has neither pan nor tilt, so there is nothing to invert and both cells read N/A instead
    // of False.
    const QStringList par{"2", "Par 1", "U:2 CH:1", "U:2 CH:1", "N/A", "N/A"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w.cell(0, c), header[c]);
        EXPECT_EQ(w.cell(1, c), mover[c]);
        EXPECT_EQ(w.cell(2, c), par[c]);
    }

    std::vector<long> listed;
    // Keeps the rows reported with the mouse flag set and drops the other calls.
    stageCalls.listselect = [&](bool mouse, long row) {
        if (mouse) listed.push_back(row);
    };
    // Row 0 of the grid is the header, so row 1 is fixture 1. Column 4 inverts pan, on channel
    // 510, and column 5 tilt, on channel 511.
    w.msflexgrindPatchList->setCurrentCell(1, 4);
    w.msflexgrindPatchList_Click();
    EXPECT_TRUE(channelInvert(510));
    EXPECT_EQ(w.cell(1, 4), QStringLiteral("True"));
    w.msflexgrindPatchList->setCurrentCell(1, 5);
    // Two clicks turn the inversion on and off again, which leaves channel 511 as it was.
    w.msflexgrindPatchList_Click();
    w.msflexgrindPatchList_Click();
    EXPECT_FALSE(channelInvert(511));
    w.msflexgrindPatchList->setCurrentCell(2, 4);
    w.msflexgrindPatchList_Click();
    EXPECT_FALSE(channelInvert(513));
    // Four clicks give four entries, counted from 0 without the header. A click on an N/A cell
    // inverts nothing but still selects its row.
    EXPECT_EQ(listed, (std::vector<long>{0, 0, 0, 1}));

    // Delete: the fixture of the row is what is selected when the removal runs.
    std::set<long> selected = {1};
    std::set<long> removedSelection;
    stagePlot.setSelected = [&](int f, bool on) {
        if (on)
            selected.insert(f);
        else
            selected.erase(f);
    };
    int removals = 0;
    // The selection is copied at the moment of the removal, because a look at it afterwards would
    // not show what the removal worked on.
    stageCalls.removefixture_Click = [&] {
        ++removals;
        removedSelection = selected;
    };
    w.msflexgrindPatchList->setCurrentCell(2, 1);
    dialogs().answer(platform::vbNo);
    w.msflexgrindPatchList_KeyDown(46);
    EXPECT_EQ(removals, 0);
    dialogs().answer(platform::vbYes);
    w.msflexgrindPatchList_KeyDown(46);
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Are You Sure you want to remove:Par 1 From Patch"));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(removedSelection, (std::set<long>{2}));

    // With no fixtures only the header is left and nothing reacts.
    patchshow::resetState();
    w.fillPatchGrid();
    EXPECT_EQ(w.rowCount(), 1);
    // The header is the current row and no fixture lies behind it. No expectation follows: the two
    // calls just have to return.
    w.msflexgrindPatchList->setCurrentCell(0, 4);
    w.msflexgrindPatchList_Click();
    w.msflexgrindPatchList_KeyDown(46);
}

TEST(PatchPrintLayout, WideTablesPrintAsColumnBandsAndATallRowStandsAlone) {
    // Six columns of the patch list on a page 8,000 twips wide: two column bands.
    const std::vector<int> widths{1200, 4000, 1200, 1200, 1100, 1100};
    // Three rows of 240 fit on one page, so the split comes from the columns alone: 0 and 1 go on
    // the first page and 2 to 5 on the second, which carries all three rows again.
    auto pages = layoutPatchPrint(std::vector<int>(3, 240), widths, 8000, 11000, 300);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(std::make_pair(pages[0].rowBand, pages[0].columnBand), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(pages[1].rowBand, pages[1].columnBand), std::make_pair(0, 1));
    EXPECT_EQ(pages[0].lastColumn, 1);
    EXPECT_EQ(pages[1].firstColumn, 2);
    EXPECT_EQ(pages[1].lastColumn, 5);
    EXPECT_EQ(pages[1].lastRow, 2);

    // A row taller than the page prints alone; the next rows follow on later pages.
    pages = layoutPatchPrint({240, 20000, 240, 240}, {1000}, 16000, 11000, 300);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].lastRow, 0);
    EXPECT_EQ(pages[1].firstRow, 1);
    EXPECT_EQ(pages[1].lastRow, 1);
    EXPECT_EQ(pages[2].firstRow, 2);
    EXPECT_EQ(pages[2].lastRow, 3);
}

TEST_F(FixtureWindowsTest, PrintedPatchListIsAPdfOfLandscapePages) {
    QStringList attrs;
    for (int i = 0; i < 3; ++i)
        attrs << QStringLiteral("dimmer");
    // Sixty fixtures of three channels take 180 channels, which fits in one universe.
    patch(QStringLiteral("Par"), attrs, 1, 60);
    showFileName = QStringLiteral("Club.ZCF");
    frmPatchDetails& w = frmPatchDetails::instance();
    w.fillPatchGrid();
    const QString pdf = file(QStringLiteral("patch.pdf"));
    dialogs().answer(pdf);
    w.clkPrint_Click();
    const QByteArray bytes = readFile(QStringLiteral("patch.pdf"));
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects in the raw bytes. The [^s] keeps out the /Pages node, which is the tree
    // above the pages and not a page.
    const qsizetype pages =
        QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    // 61 rows of 300 twips on a landscape letter or A4 page of about 11,900 - 1,440 twips: more than one
    // page.
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 3);
    // Cancelled: nothing printed.
    dialogs().answer(QString());
    w.clkPrint_Click();
}

} // namespace

namespace {

// A page that keeps the texts drawn on it, in drawing order.
class TextRecorder : public QPaintDevice {
  public:
    // Starts with one empty page, so texts drawn before the first newPage() have somewhere to go
    // and back() is valid.
    std::vector<QStringList> pages{QStringList()};
    QPaintEngine* paintEngine() const override { return engine_.get(); }
    void newPage() { pages.emplace_back(); }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 16000; // 1,440 dpi: one unit a twip, about landscape A4
        case PdmHeight:
            return 11000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmWidthMM:
            // Matches the size in units: 16,000 / 1,440 inches is 282 mm, and 11,000 / 1,440
            // inches is 194 mm.
            return 282;
        case PdmHeightMM:
            return 194;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

  private:
    // Takes the place of a real paint engine: it stores the string of each text item on the
    // current page and ignores pixmaps and lines. The recorder owns it, so the pointer back to the
    // recorder cannot outlive its target.
    class Engine : public QPaintEngine {
      public:
        // Claiming all features lets QPainter pass text on as text items instead of working around
        // something the engine lacks.
        explicit Engine(TextRecorder* d) : QPaintEngine(AllFeatures), d_(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& t) override { d_->pages.back() << t.text(); }
        void drawLines(const QLineF*, int) override {}
        Type type() const override { return User; }

      private:
        TextRecorder* d_;
    };
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(this);
};

TEST_F(FixtureWindowsTest, PrintedPagesCarryTheTitleAndTheRowsOfTheTable) {
    patch(QStringLiteral("Par"), {QStringLiteral("dimmer")}, 1, 40);
    showFileName = QStringLiteral("Club.ZCF");
    frmPatchDetails& w = frmPatchDetails::instance();
    w.fillPatchGrid();
    TextRecorder rec;
    // The callback is how the printing code asks for the next page; here it opens a new list, so
    // the texts stay separated by page.
    w.printPatchGrid(rec, [&] { rec.newPage(); });
    // 41 rows of 300 twips between 720 + the title and 11,000 - 720: two row bands of one column band.
    ASSERT_EQ(rec.pages.size(), 2u);
    EXPECT_EQ(rec.pages[0].first(), QStringLiteral("::Show Name: Club.ZCF::Page (0, 0)"));
    EXPECT_EQ(rec.pages[1].first(), QStringLiteral("::Show Name: Club.ZCF::Page (1, 0)"));
    // The title is the first text of a page and each table row follows as six cells, so the header
    // is at 1 to 6 and the first fixture at 7 to 12.
    EXPECT_EQ(rec.pages[0].mid(1, 6),
              (QStringList{"Fixture Number", "Fixture Name", "Start", "End", "Inverse Pan", "Inverse Tilt"}));
    EXPECT_EQ(rec.pages[0].mid(7, 6), (QStringList{"1", "Par 1", "U:1 CH:1", "U:1 CH:1", "N/A", "N/A"}));
    const QStringList& last = rec.pages[1];
    EXPECT_EQ(last.mid(last.size() - 6),
              (QStringList{"40", "Par 40", "U:1 CH:40", "U:1 CH:40", "N/A", "N/A"}));
    // Without its title a page holds six texts a row. The sum of 41 is the header and 40 fixtures,
    // so no row is lost or doubled at the page break and the header is not repeated on the second
    // page.
    EXPECT_EQ((rec.pages[0].size() - 1) / 6 + (rec.pages[1].size() - 1) / 6, 41);
}

} // namespace
