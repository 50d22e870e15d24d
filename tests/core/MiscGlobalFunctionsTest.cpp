/*
 * Runs the shared helpers for window places, settings, text fields, files, geometry and step
 * fill-in, mostly through tables of input and expected result. The tests that touch disk or
 * settings work in a test folder, with the user store pointed into it. The frame, top bar, stage
 * plot and playback engine are replaced by fakes that record calls or supply values. The field
 * splitters keep their position between calls, so the tests that walk through a text first end any
 * earlier walk. The last group builds a small patch and a step table in memory and compares the
 * writes in order.
 */
#include "core/miscGlobalFunctions.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/UserStore.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace mgf = miscGlobalFunctions;

namespace {

class MiscTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Window places are written to this store, so it is pointed into the test folder before
        // any test runs and let go before the base class tears down.
        platform::setUserStoreFolder(file(QStringLiteral("userstore")));
    }
    void TearDown() override {
        platform::setUserStoreFolder(QString());
        ProgramFolderTest::TearDown();
    }
    QString zlc() const { return folder() + QStringLiteral("\\zlc.ini"); }

    testsupport::FrameCalls frame_;
};

// ---- window places ----

struct PlaceTextCase {
    // In twips, as fractions are allowed.
    mgf::WindowPlace place;
    const char* stored; // "" = not stored
};

TEST(WindowPlaceText, KeepsOnlyPlacesOnScreen) {
    // The rows stand on both sides of each limit. A left of -47 is refused and -46.5 kept, a top
    // of -150 is refused and -100 kept, and a width or height of 0 is refused. A refused place
    // gives an empty text.
    const PlaceTextCase cases[] = {
        {{1200, 450, 6000, 4000}, "1200,450,6000,4000"},
        {{-47, 0, 10, 10}, ""},
        {{-46.5, 0, 10, 10}, "-46.5,0,10,10"},
        {{0, -150, 10, 10}, ""},
        {{0, -100, 10, 10}, "0,-100,10,10"},
        {{0, 0, 0, 10}, ""},
        {{0, 0, 10, 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgf::windowPlaceText(c.place), QString::fromLatin1(c.stored))
            << c.place.left << "," << c.place.top << "," << c.place.width << "," << c.place.height;
}

struct RestoreCase {
    const char* stored;
    mgf::WindowPlace expected; // from a window at 500,600 sized 700x800
};

TEST(RestoreWindowPlace, FollowsTheStoredText) {
    // Restoring is stricter than storing: a top of -100 is stored but not taken back, and a left
    // of -46 is refused while -45.5 passes. A refused place leaves the window untouched. A text
    // that runs out or does not start with a number moves the window to 100,100 instead, keeping
    // the sizes that were not reached: "10,20,300" gives width 300 and the old height 800.
    const RestoreCase cases[] = {
        {"1200,450,6000,4000", {1200, 450, 6000, 4000}},
        {"", {100, 100, 700, 800}},                // never saved
        {"10,20", {100, 100, 700, 800}},           // runs out at the width
        {"10,20,300", {100, 100, 300, 800}},       // the width was reached
        {"10,-100,300,400", {500, 600, 700, 800}}, // top stored but not restored
        {"-46,20,300,400", {500, 600, 700, 800}},
        {"-45.5,-45.5,300,400", {-45.5, -45.5, 300, 400}},
        {"abc,20,300,400", {100, 100, 700, 800}},
        {" 10 , 20 ,300,400", {10, 20, 300, 400}},
    };
    for (const auto& c : cases) {
        // The place is changed in place, so each case needs a fresh one.
        mgf::WindowPlace p{500, 600, 700, 800};
        mgf::restoreWindowPlace(QString::fromLatin1(c.stored), p);
        EXPECT_EQ(p.left, c.expected.left) << c.stored;
        EXPECT_EQ(p.top, c.expected.top) << c.stored;
        EXPECT_EQ(p.width, c.expected.width) << c.stored;
        EXPECT_EQ(p.height, c.expected.height) << c.stored;
    }
}

TEST_F(MiscTest, AWindowNeverSavedOpensAt100100TwipsWithItsSize) {
    QWidget w;
    w.setObjectName(QStringLiteral("frmMasterFader"));
    w.move(50, 60);
    w.resize(320, 240);
    mgf::saveOrRestoreFormPosition(w, QStringLiteral("GET"), QString());
    // 100 twips are not a whole number of pixels at 15 twips each, so the expected place goes
    // through the same conversion.
    EXPECT_EQ(w.pos(), QPoint(platform::twipsToPixels(100), platform::twipsToPixels(100)));
    EXPECT_EQ(w.size(), QSize(320, 240));
}

TEST_F(MiscTest, AWindowComesBackToItsSavedPlaceUnderItsName) {
    QWidget w;
    w.setObjectName(QStringLiteral("frmPalettes"));
    w.move(80, 30);
    w.resize(400, 300);
    mgf::saveOrRestoreFormPosition(w, QStringLiteral("SET"), QString());
    // At 15 twips to the pixel, 80, 30, 400 and 300 pixels become 1200, 450, 6000 and 4500. With
    // no third argument the entry goes under Startup, keyed by the window's object name.
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "frmPalettes"), "1200,450,6000,4500");

    QWidget other;
    other.setObjectName(QStringLiteral("fixture"));
    other.move(10, 10);
    other.resize(100, 100);
    // "save" stores just as "SET" does, and the third argument replaces Startup as the section.
    // The last check makes sure nothing was written to both.
    mgf::saveOrRestoreFormPosition(other, QStringLiteral("save"), QStringLiteral("Layout2"));

    w.move(5, 5);
    w.resize(50, 50);
    mgf::saveOrRestoreFormPosition(w, QStringLiteral("get"), QString());
    EXPECT_EQ(w.pos(), QPoint(80, 30));
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_EQ(platform::userStoreRead("corvanta", "Layout2", "fixture"), "150,150,1500,1500");
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "fixture"), "");
}

TEST_F(MiscTest, AWindowParkedOffScreenKeepsTheStoredPlace) {
    QWidget w;
    w.setObjectName(QStringLiteral("frmPalettes"));
    w.move(80, 30);
    w.resize(400, 300);
    mgf::saveOrRestoreFormPosition(w, QStringLiteral("SET"), QString());
    // -60 twips lies beyond the left limit, so there is no text to store. The earlier entry must
    // stay as it is and not be overwritten with an empty one.
    w.move(-4, 30); // -60 twips
    mgf::saveOrRestoreFormPosition(w, QStringLiteral("SET"), QString());
    EXPECT_EQ(platform::userStoreRead("corvanta", "Startup", "frmPalettes"), "1200,450,6000,4500");
}

// ---- status line and owned settings ----

TEST_F(MiscTest, StatusTextGoesToTheFrameCaptionOrInConsoleModeToTheTopBar) {
    QString caption, topBar;
    bool consoleMode = false;
    frame_.setCaption = [&](const QString& t) { caption = t; };
    struct TopBar : services::AbsentAppShell {
        // Held by reference, so the test can switch the mode and read the text after the shell is
        // in place.
        bool& consoleMode;
        QString& text;
        TopBar(bool& mode, QString& t) : consoleMode(mode), text(t) {}
        bool oneConsole() override { return consoleMode; }
        void printOnTopBar(const QString& t) override { text = t; }
    } bar(consoleMode, topBar);
    testsupport::ScopedService<services::AppShell> shell(bar);

    mgf::showStatusText(QStringLiteral("Corvanta - club"));
    EXPECT_EQ(caption, "Corvanta - club");
    EXPECT_EQ(topBar, "");

    consoleMode = true;
    mgf::showStatusText(QStringLiteral("Interface found"));
    EXPECT_EQ(topBar, "Interface found");
    // The caption still has the first text: each message goes to one place, not to both.
    EXPECT_EQ(caption, "Corvanta - club");
}

TEST_F(MiscTest, PresetEmbedAndTrackingSettings) {
    // With nothing stored yet, the preset mode is the number 0 and tracking the text "0". Tracking
    // comes back exactly as it was written, so "True" does not turn into a number.
    EXPECT_EQ(mgf::getPresetEmbedMode(), 0);
    EXPECT_EQ(mgf::getTrackingEnabled(), "0");
    mgf::setPresetEmbedMode(1);
    mgf::setTrackingEnabled(QStringLiteral("True"));
    EXPECT_EQ(mgf::getPresetEmbedMode(), 1);
    EXPECT_EQ(mgf::getTrackingEnabled(), "True");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[PresetEmbed]\r\nmode=1\r\n[Tracking]\r\nEnabled=True\r\n"));

    // A stored text that is no number raises a type mismatch; it does not fall back to the default
    // 0.
    mgf::writeIniValue(zlc(), "PresetEmbed", "mode", "all");
    try {
        mgf::getPresetEmbedMode();
        ADD_FAILURE() << "a stored text that is no number must fail";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrTypeMismatch);
    }
}

TEST_F(MiscTest, SettingsWrittenWithLineBreaksStayOnOneLine) {
    mgf::writeIniValue(zlc(), "Scenes", "Name", "intro\r\nact 1");
    // Carriage return and line feed each become one blank, hence two blanks in the result. Section
    // and key are found in another case, and the path with a slash reaches the file written
    // through the one with a backslash.
    EXPECT_EQ(mgf::readIniValue(folder() + "/zlc.ini", "scenes", "name", ""), "intro  act 1");
    EXPECT_EQ(readFile("zlc.ini"), QByteArray("[Scenes]\r\nName=intro  act 1\r\n"));
}

TEST_F(MiscTest, UnloadOtherFormsKeepsTheNamedWindowThePlaybacksAndTheFrame) {
    auto window = [](const char* name) {
        // The test owns these three windows, while those placed in the MDI area belong to their Qt
        // parents.
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromLatin1(name));
        w->show();
        return w;
    };
    auto palettes = window("frmPalettes");
    auto main = window("Main");
    auto playback = window("frmPlayBackControl");
    QMainWindow frame;
    frame.setObjectName(QStringLiteral("frmPlayBackManager"));
    auto* mdi = new QMdiArea;
    frame.setCentralWidget(mdi);
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("frmTop"));
    auto* childPlayback = new QWidget;
    childPlayback->setObjectName(QStringLiteral("frmPlayBackControl"));
    QMdiSubWindow* topSub = mdi->addSubWindow(top);
    QMdiSubWindow* playbackSub = mdi->addSubWindow(childPlayback);
    frame.show();
    topSub->show();
    playbackSub->show();

    // Windows are told apart by object name. The playback is kept both as a window of its own and
    // inside the MDI area, where the surrounding subwindow is what gets closed or kept.
    mgf::unloadOtherForms(QStringLiteral("Main"));
    EXPECT_FALSE(palettes->isVisible());
    EXPECT_FALSE(topSub->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(playback->isVisible());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(playbackSub->isVisible());
}

// ---- field splitters ----

TEST(GetField, NumberedFields) {
    // Fields count from 1. Field 3 is empty because two delimiters meet, and field 5 lies past the
    // end; both give an empty text, so a caller cannot tell them apart.
    const char* expected[] = {"a", "b", "", "c", ""};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(mgf::getField("a,b,,c", n, ","), QString::fromLatin1(expected[n - 1])) << n;
    EXPECT_EQ(mgf::getField("one::two::three", 3, "::"), "three");
    EXPECT_EQ(mgf::getField("one::two::three", 2, "::"), "two");
    EXPECT_EQ(mgf::getField("", 1, ","), "");
    EXPECT_EQ(mgf::getField("abc", 1, ","), "abc");
}

TEST(GetField, ADelimiterInsideQuotesDoesNotSplitAndQuotesAreRemoved) {
    EXPECT_EQ(mgf::getField("name|'x|y'|z", 2, "|", "'"), "x|y");
    // The quoted part counts as one field although it holds a delimiter, so z is field 3 and not
    // 4.
    EXPECT_EQ(mgf::getField("name|'x|y'|z", 3, "|", "'"), "z");
    EXPECT_EQ(mgf::getField("a|'open|b", 2, "|", "'"), "open") << "an unclosed quote changes nothing";
}

// An empty text ends whatever walk an earlier call left under way.
void endWalks() {
    mgf::getField(QString(), 0, ",");
    mgf::getField2(QString(), 0, ",");
}

TEST(GetField, AWalkGivesFieldAfterFieldThenEndsAndStartsAgain) {
    endWalks();
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "a");
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "b");
    // The empty answer ends the walk and also resets it, so the next call with the same text
    // begins at "a" again. A loop that calls once more after the end would start over.
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "");
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "a");
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "b");
    EXPECT_EQ(mgf::getField("a,b", 0, ","), "");

    // A closing delimiter yields no final empty field.
    EXPECT_EQ(mgf::getField(" 3, 7,", 0, ","), " 3");
    EXPECT_EQ(mgf::getField(" 3, 7,", 0, ","), " 7");
    EXPECT_EQ(mgf::getField(" 3, 7,", 0, ","), "");
}

TEST(GetField, TheTwoSplittersWalkIndependently) {
    endWalks();
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "a");
    EXPECT_EQ(mgf::getField2("x;y", 0, ";"), "x");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "b");
    EXPECT_EQ(mgf::getField2("x;y", 0, ";"), "y");
    EXPECT_EQ(mgf::getField2("x;y", 0, ";"), "");
    // A numbered call on one splitter does not disturb the walk of the other, which still goes on
    // to "c".
    EXPECT_EQ(mgf::getField2("other;text", 2, ";"), "text");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "c");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "");
}

TEST(GetField, ANumberedCallRestartsTheWalk) {
    endWalks();
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "a");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "b");
    EXPECT_EQ(mgf::getField("a,b,c", 1, ","), "a");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "b") << "the walk goes on after the numbered field";
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "c");
    EXPECT_EQ(mgf::getField("a,b,c", 0, ","), "");
}

// ---- strings ----

struct ReplaceCase {
    const char* text;
    const char* search;
    const char* replacement;
    int mode;
    const char* expected;
    bool changed;
};

TEST(ReplaceText, Modes) {
    // Modes 0 and 1 replace the whole search text where the case matches, mode 2 in any case.
    // Modes -1 and -2 take the search text as a set of single characters, -2 ignoring case: "ab"
    // turns "aXbx" into "-X-x". Text just put in is not searched again, so "aa" becomes "aaaa" and
    // the call ends. An empty search text changes nothing.
    const ReplaceCase cases[] = {
        {"aXbx", "x", "y", 1, "aXby", true},   {"aXbx", "x", "y", 2, "ayby", true},
        {"aXbx", "x", "y", 0, "aXby", true},   {"aXbx", "ab", "-", -1, "-X-x", true},
        {"aXbx", "AB", "-", -2, "-X-x", true}, {"aXbx", "AB", "-", -1, "aXbx", false},
        {"aa", "a", "aa", 1, "aaaa", true},    {"abc", "", "z", 1, "abc", false},
        {"abc", "q", "z", 1, "abc", false},    {"a.b.c", ".", "", 1, "abc", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // check.
        bool changed = !c.changed;
        EXPECT_EQ(mgf::replaceText(c.text, c.search, c.replacement, c.mode, changed),
                  QString::fromLatin1(c.expected))
            << c.text << " " << c.search << " mode " << c.mode;
        EXPECT_EQ(changed, c.changed) << c.text << " " << c.search << " mode " << c.mode;
    }
}

TEST(SanitizeFileName, ReplacesWhatAFileNameCannotHoldAndTrims) {
    QString name = QStringLiteral(" a:b/c ");
    EXPECT_EQ(mgf::sanitizeFileName(name), "a;b+c");
    // The caller's text gets the replacements but keeps its blanks; only the returned one is
    // trimmed.
    EXPECT_EQ(name, " a;b+c ");
    QString all = QStringLiteral("<>:/\\|?*\"");
    // Eight characters have a substitute. The double quote is left as it is.
    EXPECT_EQ(mgf::sanitizeFileName(all), "{};+]!&@\"");
    QString tabbed = QStringLiteral("\tx ");
    EXPECT_EQ(mgf::sanitizeFileName(tabbed), "\tx") << "only blanks are trimmed";
}

TEST(TrimControlChars, RemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(mgf::trimControlChars(QStringLiteral("\tabc\n")), "abc");
    EXPECT_EQ(mgf::trimControlChars(QStringLiteral(" a\tb \r\n")), "a\tb");
    // The length is given because the text ends in a null character, which would otherwise be left
    // out.
    EXPECT_EQ(mgf::trimControlChars(QString::fromLatin1("\x01 \x1f\x00", 4)), "");
    EXPECT_EQ(mgf::trimControlChars(QString::fromUtf8("\u00e9t\u00e9")), QString::fromUtf8("\u00e9t\u00e9"));
}

TEST(SmallHelpers, CountCollectionKeyAndFolderTest) {
    // Delimiters are counted, not fields: three commas make four fields. Only a single character
    // can be counted, so "ab" gives 0 although it occurs twice in "abab".
    EXPECT_EQ(mgf::countCharacter("1,2,,3", ","), 3);
    EXPECT_EQ(mgf::countCharacter("1,2", ""), 0);
    EXPECT_EQ(mgf::countCharacter("abab", "ab"), 0);

    QObject obj;
    QVariantMap c{{"value", 3}, {"object", QVariant::fromValue(&obj)}};
    EXPECT_TRUE(mgf::collectionHasKey(c, "value"));
    EXPECT_TRUE(mgf::collectionHasKey(c, "object"));
    EXPECT_FALSE(mgf::collectionHasKey(c, "missing"));
}

TEST_F(MiscTest, IsDirectory) {
    writeFile("Sequences/club/a.ZSQ", "x");
    EXPECT_TRUE(mgf::isDirectory(file("Sequences/club")));
    EXPECT_FALSE(mgf::isDirectory(file("Sequences/club/a.ZSQ")));
    EXPECT_FALSE(mgf::isDirectory(file("missing")));
    EXPECT_FALSE(mgf::isDirectory(QString()));
}

// ---- files ----

TEST_F(MiscTest, CopyFolderFilesCopiesTheNormalFilesAndReportsEachFailure) {
    writeFile("src/a.txt", "new a");
    writeFile("src/b.txt", "b");
    writeFile("src/c.txt", "c");
    writeFile("src/.hidden", "h");
    writeFile("src/sub/d.txt", "d");
    writeFile("dst/a.txt", "old a");
    QDir().mkpath(file("dst/b.txt")); // a folder in the way of b.txt
    dialogs().answer(platform::vbOK);

    // Starts at -1, so the 2 can only come from the call.
    int count = -1;
    mgf::copyFolderFiles(file("src"), file("dst/"), count);
    // a.txt is overwritten and c.txt copied. b.txt fails with a message, but the loop goes on to
    // c.txt. The hidden file and the subfolder are passed over without one.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readFile("dst/a.txt"), "new a");
    EXPECT_EQ(readFile("dst/c.txt"), "c");
    EXPECT_FALSE(QFile::exists(file("dst/.hidden")));
    EXPECT_FALSE(QFile::exists(file("dst/sub")));
    EXPECT_EQ(dialogs().texts(), QStringList{"Error copying file b.txt"});
}

TEST_F(MiscTest, DeleteToTrashAsksFirstUnlessSilent) {
    writeFile("Sequences/a.ZSQ", "x");
    // The answer is no, so the file must still be there, and the question has to name it.
    dialogs().answer(platform::vbNo);
    mgf::deleteToRecycleBin(file("Sequences/a.ZSQ"), nullptr, false);
    EXPECT_TRUE(QFile::exists(file("Sequences/a.ZSQ")));
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(dialogs().prompts()[0].text.contains("a.ZSQ"));
}

// ---- channels and geometry ----

TEST(FormatUniverseChannel, SplitsTheAbsoluteChannel) {
    // Both numbers count from 1, so one is taken off before dividing by 512 and added again after:
    // 513 gives 512 / 512 + 1 = 2 and remainder 0 + 1 = 1, while 512 itself is still in universe
    // 1.
    const std::pair<int, const char*> cases[] = {{1, "U:1 CH:1"},    {512, "U:1 CH:512"},
                                                 {513, "U:2 CH:1"},  {1024, "U:2 CH:512"},
                                                 {1025, "U:3 CH:1"}, {32256, "U:63 CH:512"}};
    for (const auto& [ch, label] : cases)
        EXPECT_EQ(mgf::formatUniverseChannel(ch), QString::fromLatin1(label)) << ch;
}

TEST(Rotate, AboutTheCentre) {
    const float quarter = float(M_PI / 2);
    // The arguments are x, y, the centre used for both axes, and the angle in radians. A quarter
    // turn held as a float is not exact, so the 0 relies on rounding. Half a turn about 128 takes
    // 200 to 128 - 72 = 56.
    EXPECT_EQ(mgf::rotateX(10, 0, 0, quarter), 0);
    EXPECT_EQ(mgf::rotateY(10, 0, 0, quarter), 10);
    EXPECT_EQ(mgf::rotateX(200, 128, 128, float(M_PI)), 56);
    EXPECT_EQ(mgf::rotateY(128, 200, 128, float(M_PI)), 56);
    EXPECT_EQ(mgf::rotateX(40, 90, 128, 0.0f), 40);
    EXPECT_EQ(mgf::rotateY(40, 90, 128, 0.0f), 90);
    try {
        // Both terms add up at 45 degrees: 2 * 32767 * 0.7071 is about 46340, above the 16-bit
        // limit of 32767.
        mgf::rotateY(32767, 32767, 0, float(M_PI / 4));
        ADD_FAILURE() << "a result beyond 16 bits must fail";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrOverflow);
    }
}

// ---- sequences ----

QByteArray sequenceFile(const QByteArray& playbackField, int records = 1) {
    QByteArray rec(608, 'x');
    QByteArray field = playbackField.leftJustified(30, ' ');
    // The playback field is the last 30 of the 608 bytes in a record. Padding does not shorten, so
    // a field longer than 30 would make the record too long.
    rec.replace(608 - 30, 30, field);
    QByteArray out;
    for (int i = 0; i < records; ++i)
        out += rec;
    return out;
}

TEST_F(MiscTest, SequencePlaybackNumberComesFromTheFirstRecord) {
    writeFile("Sequences/none.ZSQ", sequenceFile("0"));
    writeFile("Sequences/three.ZSQ", sequenceFile("3", 2));
    writeFile("Sequences/nine.ZSQ", sequenceFile("9"));
    writeFile("Sequences/seven.ZSQ", sequenceFile("7"));
    writeFile("Sequences/blank.ZSQ", sequenceFile(QByteArray(30, '\0')));
    writeFile("Sequences/Mixed.zsq", sequenceFile("2"));
    // 0 means no file was found, which includes an empty name and a pattern, as patterns are not
    // expanded. A file that exists gives at least 1: the stored 0, 9 and blank field all fall back
    // to 1, while 2, 3 and 7 are taken as they are.
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/missing.ZSQ")), 0);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(QString()), 0);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/*.ZSQ")), 0);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/none.ZSQ")), 1);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/three.ZSQ")), 3);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/nine.ZSQ")), 1);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/seven.ZSQ")), 7);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("Sequences/blank.ZSQ")), 1);
    EXPECT_EQ(mgf::getSequencePlaybackNumber(file("sequences/MIXED.ZSQ")), 2)
        << "names are looked up ignoring case";
}

TEST_F(MiscTest, ASequenceShorterThanOneRecordFails) {
    // 100 bytes are less than the 608 of one record, so the read runs past the end and raises an
    // error; there is no fallback to 1.
    writeFile("Sequences/short.ZSQ", QByteArray(100, 'x'));
    try {
        mgf::getSequencePlaybackNumber(file("Sequences/short.ZSQ"));
        ADD_FAILURE() << "a short file must fail";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrInputPastEnd);
    }
}

// ---- fill-in of unselected fixtures ----

namespace fill {

// A playback's step table as the frame would keep it.
class FillInTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Only the tables the fill-in reads are given a size here, and TearDown empties them
        // again.
        ZLC1::dmxValues.redimFresh(1, 512);
        ZLC1::channelOwner.redimFresh(1, 512);
        ZLC1::fixtureStartChannel.redimFresh(1, 512);
        ZLC1::fixtureLightClass.redimFresh(1, 512);
        ZLC1::lightClasses.redimFresh(1, 25);
        ZLC1::currentPlayback = 1;
        // Fixture 1: four channels from 10 with class 1; fixture 2 the same
        // class from 20.
        ZLC1::lightClasses(1).ChannelsUsed = 4;
        ZLC1::fixtureLightClass(1) = 1;
        ZLC1::fixtureStartChannel(1) = 10;
        ZLC1::fixtureLightClass(2) = 1;
        ZLC1::fixtureStartChannel(2) = 20;
        for (int ch : {10, 11, 12, 20, 21, 22, 23})
            ZLC1::channelOwner(ch) = 1;
        // Of fixture 1's channels 10 to 13, the last belongs to playback 2, and 12 is refused by
        // the priorities below. That leaves 10 and 11 as the ones that can be written.
        ZLC1::channelOwner(13) = 2;
        for (int ch = 1; ch <= 30; ++ch)
            ZLC1::dmxValues(ch) = 77;

        // The hooks read lastStep, table and failAt when they are called, so a test can still set
        // them after SetUp.
        frame_.getMaxSteps = [this](int p) { return p == 1 ? lastStep : 0; };
        // Adds up a channel from the given step to the last. With 200 and 100 in steps 1 and 2,
        // channel 11 totals 300 from step 1 but only 100 from step 2.
        stageCalls_.getChaserValueTotal = [this](long ch, long p, long first) {
            long sum = 0;
            for (long s = first; s <= lastStep; ++s)
                sum += value(ch, s, p);
            return sum;
        };
        stageCalls_.sendChaserValueFromPlayback = [this](long ch, long s, long p) { return value(ch, s, p); };
        stageCalls_.recieveChaserValueData = [this](long ch, long s, int v, long p, bool fromPreset) {
            // Raised before anything is recorded, so the failing write appears in neither table
            // nor writes.
            if (failAt == std::make_pair(ch, s)) platform::raise(platform::ErrOverflow);
            EXPECT_FALSE(fromPreset);
            table[{ch, s}] = v;
            writes.push_back({ch, s, v});
            (void)p;
        };
        plot_.isSelected = [](int f) { return f == 2; };
    }
    void TearDown() override {
        ZLC1::dmxValues.clear();
        ZLC1::channelOwner.clear();
        ZLC1::fixtureStartChannel.clear();
        ZLC1::fixtureLightClass.clear();
        ZLC1::lightClasses.redimFresh(1, 0);
        ProgramFolderTest::TearDown();
    }
    int value(long ch, long s, long p) const {
        // Only playback 1 has steps here; a step without an entry reads as 0, which the fill-in
        // takes as no value.
        if (p != 1) return 0;
        auto it = table.find({ch, s});
        return it == table.end() ? 0 : it->second;
    }

    struct Write {
        long ch, step;
        int value;
        bool operator==(const Write&) const = default;
    };
    long lastStep = 3;
    std::map<std::pair<long, long>, int> table;
    std::vector<Write> writes;
    // Channels and steps count from 1, so this pair matches no write until a test sets it.
    std::pair<long, long> failAt{0, 0};

  private:
    // Channel 12 is held by a playback of higher priority.
    struct Priorities : services::AbsentPlaybackEngine {
        bool checkPriorities(long ch, bool) override { return ch != 12; }
    } priorities_;
    // Declared after priorities_, so it is set up later and ends earlier than the object it refers
    // to.
    testsupport::ScopedService<services::PlaybackEngine> engine_{priorities_};
    testsupport::StagePlotFake plot_;
    testsupport::StagePlotCalls stageCalls_;
    // On the stage plot's fake of the frame, for the steps of a playback.
    testsupport::FrameCalls frame_;
};

TEST_F(FillInTest, OwnedChannelsGetTheirStepValueOrTheLiveLevel) {
    table = {{{10, 2}, 40}, {{11, 1}, 200}, {{11, 2}, 100}, {{12, 1}, 5}, {{13, 1}, 9}};
    mgf::fillInOtherActiveFixturesOnCurrentPlayback(1);
    // The order matters in the comparison: steps form the outer loop and channels the inner one.
    const std::vector<Write> expected = {
        {10, 1, 77}, // no value in the step: the live level
        // 11 in step 1: 300 over steps 1..3 is too much
        {10, 2, 40},
        {11, 2, 100}, // values above 0 stay
        {10, 3, 77},
        {11, 3, 77},
        // 12: the priority says no; 13: another playback owns it
    };
    EXPECT_EQ(writes, expected);
}

TEST_F(FillInTest, ASelectedFixtureIsLeftAlone) {
    // Playback 1 owns all of fixture 2's channels 20 to 23, so it is the selection alone that
    // stops the writes.
    mgf::fillInOtherActiveFixturesOnCurrentPlayback(2);
    EXPECT_TRUE(writes.empty());
}

TEST_F(FillInTest, AFailureStopsWithAMessageAndKeepsWhatWasWritten) {
    failAt = {11, 1};
    dialogs().answer(platform::vbOK);
    mgf::fillInOtherActiveFixturesOnCurrentPlayback(1);
    // Channel 10 comes before 11 in step 1, so its write is already made and is not taken back.
    EXPECT_EQ(writes, (std::vector<Write>{{10, 1, 77}}));
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].text, "error in fillInOtherActiveFixturesOnCurrentPlayback: " +
                                               platform::describeError(platform::ErrOverflow));
}

TEST_F(FillInTest, AFixtureOutsideTheArraysIsReported) {
    dialogs().answer(platform::vbOK);
    // The tables end at 512, so looking up fixture 600 raises a subscript error, which ends in a
    // message and not in the caller.
    mgf::fillInOtherActiveFixturesOnCurrentPlayback(600);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(dialogs().texts(), QStringList{"error in fillInOtherActiveFixturesOnCurrentPlayback: " +
                                             platform::describeError(platform::ErrSubscript)});
}

} // namespace fill

} // namespace
