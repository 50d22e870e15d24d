/*
 * Turns one typed command into calls on a CommandLineTarget. The text splits at "@" into a
 * selection and an optional level, and the selection is read as a single number, a "thru" range or
 * a "+" list, of fixtures or of groups. Selecting comes first, then the layer change and publish,
 * and the level last, on whatever is selected by then.
 */
#include "patch/CommandLine.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <algorithm>

namespace commandline {

namespace {

QString field(const QString& t, int i, const QString& d) {
    return miscGlobalFunctions::getField(t, i, d);
}

// A number that converts as a whole, blanks around it allowed.
long wholeNumber32(const QString& t) {
    if (!platform::isNumeric(t)) platform::raise(platform::ErrTypeMismatch);
    return platform::toInt32(platform::val(t));
}

long wholeNumber16(const QString& t) {
    if (!platform::isNumeric(t)) platform::raise(platform::ErrTypeMismatch);
    return platform::toInt16(platform::val(t));
}

} // namespace

QString expandShortcuts(const QString& text) {
    QString t = miscGlobalFunctions::replaceText(text, QStringLiteral("*"), QStringLiteral(" @ "), 0);
    return miscGlobalFunctions::replaceText(t, QStringLiteral("-"), QStringLiteral(" thru "), 0);
}

void parseCommand(const QString& theCommand, CommandLineTarget& target) {
    const QString at = QStringLiteral("@");
    const QString thru = QStringLiteral("thru");
    const QString plus = QStringLiteral("+");

    bool hasLevel = theCommand.contains(at);
    QString levelText;
    QString sel = theCommand;
    if (hasLevel) {
        // Converted before anything is selected, so a level that is not a number raises while the
        // old selection still stands.
        levelText = QString::number(wholeNumber32(field(theCommand, 2, at)));
        sel = field(theCommand, 1, at);
    }

    bool hasThru = sel.contains(thru);
    bool isGroup = theCommand.contains(QStringLiteral("group"));
    // Cuts the five letters of "group", which must therefore open the command with no blank before
    // it.
    if (isGroup) sel = sel.mid(5);

    QString first = field(sel, 1, thru);
    QString second = field(sel, 2, thru);
    if (sel.contains(plus)) second = field(second, 1, plus);

    // A command with no leading number, such as "@ 40", keeps the current selection and only sets
    // its level.
    if (platform::val(first) > 0) target.clearSelection();

    long last = 0;
    if (platform::val(first) > 0 && platform::val(second) == 0) {
        // For "3 + 7" this is the whole list, not a number, so the "+" loop below selects the 3
        // too.
        if (platform::isNumeric(first)) {
            if (isGroup)
                target.selectGroup(static_cast<int>(wholeNumber16(first)));
            else
                target.selectFixture(wholeNumber32(first));
        }
    } else if (platform::isNumeric(first) && platform::isNumeric(second)) {
        long a = wholeNumber32(first);
        long b = wholeNumber32(second);
        if (isGroup) {
            for (long g = a; g <= b; ++g)
                target.selectGroupAdding(static_cast<int>(g));
        } else {
            // A range past the last fixture ends with the last fixture.
            long n = target.fixtureCount();
            long hi = std::min(b, n);
            long f = a;
            for (; f <= hi; ++f)
                target.selectFixture(f);
            // With 12 fixtures, "3 thru 20" leaves f at 13, so last is 12.
            last = a > n ? 0 : f - 1;
        }
    }

    if (sel.contains(plus)) {
        // In "1 thru 5 + 9" the first piece is the range already selected, so the loop starts at
        // 9.
        for (int i = hasThru ? 2 : 1;; ++i) {
            QString piece = field(sel, i, plus);
            if (piece.isEmpty()) break;
            long v = wholeNumber16(piece);
            if (isGroup)
                target.selectGroupAdding(static_cast<int>(v));
            else
                target.selectFixture(v);
        }
    }

    if (last > 0 && target.fixtureLayer(last) != target.currentLayer())
        target.changeLayer(target.fixtureLayer(last));

    target.publish();

    if (hasLevel) {
        long n = target.fixtureCount();
        for (long f = 1; f <= n; ++f) {
            if (!target.isSelected(f)) continue;
            // A single digit counts in tens: "@ 9" gives 90, which is two digits long and so is
            // not multiplied again for the next fixture.
            if (levelText.size() == 1) levelText = QString::number(10 * wholeNumber32(levelText));
            target.setIntensity(f, static_cast<int>(wholeNumber16(levelText)));
        }
    }
}

} // namespace commandline
