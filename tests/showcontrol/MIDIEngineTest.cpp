/*
 * Drives the MIDI engine over a scripted back end in place of real devices. Bytes played into an
 * input are queued by the engine, handled on the user-interface thread once the posted events are
 * sent, and offered to a chain of handlers that record what they were given. The tests then
 * compare those records, the bytes sent to the wing's output and the device names stored in the
 * ini file. Devices and map files must be set up before the engine starts, and deferred GO calls
 * need the hand-stepped clock moved on by 10 ms.
 */
#include "showcontrol/MIDIEngine.h"

#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "platform/MidiScript.h"
#include "platform/ProgramFolder.h"
#include "shell/InstallSeams.h"
#include "shell/frmTop.h"
#include "support/MidiReceiverCalls.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using showcontrol::MIDIEngine;

namespace {

const QString kSynthIn = QStringLiteral("Synth:midi_out");
const QString kSynthOut = QStringLiteral("Synth:midi_in");
// The wing's input and output names differ in more than their port part, "-01" being on the input
// alone, so pairing them cannot rest on equal names.
const QString kWingIn = QStringLiteral("Quillon Control Wing-01:out");
const QString kWingOut = QStringLiteral("Quillon Control Wing:input");

using Bytes = std::vector<uint8_t>;

class MIDIEngineTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The receivers and the scripted back end stand before an engine exists, because initMidi
        // opens devices on whatever back end is set at that moment.
        rx.emplace();
        platform::setMidiBackend(&script);
        script.inputs = {kSynthIn, kWingIn};
        script.outputs = {kSynthOut, kWingOut};
    }
    void TearDown() override {
        // The engine goes first, while the back end it opened its devices on is still installed;
        // the receivers go after it.
        engine.reset();
        platform::setMidiBackend(nullptr);
        rx.reset();
        ProgramFolderTest::TearDown();
    }
    // Kept out of SetUp so that a test can first change the script's devices, the ini file or the
    // maps. A second call replaces the engine, and references from the first call then dangle.
    MIDIEngine& start() {
        engine = std::make_unique<MIDIEngine>();
        engine->initMidi();
        return *engine;
    }
    // Plays bytes into an input as its driver would, then lets the
    // user-interface thread handle what was handed over.
    void play(const QString& input, const Bytes& bytes) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // checks still run.
        ASSERT_TRUE(script.play(input, bytes));
        QCoreApplication::sendPostedEvents();
    }
    QString storedName(int slot) {
        return miscGlobalFunctions::readIniValue(platform::inProgramFolder(QStringLiteral("zlc.ini")),
                                                 MIDIEngine::slotSection(slot), QStringLiteral("Device Name"),
                                                 QStringLiteral("<none>"));
    }
    // Every handler of the chain records its call; `taker` takes the message.
    void recordChain(QStringList& calls, const QString& taker) {
        // The handlers keep a reference to `calls`, which must therefore live until the last
        // message and its deferred GO have been handled or the handlers are replaced.
        auto& r = *rx;
        auto rec = [&calls, taker](const char* name, const QString& n, const QString& c, const QString& v) {
            calls << QStringLiteral("%1(%2,%3,%4)").arg(QLatin1String(name), n, c, v);
            // True means the message is taken. An empty `taker` equals no handler name, so the
            // message then runs through the whole chain.
            return taker == QLatin1String(name);
        };
        r.assignDialogVisible = [] { return true; };
        // This handler returns nothing and so cannot stop the chain; what rec returns is dropped.
        r.assignRecieveMidi = [rec](QString& n, QString& c, QString& v) { rec("assign", n, c, v); };
        r.buttonsRecieveMidiNote = [rec](const QString& n, const QString& c, const QString& v,
                                         const QString& s) {
            EXPECT_TRUE(s.isEmpty());
            return rec("buttons", n, c, v);
        };
        // Channel comes before note in this one signature. The recorder swaps them back, so that
        // one expected text such as "(40,1,100)" serves the whole chain.
        r.palettesRecieveMidiNote = [rec](const QString& c, const QString& n, const QString& v) {
            return rec("palettes", n, c, v);
        };
        r.buttonsRecieveMidiForWing = [rec](QString& n, QString& c, QString& v) {
            return rec("wing", n, c, v);
        };
        r.submastersRecieveMidiNote = [rec](const QString& n, const QString& c, const QString& v) {
            return rec("submasters", n, c, v);
        };
        r.mainRecieveMidiNote = [rec](const QString& n, const QString& c, const QString& v) {
            return rec("main", n, c, v);
        };
        r.submastersRecieveMidiGO = [rec](const QString& n, const QString& c, const QString& v) {
            return rec("GO", n, c, v);
        };
    }

    // Declared before `engine`, so it is destroyed after it: members go in reverse order.
    platform::MidiScript script;
    std::unique_ptr<MIDIEngine> engine;
    // The windows the messages are offered to.
    std::optional<testsupport::MidiReceiverCalls> rx;
};

TEST_F(MIDIEngineTest, StartUpOpensEveryInputInItsSlotAndTheWingsOutput) {
    MIDIEngine& e = start();
    // The disable entry heads the list, so two inputs make three entries.
    EXPECT_EQ(e.deviceList(), (QStringList{MIDIEngine::kDisable, kSynthIn, kWingIn}));
    EXPECT_EQ(e.inputSlotDevice(1), kSynthIn);
    EXPECT_EQ(e.inputSlotDevice(2), kWingIn);
    EXPECT_EQ(e.wingOutputDevice(), kWingOut);
    EXPECT_TRUE(script.outputOpen(kWingOut));
    EXPECT_FALSE(script.outputOpen(kSynthOut));
    EXPECT_TRUE(e.quillonControlWing());
    EXPECT_EQ(storedName(1), kSynthIn);
    EXPECT_EQ(storedName(2), kWingIn);

    // Starting again closes every slot first; a device that went is gone.
    script.inputs = {kWingIn};
    e.initMidi();
    // Slot 1 had stored the synth, which is no longer there; the wing moves up from slot 2 and
    // leaves that slot empty.
    EXPECT_EQ(e.inputSlotDevice(1), kWingIn);
    EXPECT_EQ(e.inputSlotDevice(2), QString());
    EXPECT_FALSE(script.inputOpen(kSynthIn));

    e.closeMidi();
    EXPECT_FALSE(script.inputOpen(kWingIn));
    EXPECT_FALSE(script.outputOpen(kWingOut));
}

TEST_F(MIDIEngineTest, NoDevicesAndFailedOpensAreNoError) {
    script.inputs.clear();
    script.outputs.clear();
    MIDIEngine& e = start(); // the fixture fails on any prompt
    EXPECT_EQ(e.deviceList(), QStringList{MIDIEngine::kDisable});
    EXPECT_FALSE(e.quillonControlWing());
    script.inputs = {kSynthIn};
    // The input is still listed but refuses to open. The slot must then stay empty and not show
    // the name of a device that is not open.
    script.failingOpens = {kSynthIn};
    e.initMidi();
    EXPECT_EQ(e.inputSlotDevice(1), QString());
}

TEST_F(MIDIEngineTest, DisableMidiInputOpensNothingAndKeepsTheChoice) {
    // Must be written before start(), which reads it. The entry in slot 1 alone keeps both inputs
    // closed.
    miscGlobalFunctions::writeIniValue(platform::inProgramFolder(QStringLiteral("zlc.ini")),
                                       MIDIEngine::slotSection(1), QStringLiteral("Device Name"),
                                       MIDIEngine::kDisable);
    MIDIEngine& e = start();
    EXPECT_EQ(e.deviceList().size(), 3); // still listed for the preferences
    EXPECT_FALSE(script.inputOpen(kSynthIn));
    EXPECT_FALSE(script.inputOpen(kWingIn));
    EXPECT_EQ(storedName(1), MIDIEngine::kDisable);
    // Nothing was opened in slot 2, so nothing was stored for it either.
    EXPECT_EQ(storedName(2), QStringLiteral("<none>"));
}

TEST_F(MIDIEngineTest, ChainStopsAtTheFirstTakerThenEchoAndTheDeferredGo) {
    struct Case {
        const char* taker;
        QStringList chain; // after the assign dialog
    };
    // The order is note, channel, value. The status byte 0x90 carries channel 0 in its low four
    // bits, which the handlers see as 1.
    const QString m = QStringLiteral("(40,1,100)");
    const Case cases[] = {
        {"buttons", {"buttons" + m}},
        {"palettes", {"buttons" + m, "palettes" + m}},
        {"wing", {"buttons" + m, "palettes" + m, "wing" + m}},
        {"submasters", {"buttons" + m, "palettes" + m, "wing" + m, "submasters" + m}},
        {"main", {"buttons" + m, "palettes" + m, "wing" + m, "submasters" + m, "main" + m}},
        {"", {"buttons" + m, "palettes" + m, "wing" + m, "submasters" + m, "main" + m}},
    };
    MIDIEngine& e = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taker);
        QStringList calls;
        // Handlers are installed anew on each pass because they refer to that pass's `calls`. The
        // clock steps below let the GO fire before the list goes out of scope.
        recordChain(calls, QLatin1String(c.taker));
        script.clearSent();
        play(kWingIn, {0x90, 40, 100});
        EXPECT_EQ(calls, QStringList{"assign" + m} + c.chain);
        // Echoed whoever took it, and offered to the GO only 10 ms later.
        EXPECT_EQ(script.sent(kWingOut), std::vector<Bytes>{Bytes({0x90, 40, 100})});
        platform::ManualTime::advance(9);
        EXPECT_FALSE(calls.contains("GO" + m));
        platform::ManualTime::advance(1);
        EXPECT_EQ(calls.last(), "GO" + m);
        platform::ManualTime::advance(50);
        EXPECT_EQ(calls.count("GO" + m), 1); // each GO fires once
        EXPECT_EQ(e.note(), QStringLiteral("40"));
    }
}

TEST_F(MIDIEngineTest, HandlersByReferenceChangeWhatLaterHandlersAndTheEchoSee) {
    start();
    QStringList calls;
    // Has to come before the assign handler is replaced below, since recordChain installs one of
    // its own.
    recordChain(calls, QString());
    // The assign dialog turns channel 1 into 2 while the wing's shift is held.
    rx->assignRecieveMidi = [](QString&, QString& c, QString&) { c = QStringLiteral("2"); };
    play(kWingIn, {0x90, 40, 100});
    // The replaced assign handler records nothing, so the first entry is already the next handler,
    // and it sees channel 2.
    EXPECT_EQ(calls.first(), QStringLiteral("buttons(40,2,100)"));
    EXPECT_TRUE(script.sent(kWingOut).empty()); // channel 2 is not echoed
}

TEST_F(MIDIEngineTest, WingEchoSendsTheReceivedBytesOfWingNotesOnly) {
    // The map carries the name of the input device. Its section is the received note and channel,
    // and its key gives the new note, here 36 to 60.
    writeFile(QStringLiteral("midiMaps/") + kWingIn + QStringLiteral(".ini"), "[36,1]\r\nnote=60\r\n");
    start();
    struct Case {
        Bytes in;
        bool echoed;
    };
    // The cases pin both ends of the echoed range: 33 and 95 are echoed, 32 and 96 are not. Note
    // on and note off of channel 1 pass; 0x91 is channel 2 and 0xB0 is a controller message, so
    // neither is sent back.
    const Case cases[] = {
        {{0x90, 40, 100}, true},   {{0x80, 40, 64}, true},
        {{0x90, 33, 1}, true},     {{0x90, 95, 1}, true},
        {{0x90, 32, 100}, false},  {{0x90, 96, 100}, false},
        {{0x91, 40, 100}, false},  {{0xB0, 40, 100}, false},
        {{0x90, 36, 100}, true}, // remapped to 60, echoed as it came
        {{0x90, 115, 100}, false},
    };
    for (const Case& c : cases) {
        script.clearSent();
        play(kWingIn, c.in);
        EXPECT_EQ(script.sent(kWingOut), c.echoed ? std::vector<Bytes>{c.in} : std::vector<Bytes>{})
            << int(c.in[0]) << " " << int(c.in[1]);
    }
}

TEST_F(MIDIEngineTest, EachDeviceUsesItsOwnMap) {
    writeFile(QStringLiteral("midiMaps/Synth_midi_out.ini"), "[36,1]\r\nnote=1\r\n");
    // A slash cannot stand in a file name, so this device's map is found with an underscore in its
    // place. A colon can, and "Pads:out.ini" is used although "Pads_out.ini" exists too.
    script.inputs = {QStringLiteral("Synth/midi_out"), QStringLiteral("Pads:out")};
    writeFile(QStringLiteral("midiMaps/Pads_out.ini"), "[36,1]\r\nnote=99\r\n");
    writeFile(QStringLiteral("midiMaps/Pads:out.ini"), "[36,1]\r\nnote=2\r\nchannel=33\r\n");
    start();
    QStringList got;
    rx->mainRecieveMidiNote = [&](const QString& n, const QString& c, const QString&) {
        got << n + QLatin1Char('/') + c;
        return true;
    };
    play(QStringLiteral("Synth/midi_out"), {0x90, 36, 100});
    play(QStringLiteral("Pads:out"), {0x90, 36, 100});
    play(QStringLiteral("Synth/midi_out"), {0x90, 37, 100});
    play(QStringLiteral("Synth/midi_out"), {0x90, 36, 100});
    // Note 37 has no section and passes unchanged. The last message shows that the synth still has
    // its own map after the other device used another; channel 33 from a map is passed on as
    // written.
    EXPECT_EQ(got, (QStringList{"1/1", "2/33", "37/1", "1/1"}));
    EXPECT_TRUE(engine->quillonControlWing()); // a map means a wing
}

TEST_F(MIDIEngineTest, DeferredGoPassesItsOwnMessage) {
    start();
    QStringList calls;
    recordChain(calls, QStringLiteral("buttons"));
    play(kSynthIn, {0x90, 49, 100});
    platform::ManualTime::advance(4);
    play(kSynthIn, {0x90, 54, 0});
    platform::ManualTime::advance(20);
    const QStringList gos = calls.filter(QStringLiteral("GO"));
    // The second message arrives at 4 ms, before the first GO is due at 10 ms. Each GO must
    // therefore carry a copy of its message; reading the engine's latest note would give 54 twice.
    // A message taken by the buttons still gets its GO.
    EXPECT_EQ(gos, (QStringList{"GO(49,1,100)", "GO(54,1,0)"}));
}

TEST_F(MIDIEngineTest, MessagesFromTheDriversThreadArriveInOrder) {
    start();
    QStringList got;
    rx->mainRecieveMidiNote = [&](const QString& n, const QString&, const QString&) {
        got << n;
        return true;
    };
    QStringList shown;
    rx->showTimeCode = [&](const QString& t) { shown << t; };
    std::thread driver([&] {
        for (int n = 0; n < 100; ++n)
            script.play(n % 2 ? kSynthIn : kWingIn, {0x90, uint8_t(n), 1});
        // Time code is decoded on this thread and never dispatched.
        for (int b : {0x30, 0x04, 0x10, 0x23, 0x30, 0x42, 0x50, 0x61, 0x74})
            script.play(kSynthIn, {0xF1, uint8_t(b)});
    });
    // Joining first means that the whole queue is filled before this thread handles it, and that
    // the lists need no lock.
    driver.join();
    EXPECT_TRUE(got.isEmpty()); // nothing runs on the driver's thread
    QCoreApplication::sendPostedEvents();
    QStringList want;
    for (int n = 0; n < 100; ++n)
        want << QString::number(n);
    EXPECT_EQ(got, want);
    // In a quarter-frame byte the high four bits name the piece and the low four its value: 0x04
    // gives frame 4, 0x23 second 3, 0x42 minute 2, 0x61 hour 1. 0x74 closes the set, its value 4
    // holding the drop-frame rate. The leading 0x30 belongs to a set begun earlier and does no
    // harm.
    EXPECT_EQ(engine->timeCodeText(), QStringLiteral("01:02:03.04"));
    EXPECT_EQ(engine->timeCodeRateName(), QStringLiteral("SMPTE 30(Drop-Frame)"));
    ASSERT_EQ(shown.size(), 9);
    EXPECT_EQ(shown.last(), QStringLiteral("01:02:03.04"));
}

TEST_F(MIDIEngineTest, TopBarWingNotesSwitchViews) {
    start();
    QStringList calls;
    bool programming = false;
    auto& r = *rx;
    r.programingMode = [&] { return programming; };
    r.cmdProgramingMode_Click = [&] {
        calls << QStringLiteral("programming");
        programming = true;
    };
    r.stepLayer = [&](bool forward) {
        calls << (forward ? QStringLiteral("next") : QStringLiteral("previous"));
    };
    r.switchLayers = [&](const QString& n) { calls << QStringLiteral("view ") + n; };
    // Value 0 is the key's release and switches nothing.
    play(kWingIn, {0x90, 105, 0});
    EXPECT_TRUE(calls.isEmpty());
    play(kWingIn, {0x90, 105, 127});
    // The view keys first bring up the programming mode if it is off. The fake click turns it on,
    // which is why the later notes add no second "programming".
    EXPECT_EQ(calls, (QStringList{"programming", "previous"}));
    play(kWingIn, {0x90, 108, 127});
    play(kWingIn, {0x90, 112, 127});
    EXPECT_EQ(calls, (QStringList{"programming", "previous", "view 108", "next"}));
    play(kWingIn, {0x91, 112, 127}); // channel 2
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(MIDIEngineTest, WingSendersLightOnlyChannelOneOfAnAttachedWing) {
    MIDIEngine& e = start();
    e.sendWingNoteOn(2, 40, 127);
    e.sendWingNoteOn(1, 40, 127);
    e.sendWingNoteOff(1, 41, 0);
    // Channel 1 goes out as 0x91 and 0x81, and the call for channel 2 leaves no bytes.
    EXPECT_EQ(script.sent(kWingOut), (std::vector<Bytes>{{0x91, 0x28, 0x7F}, {0x81, 0x29, 0x00}}));
}

// The program's own seam installation reaches the service.
TEST_F(MIDIEngineTest, ProgramReachesTheServiceThroughItsSeams) {
    // The recording receivers make way for the program's own handlers. This test works on
    // MIDIEngine::instance() and not on the fixture's engine, so start() is not called.
    rx.reset();
    installAllSeams();
    services::MidiService& midi = services::midi();
    ASSERT_EQ(&midi, static_cast<services::MidiService*>(&MIDIEngine::instance()));
    midi.initMidi();
    EXPECT_TRUE(services::appShell().quillonControlWing());
    midi.setMidiShiftHeld(true);
    EXPECT_TRUE(services::midi().midiShiftHeld());
    // The instance outlives this test, so the flag is put back.
    midi.setMidiShiftHeld(false);
    // The palette window lights its page key when it comes up with a wing;
    // what follows is the message's own echo.
    script.clearSent();
    play(kWingIn, {0x90, 40, 100});
    const auto sent = script.sent(kWingOut);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), Bytes({0x90, 40, 100}));
    // Its deferred GO goes to the program's group page now, not into a later test.
    platform::ManualTime::advance(10);
    // The top bar's own wing handler reads the programming mode it keeps.
    ASSERT_EQ(&services::appShell(), &frmTop::service());
    EXPECT_EQ(services::appShell().programingMode(), frmTop::instance().programingMode);
    // TearDown resets only the fixture's engine; the shared one must close its devices here, while
    // the script is still the back end.
    midi.closeMidi();
    EXPECT_FALSE(script.inputOpen(kWingIn));
}

} // namespace
