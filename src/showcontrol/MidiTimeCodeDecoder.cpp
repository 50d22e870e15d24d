/*
 * Rebuilds a time code position from eight quarter-frame pieces, each carrying four bits. Decoding
 * calls are serialised by a mutex, while readers take the result from atomics and never wait for
 * it. The rate name is published separately from the position.
 */
#include "showcontrol/MidiTimeCodeDecoder.h"

namespace showcontrol {

void MidiTimeCodeDecoder::decodeQuarterFrame(uint32_t word) {
    const int data = int((word >> 8) & 0xFFFF);
    const int piece = data & 0xF0;
    const int value = data & 0x0F;
    if (piece > 0x70) return;
    std::lock_guard lock(decoding_);
    // The piece that breaks the order is itself discarded, even if it is piece 0. When 3 is
    // expected and 0 arrives, the 1 to 7 that follow are dropped too, and decoding resumes at the
    // next 0.
    if (piece != expected_) {
        expected_ = 0;
        resync_ = true;
        return;
    }
    switch (piece >> 4) {
    case 1:
        fields_.frames = value * 16 + nibble_;
        break;
    case 3:
        // The low half came one piece earlier: 37 seconds is 0x25, so piece 2 leaves 5 in nibble_
        // and piece 3 brings 2, giving 2 * 16 + 5.
        fields_.seconds = value * 16 + nibble_;
        break;
    case 5:
        fields_.minutes = value * 16 + nibble_;
        break;
    case 7:
        // The last piece shares its bits: value 5 after nibble 7 gives hour 23 and rate code 2.
        fields_.hours = (value & 1) * 16 + nibble_;
        fields_.rateCode = (value & 6) / 2;
        if (resync_) {
            resync_ = false;
            rateName_.store(fields_.rateCode, std::memory_order_release);
        }
        break;
    default: // the even pieces carry the low nibble
        nibble_ = value;
        break;
    }
    expected_ = piece == 0x70 ? 0 : piece + 0x10;
    // Runs after each accepted piece, so partway through a sequence the position mixes new fields
    // with those of the previous one.
    publish();
}

void MidiTimeCodeDecoder::publish() {
    const uint64_t packed = uint64_t(uint8_t(fields_.hours)) << 32 |
                            uint64_t(uint8_t(fields_.minutes)) << 24 |
                            uint64_t(uint8_t(fields_.seconds)) << 16 |
                            uint64_t(uint8_t(fields_.frames)) << 8 | uint64_t(uint8_t(fields_.rateCode));
    published_.store(packed, std::memory_order_release);
}

services::MidiTimeCode MidiTimeCodeDecoder::position() const {
    const uint64_t p = published_.load(std::memory_order_acquire);
    services::MidiTimeCode tc;
    tc.hours = int((p >> 32) & 0xFF);
    tc.minutes = int((p >> 24) & 0xFF);
    tc.seconds = int((p >> 16) & 0xFF);
    tc.frames = int((p >> 8) & 0xFF);
    tc.rateCode = int(p & 0xFF);
    return tc;
}

QString MidiTimeCodeDecoder::rateName() const {
    const int code = rateName_.load(std::memory_order_acquire);
    return code < 0 ? QString() : rateNameOf(code);
}

QString MidiTimeCodeDecoder::rateNameOf(int rateCode) {
    switch (rateCode) {
    case 0:
        return QStringLiteral("SMPTE 24");
    case 1:
        return QStringLiteral("SMPTE 25");
    case 2:
        return QStringLiteral("SMPTE 30(Drop-Frame)");
    default:
        return QStringLiteral("SMPTE 30(Non-Drop)");
    }
}

QString MidiTimeCodeDecoder::displayText(const services::MidiTimeCode& tc) {
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(tc.hours) + QLatin1Char(':') + two(tc.minutes) + QLatin1Char(':') + two(tc.seconds) +
           QLatin1Char('.') + two(tc.frames);
}

} // namespace showcontrol
