#include "core/DataFolder.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/ShowScene.h"
#include "core/UserModes.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/DmxInterfaces.h"
#include "platform/DurableFile.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "playback/frame/frmPlayBackManager.h"
#include "support/FrameCalls.h"
#include "support/ScopedService.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace ZLC1;

namespace {

// The MIDI service as start-up and shutdown see it: only the calls they make.
class RecordingMidi : public services::AbsentMidiService {
  public:
    explicit RecordingMidi(QStringList& calls) : calls_(calls) {}
    void initMidi() override { calls_ << QStringLiteral("initMidi"); }
    void closeMidi() override { calls_ << QStringLiteral("closeMidi"); }
    bool quillonControlWing() const override { return false; }
    void setQuillonControlWing(bool) override {}
    bool midiShiftHeld() const override { return false; }
    void setMidiShiftHeld(bool) override {}
    void sendWingNoteOn(int, int, int) override {}
    void sendWingNoteOff(int, int, int) override {}
    bool checkRepeatedValue(long) override { return true; }

  private:
    QStringList& calls_;
};

// Records every call the console makes into windows that are not built, in
// order, so the start-up order can be read back.
class StartupTest : public testsupport::ProgramFolderTest {
  protected:
    testsupport::StagePlotFake stagePlot;
    testsupport::StagePlotCalls core;
    QStringList calls;
    RecordingMidi midi{calls};
    std::optional<testsupport::ScopedService<services::MidiService>> midiInPlace;

    void SetUp() override {
        ProgramFolderTest::SetUp();
        midiInPlace.emplace(midi);
        resetToEmpty();
        showscene::dropObjectList();
        showscene::dropWallImages();
        showio::showFilePath().clear();
        showFileName.clear();
        showName.clear();
        showLoaded = false;
        Main::programEnded = false;
        Main::endProgram = [this](int code) { calls << QStringLiteral("endProgram(%1)").arg(code); };
        Main::releaseInstanceLock();
        install();
        Main& m = Main::instance();
        m.hide();
        m.userMode.clear();
        m.oneConsole = false;
    }
    void TearDown() override {
        midiInPlace.reset();
        Main::releaseInstanceLock();
        Main::endProgram = nullptr;
        ProgramFolderTest::TearDown();
    }

    void rec(const QString& s) { calls << s; }
    void install() {
        auto& h = core;
        h.clear();
        auto named = [this](const char* n) { return [this, n] { rec(QLatin1String(n)); }; };
        auto withText = [this](const char* n) {
            return [this, n](const QString& t) {
                rec(QLatin1String(n) + QLatin1Char('(') + t + QLatin1Char(')'));
            };
        };
        auto withInt = [this](const char* n) {
            return [this, n](int v) { rec(QLatin1String(n) + QStringLiteral("(%1)").arg(v)); };
        };
        auto withBool = [this](const char* n) {
            return [this, n](bool v) {
                rec(QLatin1String(n) + (v ? QStringLiteral("(on)") : QStringLiteral("(off)")));
            };
        };
        h.loadWindow = withText("load");
        h.showWindow = withText("show");
        h.unloadWindow = withText("unload");
        h.splashStatus = withText("status");
        h.closeSplash = named("closeSplash");
        stagePlot.setStagePlotPicture = withText("picture");
        stagePlot.setSimulationTimer = withBool("simulation");
        h.setTickInterval = withInt("tickInterval");
        h.resizeMyArrays = named("resizeMyArrays");
        h.clkAddPlaybackControl = [this](int n, bool, bool, bool) {
            rec(QStringLiteral("addPlayback(%1)").arg(n));
        };
        h.refreshShortcuts = [this](int, bool) { rec(QStringLiteral("refreshShortcuts")); };
        h.saveTheSequence = withInt("saveTheSequence");
        h.stopCurrentPlayback = named("stopCurrentPlayback");
        h.fixtureLayout = [this](int from) {
            rec(QStringLiteral("fixtureLayout(%1)").arg(from));
            // As the programmer's layout does: each fixture's start and class.
            for (long f = from; f <= numberOfFixtures; ++f) {
                fixtureStartChannel(f) = qint16(f);
                fixtureLightClass(f) = 1;
            }
        };
        h.loadsyncmem = named("loadsyncmem");
        h.dualMode = [] { return false; };
        h.programmingMode = named("programmingMode");
        h.playbackMode = named("playbackMode");
        h.switchSoftwareMode = named("switchSoftwareMode");
        h.switchMyDualMode = named("switchMyDualMode");
        h.setProgrammingModeEnabled = withBool("programmingModeButton");
        h.setSaveControlsEnabled = withBool("saveControls");
        h.loadPageButtons = named("loadPageButtons");
        h.pressActivePageButton = named("pressActivePageButton");
        h.setButtonTimer = withBool("buttonTimer");
        h.stopServer = named("stopServer");
        h.checkShapeFolders = named("checkShapeFolders");
        h.setFrameFrameless = withBool("frameless");
        frame_.clear();
        frame_.setTickEnabled = withBool("tick");
    }

    QString ini() const { return file(QStringLiteral("zlc.ini")); }
    void setIni(const char* section, const char* key, const QString& v) {
        miscGlobalFunctions::writeIniValue(ini(), QLatin1String(section), QLatin1String(key), v);
    }

    // One-channel pars, each on its channel as the patch puts it.
    void writeShow(const QString& name, int fixtures) {
        showfile::ShowFileData d;
        d.resize(512);
        d.numberOfFixtures = int16_t(fixtures);
        for (int f = 0; f < fixtures; ++f) {
            d.fixtureName[size_t(f)] = QStringLiteral("Par %1").arg(f + 1);
            d.channelFixtureName[size_t(f)] = d.fixtureName[size_t(f)];
            d.channelFixtureType[size_t(f)] = QStringLiteral("Par");
        }
        d.lightClasses[0].taken = true;
        d.lightClasses[0].name = QStringLiteral("Par");
        d.lightClasses[0].channelsUsed = 1;
        d.lightClassCount = 1;
        writeFile(QStringLiteral("Configurations/") + name, showfile::write(d));
    }

    void expectPatchKept(const QByteArray& file) {
        ASSERT_TRUE(showLoaded);
        EXPECT_EQ(channelProperty(2), QStringLiteral("pan"));
        EXPECT_EQ(channelSyncTo(6), 4);
        ASSERT_FALSE(lightClasses.isEmpty(1));
        EXPECT_TRUE(lightClasses(1).taken);
        EXPECT_EQ(lightClasses(1).Channel_prop(3), QStringLiteral("tilt"));
        EXPECT_TRUE(showio::saveConfiguration(false, false, false));
        EXPECT_EQ(readFile(QStringLiteral("Configurations/Patched.ZCF")), file);
    }

    // Whether `expected` appear in calls in this order (others may lie between).
    ::testing::AssertionResult inOrder(const QStringList& expected) const {
        qsizetype at = 0;
        for (const auto& e : expected) {
            qsizetype found = calls.indexOf(e, at);
            if (found < 0)
                return ::testing::AssertionFailure()
                       << "missing in order: " << e.toStdString()
                       << "\ncalls: " << calls.join(QStringLiteral(" | ")).toStdString();
            at = found + 1;
        }
        return ::testing::AssertionSuccess();
    }

  private:
    struct Interfaces : services::AbsentDmxInterfaces {
        StartupTest& t;
        explicit Interfaces(StartupTest& test) : t(test) {}
        void startUp() override { t.rec(QStringLiteral("openInterfaces")); }
    } interfaces_{*this};
    testsupport::ScopedService<services::DmxInterfaces> interfacesInPlace_{interfaces_};

  protected:
    // The frame calls the test does not set go on to the show core's fakes above.
    testsupport::FrameCalls frame_;
};

} // namespace

TEST_F(StartupTest, RunsInTheConsolesOrder) {
    writeShow(QStringLiteral("Demo.ZCF"), 2);
    setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
    Main::instance().Form_Load();
    EXPECT_TRUE(inOrder({
        QStringLiteral("status( Initializing Values)"),
        QStringLiteral("status(Starting Processes)"),
        QStringLiteral("stopCurrentPlayback"),
        QStringLiteral("status(Loading Default Show File)"),
        QStringLiteral("status(Loading DMX Presets)"),
        QStringLiteral("tick(off)"),
        QStringLiteral("resizeMyArrays"),
        QStringLiteral("status(Loading Initial Settings)"),
        QStringLiteral("loadPageButtons"),
        QStringLiteral("tick(on)"),
        QStringLiteral("pressActivePageButton"),
        QStringLiteral("simulation(off)"),
        QStringLiteral("loadsyncmem"),
        QStringLiteral("load(fixtureList)"),
        QStringLiteral("load(fixture)"),
        QStringLiteral("tickInterval(50)"),
        QStringLiteral("status(Setting Up Fixture Positions)"),
        QStringLiteral("fixtureLayout(1)"),
        QStringLiteral("load(frmShowPresetData)"),
        QStringLiteral("addPlayback(1)"),
        QStringLiteral("saveControls(on)"),
        QStringLiteral("checkShapeFolders"),
        QStringLiteral("show(fixture)"),
        QStringLiteral("show(frmPalettes)"),
        QStringLiteral("show(frmStrobe)"),
        QStringLiteral("show(BeatDetect)"),
        QStringLiteral("show(frmFogControl)"),
        QStringLiteral("closeSplash"),
        QStringLiteral("playbackMode"),
        QStringLiteral("switchSoftwareMode"),
        QStringLiteral("initMidi"),
        QStringLiteral("openInterfaces"),
        QStringLiteral("simulation(on)"),
        QStringLiteral("buttonTimer(on)"),
        QStringLiteral("switchMyDualMode"),
    }));
    EXPECT_EQ(calls.count(QStringLiteral("loadPageButtons")), 1); // the show is read once
    EXPECT_FALSE(calls.contains(QStringLiteral("endProgram(0)")));
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(showFileName, QStringLiteral("Demo.ZCF"));
    EXPECT_EQ(fixturesLaidOut, 2);
    EXPECT_EQ(areaPanMax(1), 255);
    EXPECT_EQ(dmxPilotStep(1), 1);
    EXPECT_TRUE(Main::instance().isVisible());
    EXPECT_FALSE(Main::instance().cmdBlind->isVisible());
    EXPECT_EQ(Main::instance().userMode, usermodes::programmerUser);
    EXPECT_TRUE(usermodes::passwordMatches(QStringLiteral("vormelta"), Main::instance().passWord));
}

// The first start on a new data folder names no show: it begins a new
// empty show, as New does, without a word.
TEST_F(StartupTest, NoShowNamedStartsANewEmptyShowWithoutAsking) {
    Main::instance().Form_Load();
    EXPECT_TRUE(dialogs().prompts().empty());
    EXPECT_EQ(showFileName, QStringLiteral("newConfiguration.ZCF"));
    EXPECT_EQ(showName, QStringLiteral("newConfiguration"));
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(numberOfChannels, 512);
    EXPECT_EQ(numberOfFixtures, 0);
    EXPECT_EQ(calls.count(QStringLiteral("loadPageButtons")), 1);
    EXPECT_TRUE(calls.contains(QStringLiteral("switchMyDualMode")));
    EXPECT_FALSE(readFile(QStringLiteral("app.log")).contains("Error loading"));
}

TEST_F(StartupTest, MissingDefaultShowOpensTheDialog) {
    // Cancelled: the start goes on with an empty one-universe show.
    setIni("StartupConfig", "File", QStringLiteral("Gone.ZCF"));
    dialogs().answer(QString()).answer(platform::vbOK);
    Main::instance().Form_Load();
    ASSERT_GE(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Load Show / Configuration"));
    EXPECT_EQ(numberOfChannels, 512);
    EXPECT_TRUE(calls.contains(QStringLiteral("switchMyDualMode")));
    EXPECT_FALSE(calls.contains(QStringLiteral("loadPageButtons")));
}

TEST_F(StartupTest, ShowPickedInTheDialogIsLoadedOnce) {
    writeShow(QStringLiteral("Picked.ZCF"), 3);
    setIni("StartupConfig", "File", QStringLiteral("Gone.ZCF"));
    dialogs().answer(file(QStringLiteral("Configurations/Picked.ZCF")));
    Main::instance().Form_Load();
    EXPECT_TRUE(showLoaded);
    EXPECT_EQ(showFileName, QStringLiteral("Picked.ZCF"));
    EXPECT_EQ(fixturesLaidOut, 3);
    EXPECT_EQ(calls.count(QStringLiteral("loadPageButtons")), 1);
}

namespace {
// Two patched spots of a taken fixture type, as a real show holds them.
QByteArray patchedShow() {
    showfile::ShowFileData d;
    d.resize(512);
    d.numberOfFixtures = 2;
    d.lightClassCount = 1;
    const char* roles[] = {"dimmer", "pan", "tilt"};
    for (int f = 0; f < 2; ++f) {
        d.fixtureName[size_t(f)] = QStringLiteral("Spot %1").arg(f + 1);
        d.areaPanMax[size_t(f)] = 200;
        for (int r = 0; r < 3; ++r) {
            const size_t c = size_t(f * 3 + r);
            d.channelProperty[c] = QLatin1String(roles[r]);
            d.channelFixtureName[c] = d.fixtureName[size_t(f)];
            d.channelFixtureType[c] = QStringLiteral("Spot");
            d.channelSyncTo[c] = int16_t(f * 3 + 1);
        }
    }
    for (auto& step : d.dmxPilotStep)
        step = 1;
    auto& spot = d.lightClasses[0];
    spot.taken = true;
    spot.name = QStringLiteral("Spot");
    spot.channelsUsed = 3;
    for (int r = 0; r < 3; ++r)
        spot.channelProp[size_t(r)] = QLatin1String(roles[r]);
    spot.rangeName[size_t(showfile::LightClass::rangeIndex(1, 1))] = QStringLiteral("Open");
    spot.rangeTo[size_t(showfile::LightClass::rangeIndex(1, 1))] = 255;
    return showfile::write(d);
}
} // namespace

// Wherever the show comes from, the start keeps its patch, and saving it
// writes back the file it came from.
TEST_F(StartupTest, StartKeepsThePatchOfTheDefaultShow) {
    const QByteArray bytes = patchedShow();
    writeFile(QStringLiteral("Configurations/Patched.ZCF"), bytes);
    setIni("StartupConfig", "File", QStringLiteral("Patched.ZCF"));
    Main::instance().Form_Load();
    expectPatchKept(bytes);
}

TEST_F(StartupTest, StartKeepsThePatchOfAShowPickedInTheDialog) {
    const QByteArray bytes = patchedShow();
    writeFile(QStringLiteral("Configurations/Patched.ZCF"), bytes);
    setIni("StartupConfig", "File", QStringLiteral("Gone.ZCF"));
    dialogs().answer(file(QStringLiteral("Configurations/Patched.ZCF")));
    Main::instance().Form_Load();
    expectPatchKept(bytes);
}

// A damaged show named in zlc.ini is refused at the start. No save then
// replaces it, or writes anywhere, unless the operator picks the file: a save
// without a dialog (a patch, the close question) asks as Save does, in the
// Configurations folder with the show's file name, and a cancel writes
// nothing; the file picked is written and named, and later saves go there.
TEST_F(StartupTest, NoSaveReplacesARefusedShowUnasked) {
    const QByteArray damaged = patchedShow().left(300);
    writeFile(QStringLiteral("Configurations/Gig.ZCF"), damaged);
    setIni("StartupConfig", "File", QStringLiteral("Gig.ZCF"));
    dialogs().answer(platform::vbOK);
    Main::instance().Form_Load();
    ASSERT_FALSE(showLoaded);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(dialogs().prompts()[0].text.startsWith(QStringLiteral("Error loading Configuration File")));
    const auto entries = [this] {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const QStringList before = entries();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "a save without a dialog");
        dialogs().answer(QString());
        EXPECT_FALSE(showio::saveConfiguration(save, save, false));
        const platform::Prompt& p = dialogs().prompts().back();
        EXPECT_EQ(p.kind, platform::Prompt::Save);
        EXPECT_EQ(p.text, QStringLiteral("Name and Save Show/Configuration File"));
        EXPECT_EQ(p.folder, file(QStringLiteral("Configurations")));
        EXPECT_EQ(p.name, QStringLiteral("Gig.ZCF"));
    }
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), damaged);
    EXPECT_EQ(QDir(file(QStringLiteral("Configurations"))).entryList(QDir::Files), QStringList{"Gig.ZCF"});
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("Gig.ZCF"))));

    dialogs().answer(file(QStringLiteral("Configurations/Gig mended.ZCF")));
    EXPECT_TRUE(showio::saveConfiguration(false, false, false));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini(), QStringLiteral("StartupConfig"),
                                                QStringLiteral("File"), QString()),
              QStringLiteral("Gig mended.ZCF"));
    const QByteArray mended = readFile(QStringLiteral("Configurations/Gig mended.ZCF"));
    EXPECT_FALSE(mended.isEmpty());
    const size_t asked = dialogs().prompts().size();
    EXPECT_TRUE(showio::saveConfiguration(false, false, false));
    EXPECT_EQ(dialogs().prompts().size(), asked);
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Gig.ZCF")), damaged);
}

TEST_F(StartupTest, SecondInstanceIsRefused) {
    QLockFile other(file(QStringLiteral("corvanta.lock")));
    ASSERT_TRUE(other.tryLock(0));
    dialogs().answer(platform::vbOK);
    Main::instance().Form_Load();
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].text,
              QStringLiteral(
                  "Another instance of CorvantaDMX is Already running, please close it first to open this "
                  "program."));
    EXPECT_EQ(calls, QStringList{QStringLiteral("endProgram(0)")});
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

// A lock counts only while a live process of this program on this computer
// holds it; what a power cut, a disk error, another computer or another
// program left is taken over, and app.log says so.
TEST_F(StartupTest, OnlyALockOfARunningConsoleKeepsTheStartOut) {
    const QString path = file(QStringLiteral("corvanta.lock"));
    // A lock file as this process makes one, to be edited line by line.
    QStringList own;
    {
        QLockFile probe(file(QStringLiteral("probe.lock")));
        ASSERT_TRUE(probe.tryLock(0));
        own = QString::fromUtf8(readFile(QStringLiteral("probe.lock"))).split(QLatin1Char('\n'));
    }
    ASSERT_GE(own.size(), 3);
    ASSERT_EQ(own[0], QString::number(QCoreApplication::applicationPid()));
    auto with = [&](int line, const QString& value) {
        QStringList l = own;
        l[line] = value;
        return l.join(QLatin1Char('\n')).toUtf8();
    };
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(ended.waitForStarted(5000));
    const qint64 deadPid = ended.processId();
    ended.kill();
    ASSERT_TRUE(ended.waitForFinished(5000));
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted(5000));
    const int hostLine = int(own.indexOf(QSysInfo::machineHostName()));
    ASSERT_GT(hostLine, 0) << qPrintable(own.join('|'));

    struct Case {
        const char* name;
        QByteArray lock;
        const char* reason; // empty: refused
    } cases[] = {
        {"empty, as a power cut leaves it", QByteArray(), "it names no process"},
        {"garbage", QByteArray("\x01\xfe not a lock\n"), "it names no process"},
        {"made on another computer", with(hostLine, QStringLiteral("stage-left")),
         "it was made on the computer stage-left"},
        {"its process has ended", with(0, QString::number(deadPid)), "has ended"},
        {"its process is another program", with(0, QString::number(other.processId())), "is another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file(QStringLiteral("app.log")));
        writeFile(QStringLiteral("corvanta.lock"), c.lock);
        QString problem;
        ASSERT_TRUE(Main::acquireInstanceLock(&problem)) << qPrintable(problem);
        const QString log = QString::fromLatin1(readFile(QStringLiteral("app.log")));
        EXPECT_TRUE(
            log.contains(QStringLiteral("The lock file ") + path + QStringLiteral(" was left behind (")))
            << qPrintable(log);
        EXPECT_TRUE(log.contains(QLatin1String(c.reason))) << qPrintable(log);
        EXPECT_TRUE(log.contains(QStringLiteral("the console took it over"))) << qPrintable(log);
        // Now it is this console's own lock.
        EXPECT_EQ(
            QString::fromUtf8(readFile(QStringLiteral("corvanta.lock"))).section(QLatin1Char('\n'), 0, 0),
            QString::number(QCoreApplication::applicationPid()));
        Main::releaseInstanceLock();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    other.kill();
    other.waitForFinished(5000);

    // A live holder of this program: refused, and the lock is left alone.
    QLockFile held(path);
    ASSERT_TRUE(held.tryLock(0));
    const QByteArray before = readFile(QStringLiteral("corvanta.lock"));
    QFile::remove(file(QStringLiteral("app.log")));
    QString problem;
    EXPECT_FALSE(Main::acquireInstanceLock(&problem));
    EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
    EXPECT_EQ(readFile(QStringLiteral("corvanta.lock")), before);
    EXPECT_FALSE(readFile(QStringLiteral("app.log")).contains("took it over"));
}

namespace {
// Helpers that the tests below run in a child process of this program (as
// DISABLED_ tests they never run by themselves). CORVANTA_CHILD_FOLDER names
// the data folder; the child's exit status says how it went.
QString childFolder() {
    return qEnvironmentVariable("CORVANTA_CHILD_FOLDER");
}

// Runs helper `name` in a child process, under `wrapper` (a command and its
// arguments that then start the program) when one is given. Its exit status,
// -1 when it did not end by itself; what it printed goes to *output.
int runChild(const char* name, const QString& folder, QStringList wrapper, QByteArray* output) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_CHILD_FOLDER"), folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    wrapper << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_also_run_disabled_tests")
            << QStringLiteral("--gtest_filter=DISABLED_StartupChild.") + QLatin1String(name);
    const QString program = wrapper.takeFirst();
    child.start(program, wrapper);
    const bool ended = child.waitForFinished(60000);
    if (!ended) child.kill(), child.waitForFinished(5000);
    if (output) *output = child.readAll();
    return ended && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

// The temporaries below the data folder, relative to it.
QStringList temporariesIn(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, {QStringLiteral(".*.new-*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}
} // namespace

TEST(DISABLED_StartupChild, TakesTheInstanceLockAsPidOne) {
    ASSERT_FALSE(childFolder().isEmpty());
    ASSERT_EQ(platform::thisProcessId(), 1) << "not the first process of a pid namespace of its own";
    const QString before = platform::programFolder();
    platform::setProgramFolder(childFolder());
    QString problem;
    EXPECT_TRUE(Main::acquireInstanceLock(&problem)) << qPrintable(problem);
    Main::releaseInstanceLock();
    platform::setProgramFolder(before);
}

TEST(DISABLED_StartupChild, DiesDuringThreeSaves) {
    ASSERT_FALSE(childFolder().isEmpty());
    // As a kill leaves each save: its new file written, never renamed.
    for (const char* name : {"Configurations/Gig.ZCF", "zlc.ini", "Sequences/Gig/Page 1/Intro.ZSQ"}) {
        QDir().mkpath(QFileInfo(childFolder() + QLatin1Char('/') + QLatin1String(name)).absolutePath());
        auto* save = new platform::DurableFile(childFolder() + QLatin1Char('/') + QLatin1String(name));
        save->write(QByteArray(4096, 'x'));
    }
    std::fflush(nullptr);
    ::_exit(0);
}

// A lock is a file: a link to nothing or a folder at its place is no console
// of ours, and the start does not take it for one.
TEST_F(StartupTest, ALockThatIsALinkToNothingOrAFolderIsNoSecondInstance) {
    const QString path = file(QStringLiteral("corvanta.lock"));
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(file(QStringLiteral("gone/x.lock")), path)); },
         "it is a link to "},
        {"an empty folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, "it was an empty folder"},
        {"a folder with a file in it", [&] { writeFile(QStringLiteral("corvanta.lock/note.txt"), "kept"); },
         "it was a folder, now "},
        // Opened, a FIFO waits for a writer for ever.
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); },
         "it is not a file"},
        // Read whole, a sparse file of 2 GB costs 2 GB and seconds.
        {"a sparse file of 2 GB",
         [&] {
             QFile big(path);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(2ll << 30));
         },
         "it holds 2147483648 bytes, more than a lock file does"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file(QStringLiteral("app.log")));
        c.make();
        QString problem;
        ASSERT_TRUE(Main::acquireInstanceLock(&problem)) << qPrintable(problem);
        const QString log = QString::fromUtf8(readFile(QStringLiteral("app.log")));
        EXPECT_TRUE(log.contains(QStringLiteral("The lock file ") + path +
                                 QStringLiteral(" was left behind (") + QLatin1String(c.reason)))
            << qPrintable(log);
        EXPECT_TRUE(log.contains(QStringLiteral("the console took it over"))) << qPrintable(log);
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        Main::releaseInstanceLock();
    }
    EXPECT_EQ(readFile(QStringLiteral("corvanta.lock.bad/note.txt")), QByteArray("kept"));

    // A folder that cannot be put aside is the data folder's trouble, said as such.
    writeFile(QStringLiteral("corvanta.lock/note.txt"), "kept too");
    dialogs().answer(platform::vbOK);
    Main::instance().Form_Load();
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_TRUE(dialogs().prompts()[0].text.contains(QStringLiteral("corvanta.lock is a folder")))
        << qPrintable(dialogs().prompts()[0].text);
    EXPECT_FALSE(dialogs().prompts()[0].text.contains(QStringLiteral("Another instance")));
    EXPECT_EQ(readFile(QStringLiteral("corvanta.lock/note.txt")), QByteArray("kept too"));
}

// A container, or a pid namespace, restarted after a crash starts the
// console as pid 1 again, and the lock it left names pid 1: that console
// takes it over and says so, it never waits for itself.
TEST_F(StartupTest, AConsoleThatIsPidOneAgainTakesOverTheLockItsPredecessorLeft) {
    if (::geteuid() != 0) GTEST_SKIP() << "a pid namespace of its own needs root";
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) GTEST_SKIP() << "unshare is missing";
    const QStringList wrapper = {unshare, QStringLiteral("--pid"), QStringLiteral("--fork"),
                                 QStringLiteral("--mount-proc")};
    {
        QProcess probe;
        probe.start(unshare, QStringList(wrapper.mid(1)) << QStringLiteral("true"));
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            GTEST_SKIP() << "this machine refuses a pid namespace: " << probe.readAllStandardError().data();
    }
    // The lock as the console that was pid 1 left it: this program, this computer.
    QStringList lock;
    {
        QLockFile probe(file(QStringLiteral("probe.lock")));
        ASSERT_TRUE(probe.tryLock(0));
        lock = QString::fromUtf8(readFile(QStringLiteral("probe.lock"))).split(QLatin1Char('\n'));
    }
    ASSERT_GE(lock.size(), 3);
    lock[0] = QStringLiteral("1");
    lock[1] = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    writeFile(QStringLiteral("corvanta.lock"), lock.join(QLatin1Char('\n')).toUtf8());

    QByteArray output;
    EXPECT_EQ(runChild("TakesTheInstanceLockAsPidOne", folder(), wrapper, &output), 0) << output.data();
    const QString log = QString::fromUtf8(readFile(QStringLiteral("app.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("The lock file ") + file(QStringLiteral("corvanta.lock")) +
                             QStringLiteral(" was left behind (it names this console's own process 1, which "
                                            "had not taken it yet): the console took it over.")))
        << qPrintable(log);
}

// Each kill during a save leaves the save's new file beside its target; the
// next start removes those of writers that are gone, says so once, and
// leaves everything else as it was.
TEST_F(StartupTest, TheStartRemovesTheNewFilesOfSavesThatNeverEndedAndNothingElse) {
    QByteArray output;
    ASSERT_EQ(runChild("DiesDuringThreeSaves", folder(), {}, &output), 0) << output.data();
    QStringList stale = temporariesIn(folder());
    ASSERT_EQ(stale.size(), 3) << qPrintable(stale.join(' '));
    // One this process's id left in an earlier life (a restarted container).
    const QString earlier = QStringLiteral("Palettes/.Gig.USF.new-%1-999999").arg(platform::thisProcessId());
    writeFile(earlier, "old");
    stale << earlier;
    stale.sort();
    const struct {
        const char* path;
        const char* bytes;
    } kept[] = {
        {"Configurations/Gig.ZCF", "the show"},
        {"Configurations/.Gig.ZCF.notes", "hidden, no temporary"},
        {"Configurations/Gig.ZCF.new-99999999-1", "no leading dot"},
        {"Configurations/.Gig.ZCF.new-one-1", "no writer named"},
    };
    for (const auto& k : kept)
        writeFile(QLatin1String(k.path), k.bytes);
    // A save this console has under way is its own.
    platform::DurableFile underWay(file(QStringLiteral("Configurations/Live.ZCF")));
    underWay.write(QByteArray("half"));
    const QStringList before = temporariesIn(folder());

    Main::instance().Form_Load();
    QStringList left = before;
    for (const QString& s : stale)
        left.removeAll(s);
    EXPECT_EQ(temporariesIn(folder()), left);
    EXPECT_EQ(left.size(), 2) << qPrintable(left.join(' ')); // the one under way, and "no writer named"
    for (const auto& k : kept)
        EXPECT_EQ(readFile(QLatin1String(k.path)), QByteArray(k.bytes)) << k.path;
    const QString log = QString::fromUtf8(readFile(QStringLiteral("app.log")));
    EXPECT_EQ(log.count(QStringLiteral("temporary file(s) left by saves that did not end")), 1)
        << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Removed 4 temporary file(s)"))) << qPrintable(log);
    for (const QString& s : stale)
        EXPECT_TRUE(log.contains(s)) << qPrintable(s);
    underWay.commit();
    EXPECT_EQ(readFile(QStringLiteral("Configurations/Live.ZCF")), QByteArray("half"));

    // Nothing left over: the next start says nothing of it.
    Main::releaseInstanceLock();
    showFileName.clear();
    Main::instance().Form_Load();
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("app.log")))
                  .count(QStringLiteral("temporary file(s) left by saves that did not end")),
              1);
}

TEST_F(StartupTest, ADataFolderThatCannotBeWrittenIsNotTakenForASecondInstance) {
    // A folder that cannot be made (a file stands in its way) fails every
    // write there, as a full disk or a read-only mount does.
    writeFile(QStringLiteral("blocker"), "a file, not a folder");
    const QString unwritable = file(QStringLiteral("blocker/data"));
    const QString before = platform::programFolder();
    platform::setProgramFolder(unwritable);
    dialogs().answer(platform::vbOK);
    Main::instance().Form_Load();
    platform::setProgramFolder(before);
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    const QString said = dialogs().prompts()[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("CorvantaDMX cannot write to its data folder ") + unwritable +
                                QStringLiteral(": ")))
        << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("Not a directory"))) << qPrintable(said);
    EXPECT_FALSE(said.contains(QStringLiteral("Another instance")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("endProgram(0)")});
}

TEST_F(StartupTest, BadSettingIsKeptAsideAndTheStartGoesOn) {
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
    setIni("Main", "DMX Refresh Rate", QStringLiteral("fast"));
    setIni("Status", "currentMode", usermodes::userOnly);
    const QByteArray before = readFile(QStringLiteral("zlc.ini"));
    Main::instance().Form_Load();
    EXPECT_TRUE(QFileInfo::exists(ini()));
    EXPECT_EQ(readFile(QStringLiteral("zlc.ini.bad")), before);
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("DMX Refresh Rate"));
    EXPECT_TRUE(calls.contains(QStringLiteral("tickInterval(50)"))); // the default stands in
    EXPECT_TRUE(calls.contains(QStringLiteral("switchMyDualMode")));
    EXPECT_EQ(Main::instance().userMode, usermodes::userOnly); // the other settings keep their values
    EXPECT_FALSE(calls.contains(QStringLiteral("endProgram(1)")));
}

// A settings file spelled as another system wrote it is the settings file.
TEST_F(StartupTest, SettingsFileIsFoundWhateverItsCase) {
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    writeFile(QStringLiteral("ZLC.INI"),
              "[StartupConfig]\r\nFile=Demo.ZCF\r\n[Main]\r\nDMX Refresh Rate=25\r\n");
    Main::instance().Form_Load();
    EXPECT_TRUE(showLoaded); // no dialog: the default show was found
    EXPECT_TRUE(calls.contains(QStringLiteral("tickInterval(25)")));
    EXPECT_FALSE(QFileInfo::exists(ini())) << "a second settings file appeared";
    EXPECT_TRUE(readFile(QStringLiteral("ZLC.INI")).contains("File=Demo.ZCF"));
}

// A settings file far too large to be one: the start goes on with every
// default, says so in app.log and keeps the file aside.
TEST_F(StartupTest, SettingsFileTooLargeIsSetAsideAndDefaultsStandIn) {
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    QByteArray big("[StartupConfig]\nFile=Demo.ZCF\n");
    big.append(QByteArray(platform::iniMaxFileSize, '\n'));
    writeFile(QStringLiteral("zlc.ini"), big);
    Main::instance().Form_Load();
    // No show named any more: a new empty show, without a dialog.
    EXPECT_TRUE(dialogs().prompts().empty());
    EXPECT_EQ(showFileName, QStringLiteral("newConfiguration.ZCF"));
    EXPECT_TRUE(calls.contains(QStringLiteral("tickInterval(50)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("switchMyDualMode")));
    EXPECT_FALSE(calls.contains(QStringLiteral("endProgram(1)")));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("zlc.ini.bad"))).size(), big.size());
    EXPECT_LT(QFileInfo(ini()).size(), 4096); // what the start wrote, afresh
    EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("too large for a settings file"));
}

// A settings file that exists but cannot be read is said to the operator
// and left as it is, never taken as empty and written over at the next
// write; a FIFO in its place does not hold up the start.
TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsSaidAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* cause;
    };
    const QString path = file(QStringLiteral("zlc.ini"));
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }, "FIFO"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(file(QStringLiteral("app.log")));
        c.make();
        Main::releaseInstanceLock();
        showFileName.clear();
        const size_t before = dialogs().prompts().size();
        dialogs().answer(platform::vbOK);
        Main::instance().Form_Load();
        ASSERT_EQ(dialogs().prompts().size(), before + 1);
        const QString said = dialogs().prompts().back().text;
        EXPECT_TRUE(
            said.startsWith(QStringLiteral("The settings file ") + path + QStringLiteral(" cannot be read")))
            << qPrintable(said);
        EXPECT_TRUE(said.contains(QLatin1String(c.cause))) << qPrintable(said);
        EXPECT_TRUE(said.contains(QStringLiteral("does not write over it")));
        EXPECT_TRUE(readFile(QStringLiteral("app.log")).contains("cannot be read"));
        miscGlobalFunctions::writeIniValue(path, QStringLiteral("Main"), QStringLiteral("Kept"),
                                           QStringLiteral("no"));
        platform::iniFlushPending();
        EXPECT_FALSE(QFileInfo(path).isFile());
        EXPECT_TRUE(QFileInfo::exists(path));
    }
}

// A data folder laid out at the first start holds the stage plot's default
// picture, so the start finds it.
TEST_F(StartupTest, PreparedFolderHasTheStagePlotsDefaultPicture) {
    ASSERT_TRUE(datafolder::prepare(folder()));
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
    Main::instance().Form_Load();
    EXPECT_TRUE(calls.contains(QStringLiteral("picture(") + file(QStringLiteral("Images/zdc.ico")) + ')'));
    EXPECT_FALSE(readFile(QStringLiteral("app.log")).contains("missing"));
}

TEST_F(StartupTest, RefreshRateIsUsedOnlyFrom1To99) {
    struct Case {
        const char* value;
        bool set;
    } cases[] = {{"0", false}, {"100", false}, {"25", true}, {"99", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        calls.clear();
        Main::releaseInstanceLock();
        setIni("StartupConfig", "File", QStringLiteral("x"));
        writeShow(QStringLiteral("x"), 0);
        setIni("Main", "DMX Refresh Rate", QLatin1String(c.value));
        Main::instance().Form_Load();
        EXPECT_EQ(calls.contains(QStringLiteral("tickInterval(%1)").arg(QLatin1String(c.value))), c.set);
    }
}

TEST_F(StartupTest, UserModesSwitchTheirControls) {
    struct Case {
        QString mode;
        bool saveEnabled;
        bool programmingButtonDisabled;
    } cases[] = {
        {usermodes::programmerUser, true, false},
        {usermodes::userOnly, false, false},
        {usermodes::playbackOnly, false, true},
        {QStringLiteral("user only"), true, false}, // the comparison is exact
    };
    Main& m = Main::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        calls.clear();
        m.userMode = c.mode;
        m.applyUserMode();
        for (QWidget* w :
             {static_cast<QWidget*>(m.cmdSaveChanges), static_cast<QWidget*>(m.cmdUpdateCurrentSequence),
              static_cast<QWidget*>(m.cmdSaveMulti), static_cast<QWidget*>(m.cmdCreateNew[0])})
            EXPECT_EQ(w->isEnabled(), c.saveEnabled) << w->objectName().toStdString();
        EXPECT_EQ(m.removefixture->isEnabled(), c.saveEnabled);
        EXPECT_EQ(m.ClkDeleteMatrix->isEnabled(), c.saveEnabled);
        EXPECT_TRUE(m.cmdCreateNew[1]->isEnabled());
        EXPECT_TRUE(calls.contains(c.saveEnabled ? QStringLiteral("saveControls(on)")
                                                 : QStringLiteral("saveControls(off)")));
        EXPECT_EQ(calls.contains(QStringLiteral("programmingModeButton(off)")), c.programmingButtonDisabled);
    }
    m.userMode = usermodes::programmerUser;
    m.applyUserMode();
}

TEST_F(StartupTest, ClosingAChangedShowAsksToSave) {
    initialiseForStartup();
    Main& m = Main::instance();
    m.userMode = usermodes::programmerUser;
    showFileName = QStringLiteral("Closing.ZCF");
    showChanged = true;
    dialogs().answer(platform::vbYes).answer(platform::vbYes);
    m.closeProgram(true, QString());
    ASSERT_EQ(dialogs().prompts().size(), 2u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Changes were made, Do you want to save changes"));
    EXPECT_EQ(dialogs().prompts()[1].text,
              QStringLiteral("Are you sure you want to quit program and stop all running sequences"));
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Configurations/Closing.ZCF"))));
    EXPECT_TRUE(calls.contains(QStringLiteral("endProgram(0)")));
    EXPECT_EQ(miscGlobalFunctions::readIniValue(ini(), QStringLiteral("Interface"), QStringLiteral("On"),
                                                QString()),
              QStringLiteral("0"));
}

TEST_F(StartupTest, CloseQuestionsFollowTheAnswers) {
    initialiseForStartup();
    Main& m = Main::instance();
    struct Case {
        const char* what;
        QString mode;
        bool show, sequence;
        std::vector<int> answers;
        QStringList prompts;
        bool ends;
    } cases[] = {
        {"restricted mode asks nothing but the confirmation",
         usermodes::userOnly,
         true,
         true,
         {platform::vbYes},
         {QStringLiteral("Are you sure you want to quit program and stop all running sequences")},
         true},
        {"No to the show skips the sequence question",
         usermodes::programmerUser,
         true,
         true,
         {platform::vbNo, platform::vbNo},
         {QStringLiteral("Changes were made, Do you want to save changes"),
          QStringLiteral("Are you sure you want to quit program and stop all running sequences")},
         false},
        {"Cancel keeps the program running",
         usermodes::programmerUser,
         true,
         true,
         {platform::vbCancel, platform::vbYes},
         {QStringLiteral("Changes were made, Do you want to save changes"),
          QStringLiteral("A Sequence was created, Do you want to save sequence?")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        platform::DialogScript script;
        for (int a : c.answers)
            script.answer(a);
        m.userMode = c.mode;
        showChanged = c.show;
        sequenceChanged = c.sequence;
        m.closeProgram(true, QString());
        EXPECT_EQ(script.texts(), c.prompts);
        EXPECT_TRUE(script.exhausted());
        EXPECT_EQ(calls.contains(QStringLiteral("endProgram(0)")), c.ends);
    }
}

TEST_F(StartupTest, UpdateInstallerIsNeverStarted) {
    initialiseForStartup();
    Main& m = Main::instance();
    m.userMode = usermodes::programmerUser;
    writeFile(QStringLiteral("update.sh"), "#!/bin/sh\ntouch started\n");
    QFile(file(QStringLiteral("update.sh"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    dialogs().answer(platform::vbOK);
    m.closeProgram(true, file(QStringLiteral("update.sh")));
    ASSERT_EQ(dialogs().prompts().size(), 1u);
    EXPECT_EQ(dialogs().prompts()[0].text, QStringLiteral("Shutting Down the Program for software update"));
    EXPECT_TRUE(calls.contains(QStringLiteral("stopServer")));
    EXPECT_TRUE(calls.contains(QStringLiteral("endProgram(0)")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("started"))));
}

TEST_F(StartupTest, DroppedFilesGoWhereTheirKindSays) {
    initialiseForStartup();
    auto& h = core;
    h.loadSequenceInDoc = [this](int p, const QString& f) {
        rec(QStringLiteral("loadSequence(%1,%2)").arg(p).arg(QFileInfo(f).fileName()));
    };
    h.playLoadedSequence = [this](int p) { rec(QStringLiteral("play(%1)").arg(p)); };
    h.loadFixtureInEditor = [this](const QString& f) {
        rec(QStringLiteral("editor(%1)").arg(QFileInfo(f).fileName()));
    };
    Main& m = Main::instance();
    m.Form_OLEDragDrop({QStringLiteral("/a/one.ZSQ"), QStringLiteral("/a/two.ZSQ")});
    EXPECT_TRUE(calls.isEmpty());
    m.Form_OLEDragDrop({QStringLiteral("/a/intro.zsq")});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("loadSequence(1,intro.zsq)"), QStringLiteral("play(1)")}));
    calls.clear();
    m.Form_OLEDragDrop({QStringLiteral("/a/spot.fix")});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("show(Light_Editor)"), QStringLiteral("editor(spot.fix)")}));
    dialogs().answer(platform::vbOK);
    m.Form_OLEDragDrop({QStringLiteral("/a/show.ZCF")});
    EXPECT_EQ(dialogs().texts().back(), QStringLiteral(" Not Suported Yet"));
}

TEST_F(StartupTest, KeysAreSuspendedWhileTypingTheSequenceName) {
    QStringList keys;
    core.buttonScreenKey = [&](int k, int, bool down) { keys << QStringLiteral("%1%2").arg(k).arg(down); };
    Main& m = Main::instance();
    typingInSequenceDetails = false;
    m.Form_KeyDown(65, 0);
    typingInSequenceDetails = true;
    m.Form_KeyDown(66, 0);
    typingInSequenceDetails = false;
    EXPECT_EQ(keys, QStringList{QStringLiteral("651")});

    // Any shift key clears the flag on the way down; only Shift alone sets it
    // on the way up.
    shiftClickFlag = 5;
    m.Form_MouseDown(1, 2); // Ctrl only
    EXPECT_EQ(shiftClickFlag, 0);
    shiftClickFlag = 5;
    m.Form_MouseUp(1, 2);
    EXPECT_EQ(shiftClickFlag, 5);
    m.Form_MouseDown(1, 0);
    EXPECT_EQ(shiftClickFlag, 5) << "no shift key leaves it";
    m.Form_MouseDown(1, 1);
    EXPECT_EQ(shiftClickFlag, 0);
    m.Form_MouseUp(1, 1);
    EXPECT_EQ(shiftClickFlag, -1);
}

TEST_F(StartupTest, ResizeScalesTheControls) {
    Main& m = Main::instance();
    m.resize(940, 117);
    m.Form_Resize();
    const QRect full = m.cmdSaveChanges->geometry();
    m.resize(470, 117);
    m.Form_Resize();
    const QRect half = m.cmdSaveChanges->geometry();
    EXPECT_NEAR(half.width(), full.width() / 2.0, 1.0);
    EXPECT_NEAR(half.x(), full.x() / 2.0, 1.0);
    EXPECT_EQ(half.height(), full.height());
    m.resize(940, 117);
    m.Form_Resize();
}

TEST_F(StartupTest, ConsoleWindowScreenshot) {
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
    Main& m = Main::instance();
    m.Form_Load();
    ASSERT_TRUE(m.isVisible());
    m.resize(1400, 175);
    QImage shot = m.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString out = testsupport::screenshotFolder() + QStringLiteral("/console-window.png");
    EXPECT_TRUE(shot.save(out));
    EXPECT_GT(QFileInfo(out).size(), 0);
}

TEST_F(StartupTest, ModeChangeInThePreferencesNeedsThePassword) {
    Main& m = Main::instance();
    m.passWord = usermodes::hashPassword(QStringLiteral("pw"));
    m.userMode = usermodes::programmerUser;
    m.applyUserMode();
    dialogs().answer(QStringLiteral("nope")).answer(platform::vbOK);
    EXPECT_FALSE(m.changeUserMode(usermodes::playbackOnly));
    EXPECT_EQ(m.userMode, usermodes::programmerUser);
    EXPECT_TRUE(m.cmdSaveChanges->isEnabled());

    calls.clear();
    dialogs().answer(QStringLiteral("pw"));
    EXPECT_TRUE(m.changeUserMode(usermodes::playbackOnly));
    EXPECT_EQ(m.userMode, usermodes::playbackOnly);
    EXPECT_FALSE(m.cmdSaveChanges->isEnabled());
    EXPECT_TRUE(inOrder({QStringLiteral("playbackMode"), QStringLiteral("programmingModeButton(off)")}));
    EXPECT_EQ(usermodes::readUserMode(), usermodes::playbackOnly);
    m.userMode = usermodes::programmerUser;
    m.applyUserMode();
}

// The program's own start: the console docked inside the frame.
TEST_F(StartupTest, ConsoleStartsInsideTheFrame) {
    writeShow(QStringLiteral("Demo.ZCF"), 1);
    setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    install(); // the frame installs its own hooks; keep recording ours
    frame.resize(1280, 720);
    frame.show();
    Main& m = Main::instance();
    QMdiSubWindow* added = nullptr;
    if (!m.parentWidget()) added = frame.mdiArea()->addSubWindow(&m, Qt::FramelessWindowHint);
    m.Form_Load();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.parentWidget()->isVisible());
    const QString out = testsupport::screenshotFolder() + QStringLiteral("/console-in-frame.png");
    EXPECT_TRUE(frame.grab().toImage().save(out));
    frame.hide();
    // The console window is one instance for the whole program: later tests
    // expect it where they found it, outside the (now hidden) frame.
    if (added) {
        m.setParent(nullptr);
        delete added;
    }
}

// The strobe's chase mode keys are stored crossed ("Chase Rate" holds the
// Intensity button); settings written by the strobe window must come back
// with the same button lit.
TEST_F(StartupTest, StrobeChaseModesReadTheKeysTheStrobeWindowWrites) {
    struct Case {
        const char* chaseRate;
        const char* chaseIntensity;
        bool intensity;
        bool rate;
    };
    const Case cases[] = {{nullptr, nullptr, false, true}, // nothing stored: Rate lit
                          {"True", "False", true, false},
                          {"False", "True", false, true}};
    for (const Case& c : cases) {
        writeShow(QStringLiteral("Demo.ZCF"), 1);
        setIni("StartupConfig", "File", QStringLiteral("Demo.ZCF"));
        if (c.chaseRate) {
            setIni("Strobe", "Chase Rate", QString::fromLatin1(c.chaseRate));
            setIni("Strobe", "Chase Intensity", QString::fromLatin1(c.chaseIntensity));
        }
        Main::releaseInstanceLock();
        Main::instance().Form_Load();
        EXPECT_EQ(strobeChaseIntensity, c.intensity) << (c.chaseRate ? c.chaseRate : "none");
        EXPECT_EQ(strobeChaseRate, c.rate) << (c.chaseRate ? c.chaseRate : "none");
    }
}
