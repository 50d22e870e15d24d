#pragma once
// The sequence file (.ZSQ): a flat run of 608-byte little-endian records,
// numbered from 1, with no header. With S steps and U universes the file holds,
// in order: for each universe the S step value records and the universe's
// trailer; then the S step timing records; then one closing record (the last
// trailer with zero levels). Record kinds are known only by their position.
//
// This header is the one place the layout lives: the playback's load, save and
// refresh use it, and so does every other part of the console that reads or
// rewrites saved sequences (the patch's move of fixture addresses, the console
// save of the current playback). Plain code, no playback state.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace platform {
class FieldReader;
}

namespace zsq {

constexpr int recordSize = 608;
constexpr int levelCount = 512;
constexpr int sceneNameWidth = 50;
constexpr int playbackTextWidth = 30;
constexpr int markerWidth = 12;
constexpr int commandWidth = 512;
// A step timing record counts only when its marker holds exactly these twelve
// characters (the word is cut on purpose).
inline constexpr char stepMarker[] = "IsNewSequenc";

// The main record: a step value record, a universe trailer or the closing
// record. Text fields are kept as their exact stored bytes so that a record
// read and written again is byte-identical; a field the writer never set
// holds zero bytes.
struct SequenceRecord {
    std::array<uint8_t, levelCount> levelBytes{}; // levels, or the trailer's ownership mask (255)
    float sceneTime = 0;                          // trailer: fade-from-current fade-up seconds
    int16_t stepCount = 0;
    QByteArray sceneName = QByteArray(sceneNameWidth, '\0'); // trailer: fade-down seconds as text
    int16_t trailerFlag = 0;                                 // -1 in trailers (0 from some writers)
    int16_t fadeFlag = 0;
    int16_t motionFadeFlag = 0;
    int32_t universeTotal = 0;
    QByteArray playbackText = QByteArray(playbackTextWidth, '\0'); // preferred playback, or trigger text

    QString sceneNameText() const;    // as stored, blanks kept
    QString playbackTextText() const; // as stored
    void setSceneName(const QString& text);
    void setPlaybackText(const QString& text);
    bool isTrailer() const { return trailerFlag == -1; }
};

// The step timing record, one per step.
struct StepRecord {
    float fadeUpTime = 0;
    float fadeDownTime = 0;
    float delayUpTime = 0;
    float delayDownTime = 0;
    float followTime = 0;
    int32_t nextScene = 0;
    int16_t spareFlag = 0;
    int16_t waitFlag = 0;
    QByteArray marker = QByteArray(markerWidth, '\0');
    QByteArray commandText = QByteArray(commandWidth, '\0');

    bool hasMarker() const;
    void setMarker();
    QString command() const; // trimmed of blanks, as readers take it
    void setCommand(const QString& text);
};

QByteArray encode(const SequenceRecord& r);
QByteArray encode(const StepRecord& r);
// Both read exactly one record (608 bytes) at the reader's position; a record
// cut short by the end of the data raises ErrInputPastEnd and consumes nothing.
SequenceRecord readSequenceRecord(platform::FieldReader& in);
StepRecord readStepRecord(platform::FieldReader& in);

// Record numbers (from 1) for S steps and U universes; u and s count from 1.
constexpr long stepValueRecord(long S, long u, long s) {
    return (u - 1) * (S + 1) + s;
}
constexpr long trailerRecord(long S, long u) {
    return u * (S + 1);
}
constexpr long stepTimingRecord(long S, long U, long s) {
    return U * (S + 1) + s;
}
constexpr long closingRecord(long S, long U) {
    return U * (S + 1) + S + 1;
}
constexpr long recordCount(long S, long U) {
    return closingRecord(S, U);
}
constexpr qint64 recordOffset(long n) {
    return qint64(n - 1) * recordSize;
}
// Byte offset of channel i (1..512) of universe u in step s.
constexpr qint64 levelOffset(long S, long u, long s, long i) {
    return recordOffset(stepValueRecord(S, u, s)) + (i - 1);
}
// Byte offset of the last trailer's trigger text.
constexpr qint64 triggerTextOffset(long S, long U) {
    return recordOffset(trailerRecord(S, U)) + 578;
}

// The number of the last record of a file of `length` bytes: length / 608,
// halves to even.
long lastRecordNumber(qint64 length);

// The largest file the format describes for a show the console can hold:
// 32767 steps (the step count is 16-bit) over 63 universes (the channel
// numbers are 16-bit), plus the part of a record that the record count rounds
// away. Nothing larger is read.
constexpr long maxStepCount = 32767;
constexpr long maxUniverseCount = 63;
constexpr qint64 maxFileBytes =
    recordOffset(recordCount(maxStepCount, maxUniverseCount)) + recordSize + (recordSize / 2 - 1);
// The whole file, refused with ErrBadFormat before anything is read when it
// is larger than maxFileBytes (file errors as platform::readWholeFile).
QByteArray readFile(const QString& path);
// Reads the file ahead into the cache readFile answers from.
void warmFile(const QString& path);

// What a reader needs before it changes anything: the step count of record 1
// and the universe total of the last record, checked against the data.
struct Counts {
    long steps = 0;     // S, from record 1
    long universes = 0; // U, from the last record (0 or less: no universe block)
    long records = 0;   // the last record's number
};
// Raises ErrBadFormat for data that is not a sequence file: empty, a last
// record cut short, a last record that is no trailer (its flag neither -1
// nor the 0 some writers leave there, or no universe total), a negative step
// count, or fewer records than the universe blocks that will be read (the
// first `universesToRead`; -1 for all).
Counts checkCounts(const QByteArray& data, long universesToRead = -1);

// The fade-down text of trailers: the shortest decimal text of the float with
// at most 7 significant digits, point as separator ("2.5", "0").
QString fadeDownText(float seconds);
// The number read back from such a text: blanks trimmed, its leading number.
// A number no float holds (beyond the double range included) raises
// ErrBadFormat: the file is not one the console can play.
float fadeDownFromText(const QString& text);
// A step time (seconds) as a playback takes it from a file: one that is no
// number or infinite is no time, 0; one shorter than a thousandth of a second
// (a damaged file's tiny floats, which the step's progress divides by) is a
// thousandth, of its sign, which any tick ends as it ends the tiny time.
float storedSeconds(float seconds);
// The trigger mode a trailer's text names: "true" 1, "false" 0 (without case),
// else its leading number rounded halves to even (empty: 0). The caller keeps
// the mode when the answer is not 0, 1 or 2; a whole number beyond 32 bits
// answers -1. A number beyond the double range raises ErrBadFormat.
long triggerFromText(const QString& text);

} // namespace zsq
