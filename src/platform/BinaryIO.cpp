/*
 * Writes and reads little-endian binary fields in memory. FieldWriter appends to a byte array and
 * raises ErrOverflow for an integer outside its field's range. FieldReader moves a position
 * through its data, and each read checks the remaining length first, so a short file raises
 * ErrInputPastEnd. Text is stored as Windows-1252, either padded to a width or behind a 16-bit
 * length.
 */
#include "platform/BinaryIO.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <QtEndian>
#include <cstring>

namespace platform {

namespace {
[[noreturn]] void overflow(qint64 v, const char* field) {
    raise(ErrOverflow,
          QStringLiteral("Overflow: %1 does not fit a %2 field").arg(v).arg(QLatin1String(field)));
}

template <typename T> void put(QByteArray& bytes, T v) {
    // The bytes are turned to little-endian here, so the output is the same on any host.
    char buf[sizeof(T)];
    qToLittleEndian(v, buf);
    bytes.append(buf, sizeof(T));
}
} // namespace

void FieldWriter::i8(int v) {
    if (v < -128 || v > 127) overflow(v, "8-bit");
    bytes.append(char(qint8(v)));
}

void FieldWriter::u8(int v) {
    if (v < 0 || v > 255) overflow(v, "byte");
    bytes.append(char(quint8(v)));
}

void FieldWriter::i16(int v) {
    if (v < -32768 || v > 32767) overflow(v, "16-bit");
    put<qint16>(bytes, qint16(v));
}

void FieldWriter::u16(int v) {
    if (v < 0 || v > 65535) overflow(v, "unsigned 16-bit");
    put<quint16>(bytes, quint16(v));
}

void FieldWriter::i32(qint64 v) {
    if (v < INT32_MIN || v > INT32_MAX) overflow(v, "32-bit");
    put<qint32>(bytes, qint32(v));
}

void FieldWriter::f32(float v) {
    quint32 u;
    // Copies the bit pattern, so NaN and infinities are stored as they are, with no range check.
    std::memcpy(&u, &v, 4);
    put<quint32>(bytes, u);
}

void FieldWriter::f64(double v) {
    quint64 u;
    std::memcpy(&u, &v, 8);
    put<quint64>(bytes, u);
}

void FieldWriter::boolFlag(bool v) {
    // True is stored as -1, the bytes FF FF; the reader takes any nonzero value as true.
    put<qint16>(bytes, v ? -1 : 0);
}

void FieldWriter::fixedText(const QString& text, int width) {
    if (width <= 0) return;
    // Longer text is cut without an error; `abc` at width 5 gets two spaces.
    QByteArray b = toCp1252(text).left(width);
    b.append(QByteArray(width - b.size(), ' '));
    bytes.append(b);
}

void FieldWriter::varText(const QString& text) {
    const QByteArray b = toCp1252(text);
    // Counts encoded bytes, checked before anything is appended, so a refused text leaves no stray
    // length.
    if (b.size() > 65535) overflow(b.size(), "text length");
    put<quint16>(bytes, quint16(b.size()));
    bytes.append(b);
}

void FieldWriter::raw(const QByteArray& data) {
    bytes.append(data);
}

FieldReader::FieldReader(const QByteArray& data) : data_(data) {}

void FieldReader::requireRemaining(qint64 n) const {
    // A negative count is refused too, as it would move the position backwards.
    if (n < 0 || n > remaining())
        raise(ErrInputPastEnd, QStringLiteral("Input past end of file: %1 bytes needed at offset %2, %3 left")
                                   .arg(n)
                                   .arg(pos_)
                                   .arg(remaining()));
}

// Every read but varText's length goes through here; the position moves only after the check.
const char* FieldReader::take(qint64 n) {
    requireRemaining(n);
    const char* p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

int FieldReader::i8() {
    return qint8(*take(1));
}
int FieldReader::u8() {
    return quint8(*take(1));
}
int FieldReader::i16() {
    return qFromLittleEndian<qint16>(take(2));
}
int FieldReader::u16() {
    return qFromLittleEndian<quint16>(take(2));
}
qint32 FieldReader::i32() {
    return qFromLittleEndian<qint32>(take(4));
}

float FieldReader::f32() {
    const quint32 u = qFromLittleEndian<quint32>(take(4));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double FieldReader::f64() {
    const quint64 u = qFromLittleEndian<quint64>(take(8));
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

bool FieldReader::boolFlag() {
    return qFromLittleEndian<qint16>(take(2)) != 0;
}

QString FieldReader::fixedText(int width) {
    if (width <= 0) return QString();
    // The padding spaces are kept, so `abc` written at width 5 comes back with two spaces.
    return fromCp1252(QByteArray(take(width), width));
}

QString FieldReader::varText() {
    requireRemaining(2);
    const int n = qFromLittleEndian<quint16>(data_.constData() + pos_);
    // With a length of 10 and 4 bytes behind it, this raises while the position is still at the
    // length.
    requireRemaining(2 + qint64(n)); // nothing consumed when the text is cut short
    pos_ += 2;
    return fromCp1252(QByteArray(take(n), n));
}

QByteArray FieldReader::raw(qint64 n) {
    const char* p = take(n);
    return QByteArray(p, n);
}

void FieldReader::skip(qint64 n) {
    take(n);
}

void FieldReader::seek(qint64 pos) {
    // The offset just past the last byte is allowed; a read of one byte there raises.
    if (pos < 0 || pos > data_.size())
        raise(ErrInputPastEnd,
              QStringLiteral("Input past end of file: offset %1 of %2 bytes").arg(pos).arg(data_.size()));
    pos_ = pos;
}

} // namespace platform
