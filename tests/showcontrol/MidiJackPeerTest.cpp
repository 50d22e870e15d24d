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
#include <QThread>

namespace {

class MidiJackPeerTest : public testsupport::ProgramFolderTest {};

TEST_F(MidiJackPeerTest, WingNotesFromJackAreDispatchedAndEchoed) {
    const QString wing = QString::fromLocal8Bit(qgetenv("CORVANTA_MIDI_JACK_WING"));
    if (wing.isEmpty()) GTEST_SKIP() << "run by midi_jack_test.sh with a JACK server";
    platform::RtMidiBackend jack(platform::RtMidiBackend::Driver::Jack);
    platform::setMidiBackend(&jack);
    installAllSeams();
    testsupport::MidiReceiverCalls rx;
    QStringList notes;
    rx.mainRecieveMidiNote = [&](const QString& n, const QString& c, const QString& v) {
        notes << n + QLatin1Char('/') + c + QLatin1Char('/') + v;
        return false;
    };

    services::MidiService& midi = services::midi();
    midi.initMidi();
    EXPECT_TRUE(midi.deviceList().contains(wing + QStringLiteral("-01:out")))
        << midi.deviceList().join(", ").toStdString();
    auto& engine = showcontrol::MIDIEngine::instance();
    EXPECT_EQ(engine.wingOutputDevice(), wing + QStringLiteral(":input"));
    EXPECT_TRUE(midi.quillonControlWing());

    // Two loops of the sequence, on the real clock, at most 10 s.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && notes.count(QStringLiteral("100/1/64")) < 2) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    midi.closeMidi();
    platform::setMidiBackend(nullptr);
    EXPECT_TRUE(notes.contains(QStringLiteral("40/1/64"))) << notes.join(", ").toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("40/1/0"))); // its note-off
    EXPECT_GE(notes.count(QStringLiteral("100/1/64")), 2);
}

} // namespace
