#pragma once
// The quarter-frame decoder of incoming MIDI time code. Pieces are taken only
// in their order 0 to 7; a piece out of order drops the sequence until the
// next piece 0. decodeQuarterFrame runs on the driver's thread (inputs of
// several devices may call it at once); the position is published as one
// value, so a reader on any thread never sees a half-written field.
#include "core/MidiService.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace showcontrol {

class MidiTimeCodeDecoder {
  public:
    // word: the quarter-frame message (status 0xF1 in bits 0-7, data in 8-15).
    void decodeQuarterFrame(uint32_t word);
    services::MidiTimeCode position() const;
    // Empty until the first complete frame after a loss of order.
    QString rateName() const;

    static QString rateNameOf(int rateCode);
    // hh:mm:ss.ff, each at least two digits.
    static QString displayText(const services::MidiTimeCode& tc);

  private:
    void publish();
    std::mutex decoding_;
    int expected_ = 0; // the piece expected next, times 16
    int nibble_ = 0;
    bool resync_ = false;
    services::MidiTimeCode fields_;
    std::atomic<uint64_t> published_{0};
    std::atomic<int> rateName_{-1};
};

} // namespace showcontrol
