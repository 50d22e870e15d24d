/*
 * Works out list orders and typed numbers for the master buttons without touching a widget. Both
 * arrangements take the show's list and return a new one of the same length for the caller to
 * store; a button's number equals its index in that QStringList. The key step edits the caption it
 * is handed and reports which press the caller has to make.
 */
#include "buttons/MasterShortcutList.h"

#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <vector>

namespace buttons::master {

namespace {
// The console's key codes (as platform/InputCodes gives them).
constexpr int kEnter = 13, kPad0 = 96, kPad9 = 105, kPadPlus = 107;
} // namespace

QString extractFolderAndSequence(const QString& fullPath) {
    const QString base =
        QDir::cleanPath(platform::inProgramFolder(QStringLiteral("Sequences"))) + QLatin1Char('/');
    const QString path = QDir::fromNativeSeparators(fullPath);
    // The base ends in a slash, so at least one character has to follow it for anything to be
    // returned.
    if (path.size() < base.size() + 1) return {};
    return path.mid(base.size());
}

QStringList arrangeAlphabetically(const QStringList& list) {
    QStringList names;
    for (const QString& e : list)
        if (!e.trimmed().isEmpty()) names << e;
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList out = list;
    if (!out.isEmpty()) out[0].clear();
    // Blanks close up towards the end: {x, b, blank, A} becomes {blank, A, b, x}.
    for (int n = 1; n <= buttonCount && n < out.size(); ++n)
        out[n] = n - 1 < names.size() ? names[n - 1] : QString();
    return out;
}

QStringList arrangeByPlayback(const QStringList& list,
                              const std::function<double(const QString&)>& playbackOf) {
    std::array<std::vector<QString>, 9> byPlayback;
    for (int n = 1; n <= buttonCount && n < list.size(); ++n) {
        const QString& e = list[n];
        if (e.trimmed().isEmpty()) continue;
        double g = 0;
        try {
            g = playbackOf(e);
        } catch (const std::exception&) {
            g = 0;
        }
        // Fractions are cut off: 2.7 joins group 2, while 8.5, -1 and a NaN all fall to group 0.
        const int p = g >= 0 && g <= 8 ? int(g) : 0;
        byPlayback[size_t(p)].push_back(e);
    }
    QStringList order;
    for (const auto& group : byPlayback)
        for (const QString& e : group)
            order << e;
    QStringList out = list;
    for (int n = 1; n <= buttonCount && n < out.size(); ++n)
        out[n] = n - 1 < order.size() ? order[n - 1] : QString();
    return out;
}

TypedKey typedKeyDown(QString& caption, const QString& title, int keyCode, int channels) {
    TypedKey r;
    if (caption == title) caption.clear();
    if (keyCode >= kPad0 && keyCode <= kPad9) {
        caption += QChar(u'0' + (keyCode - kPad0));
        return r;
    }
    const double typed = platform::val(caption);
    // Plus presses only below the channel count, Enter at any number. With 600 channels, 520 and
    // Enter asks for a press but yields button 0, because 520 exceeds 511.
    if ((keyCode == kPadPlus && typed < channels) || keyCode == kEnter) {
        r.pressTyped = true;
        r.press = typed >= 1 && typed <= buttonCount ? int(typed) : 0;
        caption.clear();
        return r;
    }
    if (typed > channels) caption.clear();
    return r;
}

} // namespace buttons::master
