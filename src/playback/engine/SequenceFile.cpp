#include "playback/engine/SequenceFile.h"

#include "platform/BinaryIO.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/FileStamp.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace zsq {

namespace {

QByteArray padded(const QString& text, int width) {
    QByteArray b = platform::toCp1252(text).left(width);
    b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// A stored field of exactly `width` bytes (anything else is a programming slip
// of the caller, so it is fitted rather than written misaligned).
QByteArray fitted(const QByteArray& b, int width) {
    if (b.size() == width) return b;
    QByteArray out = b.left(width);
    out.append(QByteArray(width - out.size(), '\0'));
    return out;
}

[[noreturn]] void notRecognized(const QString& why) {
    platform::raise(platform::ErrBadFormat, QStringLiteral("Not a sequence file: ") + why);
}

// The leading number of a stored text; one beyond the double range makes the
// file one the console cannot play, reported as a file that is not a sequence.
double numberOf(const QString& text, const char* field) {
    try {
        return platform::val(text);
    } catch (const platform::Error& e) {
        if (e.number() != platform::ErrOverflow) throw;
        notRecognized(QStringLiteral("the %1 \"%2\" is out of range").arg(QLatin1String(field), text));
    }
}

} // namespace

QString SequenceRecord::sceneNameText() const {
    return platform::fromCp1252(sceneName);
}

QString SequenceRecord::playbackTextText() const {
    return platform::fromCp1252(playbackText);
}

void SequenceRecord::setSceneName(const QString& text) {
    sceneName = padded(text, sceneNameWidth);
}

void SequenceRecord::setPlaybackText(const QString& text) {
    playbackText = padded(text, playbackTextWidth);
}

bool StepRecord::hasMarker() const {
    return marker.size() == markerWidth && std::memcmp(marker.constData(), stepMarker, markerWidth) == 0;
}

void StepRecord::setMarker() {
    marker = QByteArray(stepMarker, markerWidth);
}

QString StepRecord::command() const {
    return platform::fromCp1252(commandText).trimmed();
}

void StepRecord::setCommand(const QString& text) {
    commandText = padded(text, commandWidth);
}

QByteArray encode(const SequenceRecord& r) {
    platform::FieldWriter w;
    w.bytes.reserve(recordSize);
    w.raw(QByteArray(reinterpret_cast<const char*>(r.levelBytes.data()), levelCount));
    w.f32(r.sceneTime);
    w.i16(r.stepCount);
    w.raw(fitted(r.sceneName, sceneNameWidth));
    w.i16(r.trailerFlag);
    w.i16(r.fadeFlag);
    w.i16(r.motionFadeFlag);
    w.i32(r.universeTotal);
    w.raw(fitted(r.playbackText, playbackTextWidth));
    return w.bytes;
}

QByteArray encode(const StepRecord& r) {
    platform::FieldWriter w;
    w.bytes.reserve(recordSize);
    w.f32(r.fadeUpTime);
    w.f32(r.fadeDownTime);
    w.f32(r.delayUpTime);
    w.f32(r.delayDownTime);
    w.f32(r.followTime);
    w.i32(0);
    w.i32(r.nextScene);
    w.i16(r.spareFlag);
    w.i32(0);
    w.i16(r.waitFlag);
    w.raw(fitted(r.marker, markerWidth));
    w.raw(QByteArray(18 + 18 + 4 + 4 + 4, '\0'));
    w.raw(fitted(r.commandText, commandWidth));
    return w.bytes;
}

SequenceRecord readSequenceRecord(platform::FieldReader& in) {
    in.requireRemaining(recordSize);
    SequenceRecord r;
    const QByteArray levels = in.raw(levelCount);
    std::memcpy(r.levelBytes.data(), levels.constData(), levelCount);
    r.sceneTime = in.f32();
    r.stepCount = static_cast<int16_t>(in.i16());
    r.sceneName = in.raw(sceneNameWidth);
    r.trailerFlag = static_cast<int16_t>(in.i16());
    r.fadeFlag = static_cast<int16_t>(in.i16());
    r.motionFadeFlag = static_cast<int16_t>(in.i16());
    r.universeTotal = in.i32();
    r.playbackText = in.raw(playbackTextWidth);
    return r;
}

StepRecord readStepRecord(platform::FieldReader& in) {
    in.requireRemaining(recordSize);
    StepRecord r;
    r.fadeUpTime = in.f32();
    r.fadeDownTime = in.f32();
    r.delayUpTime = in.f32();
    r.delayDownTime = in.f32();
    r.followTime = in.f32();
    in.skip(4);
    r.nextScene = in.i32();
    r.spareFlag = static_cast<int16_t>(in.i16());
    in.skip(4);
    r.waitFlag = static_cast<int16_t>(in.i16());
    r.marker = in.raw(markerWidth);
    in.skip(18 + 18 + 4 + 4 + 4);
    r.commandText = in.raw(commandWidth);
    return r;
}

long lastRecordNumber(qint64 length) {
    return static_cast<long>(platform::roundHalfEven(double(length) / recordSize));
}

QByteArray readFile(const QString& path) {
    // A button press loads its sequence on the tick's thread: a file that
    // did not change since its page opened is not read again.
    return platform::readWholeFileCached(path, maxFileBytes);
}

void warmFile(const QString& path) {
    platform::warmFileCache(path, maxFileBytes);
}

Counts checkCounts(const QByteArray& data, long universesToRead) {
    if (data.isEmpty()) notRecognized(QStringLiteral("the file is empty"));
    Counts c;
    c.records = lastRecordNumber(data.size());
    // The last record is read whole; a file shorter than half a record has none.
    if (c.records < 1 || recordOffset(c.records) + recordSize > data.size())
        notRecognized(QStringLiteral("the file's length is not a whole number of records"));
    platform::FieldReader in(data);
    in.seek(recordOffset(c.records));
    const SequenceRecord last = readSequenceRecord(in);
    // Every writer ends the file with the last trailer's fields, its flag -1
    // or 0 as the writer left it; a file cut anywhere else ends in a step
    // record, whose bytes there are a command text or zeros.
    if ((last.trailerFlag != -1 && last.trailerFlag != 0) || last.universeTotal < 1)
        notRecognized(QStringLiteral("the file does not end with a universe trailer"));
    c.universes = last.universeTotal;
    in.seek(0);
    c.steps = readSequenceRecord(in).stepCount;
    if (c.steps < 0) notRecognized(QStringLiteral("the step count is negative"));
    long blocks = c.universes;
    if (universesToRead >= 0 && universesToRead < blocks) blocks = universesToRead;
    if (double(blocks) * double(c.steps + 1) > double(c.records))
        notRecognized(QStringLiteral("the file holds fewer records than its steps and universes need"));
    return c;
}

QString fadeDownText(float seconds) {
    return platform::numberTextF(seconds);
}

float fadeDownFromText(const QString& text) {
    const QString t = text.trimmed();
    const double v = numberOf(t, "fade-down time");
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        notRecognized(QStringLiteral("the fade-down time \"%1\" is out of range").arg(t));
    return static_cast<float>(v);
}

float storedSeconds(float seconds) {
    constexpr float shortest = 0.001f;
    if (!std::isfinite(seconds)) return 0.0f;
    if (seconds != 0.0f && std::fabs(seconds) < shortest) return std::copysign(shortest, seconds);
    return seconds;
}

long triggerFromText(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true")) return 1;
    if (t == QLatin1String("false")) return 0;
    const double v = platform::roundHalfEven(numberOf(t, "trigger mode"));
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return -1;
    return static_cast<long>(v);
}

} // namespace zsq
