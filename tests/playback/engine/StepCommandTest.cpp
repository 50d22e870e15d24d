// Step command strings and DMX-input actions against recording targets.
#include "core/ZLC1.h"
#include "playback/engine/clsEventEngine.h"
#include "support/RecordingEventTargets.h"
#include "support/ShowState.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using testsupport::RecordingEventTargets;

// Passes step command strings and DMX-input actions to the event engine and compares the calls it
// makes, recorded as text, with the expected ones. RecordingEventTargets takes the place of the
// playbacks, faders, media player and matrix, and is created before the engine is used. What the
// engine refuses shows in app.log, whose entries logLines counts. Load commands look for real
// files, so a test writes the sequences it wants found into the program folder.
class StepCommandTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        playbacktest::makeShow(512, 16);
        ZLC1::showFileName = folder() + QStringLiteral("/Configurations/Show.ZCF");
        // Just a path: the file is never written. It tells the engine beside which sequence a bare
        // name is looked for.
        running = file(QStringLiteral("Sequences/Show/Page/Run.ZSQ"));
    }
    // Lines of the command's own, not the once-only notes of absent subsystems.
    int logLines() const {
        // The log keeps growing during a test, so a caller that wants the entries of one command
        // compares the counts before and after it.
        const QByteArray log = readFile(QStringLiteral("app.log"));
        return int(log.count("#Time:"));
    }
    QString running;
};

TEST_F(StepCommandTest, CommandsReachTheirTargets) {
    struct Case {
        const char* command;
        QStringList calls; // %S: the running sequence's folder, %P: the program folder
        // How many entries the command adds to app.log; a command can be ignored without one, such
        // as code -1.
        int logged;
    };
    // Fields are split at commas: code, name, then mostly the target playback. Without a usable
    // target the command's own playback 1 is taken, as in "1". A comma inside a name splits it
    // too: "3,My,Seq.ZSQ,4" loads My.ZSQ, and as Seq.ZSQ is no number it goes to playback 1. Names
    // that carry a folder or drive, an empty load name and the target 40000 are refused with one
    // entry. The last case calls the media player before its name is refused, so it has both a
    // call and an entry.
    const Case cases[] = {
        {"0,,3", {"stop 3", "refresh"}, 0},
        {"1", {"play 1 fade 1 auto 1 stack 0", "refresh"}, 0},
        {" 1 ,,2.5", {"play 2 fade 1 auto 1 stack 0", "refresh"}, 0},
        {"2,,0", {"pause 1"}, 0},
        {"3,X.ZSQ,4", {"add 4", "load 4 %S/X.ZSQ dimmer 0", "refresh"}, 0},
        {"3,X,4", {"add 4", "load 4 %S/X.ZSQ dimmer 0", "refresh"}, 0},
        {"3,My,Seq.ZSQ,4", {"add 1", "load 1 %S/My.ZSQ dimmer 0", "refresh"}, 0},
        {"4,Wall,7,x", {}, 0},
        {"5,Night,0", {"schedule %P/Schedules/Night.ZSC", "refresh"}, 0},
        {"5,,0", {"schedule ", "refresh"}, 0},
        {"6,clip.mp4", {"refresh"}, 0},
        {"7", {"refresh"}, 0},
        {"8,clip.mp4,0,1:2:3", {"media player", "media %P/Media/clip.mp4 for %R dimmer 77 notes 1:2:3"}, 0},
        {"12,Wall,255,0", {"matrix Wall front 255 back 0 mode 12 on 1"}, 0},
        {"12,Wall,0,0", {"matrix Wall front 1 back 0 mode 12 on 1"}, 0},
        {"16,Wall,65280", {"matrix Wall front 65280 back 0 mode 16 on 1"}, 0},
        {"abc", {}, 1},
        {",1,2", {}, 1},
        {"2.5", {}, 0},
        {"-1", {}, 0},
        {"0,,40000", {}, 1},
        {"3,../Other/X,4", {}, 1},
        {"3,..\\X,4", {}, 1},
        {"3,Page/X,4", {}, 1},
        {"3,/etc/X,4", {}, 1},
        {"3,C:X,4", {}, 1},
        {"3,,4", {}, 1},
        {"5,../Night,0", {}, 1},
        {"8,/tmp/clip.mp4,0", {"media player"}, 1},
    };
    const QString seqFolder = file(QStringLiteral("Sequences/Show/Page"));
    // Both files must exist, because a load command whose sequence is missing makes no call at
    // all.
    writeFile(QStringLiteral("Sequences/Show/Page/X.ZSQ"), "x");
    writeFile(QStringLiteral("Sequences/Show/Page/My.ZSQ"), "x");
    for (const Case& c : cases) {
        RecordingEventTargets targets;
        playback::clsEventEngine engine;
        const int before = logLines();
        // The arguments after the command are its own playback, the running sequence and the step.
        engine.readAndExecuteEventString(QString::fromLatin1(c.command), 1, running, 2);
        QStringList expected;
        // Taken by value because replace changes the string in place and the cases are const.
        for (QString line : c.calls)
            expected << line.replace(QStringLiteral("%S"), seqFolder)
                            .replace(QStringLiteral("%P"), folder())
                            .replace(QStringLiteral("%R"), running);
        EXPECT_EQ(targets.calls, expected) << c.command;
        EXPECT_EQ(logLines() - before, c.logged) << c.command;
    }
}

// A file chosen for a command is stored by its bare name only when that name
// leads back to the very file when the step runs.
TEST_F(StepCommandTest, AChosenFileIsStoredOnlyWhereItsNameResolves) {
    // Two files share the name clip.mp4, so the bare name alone cannot tell which of them was
    // chosen.
    for (const char* f : {"Sequences/Show/Page/Next.ZSQ", "Sequences/Show/Elsewhere.ZSQ",
                          "Schedules/Night.ZSC", "Media/clip.mp4", "Other/clip.mp4"})
        writeFile(QLatin1String(f), QByteArray("x"));
    struct Case {
        int code;
        const char* chosen;
        const char* stored; // nullptr: refused
    };
    // Elsewhere.ZSQ belongs to the same show but lies one folder above the running sequence and is
    // refused. The clip in Other is refused because its bare name would lead to another file. Code
    // 4 stores no file, not even one from Media.
    for (const Case& c : {Case{3, "Sequences/Show/Page/Next.ZSQ", "Next.ZSQ"},
                          Case{3, "Sequences/Show/Elsewhere.ZSQ", nullptr},
                          Case{5, "Schedules/Night.ZSC", "Night.ZSC"}, Case{8, "Media/clip.mp4", "clip.mp4"},
                          Case{6, "Other/clip.mp4", nullptr}, Case{4, "Media/clip.mp4", nullptr}}) {
        const auto stored =
            playback::clsEventEngine::storableName(c.code, file(QLatin1String(c.chosen)), running);
        // A refusal is an empty optional, which differs from an optional holding an empty name, so
        // the two outcomes are compared separately.
        if (c.stored)
            EXPECT_EQ(stored, std::optional<QString>(QLatin1String(c.stored))) << c.chosen;
        else
            EXPECT_EQ(stored, std::nullopt) << c.code << " " << c.chosen;
    }
    // The chooser starts where the running sequence's names resolve.
    EXPECT_EQ(playback::clsEventEngine::commandFileFolder(3, running),
              file(QStringLiteral("Sequences/Show/Page")));
}

// Which file a load command reaches: a path on any page, a path written on
// another machine, and a bare name chosen before the playback's sequence was
// saved into its page folder.
TEST_F(StepCommandTest, LoadCommandsFindTheirSequenceWhereverTheNameLeads) {
    // Neither file lies in Page beside the running sequence, so a lookup limited to that folder
    // would find none of them.
    for (const char* f : {"Sequences/Show/Intro.ZSQ", "Sequences/Show/Page2/B.ZSQ"})
        writeFile(QLatin1String(f), "x");
    const QString intro = file(QStringLiteral("Sequences/Show/Intro.ZSQ"));
    const QString b = file(QStringLiteral("Sequences/Show/Page2/B.ZSQ"));
    struct Case {
        QString command;
        QString loaded;
    };
    // Intro is found one folder up, in the show's folder. B is reached by its full path with
    // either kind of slash. In the last case the part before "sequences" does not exist here; the
    // rest leads to B although "sequences" and "page2" differ in case from the folders on disk.
    const Case cases[] = {
        {QStringLiteral("3,Intro,2"), intro},
        {QStringLiteral("3,") + QString(b).replace(QLatin1Char('/'), QLatin1Char('\\')) +
             QStringLiteral(",2"),
         b},
        {QStringLiteral("3,") + b + QStringLiteral(",2"), b},
        {QStringLiteral("3,C:\\Program Files\\Console\\sequences\\Show\\page2\\B.ZSQ,2"), b},
    };
    for (const Case& c : cases) {
        RecordingEventTargets targets;
        playback::clsEventEngine engine;
        engine.readAndExecuteEventString(c.command, 1, running, 2);
        EXPECT_EQ(targets.calls, (QStringList{"add 2", "load 2 " + c.loaded + " dimmer 0", "refresh"}))
            << c.command.toStdString();
    }
}

TEST_F(StepCommandTest, AMissingSequenceIsLoggedOnceWhileItStaysMissing) {
    RecordingEventTargets targets;
    playback::clsEventEngine engine;
    const QString gone = file(QStringLiteral("Sequences/Show/Page2/Gone.ZSQ"));
    const QString command = QStringLiteral("3,") + gone + QStringLiteral(",2");
    for (int i = 0; i < 3; ++i)
        engine.readAndExecuteEventString(command, 1, running, 2);
    // Not even "add 2" is recorded: the file is looked for before a playback is added for it.
    EXPECT_TRUE(targets.calls.isEmpty());
    EXPECT_EQ(logLines(), 1);
    EXPECT_TRUE(
        readFile(QStringLiteral("app.log")).contains("Gone.ZSQ has been renamed, deleted, or moved."));
    // Once the file is back the command works, and that also ends the silence: the next time it
    // goes missing counts as new.
    writeFile(QStringLiteral("Sequences/Show/Page2/Gone.ZSQ"), "x");
    engine.readAndExecuteEventString(command, 1, running, 2);
    EXPECT_EQ(targets.calls, (QStringList{"add 2", "load 2 " + gone + " dimmer 0", "refresh"}));
    QFile::remove(gone);
    engine.readAndExecuteEventString(command, 1, running, 2);
    engine.readAndExecuteEventString(command, 1, running, 2);
    // One entry for each time the file went missing, not one for each of the five failed runs.
    EXPECT_EQ(logLines(), 2);
}

TEST_F(StepCommandTest, UnparsableCommandIsLoggedOncePerStep) {
    RecordingEventTargets targets;
    playback::clsEventEngine engine;
    // A running chase reaches the same step over and over, so a repeated entry would flood the
    // log.
    for (int i = 0; i < 5; ++i)
        engine.readAndExecuteEventString(QStringLiteral("abc"), 1, running, 2);
    EXPECT_EQ(logLines(), 1);
    EXPECT_TRUE(readFile(QStringLiteral("app.log"))
                    .contains("Error 13 (Type mismatch) in procedure readAndExecuteEventString of Class "
                              "Module clsEventEngine#"));
    // The step is part of what counts as a repeat, so the same text at step 3 gets an entry of its
    // own.
    engine.readAndExecuteEventString(QStringLiteral("abc"), 1, running, 3); // another step
    EXPECT_EQ(logLines(), 2);
    // The text counts as well: step 2 has already logged "abc", yet this command still gets one
    // entry, and its two repeats none.
    for (int i = 0; i < 3; ++i)
        engine.readAndExecuteEventString(QStringLiteral("3,../X,2"), 1, running, 2);
    EXPECT_EQ(logLines(), 3);
    EXPECT_TRUE(targets.calls.isEmpty());
}

TEST_F(StepCommandTest, WithoutARunningSequenceNamesResolveInTheShowsFolder) {
    RecordingEventTargets targets;
    playback::clsEventEngine engine;
    writeFile(QStringLiteral("Sequences/Show/X.ZSQ"), "x");
    engine.readAndExecuteEventString(QStringLiteral("3,X,2"), 1, QString());
    // A running sequence outside the program's Sequences folder is treated like none: X is not
    // looked for in /elsewhere but in the show's folder.
    engine.readAndExecuteEventString(QStringLiteral("3,X,2"), 1, QStringLiteral("/elsewhere/Run.ZSQ"));
    const QString x = file(QStringLiteral("Sequences/Show/X.ZSQ"));
    EXPECT_EQ(targets.calls, (QStringList{"add 2", "load 2 " + x + " dimmer 0", "refresh", "add 2",
                                          "load 2 " + x + " dimmer 0", "refresh"}));
    // A media command of a playback without a sequence only loads the player.
    targets.calls.clear();
    engine.readAndExecuteEventString(QStringLiteral("8,clip.mp4"), 1, QString());
    EXPECT_EQ(targets.calls, QStringList{"media player"});
}

TEST_F(StepCommandTest, DmxInputActions) {
    struct Case {
        const char* name;
        const char* target;
        const char* argument;
        QStringList calls;
    };
    // Submaster scales by 255, so 128 gives 50.2. Sub & Go keeps 255 for starting the playback and
    // scales the rest by 254: 254 gives 100 and 200 gives 78.7. Spaces around the action's name
    // are ignored.
    const Case cases[] = {
        {"Submaster", "2", "128", {"fader 2 50.2"}},
        {"Submaster", "8", "255", {"fader 8 100"}},
        {"Submaster", "9", "128", {}}, // one past the last fader
        {"Submaster", "0", "128", {}}, // the hidden template
        {"Sub & Go", "2", "255", {"play 2 fade 0 auto 0 stack 0", "mode 2 0", "fader 2 100"}},
        {"Sub & Go", "2", "254", {"fader 2 100"}},
        {"Sub & Go", "2", "200", {"fader 2 78.7"}},
        {" Submaster ", "3", "0", {"fader 3 0"}},
        {"Start Media File", "1", "x", {}},
        {"Stop Media File", "1", "x", {}},
        {"Something", "1", "x", {}},
    };
    for (const Case& c : cases) {
        RecordingEventTargets targets;
        playback::clsEventEngine engine;
        engine.callEvent(QString::fromLatin1(c.name), QString::fromLatin1(c.target),
                         QString::fromLatin1(c.argument));
        EXPECT_EQ(targets.calls, c.calls) << c.name << " " << c.target << " " << c.argument;
    }
}

TEST_F(StepCommandTest, SequenceShortcutActionsFindTheirButtonOrPlayback) {
    RecordingEventTargets targets;
    playback::clsEventEngine engine;
    // Differs from the target 1 used below, so that a change of the current playback can be seen.
    ZLC1::currentPlayback = 4;
    engine.callEvent(QStringLiteral("Sequence Shortcut"), QStringLiteral("1"),
                     QStringLiteral(" Show\\A.ZSQ "));
    // The spaces around the argument are gone by the time the target is asked.
    EXPECT_EQ(targets.calls, QStringList{"shortcut? Show\\A.ZSQ"});
    EXPECT_EQ(ZLC1::currentPlayback, 4); // no button holds it
    // Sets the button the recording target reports for the next question.
    targets.shortcutButton = 7;
    targets.calls.clear();
    engine.callEvent(QStringLiteral("Sequence Shortcut"), QStringLiteral("1"), QStringLiteral("Show\\A.ZSQ"));
    EXPECT_EQ(targets.calls, (QStringList{"shortcut? Show\\A.ZSQ", "press 7"}));
    // The target playback becomes current when a button was found; the failed search above left 4
    // in place.
    EXPECT_EQ(ZLC1::currentPlayback, 1);

    targets.calls.clear();
    // No playback runs the file yet, so this call ends with the question. The list is not cleared
    // before the second call, which finds playback 3 and stops it.
    engine.callEvent(QStringLiteral("Stop Sequence Shortcut"), QStringLiteral("1"),
                     QStringLiteral("Show\\A.ZSQ"));
    targets.runningWithFile = 3;
    engine.callEvent(QStringLiteral("Stop Sequence Shortcut"), QStringLiteral("1"),
                     QStringLiteral("Show\\A.ZSQ"));
    // Running playbacks are compared by full path, so the argument is expanded below Sequences and
    // its backslash turned into a slash.
    const QString path = folder() + QStringLiteral("/Sequences/Show/A.ZSQ");
    EXPECT_EQ(targets.calls, (QStringList{"running? " + path, "running? " + path, "stop 3"}));
}

} // namespace
