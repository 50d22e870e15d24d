#pragma once
// The MIDI backend over RtMidi. Which driver it talks to: the ALSA sequencer
// when the machine has one, otherwise a running JACK server; with neither it
// lists no devices. The console's own ports (its clients are named
// "Corvanta") are never listed as devices. Devices that come and go are
// noticed from the sequencer's announcements or JACK's port registrations.
#include "platform/MidiPort.h"

#include <memory>

namespace platform {

class RtMidiBackend : public MidiBackend {
  public:
    enum class Driver { Automatic, Alsa, Jack };
    explicit RtMidiBackend(Driver driver = Driver::Automatic);
    ~RtMidiBackend() override;

    QStringList inputNames() override;
    QStringList outputNames() override;
    std::unique_ptr<MidiInPort> openInput(const QString& name, MidiInputCallback onMessage) override;
    std::unique_ptr<MidiOutPort> openOutput(const QString& name) override;
    bool announcesDevices() const override;

  private:
    void watchJack();
    // Lists the devices again and says whether any came or went.
    void portsChanged();
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform
