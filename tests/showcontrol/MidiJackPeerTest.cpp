// The console's side of midi_jack_test.sh: the program's seams, the real
// RtMidi backend on the JACK server the script started.
#include "core/MidiService.h"
#include "platform/RtMidiBackend.h"
#include "shell/InstallSeams.h"
#include "showcontrol/MIDIEngine.h"
#include "support/MidiReceiverCalls.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class MidiJackPeerTest : public testsupport::ProgramFolderTest {};

// The wing's port prefix comes from the environment, so without the script the test skips before
// it touches JACK. Otherwise a recording receiver collects what the service dispatches while the
// test pumps Qt events itself.
TEST_F(MidiJackPeerTest, WingNotesFromJackAreDispatchedAndEchoed) {
    const QString wing = QString::fromLocal8Bit(qgetenv("CORVANTA_MIDI_JACK_WING"));
    if (wing.isEmpty()) GTEST_SKIP() << "run by midi_jack_test.sh with a JACK server";
    platform::RtMidiBackend jack(platform::RtMidiBackend::Driver::Jack);
    platform::setMidiBackend(&jack);
    installAllSeams();
    testsupport::MidiReceiverCalls rx;
    QStringList notes;
    rx.mainRecieveMidiNote = [&](const QString& n, const QString& c, const QString& v) {
        // Each message becomes one "note/channel/velocity" string, so note 100 on channel 1 at
        // velocity 64 is recorded as "100/1/64".
        notes << n + QLatin1Char('/') + c + QLatin1Char('/') + v;
        return false;
    };

    services::MidiService& midi = services::midi();
    midi.initMidi();
    // The wing shows up as two JACK clients: its input carries the "-01" suffix, while the output
    // the engine must pair with it is the plain name with ":input".
    EXPECT_TRUE(midi.deviceList().contains(wing + QStringLiteral("-01:out")))
        << midi.deviceList().join(", ").toStdString();
    auto& engine = showcontrol::MIDIEngine::instance();
    EXPECT_EQ(engine.wingOutputDevice(), wing + QStringLiteral(":input"));
    EXPECT_TRUE(midi.quillonControlWing());

    // Two loops of the sequence, on the real clock, at most 10 s.
    QElapsedTimer clock;
    clock.start();
    // Ends early once note 100 has come twice, which means one whole pass of the sequence lies
    // between, including note 40 on and off. The sleep keeps the loop from spinning when no events
    // are pending.
    while (clock.elapsed() < 10000 && notes.count(QStringLiteral("100/1/64")) < 2) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // MIDI is closed and the backend unset before the expectations below, while the local backend
    // object still exists.
    midi.closeMidi();
    platform::setMidiBackend(nullptr);
    EXPECT_TRUE(notes.contains(QStringLiteral("40/1/64"))) << notes.join(", ").toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("40/1/0"))); // its note-off
    EXPECT_GE(notes.count(QStringLiteral("100/1/64")), 2);
}

// A device that appears while the console runs is opened, and one that goes
// is dropped, from JACK's own notices: MIDI is not started again by hand.
TEST_F(MidiJackPeerTest, DevicesThatComeAndGoArePickedUp) {
    // The variable only tells that the script's JACK server is there; its value is not used here.
    if (qEnvironmentVariableIsEmpty("CORVANTA_MIDI_JACK_WING")) GTEST_SKIP() << "run by midi_jack_test.sh";
    platform::RtMidiBackend jack(platform::RtMidiBackend::Driver::Jack);
    ASSERT_TRUE(jack.announcesDevices());
    platform::setMidiBackend(&jack);
    installAllSeams();
    services::MidiService& midi = services::midi();
    midi.initMidi();
    const QString arrival = QStringLiteral("Corvanta Test Arrival:out");
    ASSERT_FALSE(midi.deviceList().contains(arrival));

    // Pumps events for up to 5 s until the port's presence matches, then reads the list once more,
    // so the result reflects the final state even after a timeout.
    auto waitFor = [&](bool present) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 && midi.deviceList().contains(arrival) != present) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return midi.deviceList().contains(arrival) == present;
    };
    QProcess peer;
    // The first argument is the JACK client name, which gives the port "Corvanta Test Arrival:out"
    // waited for above. The rest describe a loop of 24000 frames with note 60 held from frame 0
    // for 6000 frames.
    peer.start(QStringLiteral("jack_midiseq"),
               {QStringLiteral("Corvanta Test Arrival"), QStringLiteral("24000"), QStringLiteral("0"),
                QStringLiteral("60"), QStringLiteral("6000")});
    ASSERT_TRUE(peer.waitForStarted(3000));
    EXPECT_TRUE(waitFor(true)) << midi.deviceList().join(", ").toStdString();
    peer.terminate();
    // The process must really be gone before its port can be expected to vanish, hence the kill if
    // it ignores the polite request.
    if (!peer.waitForFinished(3000)) {
        peer.kill();
        peer.waitForFinished(1000);
    }
    EXPECT_TRUE(waitFor(false)) << midi.deviceList().join(", ").toStdString();
    midi.closeMidi();
    platform::setMidiBackend(nullptr);
}

} // namespace
