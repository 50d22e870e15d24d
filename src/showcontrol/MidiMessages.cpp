/*
 * Translates between MIDI bytes and the note, channel and velocity texts the console works with. A
 * message is packed into one word, decoded, and then optionally renumbered through the device's
 * map file. The functions hold no state; only the repeat filter remembers earlier calls.
 */
#include "showcontrol/MidiMessages.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/MidiPort.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace showcontrol {

uint32_t midiWord(const uint8_t* bytes, size_t count) {
    uint32_t word = 0;
    // Bytes past the third are dropped and absent ones read as 0: 90 3C 64 gives 0x643C90.
    for (size_t i = 0; i < count && i < 3; ++i)
        word |= uint32_t(bytes[i]) << (8 * i);
    return word;
}

uint32_t packShortMessage(int velocity, int note, int status) {
    return uint32_t(velocity) * 65536u + uint32_t(note) * 256u + uint32_t(status);
}

MidiInput decodeMidiWord(uint32_t word) {
    const int status = int(word & 0xFF);
    const int first = int((word >> 8) & 0xFF);
    const int second = int((word >> 16) & 0xFF);
    // Subtracting the base leaves a number from 1 up. Status 0x91 is 145 - 143 = channel 2, 0xB0
    // gives 33, and 0x80 is 128 - 127 = 1. A status below 0x80 ends up as channel 1.
    int base = status - 1;
    bool velocityFromData = false;
    if (status >= 0x90) {
        base = 143;
        velocityFromData = true;
    } else if (status >= 0x80) {
        base = 127;
    }
    MidiInput m;
    m.channel = QString::number(status - base);
    m.note = QString::number(first);
    m.velocity = velocityFromData ? QString::number(second) : QStringLiteral("0");
    return m;
}

QString midiMapFile(const QString& deviceName) {
    QString component = deviceName;
    for (QChar& c : component)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (!platform::isSafeName(component)) return {};
    try {
        const QString path = platform::findCaseInsensitive(platform::resolveInside(
            platform::inProgramFolder(QStringLiteral("midiMaps")), component + QStringLiteral(".ini")));
        return QFileInfo(path).isFile() ? path : QString();
    } catch (const platform::Error&) {
        return {};
    }
}

void remapMidi(const QString& mapFile, MidiInput& message) {
    if (mapFile.isEmpty()) return;
    // Built before either text is replaced, so both lookups use the pair as received.
    const QString section = message.note.trimmed() + QLatin1Char(',') + message.channel.trimmed();
    message.note = miscGlobalFunctions::readIniValue(mapFile, section, QStringLiteral("note"), message.note);
    message.channel =
        miscGlobalFunctions::readIniValue(mapFile, section, QStringLiteral("channel"), message.channel);
}

QString wingOutputFor(const QString& input, const QStringList& outputs) {
    const QString client = platform::midiClientName(input);
    if (client != QLatin1String("Quillon Control Wing") && client != QLatin1String("USB Audio Device"))
        return {};
    for (const QString& out : outputs)
        if (platform::midiClientName(out) == client) return out;
    return {};
}

bool RepeatFilter::checkRepeatedValue(long value) {
    // A new value does not restart the count: 5, 5, 5 gives true, true, false, but after 5, 5, 7
    // the next 7 already returns false.
    if (value == last_ && count_ > 1) {
        last_ = value;
        count_ = 0;
        return false;
    }
    last_ = value;
    ++count_;
    return true;
}

} // namespace showcontrol
