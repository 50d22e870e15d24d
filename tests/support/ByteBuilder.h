#pragma once
// Files put together field by field for the format tests, without the
// console's own reader/writer: each test writes the bytes a format's table
// asks for and compares them with what the console reads or writes. Every
// field can be given a name, so a difference is reported by the field it
// falls in rather than by a bare offset.
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <map>

namespace testsupport {

class ByteBuilder {
  public:
    QByteArray bytes;

    qint64 pos() const { return bytes.size(); }

    // Names the field that starts at the current position.
    ByteBuilder& field(const QString& name) {
        names_[pos()] = name;
        return *this;
    }

    ByteBuilder& u8(unsigned v) { return little(v & 0xffu, 1); }
    ByteBuilder& i16(int v) { return little(uint64_t(uint16_t(int16_t(v))), 2); }
    ByteBuilder& i32(int64_t v) { return little(uint64_t(uint32_t(int32_t(v))), 4); }
    ByteBuilder& f32(float v) { return little(std::bit_cast<uint32_t>(v), 4); }
    ByteBuilder& flag(bool v) { return i16(v ? -1 : 0); }
    ByteBuilder& zeros(qint64 n) { return raw(QByteArray(qsizetype(n), '\0')); }
    ByteBuilder& raw(const QByteArray& b) {
        bytes += b;
        return *this;
    }
    // Exactly `width` bytes: cut, or filled up with `pad`.
    ByteBuilder& fixed(const QByteArray& text, int width, char pad = ' ') {
        QByteArray b = text.left(width);
        b.append(QByteArray(width - b.size(), pad));
        return raw(b);
    }
    // A 16-bit byte count, then the characters.
    ByteBuilder& text(const QByteArray& t) {
        little(uint64_t(t.size()), 2);
        return raw(t);
    }

    // The name of the field that holds `offset` ("" before the first name).
    QString fieldAt(qint64 offset) const {
        auto it = names_.upper_bound(offset);
        if (it == names_.begin()) return QString();
        --it;
        return QStringLiteral("%1 (+%2)").arg(it->second).arg(offset - it->first);
    }

    // "" when `other` holds exactly these bytes; else where they first differ.
    QString differenceFrom(const QByteArray& other) const {
        const qint64 n = std::min<qint64>(bytes.size(), other.size());
        for (qint64 i = 0; i < n; ++i)
            if (bytes[i] != other[i])
                return QStringLiteral("byte %1 in %2: expected 0x%3, found 0x%4")
                    .arg(i)
                    .arg(fieldAt(i))
                    .arg(quint8(bytes[i]), 2, 16, QLatin1Char('0'))
                    .arg(quint8(other[i]), 2, 16, QLatin1Char('0'));
        if (bytes.size() != other.size())
            return QStringLiteral("expected %1 bytes, found %2 (from byte %3 in %4)")
                .arg(bytes.size())
                .arg(other.size())
                .arg(n)
                .arg(fieldAt(n));
        return QString();
    }

  private:
    ByteBuilder& little(uint64_t v, int width) {
        for (int i = 0; i < width; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
        return *this;
    }
    std::map<qint64, QString> names_;
};

} // namespace testsupport
