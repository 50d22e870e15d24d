#pragma once
// The trigger rows of the DMX input window, their profile file (ZDI: one
// 358-byte record per row) and the pass that turns a changed input frame into
// patched channels and events.
#include "platform/Arr.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

struct DmxTriggerRow {
    // Event type, event to execute, threshold / start channel, channel / end
    // channel, playback / input start: the grid's five columns.
    std::array<QString, 5> cells;
};

namespace DmxInputProfileFile {
constexpr int kRecordSize = 358;
QByteArray encode(const std::vector<DmxTriggerRow>& rows);
// Rows as stored (texts trimmed). The row count of the first record is held
// to the records the file has; an empty or short file gives no rows.
std::vector<DmxTriggerRow> decode(const QByteArray& bytes);
// The largest file there can be: as many records as the 16-bit row count
// can name.
constexpr qint64 kMaxFileBytes = qint64(32767) * kRecordSize;
// Reads and decodes a file; one larger than kMaxFileBytes is refused with
// ErrBadFormat before anything of it is read.
std::vector<DmxTriggerRow> readFile(const QString& path);
} // namespace DmxInputProfileFile

// One evaluation pass over the rows; callEvent(eventName, playback, argument).
// Rows whose input channels lie outside 1..512, and rows with a number cell
// beyond the range of a whole number ("1e999" included), are skipped; their
// numbers (from 1) are returned.
using DmxEventCall = std::function<void(const QString&, const QString&, const QString&)>;
std::vector<int> evaluateDmxTriggers(const std::vector<DmxTriggerRow>& rows,
                                     const platform::Arr<long>& inputFrame, const DmxEventCall& callEvent);

// The frames differ in one of channels 1..512.
bool dmxFrameChanged(const platform::Arr<long>& a, const platform::Arr<long>& b);
