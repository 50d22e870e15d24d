/*
 * Collects helpers the windows share: settings in zlc.ini, window places, text and file-name work,
 * channel labels and sequence files. Most depend on their arguments alone, but getField and
 * getField2 each remember a position between calls, so their walks depend on call order. Errors
 * take two routes: some functions raise them to the caller, while restoreWindowPlace,
 * sequenceFileInShowFolder and fillInOtherActiveFixturesOnCurrentPlayback catch them and fall back
 * or report.
 */
#include "core/miscGlobalFunctions.h"

#include "core/ErrorReport.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/AppShell.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace miscGlobalFunctions {

QString settingsFile() {
    return platform::inProgramFolder(QStringLiteral("zlc.ini"));
}

namespace {

QString zlcIni() {
    return settingsFile();
}

// ---- field splitter ----
struct SplitState {
    int pos = 0;  // 1-based start of the next field; 0 = no walk under way
    int dlen = 0; // length of the delimiter of the walk
};
SplitState& splitState1() {
    static SplitState s;
    return s;
}
SplitState& splitState2() {
    static SplitState s;
    return s;
}

// 1-based position of what at or after start (1-based), 0 when there is none.
int inStr(int start, const QString& text, const QString& what) {
    if (start < 1) start = 1;
    if (start > text.size() + 1) return 0;
    int i = text.indexOf(what, start - 1);
    return i < 0 ? 0 : i + 1;
}

// With n of 1 or more this starts over and returns the nth field; with n = 0 it returns the field
// after the last one read. On "a,b", n = 1 gives "a" and leaves pos at 3, n = 0 gives "b" and sets
// pos to 5, and the next n = 0 finds pos past the end, returns empty text and resets the walk. A
// walk must keep the same text and delimiter throughout, n must not be negative and the delimiter
// must not be empty.
QString splitField(SplitState& st, const QString& text, int n, const QString& delim, const QString& quote) {
    const int L = static_cast<int>(text.size());
    const int Q = static_cast<int>(quote.size());
    // An empty field in mid-text returns the same empty text as the end of the walk, so the result
    // alone does not tell them apart.
    if (text.isEmpty() || (n == 0 && st.pos > L)) {
        st.pos = 0;
        return QString();
    }
    if (n > 0 || st.pos == 0) {
        st.pos = 1;
        st.dlen = static_cast<int>(delim.size());
    }
    QString field;
    for (int pass = 1;; ++pass) {
        int f = inStr(st.pos, text, delim);
        if (Q > 0) {
            int q1 = inStr(st.pos, text, quote);
            if (q1 > 0) {
                int q2 = inStr(q1 + 1, text, quote);
                // A delimiter between the quotes does not count. In "x,y",z the quotes are at 1
                // and 5 and the comma at 3, so the search resumes at 5 and finds the comma at 6.
                // Only the first quoted stretch of a field is looked at.
                if (q1 < f && f < q2) f = inStr(q2, text, delim);
            }
        }
        // No further delimiter: the field runs to the end of the text, and pos lands beyond it,
        // which the next call with n = 0 takes as the end.
        if (f < st.pos) f = L + st.dlen;
        const bool last = n == 0 || pass == n;
        if (last && f - st.pos > 0) field = text.mid(st.pos - 1, f - st.pos);
        st.pos = f + st.dlen;
        if (last) break;
    }
    if (Q > 0) field.remove(quote);
    return field;
}

// Comma fields of a stored window place, without touching the shared walks.
QString placeField(const QString& text, int n) {
    const QStringList parts = text.split(QLatin1Char(','));
    return n <= parts.size() ? parts[n - 1] : QString();
}

// A stored number; a text that is not one is a type mismatch.
double placeNumber(const QString& text) {
    if (!platform::isNumeric(text)) platform::raise(platform::ErrTypeMismatch);
    return platform::val(text);
}

QString replaceAll(const QString& text, const QString& search, const QString& replacement,
                   Qt::CaseSensitivity cs, bool& changed) {
    if (search.isEmpty()) return text;
    QString out = text;
    qsizetype at = 0;
    while ((at = out.indexOf(search, at, cs)) >= 0) {
        out.replace(at, search.size(), replacement);
        // Steps over the inserted text, so a replacement that contains the search text cannot
        // loop: "a" to "aa" turns "aba" into "aabaa". The flag is only ever set here; the caller
        // clears it.
        at += replacement.size();
        changed = true;
    }
    return out;
}

} // namespace

// ---- settings files ----

QString readIniValue(const QString& file, const QString& section, const QString& key, const QString& def) {
    return platform::iniRead(file, section, key, def);
}

void writeIniValue(const QString& file, const QString& section, const QString& key, const QString& value) {
    QString v = value;
    // An ini value ends with its line, so a break inside it would cut the value short and leave
    // the rest as a line of its own. A CR LF pair becomes two spaces.
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    platform::iniWrite(file, section, key, v);
}

void removeIniKey(const QString& file, const QString& section, const QString& key) {
    // An empty key would name the whole section.
    if (!key.isEmpty()) platform::iniRemove(file, section, key);
}

void removeIniSection(const QString& file, const QString& section) {
    platform::iniRemove(file, section);
}

// ---- window places ----

QString windowPlaceText(const WindowPlace& p) {
    // Empty text means the place is not worth storing. The limits are exclusive: a left of -47 is
    // refused, -46 is accepted.
    if (!(p.left > -47 && p.top > -150 && p.width > 0 && p.height > 0)) return QString();
    return platform::numberTextF(float(p.left)) + QLatin1Char(',') + platform::numberTextF(float(p.top)) +
           QLatin1Char(',') + platform::numberTextF(float(p.width)) + QLatin1Char(',') +
           platform::numberTextF(float(p.height));
}

void restoreWindowPlace(const QString& text, WindowPlace& p) {
    try {
        if (text.isEmpty()) platform::raise(platform::ErrTypeMismatch);
        const double f1 = placeNumber(placeField(text, 1));
        const double f2 = placeNumber(placeField(text, 2));
        // If left or top is -46 or less, p is left wholly as the caller passed it.
        if (f1 > -46 && f2 > -46) {
            p.left = f1;
            p.top = f2;
            p.width = placeNumber(placeField(text, 3));
            p.height = placeNumber(placeField(text, 4));
        }
    } catch (const platform::Error&) {
        // Also reached when only the width or height is bad. Left and top were already set by then
        // and are replaced here, while a size that could not be read keeps the caller's value.
        p.left = 100;
        p.top = 100;
    }
}

// ---- status line and owned settings ----

void showStatusText(const QString& text) {
    if (auto& shell = services::appShell(); shell.oneConsole()) {
        shell.printOnTopBar(text);
        return;
    }
    services::playbackFrame().setCaption(text);
}

int getPresetEmbedMode() {
    const QString text =
        readIniValue(zlcIni(), QStringLiteral("PresetEmbed"), QStringLiteral("mode"), QStringLiteral("0"));
    // A missing key reads as "0" and passes; other text that is not a number is raised to the
    // caller.
    if (!platform::isNumeric(text)) platform::raise(platform::ErrTypeMismatch);
    return platform::toInt32(platform::val(text));
}

void setPresetEmbedMode(int mode) {
    writeIniValue(zlcIni(), QStringLiteral("PresetEmbed"), QStringLiteral("mode"), QString::number(mode));
}

QString getTrackingEnabled() {
    return readIniValue(zlcIni(), QStringLiteral("Tracking"), QStringLiteral("Enabled"), QStringLiteral("0"));
}

void setTrackingEnabled(const QString& value) {
    writeIniValue(zlcIni(), QStringLiteral("Tracking"), QStringLiteral("Enabled"), value);
}

// ---- strings ----

QString getField(const QString& text, int n, const QString& delim, const QString& quote) {
    return splitField(splitState1(), text, n, delim, quote);
}

QString getField2(const QString& text, int n, const QString& delim, const QString& quote) {
    // Has its own state, so a getField2 walk can run inside a getField walk without moving it.
    return splitField(splitState2(), text, n, delim, quote);
}

QString replaceText(const QString& text, const QString& search, const QString& replacement, int mode,
                    bool& changed) {
    changed = false;
    // Mode 0 acts as 1. Modes 1 and 2 replace the whole search text, -1 and -2 each of its
    // characters; 2 and -2 ignore case. Any other mode returns the text unchanged.
    if (mode == 0) mode = 1;
    if (search.isEmpty()) return text;
    const Qt::CaseSensitivity cs = std::abs(mode) == 2 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (mode == 1 || mode == 2) return replaceAll(text, search, replacement, cs, changed);
    if (mode == -1 || mode == -2) {
        QString out = text;
        // The characters are handled one after another, each on the result of the one before. With
        // search "ab" and replacement "-", "cabin" becomes "c--in"; with replacement "xb", "a"
        // first becomes "xb" and then "xxb".
        for (QChar c : search)
            out = replaceAll(out, QString(c), replacement, cs, changed);
        return out;
    }
    return text;
}

QString replaceText(const QString& text, const QString& search, const QString& replacement, int mode) {
    bool changed = false;
    return replaceText(text, search, replacement, mode, changed);
}

// The caller's name is changed too, but only by the replacements; the trimmed form is just
// returned. " a:b " becomes " a;b " in place, and "a;b" comes back.
QString sanitizeFileName(QString& name) {
    static const char* const pairs[][2] = {{"<", "{"},  {">", "}"}, {":", ";"}, {"/", "+"},
                                           {"\\", "]"}, {"|", "!"}, {"?", "&"}, {"*", "@"}};
    // No replacement is itself a character searched for, so the order of the pairs does not
    // matter.
    for (const auto& p : pairs)
        name.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    qsizetype b = 0, e = name.size();
    while (b < e && name[b] == QLatin1Char(' '))
        ++b;
    while (e > b && name[e - 1] == QLatin1Char(' '))
        --e;
    return name.mid(b, e - b);
}

QString sanitizedFileName(const QString& name) {
    QString n = name;
    return sanitizeFileName(n);
}

QString trimControlChars(const QString& text) {
    qsizetype b = 0, e = text.size();
    // Code 32 is the space, so spaces, tabs and line breaks go from both ends; those inside stay.
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

int16_t countCharacter(const QString& text, const QString& character) {
    // Anything but exactly one character counts as 0, without an error.
    if (character.size() != 1) return 0;
    return platform::checkedInt16(text.count(character[0]));
}

bool collectionHasKey(const QVariantMap& collection, const QString& key) {
    return collection.contains(key);
}
bool collectionHasKey(const QVariantHash& collection, const QString& key) {
    return collection.contains(key);
}

// ---- files ----

bool isDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// ---- channels and geometry ----

QString formatUniverseChannel(int channel) {
    const long long ch = channel;
    // Rounds down for channels below 1 as well, where plain division would round towards zero.
    // Channel 512 gives "U:1 CH:512", 513 gives "U:2 CH:1" and 0 gives "U:0 CH:512".
    long long u = ch - 1 >= 0 ? (ch - 1) / showlimits::channelsPerUniverse
                              : -((showlimits::channelsPerUniverse - ch) / showlimits::channelsPerUniverse);
    u += 1;
    const long long c = ch - (u - 1) * showlimits::channelsPerUniverse;
    return QStringLiteral("U:") + QString::number(u) + QStringLiteral(" CH:") + QString::number(c);
}

// The angle is in radians and the one centre serves both axes. Around centre 100, a quarter turn
// takes (150, 100) to (100, 150). rotateX and rotateY both need the original x and y, so keep the
// first result apart until the second is computed.
int16_t rotateX(int16_t x, int16_t y, int16_t centre, float angle) {
    const double a = angle;
    return platform::toInt16(std::cos(a) * (x - centre) - std::sin(a) * (y - centre) + centre);
}

int16_t rotateY(int16_t x, int16_t y, int16_t centre, float angle) {
    const double a = angle;
    return platform::toInt16(std::sin(a) * (x - centre) + std::cos(a) * (y - centre) + centre);
}

// ---- sequences ----

QString sequenceFileInShowFolder(const QString& belowSequences) {
    const QString show = libParsePath::parsePath(ZLC1::showFileName, 4);
    if (!platform::isSafeName(show) || belowSequences.trimmed().isEmpty()) return {};
    try {
        const QString sequences =
            platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences")));
        // The final "/" matters: without it, a file in "tour2" would pass the prefix test for the
        // show "tour".
        const QString folder = platform::resolveInside(sequences, show) + QLatin1Char('/');
        const QString file = platform::resolveInside(sequences, belowSequences);
        if (!file.startsWith(folder, Qt::CaseInsensitive)) return {};
        return platform::findCaseInsensitive(file);
    } catch (const platform::Error&) {
        return {};
    }
}

int getSequencePlaybackNumber(const QString& path) {
    constexpr int recordLength = 608;
    constexpr int fieldLength = 30;
    if (path.isEmpty()) return 0;
    // A bare "*.ZSQ" is a file pattern, not a chosen file.
    if (QFileInfo(path).fileName().compare(QLatin1String("*.ZSQ"), Qt::CaseInsensitive) == 0) return 0;
    const QString file = platform::findCaseInsensitive(path);
    if (!QFileInfo(file).isFile()) return 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) platform::raise(platform::ErrPathFileAccess, file);
    const QByteArray record = f.read(recordLength);
    if (record.size() < recordLength) platform::raise(platform::ErrInputPastEnd);
    // The number is text in the last 30 of the first 608 bytes, at offsets 578 to 607.
    const double v = platform::val(platform::fromCp1252(record.right(fieldLength)));
    // Values not between 0 and 8, both excluded, fall back to playback 1. A result of 0 is kept
    // for the cases above where there is no file to read.
    if (v > 0 && v < 8) return platform::toInt32(v);
    return 1;
}

void fillInOtherActiveFixturesOnCurrentPlayback(int fixture) {
    try {
        if (services::stagePlot().isSelected(fixture)) return;
        auto& steps = services::playbackFrame();
        auto& engine = services::playbackEngine();
        const long playback = ZLC1::currentPlayback;
        const long limit = steps.getMaxSteps(int(playback));
        const long first = ZLC1::fixtureStartChannel(fixture);
        const long used = ZLC1::lightClasses(ZLC1::fixtureLightClass(fixture)).ChannelsUsed;
        for (long s = 1; s <= limit; ++s) {
            // Covers the fixture's own channels: first 10 with 4 used means 10 to 13, and with
            // none used the loop does not run.
            for (long ch = first; ch <= first + used - 1; ++ch) {
                if (ZLC1::channelOwner(ch) != playback) continue;
                if (!engine.checkPriorities(ch, false)) continue;
                // A step whose total is already above 255 on this channel is left as it is.
                if (steps.getChaserValueTotal(ch, playback, s) > 255) continue;
                const int v = steps.sendChaserValueFromPlayback(ch, s, playback);
                // Without a positive value from the playback, the channel's present value in
                // dmxValues is written to the step.
                const int value = v > 0 ? v : int(ZLC1::dmxValues(ch));
                steps.recieveChaserValueData(ch, s, value, playback, false);
            }
        }
    } catch (const std::exception& e) {
        // Steps written before the error keep their new values; nothing is rolled back.
        reportError(QStringLiteral("fillInOtherActiveFixturesOnCurrentPlayback"), e);
    }
}

} // namespace miscGlobalFunctions
