#pragma once
// The console's MIDI, as the other areas call it: the device start-up, the
// control wing's lights and flags, the repeat filter of wing controls and the
// incoming time code. The show-control area registers the implementation once
// at start-up (installAllSeams); until then every call is answered by a
// service without devices.
//
// An incoming message is offered, in order, to the button automation's
// assignment dialog, the button screen, the palette window, the button
// screen's wing handler, the group submaster page and the console window,
// each through its own service; one that is absent does not take it.
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace services {

// The incoming time code position; rateCode 0..3 (24, 25, 30 drop-frame,
// 30 non-drop).
struct MidiTimeCode {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    int rateCode = 0;
};

class AbsentMidiService;

class MidiService {
  public:
    using Absent = AbsentMidiService;
    static constexpr const char* serviceName = "show control (MIDI)";
    virtual ~MidiService() = default;

    // Closes every slot, lists the devices and opens each input device in its
    // own slot, with the control wing's output where one is attached. The
    // preferences, the hardware re-detect command and a device that came or
    // went call it again.
    virtual void initMidi() = 0;
    // Stops and closes every input and output slot.
    virtual void closeMidi() = 0;
    // "Disable MIDI Input" followed by the input devices, as last listed.
    virtual QStringList deviceList() const = 0;
    // The input device with this index (0-based among the machine's inputs)
    // in the first input slot, for the scheduler's time code; false when it
    // does not open.
    virtual bool openTimeCodeInput(int index) = 0;
    // Closes the first input slot.
    virtual void closeTimeCodeInput() = 0;
    // The machine's MIDI input devices, listed now.
    virtual QStringList inputDevices() const = 0;

    // A control wing is attached (the top bar's wing flag).
    virtual bool quillonControlWing() const = 0;
    virtual void setQuillonControlWing(bool on) = 0;
    // The wing's shift note is held.
    virtual bool midiShiftHeld() const = 0;
    virtual void setMidiShiftHeld(bool on) = 0;

    // Lights or clears a wing button: only channel 1, only with a wing.
    virtual void sendWingNoteOn(int channel, int note, int velocity) = 0;
    virtual void sendWingNoteOff(int channel, int note, int velocity) = 0;
    // True for the first two messages of a run from one control, false for
    // the third (the caller acts then), and so on.
    virtual bool checkRepeatedValue(long value) = 0;

    // One tap of the beat detector's tap tempo (BeatDetect.cmdBPM_Click).
    virtual void tapTempo() = 0;

    // The last decoded message (after remapping), as decimal texts.
    virtual QString note() const = 0;
    virtual QString channel() const = 0;
    virtual QString velocity() const = 0;

    virtual MidiTimeCode timeCode() const = 0;
    // "hh:mm:ss.ff" of timeCode().
    virtual QString timeCodeText() const = 0;
    // The rate name of the last frame that followed a loss of order.
    virtual QString timeCodeRateName() const = 0;
};

// The console without MIDI: no devices, nothing sent; it still keeps the
// wing and shift flags others set.
class AbsentMidiService : public MidiService {
  public:
    void initMidi() override {}
    void closeMidi() override {}
    QStringList deviceList() const override { return {QStringLiteral("Disable MIDI Input")}; }
    bool openTimeCodeInput(int index) override {
        (void)index;
        return false;
    }
    void closeTimeCodeInput() override {}
    QStringList inputDevices() const override { return {}; }
    bool quillonControlWing() const override { return wing_; }
    void setQuillonControlWing(bool on) override { wing_ = on; }
    bool midiShiftHeld() const override { return shift_; }
    void setMidiShiftHeld(bool on) override { shift_ = on; }
    void sendWingNoteOn(int channel, int note, int velocity) override {
        (void)channel, (void)note, (void)velocity;
    }
    void sendWingNoteOff(int channel, int note, int velocity) override {
        (void)channel, (void)note, (void)velocity;
    }
    bool checkRepeatedValue(long value) override {
        (void)value;
        return true;
    }
    void tapTempo() override {}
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

// The registered service, or one without devices.
inline MidiService& midi() {
    return get<MidiService>();
}

} // namespace services
