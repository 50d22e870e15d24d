// Range names collected by category, the category presets generated from
// them, and presets made from the current look.
#include "palettes/PaletteFolders.h"
#include "palettes/PresetModelService.h"
#include "palettes/clsPalettePreset.h"

#include "PresetShow.h"
#include "core/services/PresetModel.h"
#include "platform/DurableFile.h"
#include "support/ScopedService.h"

#include <cerrno>

namespace {

using namespace presettest;
using palettes::clsPalettePreset;
namespace usf = palettes::usf;

std::vector<QString> names(const palettes::RangeNames& r) {
    return r.names();
}

// GoogleTest builds a new object of this class for each test, so names collected in m by one test
// never reach the next.
class PaletteGenerationTest : public PresetShow {
  protected:
    clsPalettePreset m;
};

TEST_F(PaletteGenerationTest, CollectionsFollowThePassOrderWithoutRegardToCase) {
    m.addPropertiesToCollection();
    EXPECT_TRUE(m.colorCollection.names().empty()) << "no light classes";

    // The roles are channels 1 to 7 in list order. Each range call then gives the channel, the
    // range slot, the name, and the lowest and highest level.
    ClsFixture& a = profile(1, {QStringLiteral("color"), QStringLiteral("color1"), QStringLiteral("shutter"),
                                QStringLiteral("dimmer"), QStringLiteral("focus"), QStringLiteral("iris"),
                                QStringLiteral("pan")});
    range(a, 1, 1, QStringLiteral("Red"), 0, 9);
    // A name of blanks only is not collected, so it adds nothing between Red and Green.
    range(a, 1, 2, QStringLiteral("   "), 10, 19);
    range(a, 2, 1, QStringLiteral("Green"), 0, 9);
    range(a, 2, 2, QStringLiteral("red"), 10, 19); // the color channel's Red came first
    range(a, 3, 1, QStringLiteral("Open"), 0, 9);
    // Duplicates are dropped within one collection only: the iris channel below has a Shared too,
    // and it still appears in the beam names.
    range(a, 3, 2, QStringLiteral("Shared"), 10, 19);
    range(a, 4, 1, QStringLiteral("Dim 1"), 0, 9);
    range(a, 4, 2, QStringLiteral("Dim 2"), 10, 19);
    range(a, 5, 1, QStringLiteral("Focus 1"), 0, 9);
    // This repeated name shows the order of the beam pass. Slot 1 gives Focus 1 and Dim 1, then
    // slot 2 gives Dim 2 from focus and drops the dimmer's. Reading the whole focus channel first
    // would put Dim 2 ahead of Dim 1.
    range(a, 5, 2, QStringLiteral("Dim 2"), 10, 19);
    range(a, 6, 1, QStringLiteral("Shared"), 0, 9);
    // Slots 2 to 49 of this channel have no name, so an empty slot must not end the scan.
    range(a, 6, 50, QStringLiteral("Iris 50"), 250, 255);
    // Pan is in none of the four categories checked below, so this name must not turn up in them.
    range(a, 7, 1, QStringLiteral("Pan range"), 0, 255);
    ClsFixture& b = profile(3, {QStringLiteral("shutter"), QStringLiteral("color")});
    // Names are compared without trimming, so the leading blank makes this a second shutter name
    // beside Open.
    range(b, 1, 1, QStringLiteral(" Open"), 0, 9);
    range(b, 2, 1, QStringLiteral("RED"), 0, 9);
    range(b, 2, 2, QStringLiteral("Blue"), 10, 19);
    // A role on channel 37 would read range column 38: nothing is collected.
    ClsFixture& c = profile(2, {QStringLiteral("dimmer")});
    c.setChannel_prop(37, QStringLiteral("zoom"));

    m.addPropertiesToCollection();
    EXPECT_EQ(names(m.colorCollection), (std::vector<QString>{"Red", "Green", "Blue"}));
    EXPECT_EQ(names(m.shutterCollection), (std::vector<QString>{"Open", "Shared", " Open"}));
    // Focus and dimmer range by range, focus first; then the iris.
    EXPECT_EQ(names(m.beamCollection),
              (std::vector<QString>{"Focus 1", "Dim 1", "Dim 2", "Shared", "Iris 50"}));
    EXPECT_TRUE(m.goboCollection.names().empty());

    // Rebuilding starts afresh.
    a.setProperties(1, 2, QString());
    m.addPropertiesToCollection();
    // With the first channel's Red blanked, the second channel's "red" is no longer a duplicate.
    // It comes in with its own spelling and in its own place, after Green.
    EXPECT_EQ(names(m.colorCollection), (std::vector<QString>{"Green", "red", "Blue"}));
}

TEST_F(PaletteGenerationTest, ColourPresetsHoldEveryFixtureWithTheRangeOnAnyColourChannel) {
    ClsFixture& wheel = profile(1, {QStringLiteral("pan"), QStringLiteral("color")});
    range(wheel, 2, 1, QStringLiteral("Red"), 0, 9);
    range(wheel, 2, 2, QStringLiteral("Blue"), 10, 19);
    // The role is recognised whatever its case, and the preset entry keeps the spelling given
    // here.
    ClsFixture& second = profile(2, {QStringLiteral("Color1")});
    range(second, 1, 1, QStringLiteral("Red"), 40, 49);
    ClsFixture& unused = profile(3, {QStringLiteral("color")});
    range(unused, 1, 1, QStringLiteral("Amber 2.5"), 0, 9);
    // Fixtures are numbered in the order they are patched: 1 and 2 are of the wheel class, 3 is of
    // the second class.
    patch(1, 1);
    patch(1, 11);
    patch(2, 21);
    // The folders come first, because createPaletteFiles asks about a folder it does not find. The
    // names must also be collected before the files are made, since each name becomes a file.
    palettes::makeFolders();
    m.addPropertiesToCollection();
    m.createPaletteFiles();

    const usf::Preset red = preset(QStringLiteral("Color/Red.USF"));
    ASSERT_EQ(red.entries.size(), 3u);
    EXPECT_EQ(red.fixtureList.trimmed(), QStringLiteral("1, 2, 3,"));
    EXPECT_EQ(red.name.trimmed(), QStringLiteral("Red"));
    EXPECT_EQ(red.representation.trimmed(), QStringLiteral("Red"));
    // Each row is fixture, level, DMX channel and channel name. The level is the low end of the
    // fixture's own range, so Red is 0 on the wheels and 40 on fixture 3. The DMX channel is start
    // address + channel - 1: fixture 2 starts at 11 and has its colour on channel 2, giving 12.
    const std::vector<std::tuple<int, int, int, QString>> expected = {
        {1, 0, 2, "color"}, {2, 0, 12, "color"}, {3, 40, 21, "Color1"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const usf::Entry& e = red.entries[i];
        EXPECT_EQ(e.fixtureNumber, std::get<0>(expected[i]));
        EXPECT_EQ(e.value, std::get<1>(expected[i]));
        EXPECT_EQ(e.dmxChannel, std::get<2>(expected[i]));
        EXPECT_EQ(e.channelName.trimmed(), std::get<3>(expected[i]));
        EXPECT_EQ(e.rangeName.trimmed(), QStringLiteral("Red"));
        EXPECT_EQ(e.fixtureName.trimmed(), QStringLiteral("Fixture %1").arg(e.fixtureNumber));
    }
    const usf::Preset blue = preset(QStringLiteral("Color/Blue.USF"));
    // Fixture 3 has no Blue range, so a colour preset leaves it out altogether.
    ASSERT_EQ(blue.entries.size(), 2u);
    EXPECT_EQ(blue.entries[0].value, 10);
    EXPECT_EQ(blue.fixtureList.trimmed(), QStringLiteral("1, 2,"));
    // A name no patched fixture has: the file is there and empty; its key drops ".5".
    EXPECT_EQ(QFileInfo(palette(QStringLiteral("Color/Amber 2.USF"))).size(), 0);
    // Only colour names were collected here. The custom preset test sets this same member to
    // choose the folder it saves in.
    EXPECT_EQ(m.currentTypeName, QStringLiteral("Color"));

    // The same again gives the same files.
    const QByteArray first = readFile(QStringLiteral("Palettes/Club/Color/Red.USF"));
    // Comparing the bytes shows that a second run replaces the file's contents and does not add to
    // them.
    m.createPaletteFiles();
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Color/Red.USF")), first);
}

// Unlike a colour preset, a shutter preset also holds the shutter fixtures that lack the range:
// they get level 0 and the range name "none". The fixture list still names only those that have
// it.
TEST_F(PaletteGenerationTest, ShutterPresetsGiveEveryShutterAnEntry) {
    ClsFixture& a = profile(1, {QStringLiteral("shutter")});
    range(a, 1, 1, QStringLiteral("Open"), 200, 255);
    // A "strobe rate" channel counts as a shutter. It is channel 2 here, so patching at 5 puts it
    // on DMX channel 5 + 2 - 1 = 6.
    ClsFixture& b = profile(2, {QStringLiteral("dimmer"), QStringLiteral("strobe rate")});
    range(b, 2, 1, QStringLiteral("OPEN"), 7, 9); // other case: not this fixture's Open
    profile(3, {QStringLiteral("dimmer")});
    palettes::makeFolders();
    m.addPropertiesToCollection();
    m.createPaletteFiles();
    // With nothing patched no file is made at all, whereas a colour name that no patched fixture
    // has gets an empty file.
    EXPECT_FALSE(QFileInfo::exists(palette(QStringLiteral("Shutter/Open.USF")))) << "no fixture patched";

    patch(1, 1);
    patch(2, 5);
    patch(3, 9);
    m.createPaletteFiles();
    const usf::Preset open = preset(QStringLiteral("Shutter/Open.USF"));
    // Fixture 3 has only a dimmer, so it gets no entry, not even a "none" one.
    ASSERT_EQ(open.entries.size(), 2u);
    EXPECT_EQ(open.entries[0].value, 200);
    EXPECT_EQ(open.entries[1].rangeName.trimmed(), QStringLiteral("none"));
    EXPECT_EQ(open.entries[1].value, 0);
    EXPECT_EQ(open.entries[1].dmxChannel, 6);
    EXPECT_EQ(open.entries[1].channelName.trimmed(), QStringLiteral("strobe rate"));
    EXPECT_EQ(open.fixtureList.trimmed(), QStringLiteral("1,"));
}

TEST_F(PaletteGenerationTest, AMissingFolderIsOfferedAgain) {
    ClsFixture& a = profile(1, {QStringLiteral("gobo")});
    // The picture's path gives two values: the file is named Star, without folder and extension,
    // and the representation keeps Star.bmp.
    range(a, 1, 1, QStringLiteral("images\\Star.bmp"), 10, 19);
    patch(1, 1);
    m.addPropertiesToCollection();
    // makeFolders is left out on purpose here. The answer must be queued before the call, because
    // the question comes up inside it, and after Yes the same run still writes the preset.
    dialogs().answer(platform::vbYes);
    m.createPaletteFiles();
    const usf::Preset star = preset(QStringLiteral("Gobo/Star.USF"));
    EXPECT_EQ(star.representation.trimmed(), QStringLiteral("Star.bmp"));
    ASSERT_EQ(star.entries.size(), 1u);
}

TEST_F(PaletteGenerationTest, APresetOfTheCurrentLook) {
    profile(1, {QStringLiteral("pan"), QStringLiteral("tilt")});
    patch(1, 1);
    patch(1, 3);
    dmxValues(1) = 100;
    dmxValues(3) = 30;
    palettes::makeFolders();
    m.currentTypeName = QStringLiteral("Position");
    selected = {1};
    // Only the file name of this path counts: the folder comes from currentTypeName, and the call
    // writes the full path it used back into name.
    QString name = QStringLiteral("/elsewhere/Gobo/Front.USF");
    ASSERT_TRUE(
        m.makeCustomPresetFile(name, QStringLiteral("C:\\pics\\front.bmp"), {QStringLiteral("pan")}, false));
    EXPECT_EQ(name, palette(QStringLiteral("Position/Front.USF")));
    usf::Preset p = preset(QStringLiteral("Position/Front.USF"));
    // The last argument is false, so only the selected fixture 1 is taken, and of its channels
    // only pan, at its live level of 100.
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].value, 100);
    EXPECT_TRUE(p.entries[0].rangeName.isEmpty());
    EXPECT_EQ(p.fixtureList.trimmed(), QStringLiteral("1,"));
    EXPECT_EQ(p.representation.trimmed(), QStringLiteral("front.bmp"));

    // The name is set again before each save because the previous call may have changed it.
    name = QStringLiteral("Front");
    ASSERT_TRUE(m.makeCustomPresetFile(name, QStringLiteral("255"),
                                       {QStringLiteral("pan"), QStringLiteral("tilt")}, true));
    p = preset(QStringLiteral("Position/Front.USF"));
    // With true as the last argument both patched fixtures are taken although only 1 is selected:
    // 2 fixtures with pan and tilt make 4 entries.
    EXPECT_EQ(p.entries.size(), 4u);
    EXPECT_EQ(p.fixtureList.trimmed(), QStringLiteral("1, 2,"));
    QStringList ticked;
    QString again = QStringLiteral("Front");
    m.returnCheckBoxCollection(again, ticked);
    EXPECT_EQ(ticked.size(), 4);
    // The list has one name for each entry, repeats included, and runs fixture by fixture. Grouped
    // by channel name, the second would be pan.
    EXPECT_EQ(ticked[1].trimmed(), QStringLiteral("tilt"));

    // Saving changes that match no channel keeps the old preset and says so.
    const QByteArray kept = readFile(QStringLiteral("Palettes/Club/Position/Front.USF"));
    dialogs().answer(platform::vbOK);
    name = QStringLiteral("Front");
    EXPECT_FALSE(m.makeCustomPresetFile(name, QStringLiteral("255"), {QStringLiteral("zoom")}, true));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Position/Front.USF")), kept);

    // So does a save on a full disk.
    dmxValues(1) = 200;
    {
        // The live level was changed just before, so a save that got through would alter the bytes
        // compared below. The inner block limits the fault object's life to this one save.
        platform::WriteFault disk(platform::WriteFault::Write, ENOSPC, 64);
        dialogs().answer(platform::vbOK);
        name = QStringLiteral("Front");
        EXPECT_FALSE(m.makeCustomPresetFile(name, QStringLiteral("255"), {QStringLiteral("pan")}, true));
    }
    // The message joins the failed action, the full path of the preset and the system's text for
    // ENOSPC, so the user sees both the file and the cause.
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("The preset could not be saved: Disk full: cannot write \"") +
                  palette(QStringLiteral("Position/Front.USF")) +
                  QStringLiteral("\" (No space left on device)"));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Position/Front.USF")), kept);
}

} // namespace
