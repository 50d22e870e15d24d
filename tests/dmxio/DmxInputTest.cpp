#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "dmxio/DmxInputTriggers.h"
#include "dmxio/DmxMain.h"
#include "dmxio/clsKestromDongle.h"
#include "dmxio/frmDmxInput.h"
#include "platform/DmxLinkSim.h"
#include "platform/Error.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

struct Call {
    QString name, playback, argument;
    // Lets whole vectors be compared, so a missing, surplus or reordered event fails as well as a
    // wrong one.
    bool operator==(const Call& o) const {
        return name == o.name && playback == o.playback && argument == o.argument;
    }
};

// The cells are event type, target, threshold, input channel and playback, all as text. A patch
// row uses the last three differently: first input channel, last input channel and first output
// channel.
DmxTriggerRow row(const char* a, const char* b, const char* c, const char* d, const char* e) {
    DmxTriggerRow r;
    r.cells = {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d),
               QString::fromLatin1(e)};
    return r;
}

class TriggerTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
    }
    void TearDown() override {
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // Evaluates the rows against the fixture's frame, so levels have to be set before the call.
    // Returns the events in the order raised; skipped, if given, receives the numbers of the rows
    // left out, counted from 1.
    std::vector<Call> run(const std::vector<DmxTriggerRow>& rows, std::vector<int>* skipped = nullptr) {
        std::vector<Call> calls;
        auto s = evaluateDmxTriggers(rows, frame, [&](const QString& n, const QString& p, const QString& a) {
            calls.push_back({n, p, a});
        });
        if (skipped) *skipped = s;
        return calls;
    }
    // Indexed 1 to 512 like the channels, with level 0 wherever a test sets nothing.
    platform::Arr<long> frame{1, 512, 0};
};

} // namespace

TEST_F(TriggerTest, LevelAgainstThresholdChoosesTheEvent) {
    // Against a threshold of 128, channel 5 at 200 raises the row's event and channel 6 at 100 its
    // "Stop" counterpart. A level equal to the threshold counts as reached: 200 starts the media
    // file, while a threshold of 201 stops it.
    frame(5) = 200;
    frame(6) = 100;
    // Submaster rows pass the level as the argument and raise nothing below the threshold. An
    // empty playback becomes 1, and "2x" is read as 2. An empty or zero channel raises nothing,
    // nor does a type written in another case.
    struct Case {
        DmxTriggerRow row;
        std::vector<Call> calls;
    } cases[] = {
        {row("Sequence Shortcut", "a.ZSQ", "128", "5", "1"), {{"Sequence Shortcut", "1", "a.ZSQ"}}},
        {row("Sequence Shortcut", "a.ZSQ", "128", "6", "3"), {{"Stop Sequence Shortcut", "3", "a.ZSQ"}}},
        {row("Sequence Shortcut", "a.ZSQ", "128", "5", ""), {{"Sequence Shortcut", "1", "a.ZSQ"}}},
        {row("Start Media File", "m.mp3", "200", "5", "2x"), {{"Start Media File", "2", "m.mp3"}}},
        {row("Start Media File", "m.mp3", "201", "5", "2"), {{"Stop Media File", "2", "m.mp3"}}},
        {row("Submaster", "", "150", "5", "4"), {{"Submaster", "4", "200"}}},
        {row("Submaster", "", "150", "6", "4"), {}},
        {row("Sub & Bump Go", "", "0", "6", "4"), {{"Sub & Go", "4", "100"}}},
        {row("Sequence Shortcut", "a.ZSQ", "128", "", "1"), {}},
        {row("Sequence Shortcut", "a.ZSQ", "128", "0", "1"), {}},
        {row("sequence shortcut", "a.ZSQ", "0", "5", "1"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({c.row}), c.calls)
            << c.row.cells[0].toStdString() << " ch " << c.row.cells[3].toStdString();
    }
}

TEST_F(TriggerTest, PatchRowCopiesInputChannelsOntoOutputChannels) {
    frame(10) = 11;
    frame(11) = 22;
    frame(12) = 33;
    frame(1) = 44;
    // Input channel i goes to output 100 + i - 1, so inputs 10 to 12 land on 109 to 111, not on
    // 100 to 102.
    EXPECT_TRUE(run({row("Patch 1 To 1", "Not Applicable", "10", "12", "100")}).empty());
    EXPECT_EQ(ZLC1::dmxValues(109), 11);
    EXPECT_EQ(ZLC1::dmxValues(111), 33);
    // Each output written by the patch is also marked in channelLone; 112 is the first one past
    // the patched range.
    EXPECT_TRUE(ZLC1::channelLone(110));
    EXPECT_FALSE(ZLC1::channelLone(112));
    // 512 + 1 - 1 = 512 is the last channel of the show and still counts as inside it.
    run({row("Patch 1 To 1", "", "1", "1", "512")});
    EXPECT_EQ(ZLC1::dmxValues(512), 44);
    run({row("Patch 1 To 1", "", "1", "1", "513")}); // beyond the show: the input's own channel
    EXPECT_EQ(ZLC1::dmxValues(1), 44);
}

TEST_F(TriggerTest, RowsReachingOutsideTheInputAreSkippedAndNamed) {
    std::vector<int> skipped;
    // Row 1 begins at input 0, row 2 runs past 512 and row 3 reads channel 700. Row 4 is in range
    // and fires, because level 0 reaches threshold 0.
    const auto calls =
        run({row("Patch 1 To 1", "", "0", "3", "1"), row("Patch 1 To 1", "", "500", "600", "1"),
             row("Submaster", "", "0", "700", "1"), row("Submaster", "", "0", "2", "1")},
            &skipped);
    EXPECT_EQ(skipped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TriggerTest, ARowWithANumberOutOfRangeIsSkippedAndTheOthersFire) {
    frame(5) = 200;
    const DmxTriggerRow good = row("Submaster", "", "150", "5", "4");
    // Tries each numeric cell of both row kinds with values too large to use: 1e999 exceeds a
    // double, while 1e10 is finite but exceeds a 32-bit integer.
    for (const char* type : {"Submaster", "Patch 1 To 1"})
        for (int cell = 2; cell <= 4; ++cell)
            for (const char* v : {"1e999", "-1e999", "1D400", "1e10"}) {
                // Valid until one cell is replaced, so that cell alone is the reason for the skip.
                DmxTriggerRow bad = row(type, "", "1", "5", "1");
                bad.cells[size_t(cell)] = QString::fromLatin1(v);
                std::vector<int> skipped;
                std::vector<Call> calls;
                // The bad row stands on both sides of the good one, showing that it stops neither
                // the rows after it nor those before it.
                EXPECT_NO_THROW(calls = run({bad, good, bad}, &skipped))
                    << type << " cell " << cell << " " << v;
                EXPECT_EQ(skipped, (std::vector<int>{1, 3})) << type << " cell " << cell << " " << v;
                EXPECT_EQ(calls, (std::vector<Call>{{"Submaster", "4", "200"}}))
                    << type << " cell " << cell << " " << v;
            }
}

TEST(DmxInputProfile, ThreeRowsAre1074BytesAndRoundTrip) {
    const std::vector<DmxTriggerRow> rows = {row("Sequence Shortcut", "C:\\Shows\\a.ZSQ", "128", "5", "1"),
                                             row("Patch 1 To 1", "Not Applicable", "10", "12", "100"),
                                             row(" Submaster ", "", "", "7", "")};
    const QByteArray bytes = DmxInputProfileFile::encode(rows);
    // Three records of 358 bytes each.
    ASSERT_EQ(bytes.size(), 1074);
    for (int r = 0; r < 3; ++r) {
        // Every record ends with the total number of rows, low byte first, at offsets 356 and 357.
        // The texts before offset 305 take 25 + 255 + 25 bytes, and 26 zero bytes follow them.
        EXPECT_EQ(bytes[r * 358 + 356], 3);
        EXPECT_EQ(bytes[r * 358 + 357], 0);
        EXPECT_EQ(bytes.mid(r * 358 + 305, 26), QByteArray(26, '\0'));
    }
    // The file puts the playback before the channel, the reverse of their order in cells. Both are
    // padded with spaces to their field width.
    EXPECT_EQ(bytes.mid(331, 15), QByteArray("1").leftJustified(15, ' '));
    EXPECT_EQ(bytes.mid(346, 10), QByteArray("5").leftJustified(10, ' '));
    const auto back = DmxInputProfileFile::decode(bytes);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].cells, rows[0].cells);
    // Spaces around a text do not survive the round trip.
    EXPECT_EQ(back[2].cells[0], QStringLiteral("Submaster"));
    EXPECT_TRUE(DmxInputProfileFile::encode({}).isEmpty());
}

TEST(DmxInputProfile, LongTargetIsCutAndRowCountIsHeldToTheFile) {
    DmxTriggerRow r = row("Start Media File", "", "1", "1", "1");
    // The target field holds 255 characters, so the last 45 of these 300 are lost.
    r.cells[1] = QString(300, QLatin1Char('x'));
    QByteArray bytes = DmxInputProfileFile::encode({r});
    EXPECT_EQ(DmxInputProfileFile::decode(bytes)[0].cells[1], QString(255, QLatin1Char('x')));
    // 0xE8 0x03 is 1000 with the low byte first. The file holds a single record, so only one row
    // may come back.
    bytes[356] = static_cast<char>(0xE8); // claims 1000 rows
    bytes[357] = 0x03;
    EXPECT_EQ(DmxInputProfileFile::decode(bytes).size(), 1u);
    // Setting the top bit makes the 16-bit count negative, which reads as no rows.
    bytes[357] = static_cast<char>(0x80); // negative
    EXPECT_TRUE(DmxInputProfileFile::decode(bytes).empty());
    // One byte short of a record, so there is no complete row to read.
    EXPECT_TRUE(DmxInputProfileFile::decode(bytes.left(357)).empty());
}

TEST_F(TriggerTest, ProfilesLargerThanTheRowCountCanNameAreRefusedBeforeReading) {
    // 32767 is the largest count a signed 16-bit field can hold, which limits a file to 11730586
    // bytes.
    EXPECT_EQ(DmxInputProfileFile::kMaxFileBytes, 32767 * 358);
    const QString path = file(QStringLiteral("big.ZDI"));
    // The first size is one byte over the limit. The second is 2^31 + 1, which would turn negative
    // if the size were narrowed to a 32-bit integer before the comparison.
    for (const qint64 size : {DmxInputProfileFile::kMaxFileBytes + 1, (2ll << 30) + 1}) {
        writeFile(QStringLiteral("big.ZDI"), QByteArray());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(size)); // sparse
        f.close();
        // Caught by hand so that the error number and the limit named in the message can both be
        // checked.
        try {
            DmxInputProfileFile::readFile(path);
            ADD_FAILURE() << size << " bytes were read";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrBadFormat);
            EXPECT_TRUE(e.description().contains(QString::number(DmxInputProfileFile::kMaxFileBytes)))
                << e.what();
        }
    }
    // The same path with one ordinary row is read normally, so the refusals above came from the
    // size.
    writeFile(QStringLiteral("big.ZDI"), DmxInputProfileFile::encode({row("Submaster", "", "10", "4", "3")}));
    EXPECT_EQ(DmxInputProfileFile::readFile(path).size(), 1u);
}

namespace {
class InputWindowTest : public TriggerTest {
  protected:
    void SetUp() override {
        TriggerTest::SetUp();
        dev = &sim.addDevice(QByteArray("\x05", 1), "0001");
        frame_.setTickEnabled = [](bool) {};
        frame_.setCaption = [](const QString&) {};
        DmxMain::clkKestromDmxDongle_Click();
    }
    void TearDown() override {
        auto& w = frmDmxInput::instance();
        // The window is one shared instance, and input left running would carry over into the next
        // test. The button toggles, so it is pressed only while input runs.
        if (w.inputRunning()) w.cmdActivate_Click();
        DmxMain::closeAllDmxInterfaces();
        TriggerTest::TearDown();
    }
    platform::DmxLinkSim sim;
    platform::ScopedDmxLink scoped{&sim};
    platform::SimDmxDevice* dev = nullptr;
    testsupport::FrameCalls frame_;
    std::vector<Call> calls;

  private:
    // The playbacks' event engine: records each event.
    struct Events : services::AbsentPlaybackEngine {
        // Refers to the fixture's calls, which therefore has to be declared before events_.
        std::vector<Call>& calls;
        explicit Events(std::vector<Call>& c) : calls(c) {}
        void callEvent(const QString& n, const QString& p, const QString& a) override {
            calls.push_back({n, p, a});
        }
    } events_{calls};
    // Declared after events_ so that it is destroyed first, before the engine it refers to.
    testsupport::ScopedService<services::PlaybackEngine> eventsInPlace_{events_};
};
} // namespace

TEST_F(InputWindowTest, InputFramesFireTheRowsOnlyWhenTheyChange) {
    auto& w = frmDmxInput::instance();
    w.Form_Load();
    ASSERT_EQ(w.lstDmxDevices->count(), 1);
    w.lstDmxDevices->item(0)->setSelected(true);
    w.setRows({row("Sequence Shortcut", "a.ZSQ", "128", "3", "2")});
    w.cmdActivate_Click();
    EXPECT_TRUE(dev->inputMode);
    EXPECT_TRUE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_EQ(sim.sleeps(), std::vector<int>{2000});
    EXPECT_TRUE(w.lstDmxDevices->item(0)->text().endsWith(QStringLiteral("In DMX Record Mode")));

    QByteArray levels(512, '\0');
    // Index 2 is channel 3, the row's channel, and 200 is above its threshold of 128.
    levels[2] = static_cast<char>(200);
    dev->pushInputFrame(levels);
    w.tmrDmxInput.fire();
    EXPECT_EQ(calls, (std::vector<Call>{{"Sequence Shortcut", "2", "a.ZSQ"}}));
    // An identical frame raises nothing, even though the level is still above the threshold.
    dev->pushInputFrame(levels);
    w.tmrDmxInput.fire();
    EXPECT_EQ(calls.size(), 1u);
    levels[100] = 1; // another channel: the row fires again at its level
    dev->pushInputFrame(levels);
    w.tmrDmxInput.fire();
    EXPECT_EQ(calls.size(), 2u);

    // A second press of the same button stops the input and returns the interface to output.
    w.cmdActivate_Click();
    EXPECT_FALSE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_FALSE(dev->inputMode);
    EXPECT_TRUE(w.lstDmxDevices->item(0)->text().endsWith(QStringLiteral("In DMX Output Mode")));
}

TEST_F(InputWindowTest, ClosingTheWindowSwitchesTheInterfacesBackToOutput) {
    auto& w = frmDmxInput::instance();
    w.Form_Load();
    w.lstDmxDevices->item(0)->setSelected(true);
    w.cmdActivate_Click();
    ASSERT_TRUE(DmxMain::dongleAt(1)->myReadMode);
    w.show();
    // Closing has to stop the input by itself; the button is not pressed again.
    w.close();
    EXPECT_FALSE(w.inputRunning());
    EXPECT_FALSE(DmxMain::dongleAt(1)->myReadMode);
    EXPECT_TRUE(DmxMain::dongleAt(1)->inOutputMode());
}

TEST_F(InputWindowTest, ProfileSavedAndLoadedThroughTheMenus) {
    auto& w = frmDmxInput::instance();
    w.setRows({row("Submaster", "", "10", "4", "3"), row("Patch 1 To 1", "Not Applicable", "1", "2", "20")});
    const QString path = file(QStringLiteral("in.ZDI"));
    dialogs().answer(path);
    w.saveDmxInputProfile();
    // Two records of 358 bytes.
    EXPECT_EQ(readFile(QStringLiteral("in.ZDI")).size(), 716);
    w.mnuClearAll_Click();
    // The grid is cleared first, so the two rows found after loading can only have come from the
    // file.
    EXPECT_EQ(w.flxgrdScheduleGrid->rowCount(), 1);
    w.loadDmxInputProfile(path);
    ASSERT_EQ(w.rows().size(), 2u);
    EXPECT_EQ(w.rows()[1].cells[4], QStringLiteral("20"));
    EXPECT_EQ(ZLC1::currentFilePath, path);
}
