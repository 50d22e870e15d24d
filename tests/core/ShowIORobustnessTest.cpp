// Damaged show files brought into the loaded show: a refused file leaves the
// show, its name and the settings as they were; an accepted one loads whole.
#include "core/ShowIO.h"

#include "core/Main.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "support/Mutations.h"
#include "support/TestEnv.h"

#include <exception>
#include <functional>
#include <limits>

using namespace ZLC1;

namespace {

// Runs the load and save of the real program state, which lives in globals that outlast a test.
// The setup therefore clears the show, its object list, its wall images, its path and its names,
// so no test sees what an earlier one loaded.
class ShowIORobustness : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        resetToEmpty();
        initialiseForStartup();
        showscene::dropObjectList();
        showscene::dropWallImages();
        showio::showFilePath().clear();
        showFileName.clear();
        showName.clear();
        // Accepted damaged files may raise their own messages; each case
        // checks the one that matters itself.
        dialogs().onUnexpected = [](const platform::Prompt&) {};
    }
    void TearDown() override { ProgramFolderTest::TearDown(); }
};

// As the load checks a file: read whole, and its fixtures laid out.
bool loadAccepts(const QByteArray& bytes) {
    // A file can be refused in two ways: read throws, or the show reads well but unplacedFixture
    // returns a text. Any exception that is not a platform::Error passes through and fails the
    // test.
    try {
        return showfile::unplacedFixture(showfile::read(bytes)).isEmpty();
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

TEST_F(ShowIORobustness, RefusedFilesChangeNothingAndAcceptedOnesLoad) {
    // The channel count is set first, as it is what the arrays are sized by on the next line.
    numberOfChannels = 512;
    Main::redimForMoreUniverses(numberOfChannels);
    numberOfFixtures = 1;
    // Six channels, one fixture and a class using six channels agree with one another, because
    // this show has to load again after each accepted mutant. Channels 2 to 6 are "pan", which the
    // checks on a refused load look for.
    for (long c = 1; c <= 6; ++c) {
        channelProperty(c) = c == 1 ? QStringLiteral("dimmer") : QStringLiteral("pan");
        channelFixtureName(c) = QStringLiteral("Spot A");
        channelFixtureType(c) = QStringLiteral("Spot");
    }
    fixtureName(1) = QStringLiteral("Spot A");
    lightClasses(1).Name = QStringLiteral("Spot");
    lightClasses(1).ChannelsUsed = 6;
    lightClasses(1).taken = true;
    groupNames(1) = QStringLiteral("All");
    showFileName = QStringLiteral("Good.ZCF");
    showName = QStringLiteral("Good");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QString goodPath = file(QStringLiteral("Configurations/Good.ZCF"));
    const QByteArray good = readFile(QStringLiteral("Configurations/Good.ZCF"));
    // Taken after the save, so a later difference comes from the loads and not from saving the
    // good show.
    const QByteArray ini = readFile(QStringLiteral("zlc.ini"));

    testsupport::MutationPlan plan;
    plan.seed = 5;
    plan.everyLengthUpTo = 24;
    plan.spreadLengths = 12;
    plan.byteFlips = 12;
    plan.burstFlips = 6;
    plan.randomFiles = 6;
    // Negative offsets count from the end of the file: the footer's channel count and, 8 bytes on,
    // its 3D object count. 512 * 2 skips the two-byte fades of one universe to the length of the
    // first attribute name.
    plan.counts = {{-showfile::footerSize, 4}, {-showfile::footerSize + 8, 4}, {512 * 2, 2}};
    const QString broken = QStringLiteral("Configurations/Broken.ZCF");
    for (const auto& m : testsupport::mutate(good, plan)) {
        SCOPED_TRACE(m.what.toStdString());
        writeFile(broken, m.bytes);
        // The verdict is formed on the same bytes before the load, so the load is held to what the
        // file reader and the fixture check say.
        const bool accepted = loadAccepts(m.bytes);
        // Prompts pile up over all the cases, so the refused case is judged by the increase and
        // not by the total.
        const size_t before = dialogs().prompts().size();
        try {
            // The load has to report a bad file through a dialog itself; an exception that escapes
            // it is a failure even when the file was rightly refused.
            showio::loadConfiguration(file(broken), 0);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the load let through " << e.what();
        }
        if (accepted) {
            // Loaded whole; bring the good show back for the next case.
            EXPECT_TRUE(showLoaded);
            // The next refused case compares the globals with the good show, so a failed reload
            // ends the test instead of spoiling the cases after it.
            showio::loadConfiguration(goodPath, 0);
            ASSERT_TRUE(showLoaded);
            ASSERT_EQ(showFileName, QStringLiteral("Good.ZCF"));
            continue;
        }
        // A refusal clears this flag although the good show's data stay in memory, as the checks
        // below confirm.
        EXPECT_FALSE(showLoaded);
        ASSERT_EQ(dialogs().prompts().size(), before + 1);
        EXPECT_TRUE(dialogs().prompts().back().text.startsWith(
            QStringLiteral("Error loading Configuration File Broken.ZCF: ")))
            << dialogs().prompts().back().text.toStdString();
        EXPECT_EQ(numberOfChannels, 512);
        EXPECT_EQ(numberOfFixtures, 1);
        EXPECT_EQ(channelProperty(2), QStringLiteral("pan"));
        EXPECT_EQ(groupNames(1), QStringLiteral("All"));
        EXPECT_EQ(showFileName, QStringLiteral("Good.ZCF"));
        EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), ini);
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Good.ZCF")), good);
        // The good show is still there after a refusal, so the flag alone is set back by hand and
        // no reload is needed.
        showLoaded = true;
    }
}

// Files of the right shape whose values sit at the limits of their fields:
// each loads whole and the show can be saved again.
TEST_F(ShowIORobustness, ValuesAtTheirLimitsLoadAndSaveAgain) {
    // outside.bmp lies one level above the wall textures, so "../outside.bmp" names a file that
    // exists and its refusal cannot be put down to a missing file.
    writeFile(QStringLiteral("3dObjects/outside.bmp"), "BM");
    writeFile(QStringLiteral("3dObjects/Wall Textures/sky.bmp"), "BM");
    using Edit = std::function<void(showfile::ShowFileData&)>;
    // edit changes a plain show before it is written, and check looks at the program after the
    // load. An empty check leaves the case to the load, save and read that all cases go through.
    const struct {
        const char* what;
        Edit edit;
        std::function<void()> check;
    } cases[] = {
        {"fixture types counted far beyond the table", [](auto& d) { d.lightClassCount = 0x7fffffff; },
         [] {}},
        {"fixture types counted negative", [](auto& d) { d.lightClassCount = -1; }, [] {}},
        {"syncs to channels that do not exist",
         [](auto& d) {
             d.channelSync[0] = true;
             // The two ends of a 16-bit number; with 512 channels neither is a channel of this
             // show.
             d.channelSyncTo[0] = -32768;
             d.channelSyncTo[1] = 32767;
         },
         [] {}},
        {"every fixture channel used", [](auto& d) { d.lightClasses[0].channelsUsed = 255; }, [] {}},
        {"extreme positions and strobe minimums",
         [](auto& d) {
             // The lowest 32-bit number, -2147483648, built by subtraction because its positive
             // counterpart does not fit an int.
             d.fixtureIconX[0] = -0x7fffffff - 1;
             d.fixture3dRotation[0] = 0x7fffffff;
             d.strobeRateMinimum = -32768;
             d.fixtureMatrixColumn[0] = -1;
             d.roomWidth = std::numeric_limits<float>::quiet_NaN();
         },
         [] {}},
        {"group members naming channels that do not exist",
         [](auto& d) { d.groupMembers[0] = QStringLiteral(" 99999, -1, x,"); }, [] {}},
        {"wall pictures outside their folder",
         [](auto& d) {
             d.walls.ceiling = QStringLiteral("../outside.bmp");
             d.walls.floor = QStringLiteral("../outside.bmp");
         },
         [] { EXPECT_TRUE(showscene::wallImages().ceiling.isEmpty()); }},
        {"one wall picture outside its folder",
         [](auto& d) {
             d.walls.ceiling = QStringLiteral("sky.bmp");
             d.walls.floor = QStringLiteral("..\\..\\outside.bmp");
         },
         [] {
             // The picture inside the folder must still load when another one in the same show is
             // turned down.
             EXPECT_TRUE(showscene::wallImages().ceiling.endsWith(QLatin1String("/sky.bmp")));
             EXPECT_FALSE(showscene::wallImages().floor.contains(QLatin1String("outside")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new show for each case, so the edits do not add up.
        showfile::ShowFileData d;
        d.resize(showfile::channelsPerUniverse);
        d.channelProperty[0] = QStringLiteral("dimmer");
        c.edit(d);
        writeFile(QStringLiteral("Configurations/Edge.ZCF"), showfile::write(d));
        // Dropped before the load so that check sees this case's pictures and not those left by
        // the case before.
        showscene::dropObjectList();
        showscene::dropWallImages();
        showio::loadConfiguration(file(QStringLiteral("Configurations/Edge.ZCF")), 0);
        ASSERT_TRUE(showLoaded) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
        c.check();
        EXPECT_TRUE(showio::saveConfiguration(false, false, false));
        // The save goes to the name that the load set, so this reads the file the program has just
        // written over the edited one.
        EXPECT_NO_THROW(showfile::read(readFile(QStringLiteral("Configurations/Edge.ZCF"))));
    }
}
