#include "programmer/FixtureRoles.h"
#include "programmer/FixtureRemoval.h"

#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/ZLC1.h"
#include "patch/StagePlotSeams.h"
#include "patch/fixture.h"
#include "platform/Dialogs.h"
#include "support/FrameCalls.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QStringList>
#include <vector>

using namespace ZLC1;

namespace {

// A show as a show file brings it back: light classes, and per channel the
// attribute, the fixture's name on its start channel and the class name on
// every channel, but no start channels or light classes of the fixtures.
class FixtureRolesTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        resetToEmpty();
        initialiseForStartup();
        fixtureWindowBackColor = QStringLiteral("16777215");
        dropIcons();
    }
    void TearDown() override {
        dropIcons();
        ProgramFolderTest::TearDown();
    }

    static void dropIcons() {
        fixture& plot = fixture::instance();
        while (plot.iconCount() > 1)
            plot.removeIcon(plot.iconCount() - 1);
    }

    // Light class k named `name` with one channel per attribute.
    static ClsFixture& makeClass(long k, const QString& name, const QStringList& attrs,
                                 const QString& icon = QString()) {
        ClsFixture& c = lightClasses(k);
        c.taken = true;
        c.Name = name;
        c.iconpath = icon;
        c.ChannelsUsed = qint16(attrs.size());
        for (int ch = 1; ch <= attrs.size(); ++ch)
            c.setChannel_prop(ch, attrs[ch - 1]);
        lightClassCount = std::max<qint32>(lightClassCount, qint32(k));
        return c;
    }

    // Fixture f named `name` patched from `start` with light class k's attributes.
    static void patch(long f, const QString& name, long k, long start) {
        const ClsFixture& c = lightClasses(k);
        fixtureName(f) = name;
        channelFixtureName(start) = name;
        for (long ch = 0; ch < c.ChannelsUsed; ++ch) {
            channelProperty(start + ch) = c.Channel_prop(int(ch + 1));
            channelFixtureType(start + ch) = c.Name;
        }
        numberOfFixtures = std::max<qint16>(numberOfFixtures, qint16(f));
    }

    static void layout(bool doNotFind = false) {
        fixturesLaidOut = numberOfFixtures;
        programmer::fixture_layout(1, doNotFind);
    }

    static FixtureIcon& icon(long f) { return fixture::instance().icon(f); }

    // Whether the icon paints the red test picture (every icon starts with a
    // built-in one).
    static bool showsTestPicture(FixtureIcon& ic) {
        const QImage img = ic.grab().toImage();
        const FixtureIcon::Part& p = ic.part(QStringLiteral("imgFixtureIcon"));
        const double sx = img.width() / double(ic.Width());
        const double sy = img.height() / double(ic.Height());
        return img.pixelColor(int((p.left + p.width / 2) * sx), int((p.top + p.height / 2) * sy)) ==
               QColor(255, 0, 0);
    }

    void writePicture(const QString& name) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        writeFile(QStringLiteral("images/.keep"), QByteArray());
        ASSERT_TRUE(img.save(file(QStringLiteral("images/") + name)));
    }

    testsupport::StagePlotCalls stageCalls_;

  private:
    testsupport::StagePlotFake stagePlot_;
    testsupport::FrameCalls frame_{testsupport::absentFrame()};
};

const QStringList kHead{"pan", "tilt", "panfine", "tiltfine", "shutter", "gobo rotation", "dimmer", "color"};
const QStringList kPar{"red", " green ", "blue", "white", "amber", "cyan"};

TEST_F(FixtureRolesTest, LayoutOfALoadedShowFindsEveryFixturesChannelsAndRoles) {
    numberOfChannels = 1024;
    Main::redimForMoreUniverses(numberOfChannels);
    makeClass(1, QStringLiteral("Head"), kHead);
    makeClass(2, QStringLiteral("Par"), kPar);
    patch(1, QStringLiteral("Par A"), 2, 520); // second universe
    patch(2, QStringLiteral("Head A"), 1, 1);
    patch(3, QStringLiteral(" Head B"), 1, 9);

    layout();

    struct Expect {
        long f, start, cls, pan, tilt, panFine, tiltFine, shutter, goboRotation;
        bool mixer, hasDimmer;
    };
    for (const Expect& e : std::vector<Expect>{{1, 520, 2, 0, 0, 0, 0, 0, 0, true, false},
                                               {2, 1, 1, 1, 2, 3, 4, 5, 6, false, true},
                                               {3, 9, 1, 9, 10, 11, 12, 13, 14, false, true}}) {
        SCOPED_TRACE(e.f);
        EXPECT_EQ(fixtureStartChannel(e.f), e.start);
        EXPECT_EQ(fixtureLightClass(e.f), e.cls);
        EXPECT_EQ(fixturePanChannel(e.f), e.pan);
        EXPECT_EQ(fixtureTiltChannel(e.f), e.tilt);
        EXPECT_EQ(fixturePanFineChannel(e.f), e.panFine);
        EXPECT_EQ(fixtureTiltFineChannel(e.f), e.tiltFine);
        EXPECT_EQ(fixtureShutterChannel(e.f), e.shutter);
        EXPECT_EQ(fixtureGoboRotationChannel(e.f), e.goboRotation);
        EXPECT_EQ(fixtureIsColorMixer(e.f), e.mixer);
        EXPECT_EQ(icon(e.f).hasDimmer, e.hasDimmer);
    }
    // The head's dimmer is scaled; the dimmerless par's colour cells are,
    // except its subtractive cyan.
    EXPECT_TRUE(channelFadeOut(7));
    EXPECT_FALSE(channelFadeOut(1));
    EXPECT_FALSE(channelFadeOut(5));
    for (long c = 520; c <= 524; ++c)
        EXPECT_TRUE(channelFadeOut(c)) << c;
    EXPECT_FALSE(channelFadeOut(525));

    EXPECT_EQ(icon(3).part(QStringLiteral("LblFixtureName")).text, QStringLiteral("3-Head B"));
    EXPECT_EQ(icon(3).myFixtureName, QStringLiteral("Head B"));
    EXPECT_EQ(icon(3).toolTip(), QStringLiteral("Head B"));
    EXPECT_EQ(icon(3).nameLabelColour(), 16777215);
    EXPECT_TRUE(icon(3).Visible());
    EXPECT_EQ(icon(3).Top(), 103);
    EXPECT_TRUE(fixture::instance().updatesEnabled());

    // The dimmer table the show core derives next reads these light classes.
    Main::getFixtureDimmersandFoggers();
    EXPECT_EQ(fixtureDimmerChannel(2), 7);
    EXPECT_EQ(fixtureDimmerChannel(1), 0);
}

// One show of several profiles, each fixture's tables derived side by side.
TEST_F(FixtureRolesTest, AShowOfSeveralProfilesGetsEachFixturesRolesAndFadeOuts) {
    makeClass(1, QStringLiteral("Head"),
              {" pan", "tilt", "tiltfine", "shutter", "shutter", "goborot", "dimmer"});
    makeClass(2, QStringLiteral("Led"), {"red", " green", "blue ", "dimmer2"});
    makeClass(3, QStringLiteral("Warm"), {"white", "amber", "dimmer2", "gobo"});
    makeClass(4, QStringLiteral("Mix"), {"cyan", "magenta", "yellow", "dimmer", "red"});
    patch(1, QStringLiteral("Head"), 1, 1);
    patch(2, QStringLiteral("Led"), 2, 21);
    patch(3, QStringLiteral("Warm"), 3, 31);
    patch(4, QStringLiteral("Mix"), 4, 41);
    for (long c = 1; c <= 50; ++c)
        channelFadeOut(c) = c == 45; // Mix's red, set by hand

    layout();
    Main::getFixtureDimmersandFoggers();

    struct Expect {
        long f, pan, tilt, tiltFine, shutter, goboRotation, dimmer;
        bool mixer;
    };
    for (const Expect& e : std::vector<Expect>{{1, 0, 2, 3, 5, 6, 7, false},
                                               {2, 0, 0, 0, 0, 0, 24, true},
                                               {3, 0, 0, 0, 0, 0, 33, false},
                                               {4, 0, 0, 0, 0, 0, 44, true}}) {
        SCOPED_TRACE(e.f);
        EXPECT_EQ(fixturePanChannel(e.f), e.pan) << "\" pan\" is compared as stored";
        EXPECT_EQ(fixtureTiltChannel(e.f), e.tilt);
        EXPECT_EQ(fixtureTiltFineChannel(e.f), e.tiltFine);
        EXPECT_EQ(fixtureShutterChannel(e.f), e.shutter) << "the higher of two shutters";
        EXPECT_EQ(fixtureGoboRotationChannel(e.f), e.goboRotation);
        EXPECT_EQ(fixtureDimmerChannel(e.f), e.dimmer) << "dimmer2 begins with dimmer";
        EXPECT_EQ(fixtureIsColorMixer(e.f), e.mixer);
    }
    struct FadeOut {
        long channel;
        bool on;
        const char* why;
    };
    for (const FadeOut& e : std::vector<FadeOut>{
             {7, true, "the head's dimmer"},
             {4, false, "a shutter is any other name"},
             {21, true, "red of a profile without a dimmer"},
             {22, true, "green, trimmed"},
             {23, true, "blue, trimmed"},
             {24, false, "dimmer2 is not the profile's dimmer and red was marked"},
             {31, true, "white"},
             {32, true, "amber"},
             {33, true, "dimmer2 marked: no red, green or blue"},
             {34, false, "gobo is any other name"},
             {41, false, "cyan untouched"},
             {44, true, "the mixer's dimmer"},
             {45, true, "red of a profile with a dimmer keeps its flag"},
         }) {
        SCOPED_TRACE(e.why);
        EXPECT_EQ(channelFadeOut(e.channel), e.on) << e.channel;
    }
}

TEST_F(FixtureRolesTest, NamesCompareExactlyAndOnlyThePanSearchKeepsBlanks) {
    struct Case {
        const char* attr;
        bool pan, mixer, shutter;
    };
    const std::vector<Case> cases{
        {"pan", true, false, false},       {" pan", false, false, false},    {"Pan", false, false, false},
        {" red", false, true, false},      {"RED", false, false, false},     {"magenta ", false, true, false},
        {" shutter ", false, false, true}, {"Shutter", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        resetToEmpty();
        initialiseForStartup();
        dropIcons();
        makeClass(1, QStringLiteral("One"), {QString::fromLatin1(c.attr), QStringLiteral("gobo")});
        patch(1, QStringLiteral("F"), 1, 1);
        fixtureIsColorMixer(1) = true;
        layout();
        EXPECT_EQ(fixturePanChannel(1) == 1, c.pan);
        EXPECT_EQ(fixtureIsColorMixer(1), c.mixer);
        EXPECT_EQ(fixtureShutterChannel(1) == 1, c.shutter);
    }
}

TEST_F(FixtureRolesTest, FadeOutFollowsTheDimmerOrTheColourCells) {
    struct Case {
        const char* what;
        QStringList attrs;
        std::vector<bool> before, after;
    };
    const std::vector<Case> cases{
        {"rgb with dimmer: colours left alone",
         {"red", "green", "blue", "dimmer"},
         {false, true, false, false},
         {false, true, false, true}},
        {"rgb without dimmer: colours, and dimmer2 cleared",
         {"red", "green", "blue", "dimmer2"},
         {false, false, false, true},
         {true, true, true, false}},
        {"white and amber without dimmer: dimmer2 marked too",
         {"white", "amber", "dimmer2"},
         {false, false, false},
         {true, true, true}},
        {"strobe intensity counts as the dimmer",
         {"red", "green", "blue", "strobe intensity"},
         {false, true, false, true},
         {false, true, false, false}},
        {"cmy never touched",
         {"cyan", "magenta", "yellow", "intensity", "gobo"},
         {true, false, true, false, true},
         {true, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetToEmpty();
        initialiseForStartup();
        dropIcons();
        makeClass(1, QStringLiteral("Led"), c.attrs);
        patch(1, QStringLiteral("L"), 1, 11);
        for (size_t i = 0; i < c.before.size(); ++i)
            channelFadeOut(long(11 + i)) = c.before[i];
        layout();
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(channelFadeOut(long(11 + i)), c.after[i]) << c.attrs[int(i)].toStdString();
    }
}

TEST_F(FixtureRolesTest, LastMatchWinsForRepeatedNames) {
    makeClass(1, QStringLiteral("Twin"), {"shutter", "pan", "shutter", "pan"});
    makeClass(2, QStringLiteral("Twin"), {"shutter", "pan", "shutter", "pan"});
    patch(1, QStringLiteral("Dup"), 1, 1);
    patch(1, QStringLiteral("Dup"), 1, 21); // the name on a second start channel
    layout();
    EXPECT_EQ(fixtureStartChannel(1), 21);
    EXPECT_EQ(fixtureLightClass(1), 2);
    EXPECT_EQ(fixtureShutterChannel(1), 23);
    EXPECT_EQ(fixturePanChannel(1), 24);
}

// A rig whose names repeat, carry blanks, sit on several channels or on
// none: the layout and the refresh after a patch find the same start
// channels, light classes and pictures.
TEST_F(FixtureRolesTest, MixedRigFindsStartsClassesAndPicturesByTrimmedNames) {
    writePicture(QStringLiteral("spot.png"));
    writePicture(QStringLiteral("wash.png"));
    makeClass(1, QStringLiteral("Spot"), {"dimmer"}, QStringLiteral("spot.png"));
    makeClass(2, QStringLiteral(" Wash"), {"dimmer"}, QStringLiteral("wash.png"));
    makeClass(3, QStringLiteral("Spot "), {"dimmer"});
    makeClass(4, QStringLiteral("Led"), {"red"});
    struct Channel {
        long c;
        const char* name;
        const char* type;
    };
    for (const Channel& ch : std::vector<Channel>{{1, "A", "Spot"},
                                                  {10, "B", "Wash "},
                                                  {20, "B ", "Nothing"},
                                                  {30, "C", "Led"},
                                                  {40, " C", "Spot"},
                                                  {50, "E", ""},
                                                  {60, "", "Led"}}) {
        channelFixtureName(ch.c) = QString::fromLatin1(ch.name);
        channelFixtureType(ch.c) = QString::fromLatin1(ch.type);
    }
    const QStringList names{"A", " B ", "C", "D", "   ", "E"};
    numberOfFixtures = qint16(names.size());
    struct Expect {
        long f, start, cls;
        bool picture;
    };
    const std::vector<Expect> expected{
        {1, 1, 3, true},   // last class of the name, picture from the first
        {2, 20, 2, true},  // a later channel of a type without a class keeps the class
        {3, 40, 3, true},  // the last channel wins
        {4, 70, 1, false}, // on no channel: the first class and a saying
        {5, 7, 2, false},  // a blank name matches nothing, not even blank channels
        {6, 50, 1, false}, // a channel without a type has no class and no picture
    };
    auto clear = [&] {
        for (long f = 1; f <= numberOfFixtures; ++f) {
            fixtureName(f) = names[int(f - 1)];
            fixtureStartChannel(f) = f == 4 ? 70 : f == 5 ? 7 : 0;
            fixtureLightClass(f) = f == 5 ? 2 : 0;
        }
    };
    const QStringList sayings{QStringLiteral("Show File May Be Corrupt! Fixture:D"),
                              QStringLiteral("Show File May Be Corrupt! Fixture:E")};

    clear();
    dialogs().answer(platform::vbOK).answer(platform::vbOK);
    layout();
    EXPECT_EQ(dialogs().texts(), sayings);
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.f);
        EXPECT_EQ(fixtureStartChannel(e.f), e.start);
        EXPECT_EQ(fixtureLightClass(e.f), e.cls);
        EXPECT_EQ(showsTestPicture(icon(e.f)), e.picture);
    }

    clear();
    dialogs().answer(platform::vbOK).answer(platform::vbOK);
    programmer::refreshLoadedFixtureTypes();
    EXPECT_EQ(dialogs().texts(), sayings + sayings);
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.f);
        EXPECT_EQ(fixtureStartChannel(e.f), e.start);
        EXPECT_EQ(fixtureLightClass(e.f), e.cls);
    }
}

TEST_F(FixtureRolesTest, FixtureWithoutAClassGetsTheFirstAndASaying) {
    makeClass(1, QStringLiteral("Spot"), {"dimmer"});
    patch(1, QStringLiteral("Ghost "), 1, 1);
    channelFixtureType(1) = QStringLiteral("Unknown");
    dialogs().answer(platform::vbOK);
    layout();
    EXPECT_EQ(fixtureLightClass(1), 1);
    EXPECT_EQ(fixtureStartChannel(1), 1);
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Show File May Be Corrupt! Fixture:Ghost ")});

    // Without any light class nothing is said, and the class stays 0, which
    // ends the layout at the first analysis that needs it.
    resetToEmpty();
    initialiseForStartup();
    dropIcons();
    lightClassCount = 0;
    fixtureName(1) = QStringLiteral("Ghost");
    channelFixtureName(1) = QStringLiteral("Ghost");
    numberOfFixtures = 1;
    dialogs().answer(platform::vbOK);
    layout();
    EXPECT_EQ(fixtureLightClass(1), 0);
    ASSERT_EQ(dialogs().texts().size(), 2);
    EXPECT_EQ(dialogs().texts().at(1), QStringLiteral("Fixture Layout:Subscript out of range9"));
    EXPECT_TRUE(fixture::instance().updatesEnabled());
}

TEST_F(FixtureRolesTest, AfterTheFirstFixtureAFailingStepIsPassedOver) {
    makeClass(1, QStringLiteral("Spot"), {"pan", "red"});
    patch(1, QStringLiteral("A"), 1, 1);
    fixtureName(2) = QStringLiteral("Lost"); // on no channel: keeps its bad class
    fixtureLightClass(2) = 99;
    patch(3, QStringLiteral("C"), 1, 5);
    fixtureIsMatrix(3) = QStringLiteral("YesMatrix");
    numberOfFixtures = 3;
    dialogs().answer(platform::vbOK).answer(platform::vbOK);
    layout();
    EXPECT_EQ(dialogs().texts(),
              (QStringList{QStringLiteral("Error Finding Dimmer Channel: Subscript out of range"),
                           QStringLiteral("Error in FindPanAndTilt:Subscript out of rangefindPanandTilt")}));
    EXPECT_EQ(fixtureStartChannel(3), 5);
    EXPECT_EQ(fixturePanChannel(3), 5);
    EXPECT_TRUE(icon(3).matrixPixelMode());
    EXPECT_EQ(icon(2).myFixtureName, QStringLiteral("Lost"));
}

TEST_F(FixtureRolesTest, MatrixPixelsAreNamedButHiddenAndEndInPixelMode) {
    writePicture(QStringLiteral("par.png"));
    makeClass(1, QStringLiteral("Pixel"), {"red", "green", "blue"}, QStringLiteral("par.png"));
    patch(1, QStringLiteral("M1"), 1, 1);
    patch(2, QStringLiteral("Par"), 1, 4);
    fixtureIsMatrix(1) = QStringLiteral("YesMatrix");
    layout();
    EXPECT_EQ(icon(1).myFixtureName, QStringLiteral("M1"));
    EXPECT_EQ(icon(1).nameLabelColour(), 16777215);
    EXPECT_FALSE(icon(1).Visible());
    EXPECT_TRUE(icon(1).matrixPixelMode());
    EXPECT_TRUE(fixtureIsColorMixer(1));
    EXPECT_TRUE(showsTestPicture(icon(2)));
    EXPECT_FALSE(icon(2).matrixPixelMode());

    // Nothing laid out: the pixels still go into pixel mode.
    dropIcons();
    layout(true);
    fixturesLaidOut = 0;
    programmer::fixture_layout(1, false);
    EXPECT_TRUE(icon(1).matrixPixelMode());
    EXPECT_TRUE(icon(1).myFixtureName.isEmpty());
}

TEST_F(FixtureRolesTest, DoNotFindOnlyCreatesAndShowsTheIcons) {
    makeClass(1, QStringLiteral("Spot"), {"pan"});
    patch(1, QStringLiteral("A"), 1, 1);
    patch(2, QStringLiteral("B"), 1, 2);
    fixtureIsMatrix(2) = QStringLiteral("YesMatrix");
    layout(true);
    ASSERT_EQ(fixture::instance().iconCount(), 3);
    EXPECT_TRUE(icon(2).Visible());
    EXPECT_TRUE(icon(2).myFixtureName.isEmpty());
    EXPECT_FALSE(icon(2).matrixPixelMode());
    EXPECT_EQ(fixtureLightClass(1), 0);
    EXPECT_EQ(fixturePanChannel(1), 0);

    // A later range creates the icons below it too.
    patch(5, QStringLiteral("E"), 1, 5);
    fixturesLaidOut = 1;
    programmer::fixture_layout(5, false);
    EXPECT_EQ(fixture::instance().iconCount(), 6);
    EXPECT_EQ(fixtureStartChannel(5), 5);
    EXPECT_EQ(fixturePanChannel(5), 5);
}

TEST_F(FixtureRolesTest, PictureComesFromTheFirstClassOfTheChannelsTypeAndSurvivesAMissingFile) {
    writePicture(QStringLiteral("spot.png"));
    makeClass(1, QStringLiteral("Spot"), {"dimmer"}, QStringLiteral("spot.png"));
    makeClass(2, QStringLiteral("Spot"), {"dimmer"}, QStringLiteral("missing.png"));
    patch(1, QStringLiteral("A"), 1, 1);
    layout();
    EXPECT_EQ(fixtureLightClass(1), 2);
    EXPECT_TRUE(showsTestPicture(icon(1)));

    lightClasses(1).iconpath = QStringLiteral("gone.png");
    layout();
    EXPECT_TRUE(showsTestPicture(icon(1)));

    // A picture name that would leave the pictures folder is not followed.
    dropIcons();
    writeFile(QStringLiteral("outside.png"), readFile(QStringLiteral("images/spot.png")));
    lightClasses(1).iconpath = QStringLiteral("../outside.png");
    layout();
    EXPECT_FALSE(showsTestPicture(icon(1)));
}

TEST_F(FixtureRolesTest, SyncTargetsAreSetByTheHighestChannelNamingThem) {
    const long n = numberOfChannels;
    for (long c = 1; c <= n; ++c)
        channelSyncTo(c) = 0;
    channelIsSyncTarget(1) = true;
    channelSync(5) = true;
    channelSyncTo(5) = 9;
    channelSyncTo(7) = 9; // not synced itself: clears the flag again
    channelSync(20) = true;
    channelSyncTo(20) = qint16(n);
    channelSync(21) = true;
    channelSyncTo(21) = 30;
    channelSync(30) = true;
    channelSyncTo(30) = -3;
    channelSync(31) = true;
    channelSyncTo(31) = qint16(n + 1);
    programmer::findSyncChannels();
    EXPECT_FALSE(channelIsSyncTarget(9));
    EXPECT_TRUE(channelIsSyncTarget(n));
    EXPECT_TRUE(channelIsSyncTarget(30));
    EXPECT_TRUE(channelIsSyncTarget(1)) << "nothing is cleared first";
}

TEST_F(FixtureRolesTest, LoadedShowComesUpWithItsFixturesWorking) {
    makeClass(1, QStringLiteral("Head"), kHead);
    makeClass(2, QStringLiteral("Par"), kPar);
    patch(1, QStringLiteral("Head A"), 1, 1);
    patch(2, QStringLiteral("Par A"), 2, 9);
    channelSync(3) = true;
    channelSyncTo(3) = 4;
    showFileName = QStringLiteral("Rig.ZCF");
    showName = QStringLiteral("Rig");
    ASSERT_TRUE(showio::saveConfiguration(false, false, false));

    resetToEmpty();
    initialiseForStartup();
    dropIcons();
    // The programmer's own layout, role and sync operations, as the program registers them.
    stageCalls_.fixtureLayout = programmer::fixtureLayout;
    stageCalls_.deriveFixtureRoles = programmer::deriveFixtureRoles;
    stageCalls_.findSyncChannels = programmer::findSyncChannels;
    testsupport::ScopedService<services::StagePlot> realPlot(stageplotseams::service());
    Main::instance().loadTheConfiguration(false, file(QStringLiteral("Configurations/Rig.ZCF")));

    ASSERT_TRUE(showLoaded);
    EXPECT_EQ(fixtureStartChannel(2), 9);
    EXPECT_EQ(fixtureLightClass(2), 2);
    EXPECT_EQ(fixtureDimmerChannel(1), 7);
    EXPECT_EQ(fixturePanChannel(1), 1);
    EXPECT_EQ(fixtureShutterChannel(1), 5);
    EXPECT_TRUE(fixtureIsColorMixer(2));
    EXPECT_EQ(channelFixture(10), 2);
    EXPECT_TRUE(channelIsSyncTarget(4));
    EXPECT_EQ(fixture::instance().iconCount(), 3);
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
