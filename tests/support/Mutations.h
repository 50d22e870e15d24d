#pragma once
// Damaged copies of a valid file for the readers' robustness tests: a fixed
// seed gives the same cases on every run, so a case that fails once fails
// again and can be kept by its name.
#include "platform/Error.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace testsupport {

// Runs a reader on a damaged file: "" when it read the file or refused it as
// a bad format (`refused` says which), else the other error or exception.
template <typename F> std::string readOrRefused(F&& read, bool* refused = nullptr) {
    if (refused) *refused = false;
    try {
        read();
    } catch (const platform::Error& e) {
        if (e.number() != platform::ErrBadFormat) return "refused with error " + std::to_string(e.number());
        if (refused) *refused = true;
    } catch (const std::exception& e) {
        return std::string("threw ") + e.what();
    }
    return {};
}

struct Mutant {
    QString what;
    QByteArray bytes;
};

// A count or size field of the file: its offset (negative: from the end) and
// width in bytes (2 or 4, little-endian).
struct CountField {
    qint64 offset;
    int width;
};

// A text field that the reader turns into a number: its offset (negative:
// from the end) and width in bytes; it is filled with blanks after the text.
struct NumberField {
    qint64 offset;
    int width;
};

// Number texts beyond the range of a double (and so of every integer type),
// for the fields and cells that a reader converts from text.
inline std::vector<QByteArray> outOfRangeNumbers() {
    return {"1e999",
            "-1e999",
            "1E+400",
            "1D999",
            "-.5e99999",
            "&HFFFFFFFFFFFFFFFFFFFFFFFF",
            "2e308 ",
            QByteArray(320, '9'),
            "-" + QByteArray(320, '9')};
}

struct MutationPlan {
    quint32 seed = 1;
    int everyLengthUpTo = 64; // truncation at each length 0..this
    int spreadLengths = 64;   // and at this many lengths spread over the rest
    int byteFlips = 200;      // one byte changed at a random place
    int burstFlips = 50;      // several bytes changed at once
    int randomFiles = 50;     // random bytes of random length
    int maxRandomLength = 4096;
    std::vector<CountField> counts;
    std::vector<NumberField> numbers; // each set to every outOfRangeNumbers() text
};

inline void putLittleEndian(QByteArray& b, qint64 at, int width, int64_t value) {
    for (int i = 0; i < width; ++i)
        if (at + i >= 0 && at + i < b.size()) b[at + i] = char((uint64_t(value) >> (8 * i)) & 0xff);
}

inline std::vector<Mutant> mutate(const QByteArray& good, const MutationPlan& plan) {
    std::vector<Mutant> out;
    QRandomGenerator rng(plan.seed);
    const qint64 n = good.size();
    for (qint64 len = 0; len <= plan.everyLengthUpTo && len < n; ++len)
        out.push_back({QStringLiteral("cut to %1").arg(len), good.left(len)});
    for (int i = 1; i <= plan.spreadLengths && n > plan.everyLengthUpTo; ++i) {
        const qint64 len = plan.everyLengthUpTo + (n - plan.everyLengthUpTo) * i / (plan.spreadLengths + 1);
        out.push_back({QStringLiteral("cut to %1").arg(len), good.left(len)});
    }
    if (n > 0) out.push_back({QStringLiteral("last byte missing"), good.left(n - 1)});
    out.push_back({QStringLiteral("one byte more"), good + '\0'});
    for (int i = 0; i < plan.byteFlips && n > 0; ++i) {
        QByteArray b = good;
        const qint64 at = rng.bounded(quint32(n));
        b[at] = char(b[at] ^ char(1 + rng.bounded(255)));
        out.push_back({QStringLiteral("byte %1 changed").arg(at), b});
    }
    for (int i = 0; i < plan.burstFlips && n > 0; ++i) {
        QByteArray b = good;
        const int k = 2 + int(rng.bounded(30));
        for (int j = 0; j < k; ++j)
            b[rng.bounded(quint32(n))] = char(rng.bounded(256));
        out.push_back({QStringLiteral("burst %1 of %2 bytes").arg(i).arg(k), b});
    }
    const int64_t countValues[] = {0, -1, 1, 32767, -32768, 65535, 0x7fffffff, -0x7fffffffll - 1};
    for (const CountField& f : plan.counts) {
        const qint64 at = f.offset < 0 ? n + f.offset : f.offset;
        for (int64_t v : countValues) {
            if (f.width == 2 && (v > 65535 || v < -32768)) continue;
            QByteArray b = good;
            putLittleEndian(b, at, f.width, v);
            out.push_back({QStringLiteral("count at %1 set to %2").arg(at).arg(v), b});
        }
    }
    for (const NumberField& f : plan.numbers) {
        const qint64 at = f.offset < 0 ? n + f.offset : f.offset;
        if (at < 0 || at + f.width > n) continue;
        for (const QByteArray& v : outOfRangeNumbers()) {
            QByteArray b = good;
            b.replace(at, f.width, v.left(f.width).leftJustified(f.width, ' '));
            out.push_back({QStringLiteral("number at %1 set to \"%2\"")
                               .arg(at)
                               .arg(QString::fromLatin1(v.left(f.width))),
                           b});
        }
    }
    for (int i = 0; i < plan.randomFiles; ++i) {
        QByteArray b(qsizetype(rng.bounded(quint32(plan.maxRandomLength + 1))), '\0');
        for (auto& c : b)
            c = char(rng.bounded(256));
        out.push_back({QStringLiteral("random file %1 of %2 bytes").arg(i).arg(b.size()), b});
    }
    return out;
}

} // namespace testsupport
