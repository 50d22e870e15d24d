#pragma once
// MIDI ports: the input and output devices the machine offers, opened by the
// name they are listed under. The program uses the RtMidi backend (ALSA
// sequencer where there is one, otherwise a JACK server); tests install the
// scripted backend (MidiScript.h). A machine without either lists no devices
// and reports no error.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Called on the driver's thread for every message of an open input, with the
// message's bytes and the seconds since the previous one. It must not wait
// for the user-interface thread.
using MidiInputCallback = std::function<void(const uint8_t* bytes, size_t count, double deltaSeconds)>;

// An open input; closing is destroying it. No callback runs once the
// destructor has returned.
class MidiInPort {
  public:
    virtual ~MidiInPort() = default;
};

class MidiOutPort {
  public:
    virtual ~MidiOutPort() = default;
    // False when the message could not be handed to the driver.
    virtual bool send(const std::vector<uint8_t>& bytes) = 0;
};

class MidiBackend {
  public:
    virtual ~MidiBackend() = default;
    // Device names in device order; empty when there are none (or no MIDI
    // system at all).
    virtual QStringList inputNames() = 0;
    virtual QStringList outputNames() = 0;
    // nullptr when the device is gone or cannot be opened. Inputs are
    // started at once, with time code and clock passed through.
    virtual std::unique_ptr<MidiInPort> openInput(const QString& name, MidiInputCallback onMessage) = 0;
    virtual std::unique_ptr<MidiOutPort> openOutput(const QString& name) = 0;
    // Whether the backend itself notices devices that come and go (the ALSA
    // sequencer's announcements); otherwise a re-scan is done on request.
    virtual bool announcesDevices() const { return false; }
    // Set by the user of the backend; called on the user-interface thread
    // when a device came or went.
    std::function<void()> onDevicesChanged;
};

// The client (program or hardware) a listed device belongs to: the name up to
// the first ':', without the "-NN" that JACK appends when a client name is
// taken (each side of a device opened as its own client gets one).
QString midiClientName(const QString& device);

// The backend in use: the installed one, else the RtMidi backend.
MidiBackend& midiBackend();
// Installs a backend (tests: a MidiScript); nullptr returns to the default.
// The caller keeps ownership.
void setMidiBackend(MidiBackend* backend);

} // namespace platform
