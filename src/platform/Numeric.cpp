#include "platform/Numeric.h"

#include "platform/Error.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

double roundHalfEven(double v) {
    return std::nearbyint(v);
}

namespace {
[[noreturn]] void overflow(double v) {
    raise(ErrOverflow, QStringLiteral("Overflow: %1 is out of range").arg(numberText(v)));
}
} // namespace

qint16 toInt16(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) overflow(v);
    return qint16(r);
}

qint32 toInt32(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) overflow(v);
    return qint32(r);
}

int16_t checkedInt16(long long v) {
    if (v < -32768 || v > 32767) overflow(double(v));
    return int16_t(v);
}

uint8_t checkedByte(long long v) {
    if (v < 0 || v > 255) overflow(double(v));
    return uint8_t(v);
}

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// A radix literal after "&H"/"&O". Like the console's literals, a value that
// fits 16 bits is a 16-bit integer and one that fits 32 bits a 32-bit one, so
// "&HFFFF" and "&HFFFFFFFF" are both -1; larger values stay as they are.
double radixValue(const QString& t, qsizetype i, int radix) {
    quint64 v = 0;
    double big = -1; // the value once it no longer fits 32 bits
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (isBlank(c)) continue;
        const char16_t u = c.toUpper().unicode();
        const int d = (u >= u'0' && u <= u'9')                  ? u - u'0'
                      : (radix == 16 && u >= u'A' && u <= u'F') ? u - u'A' + 10
                                                                : -1;
        if (d < 0 || d >= radix) break;
        if (v == 0 && d == 0 && big < 0) continue; // leading zeros do not count
        if (big >= 0) {
            big = big * radix + d;
        } else {
            v = v * radix + d;
            if (v > 0xFFFFFFFFull) big = double(v);
        }
    }
    if (big >= 0) {
        // So many digits that not even a double holds them: the same overflow
        // as a decimal beyond the range.
        if (!std::isfinite(big))
            raise(ErrOverflow,
                  QStringLiteral("Overflow: %1 is out of range").arg(t.left(40) + QStringLiteral("...")));
        return big;
    }
    if (v <= 0xFFFF) return v > 0x7FFF ? double(qint64(v) - 0x10000) : double(v);
    return v > 0x7FFFFFFF ? double(qint64(v) - 0x100000000ll) : double(v);
}

// Scans a number from i. Returns the text that std::from_chars understands;
// `digits` says whether the mantissa had any digit; `end` is where it stopped.
std::string scanDecimal(const QString& t, qsizetype i, bool skipInner, bool* digits, qsizetype* end) {
    std::string s;
    *digits = false;
    auto skip = [&] {
        while (skipInner && i < t.size() && isBlank(t.at(i)))
            ++i;
    };
    skip();
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        if (t.at(i) == u'-') s += '-';
        ++i;
        skip();
    }
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (skipInner && isBlank(c)) continue;
        if (c >= u'0' && c <= u'9') {
            s += char(c.unicode());
            *digits = true;
        } else if (c == u'.' && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
    }
    if (*digits && i < t.size()) {
        const QChar e = t.at(i).toUpper();
        if (e == u'E' || e == u'D') {
            qsizetype j = i + 1;
            auto skipJ = [&] {
                while (skipInner && j < t.size() && isBlank(t.at(j)))
                    ++j;
            };
            skipJ();
            std::string ex = "e";
            if (j < t.size() && (t.at(j) == u'-' || t.at(j) == u'+')) {
                ex += char(t.at(j).unicode());
                ++j;
            }
            bool expDigits = false;
            for (; j < t.size(); ++j) {
                const QChar c = t.at(j);
                if (skipInner && isBlank(c)) continue;
                if (c < u'0' || c > u'9') break;
                ex += char(c.unicode());
                expDigits = true;
            }
            if (expDigits) {
                s += ex;
                i = j;
            }
        }
    }
    if (end) *end = i;
    return s;
}

double parseDecimal(const std::string& s) {
    std::string m = s;
    if (!m.empty() && m.back() == '.') m.pop_back();
    if (m.empty() || m == "-") return 0.0;
    if (m[0] == '.' || (m[0] == '-' && m.size() > 1 && m[1] == '.')) m.insert(m.begin() + (m[0] == '-' ? 1 : 0), '0');
    double v = 0;
    const auto r = std::from_chars(m.data(), m.data() + m.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is the console's overflow.
        const auto e = m.find('e');
        if (e != std::string::npos && m.find('-', e) != std::string::npos) return 0.0;
        raise(ErrOverflow, QStringLiteral("Overflow: %1 is out of range").arg(QString::fromStdString(s)));
    }
    return v;
}

} // namespace

double val(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i + 1 < text.size() && text.at(i) == u'&') {
        const QChar p = text.at(i + 1).toUpper();
        if (p == u'H') return radixValue(text, i + 2, 16);
        if (p == u'O') return radixValue(text, i + 2, 8);
        return 0.0;
    }
    bool digits = false;
    const std::string s = scanDecimal(text, i, true, &digits, nullptr);
    if (!digits) return 0.0;
    const double v = parseDecimal(s);
    return v == 0.0 ? 0.0 : v; // no negative zero from "-0"
}

bool isNumeric(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (t.size() > 2 && t.at(0) == u'&') {
        const QChar p = t.at(1).toUpper();
        const int radix = p == u'H' ? 16 : p == u'O' ? 8 : 0;
        if (!radix) return false;
        for (qsizetype i = 2; i < t.size(); ++i) {
            const QChar c = t.at(i).toUpper();
            const bool ok = radix == 16 ? (c.isDigit() && c.unicode() < 128) || (c >= u'A' && c <= u'F')
                                        : (c >= u'0' && c <= u'7');
            if (!ok) return false;
        }
        return true;
    }
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        i = 1;
        while (i < t.size() && isBlank(t.at(i)))
            ++i; // "- 3" is a number
    }
    bool digits = false;
    qsizetype end = 0;
    scanDecimal(t, i, false, &digits, &end);
    return digits && end == t.size();
}

namespace {
template <typename T> QString formatNumber(T v, int precision) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    return s.replace(u'e', u'E');
}
} // namespace

QString numberText(double v) {
    return formatNumber(v, 15);
}
QString numberTextF(float v) {
    return formatNumber(v, 7);
}

} // namespace platform
