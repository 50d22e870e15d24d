#pragma once
// The console's reading of MIDI messages, without devices: a message word
// decoded into note, channel and velocity texts (the message kind folded into
// the channel number), the short-message packing, the per-device map files,
// the repeat filter of wing controls and which output serves a wing.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace showcontrol {

// Status byte in bits 0-7, first data byte in bits 8-15, second in 16-23.
uint32_t midiWord(const uint8_t* bytes, size_t count);
uint32_t packShortMessage(int velocity, int note, int status);

struct MidiInput {
    QString note;
    QString channel;
    QString velocity;
};
// Note on and off give channels 1-16 (off with velocity "0"), key pressure
// 17-32, controllers 33-48, program change 49-64, channel pressure 65-80,
// pitch bend 81-96, system messages 97-112.
MidiInput decodeMidiWord(uint32_t word);

// The map file of a device: <program folder>/midiMaps/<name>.ini, the name
// made one file-name component (separators and control characters become
// '_'). Empty when there is no such file or the name cannot name one.
QString midiMapFile(const QString& deviceName);
// Replaces note and channel by the map's "note" and "channel" of the section
// "<note>,<channel>"; a missing file, section or key keeps the value.
void remapMidi(const QString& mapFile, MidiInput& message);

// Of the outputs, the one that lights the wing whose input this is: the
// output of the same client, when the client is a control wing. Empty when
// the input is no wing or its output is not listed.
QString wingOutputFor(const QString& input, const QStringList& outputs);

// Wing controls act on every third message of a run: the first two calls
// with a value return true, the third false, and the count starts again. A
// different value changes only the remembered value.
class RepeatFilter {
  public:
    bool checkRepeatedValue(long value);

  private:
    long last_ = 0;
    long count_ = 0;
};

} // namespace showcontrol
