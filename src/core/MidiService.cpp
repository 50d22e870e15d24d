#include "core/MidiService.h"

namespace services {

namespace {

class NoMidi : public MidiService {
  public:
    void initMidi() override {}
    void closeMidi() override {}
    QStringList deviceList() const override { return {QStringLiteral("Disable MIDI Input")}; }
    bool quillonControlWing() const override { return wing_; }
    void setQuillonControlWing(bool on) override { wing_ = on; }
    bool midiShiftHeld() const override { return shift_; }
    void setMidiShiftHeld(bool on) override { shift_ = on; }
    void sendWingNoteOn(int, int, int) override {}
    void sendWingNoteOff(int, int, int) override {}
    bool checkRepeatedValue(long) override { return true; }
    QString note() const override { return {}; }
    QString channel() const override { return {}; }
    QString velocity() const override { return {}; }
    MidiTimeCode timeCode() const override { return {}; }
    QString timeCodeText() const override { return QStringLiteral("00:00:00.00"); }
    QString timeCodeRateName() const override { return {}; }

  private:
    bool wing_ = false;
    bool shift_ = false;
};

MidiService* registered = nullptr;

} // namespace

MidiService& midi() {
    static NoMidi none;
    return registered ? *registered : none;
}

void registerMidi(MidiService* service) {
    registered = service;
}

} // namespace services

namespace seams {
MidiReceivers& midiReceivers() {
    static MidiReceivers r;
    return r;
}
} // namespace seams
