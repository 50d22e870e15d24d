/*
 * Runs saving, loading, clearing and backing up of a show against real files and checks the
 * outcome by bytes, global state and dialog texts. buildRichShow fills the global show state, the
 * showio calls turn it into a .ZCF file or read one back, and the tests then look at the globals,
 * zlc.ini, app.log and the folders. Since the state is global, SetUp empties it before a test, and
 * a test that wants a fresh console in its middle repeats those steps. Dialog answers have to be
 * queued before the call that asks; the prompts are read after it.
 */
#include "core/ShowIO.h"

#include "core/Main.h"
#include "core/ShowScene.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/DurableFile.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <numeric>

using namespace ZLC1;

namespace {

class ShowIOTest : public testsupport::ProgramFolderTest {
  protected:
    // Hooks a test can replace to steer or watch showio, such as getChaserFlag and splashStatus.
    // GoogleTest builds a new fixture object for each test, so a hook set in one test does not
    // reach the next.
    testsupport::StagePlotCalls stageCalls;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The order matters: the state is emptied first and then given its startup values. The
        // scene lists and the file names are cleared by separate calls, so that the start does not
        // depend on what an earlier test left in those globals.
        resetToEmpty();
        initialiseForStartup();
        showscene::dropObjectList();
        showscene::dropWallImages();
        showio::showFilePath().clear();
        showFileName.clear();
        showName.clear();
    }
    void TearDown() override { ProgramFolderTest::TearDown(); }

    // Reads the show to open at the next start from zlc.ini afresh on each call, so it shows what
    // is on disk at that moment. The fallback text keeps a missing entry from being taken for a
    // file name.
    QString startupFile() const {
        return miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")),
                                                 QStringLiteral("StartupConfig"), QStringLiteral("File"),
                                                 QStringLiteral("<none>"));
    }

    // Two universes, 27 light classes, groups, views, 3D objects and walls.
    void buildRichShow() {
        // Two universes of 512 channels. The arrays must be grown before channel 600 is written
        // below, because it lies beyond the first 512.
        numberOfChannels = 1024;
        Main::redimForMoreUniverses(numberOfChannels);
        numberOfFixtures = 2;
        // Twelve channels make two six-channel fixtures: 1 to 6 belong to Spot A and 7 to 12 to
        // Spot B. Only channel 1 is a dimmer; channel 7, the first of Spot B, is a pan channel
        // like the rest.
        for (long c = 1; c <= 12; ++c) {
            channelProperty(c) = c == 1 ? QStringLiteral("dimmer") : QStringLiteral("pan");
            channelFixtureName(c) = c <= 6 ? QStringLiteral("Spot A") : QStringLiteral("Spot B");
            channelFixtureType(c) = QStringLiteral("Spot");
            channelFade(c) = true;
        }
        // Channel 600 is channel 88 of the second universe (600 - 512). Tests look at it to see
        // whether the upper universe was kept.
        channelProperty(600) = QStringLiteral("red");
        fixtureName(1) = QStringLiteral("Spot A");
        fixtureName(2) = QStringLiteral("Spot B");
        fixtureLayer(1) = QStringLiteral("View 1");
        viewNames(1) = QStringLiteral("Truss");
        fixtureIconX(2) = 1440;
        areaPanMax(1) = 200;
        fixture3dRotation(2) = 1500;
        // The path is relative to the Sequences folder and uses backslashes; the tests that copy
        // or back up the show create the matching file as Sequences/Rich/Page1/Intro.ZSQ.
        shortcutSequences(1) = QStringLiteral("Rich\\Page1\\Intro.ZSQ");
        groupNames(1) = QStringLiteral("All");
        groupMembers(1) = QStringLiteral(" 1, 2,");
        playbackLabels(2) = QStringLiteral("Wash");
        roomWidth = 20;
        // A cleared show has 25 slots, so 27 forces the save to write extra classes. Only slots 1
        // and 27 are taken, which leaves a gap that must survive the round trip.
        lightClasses.redim(1, 27);
        for (long k : {1L, 27L}) {
            auto& c = lightClasses(k);
            c.taken = true;
            c.Name = QStringLiteral("Spot");
            c.ChannelsUsed = 6;
            c.setChannel_prop(1, QStringLiteral("dimmer"));
            c.setChannel_prop(2, QStringLiteral("pan"));
            // The arguments are range first, then channel: range 3 of channel 2 is named Open and
            // runs from 10 to 20.
            c.setProperties(3, 2, QStringLiteral("Open"));
            c.setFrom(3, 2, 10);
            c.setToo(3, 2, 20);
        }
        lightClasses(1).fixtureType = QStringLiteral("Moving Head");
        lightClasses(1).panRange = 540;
        // This is the highest slot in use and not the number of taken slots, which is two.
        lightClassCount = 27;
        auto o = std::make_shared<clsThreeDObject>();
        o->fileNamePath = QStringLiteral("\\3dObjects\\truss.3ds");
        o->objectAlias = o->fileNamePath;
        o->ScaleX = o->ScaleY = o->Scalez = 100;
        o->x = 2.5f;
        // The second entry is a copy made from the first, so the list holds two separate objects
        // with equal values and not one object twice.
        showscene::objectList() = {o, std::make_shared<clsThreeDObject>(*o)};
        // A load takes a wall picture only when its file is there, so the file has to exist. Its
        // two bytes are enough, as the tests compare names and never look at the picture.
        writeFile(QStringLiteral("3dObjects/Wall Textures/sky.bmp"), "BM");
        showscene::wallImages().ceiling = file(QStringLiteral("3dObjects/Wall Textures/sky.bmp"));
        // With a file name set, a save without a dialog goes to Configurations/Rich.ZCF.
        showFileName = QStringLiteral("Rich.ZCF");
        showName = QStringLiteral("Rich");
    }
};

} // namespace

// The field checks cover chosen values of the loaded state; the byte comparison at the end also
// catches a loss in fields that no check names.
TEST_F(ShowIOTest, RichShowGoesSaveLoadSaveByteIdentical) {
    buildRichShow();
    // With all three flags false no save dialog opens and the current show file is written. Tests
    // that want the dialog pass true for the first two and queue a path for it.
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QByteArray first = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(startupFile(), QStringLiteral("Rich.ZCF"));

    // A fresh console loads it.
    resetToEmpty();
    initialiseForStartup();
    showscene::dropObjectList();
    showscene::dropWallImages();
    // Emptied so that the Rich.ZCF expected after the load can only come from the load itself.
    showFileName.clear();
    // A path together with 0 loads that file directly. The test of cancelled dialogs passes an
    // empty path and 1 to get the open dialog.
    showio::loadConfiguration(file(QStringLiteral("Configurations/Rich.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    EXPECT_EQ(numberOfChannels, 1024);
    EXPECT_EQ(showFileName, QStringLiteral("Rich.ZCF"));
    EXPECT_EQ(showName, QStringLiteral("Rich"));
    EXPECT_EQ(numberOfFixtures, 2);
    EXPECT_EQ(channelProperty(600), QStringLiteral("red"));
    EXPECT_EQ(groupNames(1), QStringLiteral("All"));
    EXPECT_EQ(viewNames(1), QStringLiteral("Truss"));
    EXPECT_EQ(lightClasses.ubound(), 27);
    EXPECT_EQ(lightClassCount, 27);
    EXPECT_EQ(lightClasses(27).properties(3, 2), QStringLiteral("Open"));
    EXPECT_EQ(lightClasses(27).panRange, 0); // extra classes keep no ranges of their own
    EXPECT_EQ(lightClasses(1).panRange, 540);
    ASSERT_EQ(showscene::objectList().size(), 2u);
    EXPECT_FLOAT_EQ(showscene::objectList()[0]->x, 2.5f);
    EXPECT_EQ(QFileInfo(showscene::wallImages().ceiling).fileName(), QStringLiteral("sky.bmp"));

    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Rich.ZCF")), first);
}

// Feeds three kinds of damaged file to the loader while a good show is in memory. A refusal must
// come before any of the global state is changed, or the checks at the end of the loop fail.
TEST_F(ShowIOTest, BadFileChangesNothingAndSaysWhich) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QByteArray good = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    const QByteArray ini = readFile(QStringLiteral("zlc.ini"));

    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(3);
    QByteArray random(good.size(), '\0');
    for (auto& b : random)
        b = char(rng.bounded(256));
    // The truncated case is 100 bytes short. The other two keep the size of the good file, so a
    // check of the length alone could not refuse them.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", good.left(good.size() - 100)},
        {"zero-filled", QByteArray(good.size(), '\0')},
        {"random", random},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QStringLiteral("Configurations/Broken.ZCF"), c.bytes);
        // Set to true on each pass, so that the false expected below has to come from this failed
        // load and not from the pass before.
        showLoaded = true;
        dialogs().answer(platform::vbOK);
        showio::loadConfiguration(file(QStringLiteral("Configurations/Broken.ZCF")), 0);
        EXPECT_FALSE(showLoaded);
        ASSERT_FALSE(dialogs().prompts().empty());
        // Only the start of the message is fixed here; the reason after the colon may differ with
        // the kind of damage.
        EXPECT_TRUE(dialogs().prompts().back().text.startsWith(
            QStringLiteral("Error loading Configuration File Broken.ZCF: ")))
            << dialogs().prompts().back().text.toStdString();
        // The loaded show, its name, the settings and the files stay as they were.
        EXPECT_EQ(numberOfChannels, 1024);
        EXPECT_EQ(channelProperty(600), QStringLiteral("red"));
        EXPECT_EQ(lightClasses.ubound(), 27);
        EXPECT_EQ(showscene::objectList().size(), 2u);
        EXPECT_EQ(showFileName, QStringLiteral("Rich.ZCF"));
        // An unchanged zlc.ini shows that a file that failed to load is not recorded as the show
        // to open at the next start.
        EXPECT_EQ(readFile(QStringLiteral("zlc.ini")), ini);
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Rich.ZCF")), good);
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Broken.ZCF")), c.bytes);
    }
}

TEST_F(ShowIOTest, FileWithoutFooterTextLoadsAsOneUniverse) {
    buildRichShow();
    numberOfChannels = 512; // a one-universe show, so an old file's items fit
    // With 25 classes and no 3D objects the file holds none of the extra items that a larger show
    // adds.
    ZLC1::lightClasses.redim(1, 25);
    showscene::dropObjectList();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    QByteArray f = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    // Blanks the last 793 bytes with zeros and keeps the file length, so the loader sees a file of
    // the right size whose footer text is empty.
    f.replace(f.size() - 793, 793, QByteArray(793, '\0'));
    writeFile(QStringLiteral("Configurations/Old.ZCF"), f);
    // The console is put back to two universes before the load. The 512 expected afterwards, both
    // as the count and as the array bound, must therefore come from the load shrinking the show.
    numberOfChannels = 1024;
    Main::redimForMoreUniverses(numberOfChannels);
    showio::loadConfiguration(file(QStringLiteral("Configurations/Old.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    EXPECT_EQ(numberOfChannels, 512);
    EXPECT_EQ(channelProperty.ubound(), 512);
    EXPECT_EQ(channelProperty(1), QStringLiteral("dimmer"));
}

// A show patched before fixtures were kept within one universe loads with
// its addresses as stored; app.log names each fixture that runs across.
TEST_F(ShowIOTest, AFixtureAcrossUniversesKeepsItsAddressesAndIsNamedInTheLog) {
    buildRichShow();
    // Spot E runs from 511 into universe 2; Spot F ends on the show's last channel.
    for (long first : {511L, 1019L})
        for (long c = first; c < first + 6; ++c) {
            // Channels 511 and 512 are the last two of universe 1, and 513 to 516 fall into
            // universe 2. The second run covers 1019 to 1024 and ends exactly at 2 x 512, so it
            // crosses nothing.
            channelProperty(c) = QStringLiteral("pan");
            channelFixtureType(c) = QStringLiteral("Spot");
        }
    // The name is put on the first channel only. The six channels in the expected text agree with
    // ChannelsUsed of the Spot class.
    channelFixtureName(511) = QStringLiteral("Spot E");
    channelFixtureName(1019) = QStringLiteral("Spot F");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    showio::loadConfiguration(file(QStringLiteral("Configurations/Rich.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    // The whole list is compared, so Spot A and Spot B inside universe 1 and Spot F at the very
    // end must all be left out.
    EXPECT_EQ(showio::fixturesAcrossUniverses(),
              QStringList{QStringLiteral("Spot E (Universe 1 channel 511, 6 channels)")});
    EXPECT_EQ(channelFixtureName(511), QStringLiteral("Spot E")) << "not moved";
    EXPECT_EQ(channelProperty(516), QStringLiteral("pan"));
    const QByteArray log = readFile(QStringLiteral("app.log"));
    EXPECT_TRUE(
        log.contains("Fixture Spot E (Universe 1 channel 511, 6 channels) runs into the next universe"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("Spot F"));
}

// The name of the show and the place it is saved to are separate: after a load from another folder
// the name stays Rich.ZCF, yet the next save must go to the file that was opened.
TEST_F(ShowIOTest, ShowFromOutsideConfigurationsIsSavedBackWhereItCameFrom) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QByteArray previous = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    writeFile(QStringLiteral("elsewhere/Other.ZCF"), previous);

    showio::loadConfiguration(file(QStringLiteral("elsewhere/Other.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    EXPECT_EQ(showFileName, QStringLiteral("Rich.ZCF")); // no file of that name in Configurations
    EXPECT_EQ(startupFile(), QStringLiteral("Rich.ZCF"));

    // Without a change the saved bytes would equal the old ones, and the last check could not tell
    // whether the file in the other folder had been written.
    channelProperty(700) = QStringLiteral("tilt");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Rich.ZCF")), previous);
    EXPECT_NE(readFile(QStringLiteral("elsewhere/Other.ZCF")), previous);
}

TEST_F(ShowIOTest, ShortNamesAndTheBarePatternAreNotAdopted) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    writeFile(QStringLiteral("Configurations/a.ZCF"), readFile(QStringLiteral("Configurations/Rich.ZCF")));
    // The content loads, but a name with a single letter before its extension does not replace the
    // current show file name.
    showio::loadConfiguration(file(QStringLiteral("Configurations/a.ZCF")), 0);
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(showFileName, QStringLiteral("Rich.ZCF"));

    // The bare pattern stands for no file. No dialog answer is queued because neither a dialog nor
    // an error is expected, and the show loaded just before stays in place.
    showio::loadConfiguration(QStringLiteral("*.ZCF"), 0);
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(lightClasses.ubound(), 27); // nothing read
}

TEST_F(ShowIOTest, CancelledDialogsChangeNothing) {
    buildRichShow();
    // Cancel in the open dialog: a message, showLoaded false, nothing else.
    dialogs().answer(QString()).answer(platform::vbOK);
    // Two answers are waiting: the empty string cancels the open dialog, and OK closes the message
    // that follows. The prompts are checked in that same order.
    showio::loadConfiguration(QString(), 1);
    EXPECT_FALSE(showLoaded);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Load Show / Configuration"));
    EXPECT_EQ(dialogs().prompts()[1].text,
              QStringLiteral("Error loading Configuration File Cancel was selected."));
    EXPECT_EQ(numberOfChannels, 1024);

    // Cancel in the save dialog saves nothing.
    showChanged = true;
    // One answer is enough here, since cancelling the save dialog brings no message after it.
    dialogs().answer(QString());
    EXPECT_FALSE(showio::saveConfiguration(true, true, false));
    // buildRichShow only fills the state in memory, so a Rich.ZCF on disk could only come from
    // this save.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Configurations/Rich.ZCF"))));
    // The flag must stay set, because the changes are still unsaved.
    EXPECT_TRUE(showChanged);
}

TEST_F(ShowIOTest, FailedSaveKeepsTheOldFile) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QByteArray before = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    // A byte ends at 255, so 300 cannot be stored. Slot 3 is not taken, yet its bad value still
    // makes the save fail.
    lightClasses(3).setToo(1, 1, 300); // does not fit its byte
    showChanged = true;
    dialogs().answer(platform::vbOK);
    EXPECT_FALSE(showio::saveConfiguration(false, false, false));
    EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("error saving file ")));
    // The old file must be whole, so a save that fails may not have written a part of the new
    // content over it.
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Rich.ZCF")), before);
    EXPECT_TRUE(showChanged);
}

TEST_F(ShowIOTest, ASaveOrBackupOnAFullDiskSaysSoAndKeepsTheOldFiles) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    // A backup ends with a message even when it succeeds, so an OK has to be queued for it.
    dialogs().answer(platform::vbOK);
    showio::backUpConfiguration(false);
    const QByteArray show = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    const QByteArray backup = readFile(QStringLiteral("Backup/Rich/Configurations/Rich.ZCF"));
    const QByteArray settings = readFile(QStringLiteral("Backup/Rich/zlc.ini"));
    const QString full = QStringLiteral("Disk full: cannot write \"");

    // Makes the show differ from the saved file; otherwise a save that got through would leave the
    // same bytes and go unnoticed.
    fixtureName(1) = QStringLiteral("Renamed");
    showChanged = true;
    {
        // Writes fail with ENOSPC while this object exists. The block ends its life before the
        // files are compared below.
        platform::WriteFault disk(platform::WriteFault::Write, ENOSPC, 100);
        dialogs().answer(platform::vbOK);
        EXPECT_FALSE(showio::saveConfiguration(false, false, false));
        // The full text is compared: the message has to name the show file itself and not some
        // other path used while saving.
        EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("error saving file ") + full +
                                                       file(QStringLiteral("Configurations/Rich.ZCF")) +
                                                       QStringLiteral("\" (No space left on device)"));
        EXPECT_TRUE(showChanged);

        dialogs().answer(platform::vbOK);
        showio::backUpConfiguration(false);
        // Which file the backup fails on is left open, so only the start and the end of the
        // message are checked.
        EXPECT_TRUE(dialogs().prompts().back().text.startsWith(
            QStringLiteral("Error during back up process. ") + full))
            << dialogs().prompts().back().text.toStdString();
        // The error's source stands apart from the path the description names.
        EXPECT_TRUE(dialogs().prompts().back().text.endsWith(
            QStringLiteral("\" (No space left on device) (") + QCoreApplication::applicationName() +
            QStringLiteral(")")))
            << dialogs().prompts().back().text.toStdString();
    }
    // After both failures the show file, its backup and the backed-up settings must hold the bytes
    // read before the change.
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Rich.ZCF")), show);
    EXPECT_EQ(readFile(QStringLiteral("Backup/Rich/Configurations/Rich.ZCF")), backup);
    EXPECT_EQ(readFile(QStringLiteral("Backup/Rich/zlc.ini")), settings);
}

// zlc.ini and the show's own paths keep names in Windows-1252: a name typed
// with a character outside it is refused before anything is written, saying
// what the files can keep, and a show that has such a name already (a file
// put in the folder by hand) is never named in zlc.ini as a file it would not
// find again.
TEST_F(ShowIOTest, AShowNameOutsideWindows1252IsRefusedAndNeverStoredGarbled) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    const QByteArray rich = readFile(QStringLiteral("Configurations/Rich.ZCF"));
    // Each row pairs a typed name with the characters Windows-1252 lacks, each given once in order
    // of appearance. The repeated Łódź gives only Ł and ź, as ó is in the code page. The tree
    // takes two UTF-16 units in a QString but has to be reported as one character.
    const struct {
        const char* name;
        const char* lost;
    } refused[] = {{"Gdańsk", "ń"}, {"Snow ☃", "☃"}, {"Łódź Łódź", "Łź"}, {"🎄 Xmas", "🎄"}};
    for (const auto& c : refused) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        // The first answer is the path chosen in the save dialog, the second closes the refusal.
        dialogs()
            .answer(file(QStringLiteral("Configurations/") + name + QStringLiteral(".ZCF")))
            .answer(platform::vbOK);
        EXPECT_FALSE(showio::saveConfiguration(true, true, true));
        const QString said = dialogs().prompts().back().text;
        // The expected text is built by the same function that showio offers for it, so the next
        // check looks for the code page separately in what was really shown.
        EXPECT_EQ(said, showio::showNameRefusedMessage(name, QString::fromUtf8(c.lost)));
        EXPECT_TRUE(said.contains(QStringLiteral("(Windows-1252)"))) << qPrintable(said);
        EXPECT_EQ(showFileName, QStringLiteral("Rich.ZCF"));
        EXPECT_EQ(startupFile(), QStringLiteral("Rich.ZCF"));
        EXPECT_FALSE(
            QFileInfo::exists(file(QStringLiteral("Configurations/") + name + QStringLiteral(".ZCF"))));
        // The third flag asks for the show folders to be copied too, so the refusal also has to
        // come before that step.
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/") + name)));
    }
    // Accents the code page has are kept, and read back as typed.
    const QString cafe = QString::fromUtf8("Café Noël");
    dialogs().answer(file(QStringLiteral("Configurations/") + cafe + QStringLiteral(".ZCF")));
    ASSERT_TRUE(showio::saveConfiguration(true, true, false));
    EXPECT_EQ(startupFile(), cafe + QStringLiteral(".ZCF"));

    // Loaded from a file of such a name, the show opens; zlc.ini keeps the
    // last name it can hold, and app.log says why.
    const QString zloty = QString::fromUtf8("Złoty.ZCF");
    // The bytes are those of the good show, so only the name of the file is unusual and the load
    // itself has no reason to fail.
    writeFile(QStringLiteral("Configurations/") + zloty, rich);
    showio::loadConfiguration(file(QStringLiteral("Configurations/") + zloty), 0);
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(showFileName, zloty);
    EXPECT_EQ(startupFile(), cafe + QStringLiteral(".ZCF"));
    // The character that cannot be written appears as a question mark in the log, which is why the
    // line also gives its code point, U+0142 for ł.
    EXPECT_TRUE(readFile(QStringLiteral("app.log"))
                    .contains("The show Z?oty.ZCF is not named in zlc.ini as the show to open at the next "
                              "start: zlc.ini keeps names in Windows-1252, which has no U+0142."));
    // Saved again under its own name, it stays where it is.
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    // A save also records the startup file, so it has to pass over this name just as the load did.
    EXPECT_EQ(startupFile(), cafe + QStringLiteral(".ZCF"));
}

TEST_F(ShowIOTest, SaveAsCopiesTheShowFolders) {
    buildRichShow();
    writeFile(QStringLiteral("Sequences/Rich/Page1/Intro.ZSQ"), "seq");
    writeFile(QStringLiteral("Palettes/Rich/Color/red.USF"), "pal");
    dialogs().answer(file(QStringLiteral("Configurations/Club.ZCF")));
    ASSERT_TRUE(showio::saveConfiguration(true, true, true));
    EXPECT_EQ(showFileName, QStringLiteral("Club.ZCF"));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page1/Intro.ZSQ")), QByteArray("seq"));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Color/red.USF")), QByteArray("pal"));
    // Saving under a new name copies the folders and does not move them: the old show keeps its
    // sequences.
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Rich/Page1/Intro.ZSQ")), QByteArray("seq"));
}

// A show without a palette folder is copied whole without a word; a copy the
// disk cannot take is said, and leaves no half or empty folder of the new name.
TEST_F(ShowIOTest, SaveAsOfAShowWithoutPalettesIsQuietAndAFailedOneLeavesNoNewFolders) {
    buildRichShow();
    writeFile(QStringLiteral("Sequences/Rich/Page1/Intro.ZSQ"), "seq");
    dialogs().answer(file(QStringLiteral("Configurations/Club.ZCF")));
    ASSERT_TRUE(showio::saveConfiguration(true, true, true));
    // The single prompt is the save dialog itself, so the absent palette folder caused no message.
    EXPECT_EQ(dialogs().prompts().size(), 1u) << qPrintable(dialogs().texts().join(" | "));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page1/Intro.ZSQ")), QByteArray("seq"));

    // The current show is now Club, so its folders are the source of the next copy. Adding a
    // palette gives that copy both a Sequences and a Palettes folder to deal with.
    writeFile(QStringLiteral("Palettes/Club/Color/red.USF"), "pal");
    dialogs().answer(file(QStringLiteral("Configurations/Full.ZCF")));
    // Several OKs are queued because more than one message may follow; the test then looks for the
    // one about the sequence file.
    dialogs().answer(platform::vbOK).answer(platform::vbOK).answer(platform::vbOK);
    {
        platform::WriteFault full(platform::WriteFault::Write, ENOSPC);
        EXPECT_FALSE(showio::saveConfiguration(true, true, true));
    }
    const QStringList said = dialogs().texts();
    // QStringList::contains matches a whole entry, so the title, the path and the reason must all
    // be exact.
    EXPECT_TRUE(said.contains(QStringLiteral("Show Not Fully Copied and Renamed:Disk full: cannot write \"") +
                              file(QStringLiteral("Sequences/Full/Page1/Intro.ZSQ")) +
                              QStringLiteral("\" (No space left on device)")))
        << qPrintable(said.join(" | "));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Sequences/Full"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Palettes/Full"))));
    EXPECT_EQ(readFile(QStringLiteral("Sequences/Club/Page1/Intro.ZSQ")), QByteArray("seq"));
}

TEST_F(ShowIOTest, BackupCopiesWhatTheShowNamesAndRefusesEscapes) {
    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    // The backup finds this file through shortcutSequences(1), which names it relative to the
    // Sequences folder.
    writeFile(QStringLiteral("Sequences/Rich/Page1/Intro.ZSQ"), "seq");
    dialogs().answer(platform::vbOK);
    showio::backUpConfiguration(false);
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Backup was successful.  Refer to help file to restore back ups."));
    EXPECT_EQ(readFile(QStringLiteral("Backup/Rich/Configurations/Rich.ZCF")),
              readFile(QStringLiteral("Configurations/Rich.ZCF")));
    EXPECT_EQ(readFile(QStringLiteral("Backup/Rich/zlc.ini")), readFile(QStringLiteral("zlc.ini")));
    EXPECT_EQ(readFile(QStringLiteral("Backup/Rich/Sequences/Rich/Page1/Intro.ZSQ")), QByteArray("seq"));

    // A name from the show that leaves its folder is not followed.
    writeFile(QStringLiteral("secret.txt"), "x");
    // Two steps up from Backup/Rich/Sequences is Backup, and one step up is Backup/Rich. The
    // checks below look in both places for a copy that must not be there.
    shortcutSequences(2) = QStringLiteral("..\\..\\secret.txt");
    dialogs().answer(platform::vbOK);
    showio::backUpConfiguration(false);
    EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("Error during back up process. ")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Backup/secret.txt"))));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Backup/Rich/secret.txt"))));
}

TEST_F(ShowIOTest, BackupOfAMissingShowFileReportsTheError) {
    buildRichShow();
    // The show was never saved, so its file is absent. Writing zlc.ini by hand makes sure that the
    // settings file is not the one that is missing.
    writeFile(QStringLiteral("zlc.ini"), "[Main]\r\n");
    dialogs().answer(platform::vbOK);
    showio::backUpConfiguration(false);
    // The checks show the order of the work: the target folder is made first, then copying the
    // show file fails, and zlc.ini is not reached any more.
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Backup/Rich/Configurations"))).isDir());
    EXPECT_TRUE(dialogs().prompts().back().text.startsWith(QStringLiteral("Error during back up process. ")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Backup/Rich/zlc.ini"))));
}

TEST_F(ShowIOTest, ClearEmptiesTheShowAndFallsBackToOneUniverse) {
    buildRichShow();
    showio::clear(1, numberOfChannels, true);
    EXPECT_EQ(numberOfChannels, 512);
    EXPECT_EQ(channelProperty.ubound(), 512);
    // An empty channel holds the word none for its property and type, while group and shortcut
    // names become empty strings.
    EXPECT_EQ(channelProperty(1), QStringLiteral("none"));
    EXPECT_EQ(channelFixtureType(1), QStringLiteral("none"));
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_EQ(lightClasses.ubound(), 25);
    EXPECT_TRUE(lightClasses.isEmpty(1));
    EXPECT_TRUE(showscene::objectList().empty());
    EXPECT_FALSE(showscene::hasWallImages());
    EXPECT_EQ(shortcutSequences(1), QString());
    EXPECT_EQ(groupNames(1), QString());
    // The limit goes from 200 back to 255, its value in an empty show, and not to zero.
    EXPECT_EQ(areaPanMax(1), 255);
    EXPECT_FLOAT_EQ(roomWidth, 20); // the room is left as it is
}

TEST_F(ShowIOTest, ClearWithARunningPlaybackKeepsTheListsAndSaysSo) {
    buildRichShow();
    // Reports each playback as running, whatever its number.
    stageCalls.getChaserFlag = [](long) { return true; };
    dialogs().answer(platform::vbOK);
    showio::clear(1, numberOfChannels, false);
    EXPECT_EQ(dialogs().prompts().back().text,
              QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
    // The refusal is partial. Shortcuts and wall pictures are kept, but the 3D objects are gone
    // and the channels are already back to none, as the last two checks show.
    EXPECT_EQ(shortcutSequences(1), QStringLiteral("Rich\\Page1\\Intro.ZSQ"));
    EXPECT_TRUE(showscene::hasWallImages());
    EXPECT_TRUE(showscene::objectList().empty());
    EXPECT_EQ(channelProperty(1), QStringLiteral("none"));
}

TEST_F(ShowIOTest, LoadTrimsTheLightClassTableToTheHighestTakenSlot) {
    buildRichShow();
    lightClasses(27).taken = false; // the table reaches 27, but only slot 1 is in use
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    QStringList status;
    // The hook holds a reference to the local list, while stageCalls lives longer than the test
    // body. Nothing that reports a status may run after the body ends.
    stageCalls.splashStatus = [&](const QString& s) { status << s; };
    // Cleared so that the true expected below comes from the load, which marks the show as changed
    // when trimming makes it differ from its file.
    showChanged = false;
    showio::loadConfiguration(file(QStringLiteral("Configurations/Rich.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    // Slot 1 is the highest taken one, but the table does not shrink below 25 slots; only the
    // count goes down to 1.
    EXPECT_EQ(lightClasses.ubound(), 25);
    EXPECT_EQ(lightClassCount, 1);
    EXPECT_TRUE(showChanged);
    ASSERT_GE(status.size(), 4);
    EXPECT_EQ(status[0], QStringLiteral("Loading Initial Settings"));
    EXPECT_EQ(status[1], QStringLiteral("Loading 3D Visualizer Settings"));
    // The status gives the table size stored in the file, 27, because it is reported before the
    // trimming.
    EXPECT_EQ(status[2], QStringLiteral("Loading More Fixture Types:27"));
    EXPECT_TRUE(status.contains(QStringLiteral("LOADING FIXTURE TRAITS  'Open'")));
}

// A one-universe show after a show with more fixtures than it has channels:
// nothing of the old show survives, and saving writes the new show alone.
TEST_F(ShowIOTest, SmallerShowAfterALargerOneKeepsNothingOfIt) {
    // Builds the file data directly instead of saving the global state, so the expected bytes do
    // not depend on what the console holds. These arrays count from 0, so index 0 here is channel,
    // fixture or class 1 in the show state.
    showfile::ShowFileData small;
    small.resize(512);
    small.numberOfFixtures = 1;
    small.channelProperty[0] = QStringLiteral("dimmer");
    small.fixtureName[0] = QStringLiteral("Par 1");
    small.channelFixtureName[0] = small.fixtureName[0];
    small.channelFixtureType[0] = QStringLiteral("Par");
    small.lightClasses[0].taken = true;
    small.lightClasses[0].name = QStringLiteral("Par");
    small.lightClasses[0].channelsUsed = 1;
    small.lightClassCount = 1;
    const QByteArray smallBytes = showfile::write(small);
    writeFile(QStringLiteral("Configurations/Small.ZCF"), smallBytes);

    buildRichShow();
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    // Set after the save, so Rich.ZCF does not contain it. Fixture 600 fits the arrays of the
    // two-universe show but lies beyond the 512 channels of the one to be loaded.
    numberOfFixtures = 600;
    fixtureDimmerChannel(600) = 12;
    std::vector<int> removed;
    // The callback writes to removed by reference. That vector is declared first and so is
    // destroyed after plot.
    testsupport::StagePlotFake plot;
    plot.removeFixtureIcon = [&](int f) { removed.push_back(f); };
    showio::loadConfiguration(file(QStringLiteral("Configurations/Small.ZCF")), 0);
    ASSERT_TRUE(showLoaded);
    EXPECT_EQ(numberOfChannels, 512);
    // Every icon goes, from the last down: the plot deletes only at the end.
    std::vector<int> everyIcon(600);
    // Filling through reverse iterators puts 1 in the last place and 600 in the first, which gives
    // 600, 599 and so on down to 1.
    std::iota(everyIcon.rbegin(), everyIcon.rend(), 1);
    EXPECT_EQ(removed, everyIcon);
    EXPECT_EQ(lightClasses(1).Name, QStringLiteral("Par"));
    for (long k = 2; k <= lightClasses.ubound(); ++k)
        EXPECT_TRUE(lightClasses.isEmpty(k) || !lightClasses(k).taken) << "light class " << k;
    EXPECT_TRUE(showscene::objectList().empty());
    EXPECT_FALSE(showscene::hasWallImages());
    EXPECT_EQ(groupNames(1), QString());
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    // The load has taken over the name Small.ZCF, so this save writes that file, and equal bytes
    // mean that nothing of the larger show leaked into it.
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Small.ZCF")), smallBytes);

    // Growing back: the channels the arrays gain start empty as well.
    showio::loadConfiguration(file(QStringLiteral("Configurations/Rich.ZCF")), 0);
    // Channel 1024 did not exist while the small show was loaded, so its colour must be a fresh
    // zero.
    EXPECT_EQ(channelDisplayColor(1024), 0);
}

// Clearing never stops at a fixture beyond the arrays.
TEST_F(ShowIOTest, ClearGoesOnPastFixturesBeyondTheArrays) {
    buildRichShow();
    // The arrays reach 1024, so a walk over the fixtures by this count would go past their end.
    // The clear must still finish the steps that follow.
    numberOfFixtures = 2000;
    showio::clear(1, numberOfChannels, false);
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_EQ(lightClasses.ubound(), 25);
    EXPECT_TRUE(lightClasses.isEmpty(1));
    EXPECT_TRUE(showscene::objectList().empty());
    EXPECT_EQ(channelProperty(1), QStringLiteral("none"));
}

// A file larger than any show is refused by its size, before it is read.
TEST_F(ShowIOTest, FileLargerThanAnyShowIsRefusedUnread) {
    buildRichShow();
    // Nothing has been saved yet in this test, and QFile does not create missing folders.
    QDir().mkpath(file(QStringLiteral("Configurations")));
    QFile big(file(QStringLiteral("Configurations/Huge.ZCF")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that has to be refused.
    ASSERT_TRUE(big.resize(showfile::maxFileSize + 1)); // sparse: costs nothing on disk
    big.close();
    dialogs().answer(platform::vbOK);
    showio::loadConfiguration(big.fileName(), 0);
    EXPECT_FALSE(showLoaded);
    ASSERT_FALSE(dialogs().prompts().empty());
    // The reason is checked because a file without valid content would be refused anyway; these
    // words show that its size was the cause.
    EXPECT_TRUE(dialogs().prompts().back().text.contains(QStringLiteral("too large")))
        << dialogs().prompts().back().text.toStdString();
    EXPECT_EQ(channelProperty(600), QStringLiteral("red"));
}
