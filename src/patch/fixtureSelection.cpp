// Queries of the selection held in the icons, the highlight that PageUp and
// PageDown walk through it, and the lighting rule that follows a highlight.
#include "patch/fixture.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace {} // namespace

QString fixture::returnFixtureSelectList() const {
    return stagelayout::selectionList(iconCount() - 1, [this](long n) { return icon(n).isSelected(); });
}

long fixture::returnFirstFixture() const {
    for (long n = 1; n < iconCount(); ++n)
        if (icon(n).isSelected()) return n;
    return 0;
}

// Reads isNewSelected, as highlightFirstFrom does, so this is the end of the set the highlight
// walks through. returnFirstFixture reads isSelected instead.
long fixture::returnLastFixture() const {
    for (long n = iconCount() - 1; n >= 1; --n)
        if (icon(n).isNewSelected()) return n;
    return 0;
}

bool fixture::anyFixturesHiglighted() const {
    // Counted as the icons change: every selection change asks this.
    return wingHighlighted_ > 0;
}

// An icon counts when it is both highlighted and selected. The 0 for none also serves
// selectNextFixture, which then starts its search at fixture 1.
long fixture::returnHighlightedFixture() const {
    for (long n = 1; n < iconCount(); ++n)
        if (icon(n).isWingHighLight() && icon(n).isSelected()) return n;
    return 0;
}

long fixture::returnSelectCount() const {
    long count = 0;
    try {
        for (long n = 1; n <= ZLC1::numberOfFixtures; ++n)
            if (icon(n).isSelected()) ++count;
    } catch (const std::exception& e) {
        // After a failure the message is shown and the count reached so far is returned.
        platform::msgBox(QStringLiteral("Error in returnSelectCount : ") + errorText(e));
    }
    return count;
}

void fixture::releaseAllHighlight(long except) {
    // The palette window's operation; it works on the stage plot's icons
    // only, so it lives with them.
    for (long n = 1; n < iconCount(); ++n) {
        // Unselected icons keep their flags. Passing 0 as the exception spares none of the
        // selected ones.
        if (n == except || !icon(n).isSelected()) continue;
        icon(n).setHighlightMode(false);
        icon(n).setIsWingHighLight(false);
    }
}

// Ends the highlight walk by making the whole newly selected set the selection again. It changes
// icon flags without calling for any lamp change; selectNextFixture calls CheckHighLight
// afterwards for that.
void fixture::getOutOfHighLightForPresetSave() {
    for (long n = 1; n <= ZLC1::numberOfFixtures; ++n) {
        FixtureIcon& ic = icon(n);
        if (!ic.isNewSelected()) continue;
        ic.setIsSelected(true);
        ic.setIsWingHighLight(false);
        ic.setHighlightMode(false);
        ic.setIsAnyHighLight(false);
    }
}

void fixture::paletteRefresh() {
    services::paletteWindow().updateCurrentActivePalettePreset();
    if (services::paletteWindow().userPageShown())
        services::paletteWindow().readInFadersForCurrentFixture(true);
    services::paletteWindow().setWheelValuesFromValuemem();
    CheckHighLight();
    services::playbackFrame().updatePlaybacksColorMixers(ZLC1::currentPlayback);
    // Makes the next simulation tick look at channels whose level has not moved; the tick clears
    // the flag at the first channel it handles.
    callchange = true;
}

// Highlights the first visible, newly selected icon in the given direction and releases the other
// selected ones. The sign of step picks the end test, so an empty range such as 0 down to 1
// touches no icon. If nothing fits, the present highlight stays.
void fixture::highlightFirstFrom(long from, long to, long step) {
    for (long n = from; step > 0 ? n <= to : n >= to; n += step) {
        FixtureIcon& ic = icon(n);
        if (ic.isNewSelected() && ic.Visible()) {
            ic.setIsWingHighLight(true);
            releaseAllHighlight(n);
            scrollToIcon(n);
            return;
        }
    }
}

void fixture::selectNextFixture() {
    long h = returnHighlightedFixture();
    long last = returnLastFixture();
    // Past the last fixture the walk ends and the full selection returns. With 2, 5 and 9 newly
    // selected and the highlight on 9, 10 > 9 leads here.
    if (h != 0 && h + 1 > last) {
        getOutOfHighLightForPresetSave();
        services::paletteWindow().refreshButtons();
        CheckHighLight();
        return;
    }
    highlightFirstFrom(h + 1, ZLC1::numberOfFixtures, 1);
    paletteRefresh();
}

// There is no wrap backwards: from the first fixture, or with no highlight, the search finds
// nothing and the icons stay as they are.
void fixture::selectPreviousFixture() {
    long h = returnHighlightedFixture();
    highlightFirstFrom(h - 1, 1, -1);
    paletteRefresh();
}

// Works as a toggle on highlight, not on selection: an icon that is selected but not highlighted
// gains the highlight. A highlighted or hidden icon loses both.
void fixture::selectAndHighlightFixture(long theFixture) {
    FixtureIcon& ic = icon(theFixture);
    if (!ic.isWingHighLight() && ic.Visible()) {
        ic.setIsWingHighLight(true);
        ic.setIsSelected(true);
        ic.setBackcolor(255);
        scrollToIcon(theFixture);
    } else {
        ic.setIsWingHighLight(false);
        ic.setIsSelected(false);
        ic.setBackcolor(labelColour());
    }
    paletteRefresh();
}

void fixture::CheckHighLight() {
    for (long n = 1; n <= ZLC1::numberOfFixtures; ++n) {
        // A fixture still without profile or start channel has nothing to light.
        if (ZLC1::fixtureLightClass(n) == 0 || ZLC1::fixtureStartChannel(n) == 0) continue;
        FixtureIcon& ic = icon(n);
        bool sel = ic.isSelected();
        bool wing = ic.isWingHighLight();
        // A highlighted fixture that is not selected matches neither branch and is left as it is.
        // Selected and highlighted means on at 100; no highlight means off.
        if (sel && wing)
            turnOnorOffaFixture(n, true, 100, true);
        else if (!wing)
            turnOnorOffaFixture(n, false, 0, true);
    }
}

// Takes the profile name without its extension and ignores case. It looks one folder deep, so a
// file lying directly in the library folder is not found. Folders are visited in name order and
// the first match wins; an empty string means none.
QString fixture::findFixtureProfile(const QString& theProfileName) const {
    QDir library(platform::findCaseInsensitive(platform::programFolder() + QStringLiteral("/Fixtures")));
    QString wanted = (theProfileName + QStringLiteral(".fix")).toLower();
    const auto folders = library.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : folders) {
        QDir d(library.filePath(sub));
        const auto files = d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& f : files)
            if (f.toLower() == wanted) return d.absolutePath() + QLatin1Char('/') + f;
    }
    return QString();
}
