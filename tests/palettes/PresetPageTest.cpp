// The preset pages as data: which presets of a folder fit the selection,
// where their buttons stand, what they show, and the page settings files.
#include "palettes/PresetPage.h"
#include "PresetShow.h"
#include "palettes/PaletteFolders.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace palettes::page;
using namespace ZLC1;

namespace {

// Presets are written as real files into the Color folder and read back through buildPresetPage,
// so a test covers the decoding, the fit to the selection and the placing of the buttons together.
class PresetPageTest : public presettest::PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        // Fixtures 1 to 4 all use slot 1. Patching before the profile exists works because patch()
        // stores just the slot number.
        for (int i = 0; i < 4; ++i)
            patch(1, 1 + 10 * i);
        profile(1, {QStringLiteral("color")});
    }
    // This writer hides the reader of the same name in PresetShow, so inside this fixture preset()
    // creates a file.
    void preset(const QString& file, const QString& name, const QString& fixtures,
                const QString& representation = QString()) {
        palettes::usf::Preset p;
        p.entries = {entry(1, QStringLiteral("color"), name)};
        p.name = name;
        p.fixtureList = fixtures;
        p.representation = representation;
        writeFile(QStringLiteral("Palettes/Club/Color/") + file, palettes::usf::encode(p));
    }
    // The page gets its selection and colour mixers through callbacks that look at the current
    // state, so a test changes the selection and builds again.
    std::vector<PresetButton> build(bool colourPage = false, int width = 8560) {
        PageInput in;
        in.folder = palette(QStringLiteral("Color"));
        in.pageName = QStringLiteral("Color");
        in.colourPage = colourPage;
        in.windowWidth = width;
        in.fixtureCount = numberOfFixtures;
        in.selected = [this](int f) { return selected.count(f) > 0; };
        in.colourMixer = [](int f) { return bool(fixtureIsColorMixer(f)); };
        return buildPresetPage(in);
    }
    // The page also holds buttons that do not fit the selection, marked as not shown. Leaving them
    // out here keeps the page order of the rest.
    static QStringList shownNames(const std::vector<PresetButton>& page) {
        QStringList out;
        for (const PresetButton& b : page)
            if (b.shown) out << b.name;
        return out;
    }
};

TEST(FixtureListTest, ReadsFixturesUpToTheFirstThatIsNone) {
    const struct {
        const char* list;
        std::vector<int> fixtures;
    } cases[] = {
        {"5", {}}, {"5,", {5}},  {"1,2,", {1, 2}},   {"1,2,3", {1, 2}}, {"3,0,4,", {3}}, {"2,9,3,", {2}},
        {"", {}},  {"x,1,", {}}, {"1, 2 ,", {1, 2}}, {"1.6,", {2}},     {"10,2,", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFixtureList(QLatin1String(c.list), 6), c.fixtures) << c.list;
}

TEST_F(PresetPageTest, ShowsOnlyPresetsWhoseListHoldsEverySelectedFixture) {
    preset(QStringLiteral("a.USF"), QStringLiteral("Both"), QStringLiteral("1,2,"));
    preset(QStringLiteral("b.USF"), QStringLiteral("OnlyOne"), QStringLiteral("1,"));
    // Only four fixtures are patched, so 5 is above the count and this list reads as empty.
    preset(QStringLiteral("c.USF"), QStringLiteral("Lone"), QStringLiteral("5,"));
    EXPECT_TRUE(shownNames(build()).isEmpty()) << "nothing selected shows nothing";
    selected = {1};
    EXPECT_EQ(shownNames(build()), (QStringList{QStringLiteral("Both"), QStringLiteral("OnlyOne")}));
    selected = {1, 2};
    EXPECT_EQ(shownNames(build()), QStringList{QStringLiteral("Both")});
}

// The name carries the colour number here, since preset() leaves the representation empty. Neither
// selected fixture is in the list "4,", so just the mixer rule can show the preset, and it does so
// for 255 but not for 0.
TEST_F(PresetPageTest, AColourNumberFitsAColourMixerUnlessALowerFixtureMissesIt) {
    preset(QStringLiteral("red.USF"), QStringLiteral("255"), QStringLiteral("4,"));
    preset(QStringLiteral("black.USF"), QStringLiteral("0"), QStringLiteral("4,"));
    fixtureIsColorMixer(2) = true;
    // Fixture 3 lies above the mixer: examined first, then the mixer clears its miss.
    selected = {2, 3};
    EXPECT_EQ(shownNames(build()), QStringList{QStringLiteral("255")});
    // Fixture 1 lies below: its miss comes last and hides the preset.
    selected = {1, 2};
    EXPECT_TRUE(shownNames(build()).isEmpty());
}

// An empty preset goes; a short one may still be being written and stays.
TEST_F(PresetPageTest, AnEmptyFileIsDeletedAShortOneIsPassedOverAndKept) {
    writeFile(QStringLiteral("Palettes/Club/Color/empty.USF"), QByteArray());
    // 100 bytes cannot hold the 2911-byte trailer, so the file cannot be read as a preset, yet it
    // is not empty either.
    writeFile(QStringLiteral("Palettes/Club/Color/short.USF"), QByteArray(100, 'x'));
    preset(QStringLiteral("z.USF"), QStringLiteral("Real"), QStringLiteral("1,"));
    selected = {1};
    const auto page = build();
    // Neither file leaves a hidden button behind; the page holds the real preset alone.
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].name, QStringLiteral("Real"));
    EXPECT_EQ(page[0].path, palette(QStringLiteral("Color/z.USF")));
    EXPECT_FALSE(QFile::exists(palette(QStringLiteral("Color/empty.USF"))));
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/short.USF"))));
}

TEST_F(PresetPageTest, ButtonsRunInRowsAndTheColorPageStartsBelowItsStrip) {
    for (int i = 1; i <= 9; ++i)
        preset(QStringLiteral("p%1.USF").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("1,"));
    selected = {1};
    // Four buttons share the first row: the fourth ends at createLeft + 3600 + 1050, within 5000.
    // A fifth would reach createLeft + 5550, so it starts the next row.
    auto page = build(false, 5000);
    // Right of the create button, 900 apart, a new row where 1050 would not fit.
    EXPECT_EQ(std::make_pair(page[0].left, page[0].top), std::make_pair(createLeft + 900, createTop));
    EXPECT_EQ(page[1].left, createLeft + 1800);
    EXPECT_EQ(page[3].left, createLeft + 3600);
    EXPECT_EQ(std::make_pair(page[4].left, page[4].top), std::make_pair(rowLeft, createTop + 1050));
    page = build(true, 5000);
    // On the colour page even the first button starts a row lower, at the left edge and not beside
    // the create button.
    EXPECT_EQ(std::make_pair(page[0].left, page[0].top), std::make_pair(rowLeft, createTop + 1050));
}

TEST_F(PresetPageTest, AMovedButtonKeepsItsPlaceUnlessACoordinateIsZero) {
    preset(QStringLiteral("a.USF"), QStringLiteral("Moved"), QStringLiteral("1,"));
    preset(QStringLiteral("b.USF"), QStringLiteral("AtZero"), QStringLiteral("1,"));
    selected = {1};
    const auto before = build();
    // The top comes first and the left second. The place is stored under the page and the preset's
    // name, not its file name.
    saveButtonPosition(QStringLiteral("Color"), QStringLiteral("Moved"), 2880, 1512);
    // One zero is enough for the whole pair to be ignored, so the 3000 is not used and the button
    // stays where the layout puts it.
    saveButtonPosition(QStringLiteral("Color"), QStringLiteral("AtZero"), 0, 3000);
    const auto after = build();
    EXPECT_EQ(std::make_pair(after[0].top, after[0].left), std::make_pair(2880, 1512));
    EXPECT_EQ(std::make_pair(after[1].top, after[1].left), std::make_pair(before[1].top, before[1].left));
    // The positions lie in the category folder beside the presets they belong to.
    EXPECT_TRUE(QFile::exists(palette(QStringLiteral("Color/presetPageSetting.ini"))));
    resetButtonPositions(QStringLiteral("Color"));
    EXPECT_EQ(build()[0].left, before[0].left);
}

TEST_F(PresetPageTest, ThePositionsOfAPageWithoutAFolderStillPersist) {
    // No folder has been made for this page, so saving must work without one, or the position
    // would be lost.
    saveButtonPosition(QStringLiteral("Matrix"), QStringLiteral("Grid"), 720, 1440);
    double top = 0, left = 0;
    EXPECT_TRUE(readButtonPosition(QStringLiteral("Matrix"), QStringLiteral("Grid"), top, left));
    EXPECT_EQ(std::make_pair(top, left), std::make_pair(720.0, 1440.0));
}

// The kind follows from the text alone: .bmp and .ico make an image, while .jpg is shown as text.
// The picture path is filled in just when the file is there, so gone.ico is still an image but has
// no path.
TEST_F(PresetPageTest, FacesComeFromTheRepresentation) {
    writeFile(QStringLiteral("Images/1.bmp"), QByteArray("BM"));
    const struct {
        const char* representation;
        Face::Kind kind;
        int colour;
        bool picture;
    } cases[] = {
        {"255", Face::colour, 255, false},       {"Red 2", Face::text, 0, false},
        {"1.bmp", Face::image, 0, true},         {"..\\..\\1.bmp", Face::image, 0, true},
        {"gone.ico", Face::image, 0, false},     {"spot.jpg", Face::text, 0, false},
        {"Red 1234", Face::unchanged, 0, false}, {"", Face::none, 0, false},
    };
    for (const auto& c : cases) {
        const Face f = faceOf(QLatin1String(c.representation));
        EXPECT_EQ(f.kind, c.kind) << c.representation;
        EXPECT_EQ(f.colourValue, c.colour) << c.representation;
        EXPECT_EQ(!f.picture.isEmpty(), c.picture) << c.representation;
        if (c.picture) {
            EXPECT_EQ(f.picture, file(QStringLiteral("Images/1.bmp")));
        }
    }
}

TEST_F(PresetPageTest, UserTabCaptionsAreStoredInTheShowsPresetsFile) {
    // Before the folders exist there is no file to read, so the caller's default comes back.
    EXPECT_EQ(readTabCaption(QStringLiteral("cmdMisc4"), QStringLiteral("Misc 4")), QStringLiteral("Misc 4"));
    palettes::makeFolders();
    writeTabCaption(QStringLiteral("cmdMisc4"), QStringLiteral("Strobes"));
    EXPECT_EQ(readTabCaption(QStringLiteral("cmdMisc4"), QStringLiteral("Misc 4")),
              QStringLiteral("Strobes"));
    // The button's name is the key. This is the presets.ini that emptyFolders leaves in place, so
    // captions outlive the presets.
    EXPECT_TRUE(readFile(QStringLiteral("Palettes/Club/presets.ini")).contains("cmdMisc4=Strobes"));
}

// 110 / 72 is 1.53 and goes to 2 * 72 = 144, while 100 falls back to 72. The 36 is exactly half a
// step and must give 72, where rounding halves to the even number would give 0.
TEST(SnapTest, AMovedButtonSnapsToA72TwipGridWithHalfGoingUp) {
    const struct {
        double x, y;
        int left, top;
    } cases[] = {{100, 110, 72, 144}, {108, 35, 144, 0}, {0, 36, 0, 72}, {1000, 1007, 1008, 1008}};
    for (const auto& c : cases) {
        const Snapped s = snapToGrid(c.x, c.y, 0.05);
        EXPECT_EQ(std::make_pair(s.left, s.top), std::make_pair(c.left, c.top)) << c.x << "," << c.y;
    }
}

} // namespace
