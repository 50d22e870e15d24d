#pragma once
// The console's MIDI, as the other areas call it: the device start-up, the
// control wing's lights and flags, the repeat filter of wing controls and the
// incoming time code. The show-control area registers the implementation once
// at start-up (installAllSeams); until then every call is answered by a
// service without devices.
//
// MidiReceivers are the windows that incoming messages are offered to. Each
// window installs its entry when it is built; an entry nobody installed does
// not take the message.
#include "core/Services.h"

#include <QString>
#include <QStringList>
#include <functional>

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

namespace seams {

// Windows that take incoming MIDI, in the order they are offered a message.
// Texts are decimal; a handler returns true when it used the message.
struct MidiReceivers {
    // Shortcut assignment dialog: offered every message while it is visible;
    // may change the copies the later handlers see; never stops the chain.
    std::function<bool()> assignDialogVisible;
    std::function<void(QString& note, QString& channel, QString& velocity)> assignRecieveMidi;
    // Sequence button screen: MIDI shortcuts (empty sequence name).
    std::function<bool(const QString& note, const QString& channel, const QString& velocity,
                       const QString& sequence)>
        buttonsRecieveMidiNote;
    // Palette window's wing handler (channel first).
    std::function<bool(const QString& channel, const QString& note, const QString& velocity)>
        palettesRecieveMidiNote;
    // Sequence button screen: the wing's page buttons and group faders.
    std::function<bool(QString& note, QString& channel, QString& velocity)> buttonsRecieveMidiForWing;
    // Group submaster page: learned notes and controllers; and the deferred GO.
    std::function<bool(const QString& note, const QString& channel, const QString& velocity)>
        submastersRecieveMidiNote;
    std::function<bool(const QString& note, const QString& channel, const QString& velocity)>
        submastersRecieveMidiGO;
    // Console window: the wing and learned notes on the current playback.
    std::function<bool(const QString& note, const QString& channel, const QString& velocity)>
        mainRecieveMidiNote;
    // Top bar: what its own wing handler uses.
    std::function<bool()> programingMode;
    std::function<void()> cmdProgramingMode_Click;
    std::function<void(bool forward)> stepLayer;
    std::function<void(const QString& note)> switchLayers;
    // Where the time code is shown (the top bar's label, or the schedule
    // window's while it follows time code).
    std::function<void(const QString& text)> showTimeCode;
};
MidiReceivers& midiReceivers();

} // namespace seams
