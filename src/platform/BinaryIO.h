#pragma once
// Little-endian fixed fields, the layout of every binary file of the console
// (shows, sequences, profiles). Booleans are 16-bit -1/0; text is Windows-1252.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

class FieldWriter {
  public:
    QByteArray bytes;

    // Values outside the field's range raise ErrOverflow and write nothing.
    void i8(int v);
    void u8(int v);
    void i16(int v);
    void u16(int v);
    void i32(qint64 v);
    void f32(float v);
    void f64(double v);
    void boolFlag(bool v);
    // Exactly `width` bytes: cut to width, padded with blanks.
    void fixedText(const QString& text, int width);
    // A 16-bit byte count, then the bytes; longer than 65535 bytes is ErrOverflow.
    void varText(const QString& text);
    void raw(const QByteArray& data);
    qint64 pos() const { return bytes.size(); }
};

class FieldReader {
  public:
    explicit FieldReader(const QByteArray& data);

    // A read past the end raises ErrInputPastEnd and consumes nothing.
    int i8();
    int u8();
    int i16();
    int u16();
    qint32 i32();
    float f32();
    double f64();
    bool boolFlag();              // non-zero is true
    QString fixedText(int width); // as stored, not trimmed
    QString varText();
    QByteArray raw(qint64 n);
    void skip(qint64 n);
    void seek(qint64 pos); // 0..size, else ErrInputPastEnd
    qint64 pos() const { return pos_; }
    qint64 size() const { return data_.size(); }
    qint64 remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const QByteArray& data() const { return data_; }
    // Raises ErrInputPastEnd unless n more bytes are there; a reader calls it
    // with count * record size before it allocates for the records.
    void requireRemaining(qint64 n) const;

  private:
    const char* take(qint64 n);
    QByteArray data_;
    qint64 pos_ = 0;
};

} // namespace platform
