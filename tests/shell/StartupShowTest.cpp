// The show the start opens, through the console's own windows: a show whose
// fixtures its file does not place is refused whole and said, the console
// runs on an empty show, the file stays as it was and the next start does not
// meet it; a show patched in code, not through the patch dialog, is saved so
// that it opens again.
#include "core/DataFolder.h"
#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/Programmer.h"
#include "fixtures/ClsFixture.h"
#include "palettes/frmPalettes.h"
#include "patch/fixture.h"
#include "platform/DialogScript.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/InstallSeams.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace ZLC1;

namespace {

constexpr int kChannels = 16;
constexpr int kFixtures = 4;

// A show of `kFixtures` 16-channel fixtures on universe 1. `named`: the
// fixtures carry names and their first channels those names and a fixture
// type; `classes`: the show holds the light class "Head" they are of.
showfile::ShowFileData rig(bool named, bool classes) {
    showfile::ShowFileData d;
    d.resize(512);
    d.numberOfFixtures = kFixtures;
    for (int f = 0; f < kFixtures; ++f) {
        const size_t s = size_t(f * kChannels);
        for (int ch = 0; ch < kChannels; ++ch)
            d.channelProperty[s + size_t(ch)] = ch == 0 ? QStringLiteral("pan") : QStringLiteral("dimmer");
        if (named) {
            d.fixtureName[size_t(f)] = QStringLiteral("Head %1").arg(f + 1);
            d.channelFixtureName[s] = d.fixtureName[size_t(f)];
            for (int ch = 0; ch < kChannels; ++ch)
                d.channelFixtureType[s + size_t(ch)] = QStringLiteral("Head");
        }
    }
    if (classes) {
        auto& c = d.lightClasses[0];
        c.taken = true;
        c.name = QStringLiteral("Head");
        c.channelsUsed = kChannels;
        c.channelProp[0] = QStringLiteral("pan");
        d.lightClassCount = 1;
    }
    return d;
}

class StartupShowTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        resetToEmpty();
        initialiseForStartup();
        showFileName.clear();
        showName.clear();
        showio::showFilePath().clear();
        ASSERT_TRUE(datafolder::prepare(folder()));
        installAllSeams();
        shell::openConsoleWindows();
        Main::programEnded = false;
        Main::endProgram = [this](int code) { endedWith = code; };
        Main::releaseInstanceLock();
    }
    void TearDown() override {
        Main::endProgram = nullptr;
        Main::releaseInstanceLock();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
        ProgramFolderTest::TearDown();
    }
    // A start of the program as a new process begins it.
    void startUp() {
        resetToEmpty();
        initialiseForStartup();
        showio::showFilePath().clear();
        Main::releaseInstanceLock();
        Main::instance().Form_Load();
        fixture::instance().Simulation_timer.setEnabled(false);
        frmPlayBackManager::instance().HiResTimer1.setEnabled(false);
    }
    QString startupShow() const {
        return miscGlobalFunctions::readIniValue(file(QStringLiteral("zlc.ini")),
                                                 QStringLiteral("StartupConfig"), QStringLiteral("File"),
                                                 QStringLiteral("(none)"));
    }
    int endedWith = -1;
};

} // namespace

// Fixtures without names on unnamed channels (as a show patched in code was
// saved), and fixtures of a type the show holds no light class of.
TEST_F(StartupShowTest, AShowWhoseFixturesItsFileDoesNotPlaceIsSaidAndTheConsoleRunsOnAnEmptyShow) {
    const struct {
        const char* what;
        showfile::ShowFileData show;
        const char* cause;
    } cases[] = {
        {"fixtures of no name", rig(false, true),
         "fixture 1 has no name, so no channel of the show is its own"},
        {"profiles missing", rig(true, false),
         "fixture 1 (\"Head 1\") is of the fixture type \"Head\", and the show holds no fixture type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = showfile::write(c.show);
        writeFile(QStringLiteral("Configurations/Rig.ZCF"), bytes);
        miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("StartupConfig"),
                                           QStringLiteral("File"), QStringLiteral("Rig.ZCF"));
        QFile::remove(file(QStringLiteral("app.log")));
        const size_t asked = dialogs().prompts().size();
        dialogs().answer(platform::vbOK);
        startUp();

        EXPECT_EQ(endedWith, -1);
        EXPECT_FALSE(Main::programEnded);
        ASSERT_EQ(dialogs().prompts().size(), asked + 1);
        const QString cause = QStringLiteral("Rig.ZCF: ") + QLatin1String(c.cause);
        EXPECT_EQ(dialogs().prompts().back().text,
                  QStringLiteral("Error loading Configuration File ") + cause);
        EXPECT_TRUE(QString::fromLatin1(readFile(QStringLiteral("app.log"))).contains(cause));
        // The empty show, the file as it was, and zlc.ini naming no show.
        EXPECT_FALSE(showLoaded);
        EXPECT_EQ(numberOfFixtures, 0);
        EXPECT_EQ(channelProperty(1), QStringLiteral("none"));
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Rig.ZCF")), bytes);
        EXPECT_EQ(startupShow(), QString());

        // The next start opens a new show without a word.
        startUp();
        EXPECT_EQ(dialogs().prompts().size(), asked + 1);
        EXPECT_EQ(showName, QStringLiteral("newConfiguration"));
        EXPECT_EQ(endedWith, -1);
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Rig.ZCF")), bytes);
    }
}

// Loaded by the operator, such a show is refused as a damaged one is: said,
// and the loaded show stays as it was.
TEST_F(StartupShowTest, ALoadOfAShowWhoseFixturesItsFileDoesNotPlaceChangesNothing) {
    startUp();
    const size_t asked = dialogs().prompts().size();
    const QString before = showName;
    writeFile(QStringLiteral("Configurations/Rig.ZCF"), showfile::write(rig(false, true)));
    dialogs().answer(file(QStringLiteral("Configurations/Rig.ZCF"))).answer(platform::vbOK);
    Main::instance().LOADCONFIG_Click();
    ASSERT_EQ(dialogs().prompts().size(), asked + 2);
    EXPECT_EQ(
        dialogs().prompts().back().text,
        QStringLiteral("Error loading Configuration File Rig.ZCF: fixture 1 has no name, so no channel of "
                       "the show is its own"));
    EXPECT_EQ(showName, before);
    EXPECT_EQ(numberOfFixtures, 0);
}

// A layout that an error ended at its first fixture leaves the others
// without icons: the palette window's wheels, which ask each fixture whether
// it is selected, still show a page, and no error ends the program.
TEST_F(StartupShowTest, APalettePageShowsAfterALayoutThatStoppedAtItsFirstFixture) {
    startUp();
    for (fixture& plot = fixture::instance(); plot.iconCount() > 1;)
        plot.removeIcon(plot.iconCount() - 1);
    lightClassCount = 0;
    numberOfFixtures = kFixtures;
    for (int f = 1; f <= kFixtures; ++f) {
        fixtureName(f) = QStringLiteral("Head %1").arg(f);
        channelFixtureName(f) = fixtureName(f);
        channelProperty(f) = QStringLiteral("red");
        fixtureStartChannel(f) = qint16(f);
    }
    fixturesLaidOut = kFixtures;
    const size_t asked = dialogs().prompts().size();
    dialogs().answer(platform::vbOK);
    services::programmer().fixtureLayout(1);
    ASSERT_EQ(dialogs().prompts().size(), asked + 1);
    EXPECT_EQ(dialogs().prompts().back().text, QStringLiteral("Fixture Layout:Subscript out of range9"));
    ASSERT_LT(fixture::instance().iconCount(), kFixtures);
    EXPECT_NO_THROW(palettes::frmPalettes::instance().cmdColor_Click());
    EXPECT_EQ(dialogs().prompts().size(), asked + 1);
}

// Light classes made in code and fixtures put on their channels without the
// patch dialog (no names, no fixture names on the channels), as the bench
// builds its rig: saved, the show opens again at the next start as it was.
TEST_F(StartupShowTest, AShowPatchedInCodeIsSavedSoThatItOpensAgain) {
    startUp();
    const size_t asked = dialogs().prompts().size();
    ClsFixture& c = lightClasses(1);
    c.Name = QStringLiteral("Head");
    c.ChannelsUsed = kChannels;
    c.taken = true;
    for (int ch = 1; ch <= kChannels; ++ch)
        c.setChannel_prop(ch, ch == 1 ? QStringLiteral("pan") : QStringLiteral("dimmer"));
    lightClassCount = 1;
    numberOfFixtures = kFixtures;
    // A name the patch would give fixture 2 is taken by fixture 4 already.
    fixtureName(4) = QStringLiteral("Head 2");
    channelFixtureName(3 * kChannels + 1) = fixtureName(4);
    for (int f = 1; f <= kFixtures; ++f) {
        const long s = (f - 1) * kChannels + 1;
        fixtureStartChannel(f) = qint16(s);
        fixtureLightClass(f) = 1;
        for (int ch = 1; ch <= kChannels; ++ch)
            channelProperty(s + ch - 1) = c.Channel_prop(ch);
    }
    showFileName = QStringLiteral("Rig.ZCF");
    showName = QStringLiteral("Rig");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));
    ASSERT_EQ(startupShow(), QStringLiteral("Rig.ZCF"));

    startUp();
    EXPECT_EQ(dialogs().prompts().size(), asked);
    ASSERT_TRUE(showLoaded);
    ASSERT_EQ(numberOfFixtures, kFixtures);
    QSet<QString> names;
    for (int f = 1; f <= kFixtures; ++f) {
        SCOPED_TRACE(f);
        const long s = (f - 1) * kChannels + 1;
        EXPECT_EQ(fixtureStartChannel(f), s);
        EXPECT_EQ(fixtureLightClass(f), 1);
        EXPECT_EQ(fixturePanChannel(f), s);
        EXPECT_FALSE(fixtureName(f).trimmed().isEmpty());
        names.insert(fixtureName(f).trimmed());
    }
    EXPECT_EQ(names.size(), kFixtures);
    EXPECT_EQ(fixtureName(4), QStringLiteral("Head 2"));
}
