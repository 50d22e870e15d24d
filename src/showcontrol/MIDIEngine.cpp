/*
 * Turns raw driver messages into console actions and feeds note data back to the wing. Each open
 * input slot has a callback that runs on the driver's thread: it decodes time code on the spot and
 * queues a copy of any other message to this object's thread. There decodeMidiInput applies the
 * device's map, arms a delayed GO and walks the handler chain until one handler takes the message.
 * Opening and closing ports, the wing output and the last note all live in one shared object, and
 * slot 1 doubles as the time code input.
 */
#include "showcontrol/MIDIEngine.h"
#include "core/services/AppShell.h"
#include "showcontrol/audio/BeatDetectService.h"

#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"

#include <QMetaObject>
#include <QPointer>

namespace showcontrol {

MIDIEngine::MIDIEngine() = default;

MIDIEngine::~MIDIEngine() {
    // Members are destroyed in reverse order of declaration, so timeCode_ would go before the
    // ports in in_, whose callbacks write to it. Resetting the ports here, while every member
    // still exists, avoids that order.
    closeMidi();
}

MIDIEngine& MIDIEngine::instance() {
    static MIDIEngine engine;
    return engine;
}

QString MIDIEngine::slotSection(int slot) {
    // Slot 1 carries no number: slot 1 gives "Midi Input Device" and slot 2 gives "Midi Input
    // Device2".
    return slot == 1 ? QStringLiteral("Midi Input Device") : QStringLiteral("Midi Input Device%1").arg(slot);
}

QString MIDIEngine::inputSlotDevice(int slot) const {
    // The port decides, not the name: openSlot stores the name before it opens, so an open that
    // throws can leave a name without a port.
    if (slot < 1 || slot > kSlots || !in_[size_t(slot - 1)].port) return {};
    return in_[size_t(slot - 1)].device;
}

// Releases ports and their names only. The wing flag, the device list, the last note and any GO
// still waiting on its timer stay as they are.
void MIDIEngine::closeMidi() {
    for (Slot& s : in_) {
        s.port.reset();
        s.device.clear();
    }
    wingOut_.reset();
    wingOutName_.clear();
}

void MIDIEngine::initMidi() {
    try {
        // Closed first, so the console's own ports are gone before listing.
        closeMidi();
        platform::MidiBackend& backend = platform::midiBackend();
        // Hooked up once, since initMidi runs again on each device change. The QPointer turns a
        // late notification into a no-op once the engine is gone.
        if (!backend.onDevicesChanged) {
            QPointer<MIDIEngine> self(this);
            backend.onDevicesChanged = [self] {
                if (self) self->initMidi();
            };
        }
        const QStringList inputs = backend.inputNames();
        // The "off" choice comes first, so device i of the backend's list stands at position i + 1
        // here.
        cmbMidiList_ = QStringList{kDisable} + inputs;

        const QString key = QStringLiteral("Device Name");
        // The operator turned input off: nothing is opened, and the choice
        // stays as it was stored.
        if (miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), slotSection(1), key,
                                              QString()) == kDisable)
            return;

        // Slots are filled by list position, at most ten, and the stored names are overwritten to
        // match. With three inputs, slots 1 to 3 are opened and the sections of slots 4 to 10 keep
        // their old text.
        for (int k = 1; k <= std::min<int>(kSlots, int(inputs.size())); ++k) {
            const QString& device = inputs[k - 1];
            // Each device's own map; one found means a wing is attached.
            const QString map = midiMapFile(device);
            if (!map.isEmpty()) QuillonControlWing_ = true;
            const QString wing = wingOutputFor(device, backend.outputNames());
            if (!wing.isEmpty()) {
                wingOut_ = backend.openOutput(wing);
                // The name is kept only with an open port, while the wing flag below is set even
                // if the output did not open. A later matching input replaces the output chosen
                // earlier.
                wingOutName_ = wingOut_ ? wing : QString();
                QuillonControlWing_ = true;
            }
            openSlot(k, device, map);
            miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), slotSection(k), key,
                                               device);
        }
    } catch (const std::exception& e) {
        // A throw ends the loop, but slots opened before it stay open.
        platform::notify(QString::fromUtf8(e.what()));
    }
}

QStringList MIDIEngine::inputDevices() const {
    try {
        return platform::midiBackend().inputNames();
    } catch (const std::exception&) {
        return {};
    }
}

// Takes over slot 1, so whatever initMidi opened there is closed, even when the zero-based index
// turns out to be out of range. The stored device name is not touched.
bool MIDIEngine::openTimeCodeInput(int index) {
    const QStringList inputs = inputDevices();
    closeTimeCodeInput();
    if (index < 0 || index >= inputs.size()) return false;
    try {
        openSlot(1, inputs[index], midiMapFile(inputs[index]));
    } catch (const std::exception&) {
        return false;
    }
    return bool(in_[0].port);
}

void MIDIEngine::closeTimeCodeInput() {
    in_[0].port.reset();
    in_[0].device.clear();
}

// The slot must be 1 to kSlots, as the index is not checked. The map path is captured by value, so
// each device's messages keep the map found when its slot was opened.
void MIDIEngine::openSlot(int slot, const QString& device, const QString& mapFile) {
    Slot& s = in_[size_t(slot - 1)];
    s.device = device;
    QPointer<MIDIEngine> self(this);
    // Driver thread: time code is decoded here; every other message goes to
    // the user-interface thread as a queued call, which keeps arrival order.
    s.port = platform::midiBackend().openInput(device,
                                               [this, self, mapFile](const uint8_t* bytes, size_t n, double) {
                                                   if (n == 0) return;
                                                   if (bytes[0] == 0xF1) {
                                                       timeCode_.decodeQuarterFrame(midiWord(bytes, n));
                                                       QMetaObject::invokeMethod(
                                                           this,
                                                           [self] {
                                                               if (self) self->showTimeCode();
                                                           },
                                                           Qt::QueuedConnection);
                                                       return;
                                                   }
                                                   // The queued call runs after this callback has
                                                   // returned, so it needs its own copy of the bytes.
                                                   std::vector<uint8_t> message(bytes, bytes + n);
                                                   QMetaObject::invokeMethod(
                                                       this,
                                                       [self, message = std::move(message), mapFile] {
                                                           if (self) self->decodeMidiInput(message, mapFile);
                                                       },
                                                       Qt::QueuedConnection);
                                               });
    if (!s.port) s.device.clear();
}

void MIDIEngine::decodeMidiInput(const std::vector<uint8_t>& bytes, const QString& mapFile) {
    // Finished timers are removed here and not in their own onTick, which would destroy the
    // function while it is running. Being a list, goTimers_ keeps the other entries in place, so
    // the reference each onTick holds stays valid.
    goTimers_.remove_if([](const GoTimer& t) { return t.done; });
    MidiInput m = decodeMidiWord(midiWord(bytes.data(), bytes.size()));
    remapMidi(mapFile, m);
    // The remembered texts are those after the map, not the ones the device sent.
    note_ = m.note;
    channel_ = m.channel;
    velocity_ = m.velocity;

    // The group page's GO is offered this message once more, after its chain.
    GoTimer& go = goTimers_.emplace_back();
    go.timer = std::make_unique<platform::Timer>();
    go.timer->setInterval(10);
    go.timer->onTick = [this, &go, m] {
        go.timer->setEnabled(false);
        services::playbackFrame().submastersRecieveMidiGO(m.note, m.channel, m.velocity);
        // Only now may a later message clear it away: the handler above can
        // open a dialog, whose event loop hands on further messages.
        go.done = true;
    };
    go.timer->setEnabled(true);

    dispatchMidiNote(m, bytes);
}

void MIDIEngine::dispatchMidiNote(MidiInput m, const std::vector<uint8_t>& received) {
    services::ButtonAutomation& automation = services::buttonAutomation();
    // An open assign dialog sees the message first but does not use it up; the chain below still
    // runs.
    if (automation.assignDialogVisible()) automation.assignRecieveMidi(m.note, m.channel, m.velocity);
    // Wrapped in a lambda so that a handler's return ends the chain but not the echo after it. The
    // palettes and the top bar take the channel before the note, unlike the others.
    [&] {
        services::ButtonScreen& buttons = services::buttonScreen();
        if (buttons.buttonsRecieveMidiNote(m.note, m.channel, m.velocity, QString())) return;
        if (services::paletteWindow().palettesRecieveMidiNote(m.channel, m.note, m.velocity)) return;
        if (buttons.buttonsRecieveMidiForWing(m.note, m.channel, m.velocity)) return;
        if (services::playbackFrame().submastersRecieveMidiNote(m.note, m.channel, m.velocity)) return;
        if (services::programmer().mainRecieveMidiNote(m.note, m.channel, m.velocity)) return;
        recieveMidiNote(m.channel, m.note, m.velocity);
    }();
    // The wing's own notes light its buttons: sent back as they came.
    const int note = m.note.trimmed().toInt();
    // The mapped note and channel decide (notes 33 to 95 on channel 1), yet the bytes sent are the
    // unmapped ones, because the wing knows its buttons by its own numbers.
    if (QuillonControlWing_ && m.channel.trimmed().toInt() == 1 && note > 32 && note < 96 && wingOut_)
        wingOut_->send(received);
}

bool MIDIEngine::recieveMidiNote(const QString& channel, const QString& note, const QString& velocity) {
    if (!QuillonControlWing_ || channel.trimmed().toInt() != 1 || velocity.trimmed().toInt() <= 0)
        return false;
    const int n = note.trimmed().toInt();
    if (n < 105 || n > 112) return false;
    services::AppShell& bar = services::appShell();
    const bool programming = bar.programingMode();
    const bool dual = bar.dualMode();
    // The layer keys need one of the two modes, so programming mode is entered first when neither
    // is on.
    if (!programming && !dual) bar.cmdProgramingMode_Click();
    // Note 105 passes false to stepLayer and 112 passes true; 106 to 111 go to switchLayers as
    // text. dispatchMidiNote ignores the result.
    if (n == 105 || n == 112) {
        bar.stepLayer(n == 112);
        return true;
    }
    bar.switchLayers(note);
    return false;
}

void MIDIEngine::sendWingNote(int statusBase, int channel, int note, int velocity) {
    if (channel != 1 || !QuillonControlWing_ || !wingOut_) return;
    // The masks keep the top bit clear, as MIDI data bytes require. Larger values wrap instead of
    // being clamped: 130 is sent as 2.
    wingOut_->send({uint8_t(statusBase + channel), uint8_t(note & 0x7F), uint8_t(velocity & 0x7F)});
}

void MIDIEngine::sendWingNoteOn(int channel, int note, int velocity) {
    sendWingNote(0x90, channel, note, velocity);
}

void MIDIEngine::sendWingNoteOff(int channel, int note, int velocity) {
    sendWingNote(0x80, channel, note, velocity);
}

void MIDIEngine::tapTempo() {
    BeatDetectService::service().detector().tap();
}

QString MIDIEngine::timeCodeText() const {
    return MidiTimeCodeDecoder::displayText(timeCode_.position());
}

// Reads the position when the queued call runs, so after a backlog several calls may show the
// same, newest time.
void MIDIEngine::showTimeCode() {
    services::appShell().showTimeCode(timeCodeText());
}

} // namespace showcontrol
