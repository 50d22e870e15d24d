#pragma once
// The console's MIDI service: ten input slots, the wing's output in output
// slot 1, the hand-over of every message from the driver's thread to the
// user-interface thread in arrival order, its decode, the device's own map,
// the handler chain, the wing echo and the deferred GO 10 ms later.
#include "core/MidiService.h"
#include "platform/MidiPort.h"
#include "showcontrol/MidiMessages.h"
#include "showcontrol/MidiTimeCodeDecoder.h"

#include <QObject>
#include <array>
#include <list>
#include <memory>
#include <vector>

namespace platform {
class Timer;
}

namespace showcontrol {

class MIDIEngine : public QObject, public services::MidiService {
    Q_OBJECT
  public:
    static constexpr int kSlots = 10;
    static inline const QString kDisable = QStringLiteral("Disable MIDI Input");

    MIDIEngine();
    ~MIDIEngine() override;
    // The one the program registers.
    static MIDIEngine& instance();

    void initMidi() override;
    void closeMidi() override;
    QStringList deviceList() const override { return cmbMidiList_; }
    bool quillonControlWing() const override { return QuillonControlWing_; }
    void setQuillonControlWing(bool on) override { QuillonControlWing_ = on; }
    bool midiShiftHeld() const override { return midiShiftHeld_; }
    void setMidiShiftHeld(bool on) override { midiShiftHeld_ = on; }
    void sendWingNoteOn(int channel, int note, int velocity) override;
    void sendWingNoteOff(int channel, int note, int velocity) override;
    bool checkRepeatedValue(long value) override { return repeat_.checkRepeatedValue(value); }
    QString note() const override { return note_; }
    QString channel() const override { return channel_; }
    QString velocity() const override { return velocity_; }
    services::MidiTimeCode timeCode() const override { return timeCode_.position(); }
    QString timeCodeText() const override;
    // A tap on the beat detector's tempo.
    void tapTempo() override;
    bool openTimeCodeInput(int index) override;
    void closeTimeCodeInput() override;
    QStringList inputDevices() const override;
    QString timeCodeRateName() const override { return timeCode_.rateName(); }

    // The device in input slot k (1..10); empty when the slot is closed.
    QString inputSlotDevice(int slot) const;
    QString wingOutputDevice() const { return wingOutName_; }
    // The stored device name of slot k in zlc.ini.
    static QString slotSection(int slot);

    // One message as it is handled on the user-interface thread: decode, the
    // device's map, the deferred GO, the chain and the wing echo.
    void decodeMidiInput(const std::vector<uint8_t>& bytes, const QString& mapFile);
    // The top bar's own wing handler, last in the chain.
    bool recieveMidiNote(const QString& channel, const QString& note, const QString& velocity);

  private:
    void openSlot(int slot, const QString& device, const QString& mapFile);
    void dispatchMidiNote(MidiInput m, const std::vector<uint8_t>& received);
    void sendWingNote(int statusBase, int channel, int note, int velocity);
    void showTimeCode();

    struct Slot {
        QString device;
        std::unique_ptr<platform::MidiInPort> port;
    };
    std::array<Slot, kSlots> in_;
    std::unique_ptr<platform::MidiOutPort> wingOut_;
    QString wingOutName_;
    QStringList cmbMidiList_{kDisable};
    bool QuillonControlWing_ = false;
    bool midiShiftHeld_ = false;
    QString note_, channel_, velocity_;
    RepeatFilter repeat_;
    MidiTimeCodeDecoder timeCode_;
    // One one-shot GO timer per message, each with that message's texts.
    struct GoTimer {
        std::unique_ptr<platform::Timer> timer;
        bool done = false;
    };
    std::list<GoTimer> goTimers_;
};

} // namespace showcontrol
