/*
 * Converts text to and from Windows-1252 character by character, with one table for 0x80..0x9F
 * serving both directions. The encoder and the check for unmappable characters share the reverse
 * lookup and treat surrogate pairs alike, so the check names the characters that the encoder would
 * turn into '?'.
 */
#include "platform/Codec1252.h"

namespace platform {

namespace {
// 0x80..0x9F; the undefined bytes keep their own value as code point.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t cp1252Char(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return high[byte - 0x80];
    return byte;
}

// Outside 0x80..0x9F code and character are equal, so only the table needs a search: U+20AC is at
// index 0 and gives 0x80. U+0080 itself is not in the table and gives -1.
int cp1252Code(char16_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i)
        if (high[i] == ch) return 0x80 + i;
    return -1;
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        const int code = cp1252Code(c.unicode());
        // A lone surrogate has no code either and ends here as one '?'.
        out.append(code < 0 ? '?' : char(code));
    }
    return out;
}

QString withoutCp1252(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A string, because a character outside the basic plane takes two units.
        QString ch(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ch.append(text.at(++i));
        else if (cp1252Code(c.unicode()) >= 0)
            continue;
        if (!out.contains(ch)) out += ch;
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(cp1252Char(static_cast<unsigned char>(bytes.at(i))));
    return out;
}

} // namespace platform
