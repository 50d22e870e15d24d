// The preset events of a sequence: the event file, the working collection's
// edits and the replay of the presets into the steps at load.
#include "palettes/PaletteFolders.h"
#include "palettes/clsPalettePreset.h"

#include "PresetShow.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PaletteWindow.h"
#include "platform/Error.h"
#include "support/ScopedService.h"

#include <QtEndian>

namespace {

using namespace presettest;
using palettes::clsPalettePreset;
using playback::clsEvent;
using playback::EventStore;

// Checks how preset events travel from a sequence's event file into a working collection and on
// into the chaser steps, and how that collection is edited. The set-up builds a small show from
// two patched copies of one profile and two preset files on disk, and results are read from
// recorded state such as writes, selected and channelOwner. For a replay from disk,
// loadEventsIntoCollection must run first: it fills the object's own collection and makes the
// shared one point to it, then updatePresetIntoChaser turns the events into writes. The shared
// collection outlives a test, so it is reset before and after.
std::shared_ptr<clsEvent> event(const QString& type, const QString& name, const QString& fixtures, int step) {
    auto ev = std::make_shared<clsEvent>();
    ev->eventType = type;
    ev->eventName = name;
    ev->setEventFixtureNumbers(fixtures);
    ev->eventStepNumber = step;
    return ev;
}

// Both fixtures use profile 1, so fixture 1 sits on channels 1 to 3 and fixture 2 on channels 11
// to 13. The expected writes below rely on these numbers: channel 13 is the color channel of
// fixture 2.
class PresetEventsTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        playback::eventCollection().reset();
        // A moving head (pan, tilt, color) and a second one.
        ClsFixture& head =
            profile(1, {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("color")});
        range(head, 3, 1, QStringLiteral("Red"), 40, 49);
        patch(1, 1);
        patch(1, 11);
        palettes::makeFolders();
        // Fixture 2's pan of 110 is there to be left out: the Position event used below lists
        // fixture 1 only, so a write of 110 would mean the event's fixture list was ignored.
        writePreset(QStringLiteral("Position/Front.USF"), {entry(1, QStringLiteral("pan"), QString(), 100),
                                                           entry(1, QStringLiteral("tilt"), QString(), 50),
                                                           entry(2, QStringLiteral("pan"), QString(), 110)});
        // The stored 7 differs from the start of Red's range on purpose. A write of 40 shows the
        // range was looked up in the profile, while "Gone" has no range there and must fall back
        // on its stored 9.
        writePreset(QStringLiteral("Color/Red.USF"),
                    {entry(1, QStringLiteral("color"), QStringLiteral("Red"), 7),
                     entry(2, QStringLiteral("color"), QStringLiteral("Gone"), 9)});
        // Replay for playback 1 writes only to channels that playback owns, so all channels of
        // both fixtures must be claimed here or the expected writes would not appear.
        for (long c = 1; c <= 20; ++c)
            channelOwner(c) = 1;
    }
    void TearDown() override {
        playback::eventCollection().reset();
        PresetShow::TearDown();
    }
    QString sequence() const { return file(QStringLiteral("Sequences/Club/Intro.ZSQ")); }
};

TEST_F(PresetEventsTest, ASavedSequenceReplaysPositionPresetsOrAllPresetsAtItsNextLoad) {
    QDir().mkpath(file(QStringLiteral("Sequences/Club")));
    clsPalettePreset console;
    console.myEventCollection = std::make_shared<EventStore>(
        EventStore{event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("1, 2,"), 2),
                   event(QStringLiteral("Position"), QStringLiteral("Front"), QStringLiteral("1,"), 3)});
    // With four steps, the events at steps 2 and 3 are within range and keep their step numbers
    // when stored.
    frame.getMaxSteps = [](int) { return 4; };
    currentFilePath = file(QStringLiteral("Sequences/Club/Intro.UQF"));
    console.saveMyEventCollection(QString());
    // The file is exactly one fixed-size record per event, with no header or trailer, so its size
    // gives the event count.
    ASSERT_EQ(QFileInfo(currentFilePath).size(), 2 * playback::uqf::recordSize);

    // In mode 0 only the Position event is replayed, in mode 1 the Color event as well. A Write
    // starts with channel, step, value and playback: {1, 3, 100, 1, true} puts fixture 1's pan at
    // 100 in step 3 of playback 1.
    struct Case {
        int mode;
        std::vector<Write> written;
    };
    const Case cases[] = {
        // Only fixture 1 is in the Position event's list.
        {0, {{1, 3, 100, 1, true}, {2, 3, 50, 1, true}}},
        // Red's range on fixture 1; fixture 2's range is gone, so its stored value.
        {1, {{3, 2, 40, 1, true}, {13, 2, 9, 1, true}, {1, 3, 100, 1, true}, {2, 3, 50, 1, true}}},
    };
    for (const Case& c : cases) {
        miscGlobalFunctions::setPresetEmbedMode(c.mode);
        writes.clear();
        clsPalettePreset own;
        QString name = sequence();
        // The name is passed by reference and comes back with the extension of the event file in
        // place of the sequence's, so each pass needs a fresh copy.
        own.loadEventsIntoCollection(name);
        EXPECT_EQ(name, file(QStringLiteral("Sequences/Club/Intro.UQF")));
        // Compares pointers, not contents: the shared collection and the object's own must be the
        // same store, so that an edit through one is seen through the other.
        EXPECT_EQ(playback::eventCollection(), own.myEventCollection);
        own.updatePresetIntoChaser(1);
        EXPECT_EQ(writes, c.written) << "mode " << c.mode;
    }

    // A trailer naming a million entries replays the ones the file holds, and says so.
    QByteArray front = readFile(QStringLiteral("Palettes/Club/Position/Front.USF"));
    // This copy keeps the undamaged bytes, because front.data() below detaches front from it
    // before the count is overwritten.
    const QByteArray whole = front;
    // The entry count is a little-endian 32-bit number 148 bytes into the trailer, which is found
    // by counting back 2911 bytes from the end because the entries before it vary in number.
    qToLittleEndian<qint32>(1000000, front.data() + front.size() - 2911 + 148);
    writeFile(QStringLiteral("Palettes/Club/Position/Front.USF"), front);
    miscGlobalFunctions::setPresetEmbedMode(0);
    writes.clear();
    {
        clsPalettePreset own;
        QString name = sequence();
        own.loadEventsIntoCollection(name);
        own.updatePresetIntoChaser(1);
    }
    EXPECT_EQ(writes, (std::vector<Write>{{1, 3, 100, 1, true}, {2, 3, 50, 1, true}}));
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("names 1000000 entries but holds 3"));
    // The next block replays the same preset, so the whole file has to be back in place first.
    writeFile(QStringLiteral("Palettes/Club/Position/Front.USF"), whole);

    // A channel another playback owns is not replayed.
    channelOwner(1) = 2;
    writes.clear();
    clsPalettePreset own;
    QString name = sequence();
    own.loadEventsIntoCollection(name);
    own.updatePresetIntoChaser(1);
    // Ownership is checked per channel, not per fixture: pan on channel 1 is dropped while tilt on
    // channel 2 of the same fixture is still written.
    EXPECT_EQ(writes, (std::vector<Write>{{2, 3, 50, 1, true}}));
}

TEST_F(PresetEventsTest, AnEventTypeOutsideTheCategoriesReadsNoFileAndAPathTypeRefusesTheFile) {
    // Puts a readable preset in the folder "x", so that an empty result for that type comes from
    // the type being rejected and not from a missing file.
    writeFile(QStringLiteral("Palettes/Club/x/Front.USF"),
              readFile(QStringLiteral("Palettes/Club/Position/Front.USF")));
    // Mode 1 is needed here, since mode 0 would skip these events merely for not being Position
    // events.
    miscGlobalFunctions::setPresetEmbedMode(1);
    for (const char* type : {"x", "shapes", "Video"}) {
        writes.clear();
        clsPalettePreset own;
        own.myEventCollection = std::make_shared<EventStore>(
            EventStore{event(QString::fromLatin1(type), QStringLiteral("Front"), QStringLiteral("1,"), 1)});
        own.updatePresetIntoChaser(1);
        EXPECT_TRUE(writes.empty()) << type;
    }

    // An event file naming a path as its type: refused with a message, nothing kept or replayed.
    const auto before = std::make_shared<EventStore>(
        EventStore{event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("1,"), 1)});
    // An earlier collection is in place so that the test can tell a refused load that empties the
    // shared collection from one that leaves the old events standing.
    playback::eventCollection() = before;
    QDir().mkpath(file(QStringLiteral("Sequences/Club")));
    // The first record is valid and only the second has a path as its type, which shows that one
    // bad record refuses the whole file.
    playback::uqf::writeFile(
        file(QStringLiteral("Sequences/Club/Bad.UQF")),
        {event(QStringLiteral("Position"), QStringLiteral("Front"), QStringLiteral("1,"), 1),
         event(QStringLiteral("../x"), QStringLiteral("Front"), QStringLiteral("1,"), 1)},
        4);
    // The answer has to be waiting before the load, which reports the refusal in a message box.
    dialogs().answer(platform::vbOK);
    clsPalettePreset own;
    QString name = file(QStringLiteral("Sequences/Club/Bad.ZSQ"));
    writes.clear();
    own.loadEventsIntoCollection(name);
    own.updatePresetIntoChaser(1);
    // After a refusal the collection is an empty store rather than a null pointer, so callers may
    // still dereference it.
    EXPECT_TRUE(own.myEventCollection->empty());
    EXPECT_EQ(playback::eventCollection(), own.myEventCollection);
    EXPECT_TRUE(writes.empty());
}

TEST_F(PresetEventsTest, TheEventFileStoresStepsBeyondTheLastAsTheLastAndEveryStepAsZeroWithoutSteps) {
    const EventStore store{event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("1,"), 6),
                           event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("2,"), 2),
                           event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("3,"), 0)};
    struct Case {
        int steps;
        std::vector<int> stored;
    };
    // With 4 steps, the events at 6, 2 and 0 are stored as 4, 2 and 0; with no steps, the upper
    // limit is 0 and all three become 0.
    for (const Case& c : {Case{4, {4, 2, 0}}, Case{0, {0, 0, 0}}}) {
        // Only encode is given the step count, so the limit is applied when writing and decode
        // returns what was stored.
        const EventStore back = playback::uqf::decode(playback::uqf::encode(store, c.steps));
        std::vector<int> steps;
        for (const auto& ev : back)
            steps.push_back(ev->eventStepNumber);
        EXPECT_EQ(steps, c.stored) << c.steps << " steps";
    }
}

TEST_F(PresetEventsTest, RemovingAndRenumberingTheWorkingEvents) {
    // Stands in for the palette window and names Gobo as the active palette, which decides the
    // event type that removeEventIfInCurrentStep may remove.
    struct Page : services::AbsentPaletteWindow {
        QString getpaletteCurrentlyActive() override { return QStringLiteral("Gobo"); }
    } page;
    testsupport::ScopedService<services::PaletteWindow> scoped(page);
    auto working = std::make_shared<EventStore>(
        EventStore{event(QStringLiteral("Gobo"), QStringLiteral("a"), QStringLiteral("1,"), 3),
                   event(QStringLiteral("Color"), QStringLiteral("b"), QStringLiteral("1,"), 3),
                   event(QStringLiteral("Gobo"), QStringLiteral("c"), QStringLiteral("1,"), 2)});
    // The static methods below work on the shared collection; working points to the same store and
    // therefore shows their edits.
    playback::eventCollection() = working;
    // Type and step must both match: "a" goes, "b" stays because it is a Color event, and "c"
    // stays because it is in step 2.
    clsPalettePreset::removeEventIfInCurrentStep(3);
    ASSERT_EQ(working->size(), 2u);
    EXPECT_EQ((*working)[0]->eventName, QStringLiteral("b"));
    EXPECT_EQ((*working)[1]->eventName, QStringLiteral("c"));

    working->push_back(event(QStringLiteral("Gobo"), QStringLiteral("d"), QStringLiteral("1,"), 4));
    // Renumbering runs from the highest step down. Starting with 2 to 3 would merge "c" with "b"
    // and carry both on to step 5. The active palette plays no part, as the Color event "b" moves
    // too.
    for (auto [from, to] : {std::pair{4, 5}, {3, 4}, {2, 3}})
        clsPalettePreset::changeMyStepNumber(from, to);
    std::vector<int> steps;
    for (const auto& ev : *working)
        steps.push_back(ev->eventStepNumber);
    EXPECT_EQ(steps, (std::vector<int>{4, 3, 5}));

    // With the flag set, neither step nor type counts: no event is in step 99 and "b" is not Gobo,
    // yet everything is removed.
    clsPalettePreset::removeEventIfInCurrentStep(99, true);
    EXPECT_TRUE(working->empty());
}

} // namespace

namespace {

using namespace presettest;
using palettes::clsPalettePreset;

TEST_F(PresetEventsTest, RegeneratingASequenceWritesItsEventsAsThePresetsNowStand) {
    QByteArray record(608, '\0');
    // This digit is the only non-zero byte of the record, and the sequence is then loaded and
    // saved on playback 3.
    record.replace(578, 1, "3");
    writeFile(QStringLiteral("Sequences/Club/Intro.ZSQ"), record);
    playback::uqf::writeFile(
        file(QStringLiteral("Sequences/Club/Intro.UQF")),
        {event(QStringLiteral("Color"), QStringLiteral("Red"), QStringLiteral("1, 2,"), 2)}, 4);
    std::vector<QString> calls;
    frame.loadSequenceInDoc = [&](int p, const QString& f) {
        calls.push_back(QStringLiteral("load %1 ").arg(p) + QFileInfo(f).fileName());
        // SetUp gave channel 3 to playback 1, so a 0 here can only come from the clearing.
        EXPECT_EQ(channelOwner(3), 0) << "every owner is cleared before the load";
    };
    frame.saveTheSequence = [&](int p) { calls.push_back(QStringLiteral("save %1").arg(p)); };
    // Starts with fixture 1 alone so that the later {1, 2} proves the selection was taken from the
    // event.
    selected = {1};
    QString name = file(QStringLiteral("Sequences/Club/Intro.UQF"));
    clsPalettePreset palette;
    // Here the name changes the other way, from the event file to its sequence file.
    palette.alterSequenceFileUsingPresetData(name);
    EXPECT_EQ(name, file(QStringLiteral("Sequences/Club/Intro.ZSQ")));
    EXPECT_EQ(currentPlayback, 3);
    EXPECT_EQ(calls, (std::vector<QString>{"load 3 Intro.ZSQ", "save 3"}));
    // The event's fixtures become the selection; a range gone from the
    // profile falls back on the stored value and marks the sequence changed.
    EXPECT_EQ(selected, (std::set<int>{1, 2}));
    EXPECT_EQ(writes, (std::vector<Write>{{3, 2, 40, 3, true}, {13, 2, 9, 3, false}}));
}

TEST_F(PresetEventsTest, APresetButtonsWheelTakesTheRangeOfItsLastSelectedEntry) {
    clsPalettePreset m;
    m.currentTypeName = QStringLiteral("Color");
    QString name = QStringLiteral("Missing");
    EXPECT_FALSE(m.mouseWheelProperties(name));
    selected = {2};
    name = QStringLiteral("Red.USF");
    auto bounds = m.mouseWheelProperties(name);
    EXPECT_EQ(name, QStringLiteral("Red"));
    // A preset that exists gives a result even when no range is found; only the missing file above
    // gives none.
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->min, 0) << "fixture 2's range is gone: the bounds stay 0";
    // Fixture 2's entry comes last but has no range, so it does not wipe out the 40 to 49 found
    // for fixture 1.
    selected = {1, 2};
    bounds = m.mouseWheelProperties(name);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->min, 40);
    EXPECT_EQ(bounds->MAX, 49);
}

} // namespace
