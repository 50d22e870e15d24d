/*
 * Takes a fixture out of the show in two stages. The first frees its channels, drops it from the
 * groups and closes the gap in the fixture tables, so every later fixture's number falls by one.
 * It leaves the simulation timer stopped and the working box open. The second stage rebuilds what
 * depends on the fixture numbers, may free a light class that is no longer patched, saves the
 * configuration and starts the timer again. It must therefore follow a successful removal.
 */
#include "programmer/FixtureRemoval.h"

#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/frmWorkingDialog.h"
#include "core/services/AppShell.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PresetModel.h"
#include "core/services/StagePlot.h"
#include "programmer/FixtureRoles.h"

#include <QStringList>

using namespace ZLC1;

namespace programmer {

// Numbers above the removed one fall by one, and entries that are not numbers stay as they are.
// Removing 5 from "3,5,x,7" gives "3,x,6,", with a comma after each entry.
QString membersWithoutFixture(const QString& members, long f) {
    QString out;
    for (const QString& entry : members.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long member = entry.trimmed().toLong(&ok);
        if (ok && member == f) continue;
        out += (ok && member > f ? QString::number(member - 1) : entry) + QLatin1Char(',');
    }
    return out;
}

namespace {

// The light class named like the fixture's type on its start channel; 0
// when none is.
long lightClassNamed(const QString& type) {
    // The loop is held to both the class count and the table's upper bound, and the first match
    // wins.
    for (long c = 1; c <= lightClassCount && c <= lightClasses.ubound(); ++c)
        if (!lightClasses.isEmpty(c) && lightClasses.get(c)->Name.trimmed() == type.trimmed()) return c;
    return 0;
}

// Channels from s the fixture occupies when its light class is gone: those
// of its type up to the next fixture's start channel.
long channelsMarkedFrom(long s) {
    // A named channel ends the run, because it starts the next fixture even when the type is the
    // same. With s = 10, matching unnamed channels 11 and 12 and a name on 13, the result is 3.
    // The start channel itself is counted without a test.
    const QString type = channelFixtureType(s).trimmed();
    long n = 1;
    while (s + n <= numberOfChannels && channelFixtureType(s + n).trimmed() == type &&
           channelFixtureName(s + n).trimmed().isEmpty())
        ++n;
    return n;
}

// The run is cut off at the last channel of the show. The "none" property is also what makes a
// channel count as unpatched in the light class check below.
void freeChannels(long s, long n) {
    for (long ch = s; ch < s + n && ch <= numberOfChannels; ++ch) {
        channelProperty(ch) = QStringLiteral("none");
        channelDisplayColor(ch) = 0;
        channelFixtureName(ch).clear();
        channelFixtureType(ch).clear();
        channelFade(ch) = false;
        strobeIntensityChannel(ch) = false;
        strobeRateChannel(ch) = false;
        strobeRateHigh(ch) = 0;
        strobeRateLow(ch) = 0;
        strobePending(ch) = false;
    }
}

// When the last fixture is removed nothing moves down over its entry, so this clearing alone
// empties it.
void clearFixtureEntries(long f) {
    fixturePanChannel(f) = 0;
    fixturePanFineChannel(f) = 0;
    fixtureTiltChannel(f) = 0;
    fixtureTiltFineChannel(f) = 0;
    fixtureShutterChannel(f) = 0;
    fixtureGoboRotationChannel(f) = 0;
    fixtureIsColorMixer(f) = false;
    fixtureDimmerChannel(f) = 0;
    fixtureFogChannel(f) = 0;
    fixtureFanChannel(f) = 0;
    fixtureName(f).clear();
    fixtureLayer(f).clear();
    fixtureIsMatrix(f).clear();
    fixtureMatrixName(f).clear();
    fixtureIconX(f) = 0;
    fixtureIconY(f) = 0;
    fixture3dX(f) = 0;
    fixture3dY(f) = 0;
    fixture3dZ(f) = 0;
    fixture3dRotation(f) = 0;
    fixtureMatrixColumn(f) = 0;
    fixtureMatrixRow(f) = 0;
}

// Copies the name, layout, matrix data and start channel. The light class and the channel roles
// are not copied; the refresh works them out again for the new numbers.
void moveFixtureDown(long g) {
    fixtureName(g) = fixtureName(g + 1);
    fixtureIconX(g) = fixtureIconX(g + 1);
    fixtureIconY(g) = fixtureIconY(g + 1);
    fixtureLayer(g) = fixtureLayer(g + 1);
    fixture3dX(g) = fixture3dX(g + 1);
    fixture3dY(g) = fixture3dY(g + 1);
    fixture3dZ(g) = fixture3dZ(g + 1);
    fixture3dRotation(g) = fixture3dRotation(g + 1);
    fixtureIsMatrix(g) = fixtureIsMatrix(g + 1);
    fixtureMatrixColumn(g) = fixtureMatrixColumn(g + 1);
    fixtureMatrixRow(g) = fixtureMatrixRow(g + 1);
    fixtureMatrixName(g) = fixtureMatrixName(g + 1);
    fixtureStartChannel(g) = fixtureStartChannel(g + 1);
}

// A slot no patched channel uses while some channel is patched.
bool unusedLightClass(long slot) {
    // Classes are matched to channels by trimmed type name, as no slot number is stored on the
    // channel.
    const QString name = lightClasses.get(slot)->Name.trimmed();
    bool anyPatched = false;
    for (long ch = 1; ch <= numberOfChannels; ++ch) {
        if (channelFixtureType(ch).isEmpty() || channelProperty(ch) == QLatin1String("none")) continue;
        anyPatched = true;
        if (channelFixtureType(ch).trimmed() == name) return false;
    }
    // With nothing patched the answer is false, so an empty patch frees no class.
    return anyPatched;
}

} // namespace

// Removes the first fixture with exactly this name. An empty or unknown name returns false before
// anything is changed.
bool removeAFixture(const QString& theName) {
    long f = 0;
    for (long i = 1; i <= numberOfFixtures; ++i)
        if (fixtureName(i) == theName) {
            f = i;
            break;
        }
    if (f == 0 || theName.isEmpty()) return false;
    frmWorkingDialog::showWith(QStringLiteral("Removing: ") + theName);

    const long s = fixtureStartChannel(f);
    currentStartChannel = qint32(s);
    services::stagePlot().setSimulationTimer(false);
    // The class has to be found before the channels are freed, since freeing them clears the type
    // it is looked up by.
    const long c = lightClassNamed(channelFixtureType(s));
    const long n = c > 0 ? lightClasses(c).ChannelsUsed : channelsMarkedFrom(s);
    freeChannels(s, n);
    clearFixtureEntries(f);
    // The group lists hold fixture numbers, so they are renumbered to match the tables that close
    // up below.
    for (long g = 1; g <= groupMembers.ubound(); ++g)
        if (!groupMembers(g).isEmpty()) groupMembers(g) = membersWithoutFixture(groupMembers(g), f);
    // The order must be ascending, as each step reads an entry the next one overwrites. Removing 3
    // of 5 copies 4 to 3, then 5 to 4.
    for (long g = f; g <= numberOfFixtures - 1; ++g)
        moveFixtureDown(g);
    // After the shift the highest number is the one left over, so its icon goes, not that of
    // number f.
    services::stagePlot().removeFixtureIcon(numberOfFixtures);
    numberOfFixtures = qint16(numberOfFixtures - 1);
    fixturesLaidOut = numberOfFixtures;
    fixture_layout(1, true);
    // The refresh's palette regeneration closes the box.
    frmWorkingDialog::showWith(QStringLiteral("Working.... Please Wait"));
    return true;
}

void freeLightClass(long slot) {
    if (!lightClasses.inRange(slot) || lightClasses.isEmpty(slot)) return;
    ClsFixture& c = lightClasses(slot);
    // Only a taken slot lowers the count, so freeing the same slot twice counts once.
    if (!c.taken) return;
    c.taken = false;
    c.Name.clear();
    c.fixtureType.clear();
    lightClassCount = lightClassCount - 1;
}

// Works out the classes of all fixtures in a first pass, so that the searches in the second pass
// run with every class already in place.
void refreshLoadedFixtureTypes() {
    const PatchNameIndex names;
    findSyncChannels();
    for (int f = 1; f <= numberOfFixtures; ++f) {
        fixtureShutterChannel(f) = 0;
        findlightclass(f);
    }
    for (int f = 1; f <= numberOfFixtures; ++f) {
        findPanandTilt(f);
        findIfBeamHasShutter(f);
        Main::resetAreaLimitsForFixture(f);
        findifcolormixer(f);
    }
    Main::getFixtureDimmersandFoggers();
    for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
        if (!lightClasses.isEmpty(k)) lightClasses(k).findColorGoboDimmerChannels();
}

void refreshAfterRemoveAFixture() {
    // The box goes even when the refresh fails, so that the error shows.
    struct CloseBox {
        ~CloseBox() { frmWorkingDialog::unload(); }
    } closeBox;
    // The removal has already closed up the numbers, so the layout, the fixture list and the
    // palettes are rebuilt from the new ones.
    auto& plot = services::stagePlot();
    fixture_layout(1, false);
    services::appShell().unloadWindow(win::fixtureList);
    services::appShell().loadWindow(win::fixtureList);
    plot.setFixturePosition();
    services::presetModel().createPalettes();
    frmWorkingDialog::unload();
    fixturesLaidOut = 0;
    showChanged = true;
    // Frees at most one class per call, the first taken one that no patched channel names. The
    // slot at minLightClasses is passed over.
    for (long a = 1; a <= lightClasses.ubound(); ++a) {
        if (a == minLightClasses || lightClasses.isEmpty(a) || !lightClasses.get(a)->taken) continue;
        if (!unusedLightClass(a)) continue;
        freeLightClass(a);
        showio::returnLastTakenLightAndRedim();
        break;
    }
    // Runs after the class table may have changed, so fixtures are matched against the final table
    // before the save.
    refreshLoadedFixtureTypes();
    showio::saveConfiguration(false, false, false);
    // The changed mark set above is dropped only once the save has returned.
    showChanged = false;
    plot.setSimulationTimer(true);
}

} // namespace programmer
