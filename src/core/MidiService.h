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

// Its own bodies are the console without MIDI: no devices, nothing sent;
// it still keeps the wing and shift flags others set.
class MidiService {
  public:
    static constexpr const char* serviceName = "show control (MIDI)";
    virtual ~MidiService() = default;

    // Closes every slot, lists the devices and opens each input device in its
    // own slot, with the control wing's output where one is attached. The
    // preferences, the hardware re-detect command and a device that came or
    // went call it again.
    virtual void initMidi() { absent(serviceName); }
    // Stops and closes every input and output slot.
    virtual void closeMidi() { absent(serviceName); }
    // "Disable MIDI Input" followed by the input devices, as last listed.
    virtual QStringList deviceList() const { return {QStringLiteral("Disable MIDI Input")}; }
    // The input device with this index (0-based among the machine's inputs)
    // in the first input slot, for the scheduler's time code; false when it
    // does not open.
    virtual bool openTimeCodeInput(int index) {
        (void)index;
        absent(serviceName);
        return false;
    }
    // Closes the first input slot.
    virtual void closeTimeCodeInput() { absent(serviceName); }
    // The machine's MIDI input devices, listed now.
    virtual QStringList inputDevices() const { return {}; }

    // A control wing is attached (the top bar's wing flag).
    virtual bool quillonControlWing() const { return wing_; }
    virtual void setQuillonControlWing(bool on) { wing_ = on; }
    // The wing's shift note is held.
    virtual bool midiShiftHeld() const { return shift_; }
    virtual void setMidiShiftHeld(bool on) { shift_ = on; }

    // Lights or clears a wing button: only channel 1, only with a wing.
    virtual void sendWingNoteOn(int channel, int note, int velocity) {
        (void)channel, (void)note, (void)velocity;
    }
    virtual void sendWingNoteOff(int channel, int note, int velocity) {
        (void)channel, (void)note, (void)velocity;
    }
    // True for the first two messages of a run from one control, false for
    // the third (the caller acts then), and so on.
    virtual bool checkRepeatedValue(long value) {
        (void)value;
        return true;
    }

    // One tap of the beat detector's tap tempo (BeatDetect.cmdBPM_Click).
    virtual void tapTempo() { absent(serviceName); }

    // The last decoded message (after remapping), as decimal texts.
    virtual QString note() const { return {}; }
    virtual QString channel() const { return {}; }
    virtual QString velocity() const { return {}; }

    virtual MidiTimeCode timeCode() const { return {}; }
    // "hh:mm:ss.ff" of timeCode().
    virtual QString timeCodeText() const { return QStringLiteral("00:00:00.00"); }
    // The rate name of the last frame that followed a loss of order.
    virtual QString timeCodeRateName() const { return {}; }

  private:
    bool wing_ = false;
    bool shift_ = false;
};

// The registered service, or one without devices.
inline MidiService& midi() {
    return get<MidiService>();
}

} // namespace services
