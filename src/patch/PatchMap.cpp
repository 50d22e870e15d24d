#include "patch/PatchMap.h"

#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/fixture.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <algorithm>

using namespace ZLC1;

namespace patchmap {

QString decimaltobinary(qint32 n) {
    if (n < 0) platform::raise(platform::ErrInvalidCall);
    QString bits = QString::number(n, 2);
    if (bits.size() < 8) bits = QString(8 - bits.size(), QLatin1Char('0')) + bits;
    return bits;
}

bool dipSwitchOn(qint32 address, int switchNumber) {
    QString bits = decimaltobinary(address);
    if (bits.size() < 10) bits = QString(10 - bits.size(), QLatin1Char('0')) + bits;
    const int pos = int(bits.size()) - switchNumber;
    return pos >= 0 && bits.at(pos) == QLatin1Char('1');
}

bool areChannelsFree(qint32 first, qint32 last) {
    for (qint32 c = first; c <= last; ++c)
        if (channelProperty(c) != QLatin1String("none")) return false;
    return true;
}

Layout layoutFixtures(qint32 firstStart, qint32 channelsPerFixture, qint32 quantity) {
    Layout l;
    const qint64 n = channelsPerFixture, q = quantity;
    if (firstStart <= 0 || n <= 0 || q <= 0) return l;
    if (n > universeSize) {
        l.fit = Fit::TooLarge;
        return l;
    }
    const qint64 offset = (firstStart - 1) % universeSize; // channel within its universe, from 0
    const qint64 firstUniverse = (firstStart - 1) / universeSize + 1;
    if (offset + n > universeSize) {
        l.fit = Fit::Straddles;
        l.lastUniverse = firstUniverse;
        return l;
    }
    // The first universe takes what fits after the start; every further one
    // starts at its channel 1 and takes a whole number of fixtures.
    const qint64 inFirst = std::min(q, (universeSize - offset) / n);
    const qint64 perUniverse = universeSize / n;
    l.lastUniverse = firstUniverse + (q - inFirst + perUniverse - 1) / perUniverse;
    if (l.lastUniverse * universeSize > numberOfChannels) {
        // The last fixture may still end within the show's last channel.
        const qint64 rest = q - inFirst;
        const qint64 lastStart =
            rest == 0 ? firstStart + (q - 1) * n
                      : (l.lastUniverse - 1) * universeSize + ((rest - 1) % perUniverse) * n + 1;
        if (lastStart + n - 1 > numberOfChannels) {
            l.fit = Fit::PastEnd;
            return l;
        }
    }
    l.starts.reserve(size_t(q));
    qint64 s = firstStart;
    for (qint64 f = 0; f < q; ++f) {
        if ((s - 1) % universeSize + n > universeSize) s = ((s - 1) / universeSize + 1) * universeSize + 1;
        l.starts.push_back(qint32(s));
        s += n;
    }
    l.fit = Fit::Fits;
    for (qint32 start : l.starts)
        for (qint32 c = start; c < start + n; ++c)
            if (channelProperty(c) != QLatin1String("none")) {
                l.fit = Fit::Occupied;
                return l;
            }
    return l;
}

Layout checkBlock(qint32 universeIndex, qint32 startInUniverse, qint32 channelsPerFixture, qint32 quantity) {
    if (startInUniverse <= 0) return Layout{};
    return layoutFixtures(universeIndex * universeSize + startInUniverse, channelsPerFixture, quantity);
}

namespace {
QString where(qint64 channel) {
    return QStringLiteral("Universe %1 channel %2")
        .arg((channel - 1) / universeSize + 1)
        .arg((channel - 1) % universeSize + 1);
}
} // namespace

QString pastEndDescription(const Layout& layout, qint32 firstStart, qint32 quantity,
                           const QString& className) {
    const qint32 universes = universeCount();
    return QStringLiteral(" %1 %2(s) from %3 reach Universe %4; the show has %5 universe%6.")
        .arg(quantity)
        .arg(className.trimmed(), where(firstStart))
        .arg(layout.lastUniverse)
        .arg(universes)
        .arg(universes == 1 ? QString() : QStringLiteral("s"));
}

QString spanMessage(const Layout& layout, qint32 firstStart, qint32 channelsPerFixture,
                    const QString& className) {
    const QString name = className.trimmed();
    if (layout.fit == Fit::TooLarge)
        return QStringLiteral(
                   "A %1 has %2 channels, more than the %3 of a universe, and no interface can feed "
                   "one fixture from two universes: it cannot be patched.")
            .arg(name)
            .arg(channelsPerFixture)
            .arg(universeSize);
    if (layout.fit != Fit::Straddles) return QString();
    const qint64 universe = (firstStart - 1) / universeSize + 1;
    return QStringLiteral("A %1 has %2 channels: from %3 it would run into Universe %4, and no interface "
                          "can feed one fixture from two universes. Please start it at channel %5 or "
                          "lower, or at channel 1 of Universe %4.")
        .arg(name)
        .arg(channelsPerFixture)
        .arg(where(firstStart))
        .arg(universe + 1)
        .arg(universeSize - channelsPerFixture + 1);
}

qint32 fixtureStartingAt(qint32 channel) {
    for (qint32 f = 1; f <= numberOfFixtures; ++f)
        if (fixtureStartChannel(f) == channel) return f;
    return 0;
}

namespace {

template <typename T> void moveValue(platform::Arr<T>& a, qint32 from, qint32 to) {
    a(to) = a(from);
}

} // namespace

void moveFixtureChannels(qint32 oldStart, qint32 newStart, qint32 channelCount) {
    // Every index is checked first, so a move that cannot be made changes nothing.
    for (qint32 j = 0; j < channelCount; ++j) {
        (void)channelProperty(oldStart + j);
        (void)channelProperty(newStart + j);
    }
    // As memmove does: a move towards higher channels copies from the top
    // down, so a channel of an overlapping target is read before it is written.
    const bool upwards = newStart > oldStart;
    for (qint32 i = 0; i < channelCount; ++i) {
        const qint32 j = upwards ? channelCount - 1 - i : i;
        const qint32 o = oldStart + j, n = newStart + j;
        moveValue(channelProperty, o, n);
        moveValue(channelFixtureName, o, n);
        moveValue(channelFade, o, n);
        moveValue(channelFadeOut, o, n);
        moveValue(channelInvert, o, n);
        moveValue(channelSync, o, n);
        moveValue(channelSyncTo, o, n);
        moveValue(strobeIntensityChannel, o, n);
        moveValue(strobeRateLow, o, n);
        moveValue(strobeRateHigh, o, n);
        moveValue(strobeRateChannel, o, n);
        moveValue(dmxPilotEnabled, o, n);
        moveValue(dmxPilotMax, o, n);
        moveValue(dmxPilotMin, o, n);
        moveValue(dmxPilotStep, o, n);
        moveValue(channelFixtureType, o, n);
    }
    for (qint32 j = 0; j < channelCount; ++j) {
        const qint32 o = oldStart + j;
        if (o >= newStart && o < newStart + channelCount) continue; // now part of the moved block
        channelProperty(o) = QStringLiteral("none");
        channelFixtureName(o).clear();
        channelFixtureType(o).clear();
        channelFade(o) = channelFadeOut(o) = channelInvert(o) = channelSync(o) = false;
        channelSyncTo(o) = 0;
        strobeIntensityChannel(o) = strobeRateChannel(o) = dmxPilotEnabled(o) = false;
        strobeRateLow(o) = strobeRateHigh(o) = 0;
        dmxPilotMax(o) = dmxPilotMin(o) = dmxPilotStep(o) = 0;
    }
}

void addUniverse() {
    auto& frame = services::playbackFrame();
    const bool wasRunning = frame.tickEnabled();
    frame.setTickEnabled(false);
    struct Restart {
        bool on;
        ~Restart() {
            if (on) services::playbackFrame().setTickEnabled(true);
        }
    } restart{wasRunning};
    qint32 grown = numberOfChannels + universeSize;
    Main::redimForMoreUniverses(grown);
    numberOfChannels = grown;
}

qint32 universeCount() {
    return platform::toInt32(double(numberOfChannels) / universeSize);
}

IconPlaces& iconPlaces() {
    static IconPlaces p = [] {
        IconPlaces d;
        d.count = [] { return qint32(fixture::instance().iconCount()); };
        d.visible = [](qint32 i) { return fixture::instance().icon(i).Visible(); };
        d.top = [](qint32 i) { return qint32(fixture::instance().icon(i).Top()); };
        d.left = [](qint32 i) { return qint32(fixture::instance().icon(i).Left()); };
        d.stageWidth = [] {
            const QWidget& w = fixture::instance();
            return w.width() * 1440.0 / std::max(1, w.logicalDpiX());
        };
        return d;
    }();
    return p;
}

qint32 findLastIconOnBottomRow() {
    const IconPlaces& ic = iconPlaces();
    const qint32 n = std::min<qint32>(numberOfFixtures, ic.count() - 1);
    qint32 bottom = 0;
    for (qint32 i = 1; i <= n; ++i)
        if (ic.visible(i)) bottom = std::max(bottom, ic.top(i));
    qint32 found = 0, right = 0;
    for (qint32 i = 1; i <= n; ++i)
        if (ic.visible(i) && ic.top(i) == bottom && ic.left(i) > right) {
            right = ic.left(i);
            found = i;
        }
    return found;
}

qint32 findFreeViewSlot() {
    if (numberOfFixtures == 0) return 1;
    for (qint32 v = 1; v <= numberOfFixtures; ++v)
        if (viewNames(v).isEmpty()) return v;
    return 0;
}

qint32 findNewMatrixOffset() {
    qint32 largest = 0;
    for (qint32 i = 1; i <= numberOfFixtures; ++i)
        if (fixtureIconX(i) < 0) largest = std::max(largest, -fixtureIconX(i));
    qint32 smallestTop = 1000000;
    const IconPlaces& ic = iconPlaces();
    for (qint32 i = 1; i <= ic.count() - 1; ++i)
        smallestTop = std::min(smallestTop, ic.top(i));
    return largest - smallestTop;
}

namespace {

QString trimmed(const QString& s) {
    return s.trimmed();
}

qint16 roleChannel(qint32 start, int profileChannel) {
    return profileChannel > 0 ? platform::checkedInt16(start + profileChannel - 1) : qint16(0);
}

// The derivation by name, for as long as the console's own is not installed.
void deriveFixtures(qint32 first, qint32 last) {
    for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
        if (!lightClasses.isEmpty(k) && lightClasses.get(k)->taken)
            lightClasses(k).findColorGoboDimmerChannels();
    for (qint32 i = std::max<qint32>(1, first); i <= last; ++i) {
        const QString name = trimmed(fixtureName(i));
        if (name.isEmpty()) continue;
        qint32 start = 0;
        for (qint32 c = 1; c <= numberOfChannels; ++c)
            if (trimmed(channelFixtureName(c)) == name) start = c;
        if (start == 0) continue;
        fixtureStartChannel(i) = platform::checkedInt16(start);
        qint16 cls = 1;
        const QString type = trimmed(channelFixtureType(start));
        for (long k = 1; k <= lightClasses.ubound(); ++k)
            if (!lightClasses.isEmpty(k) && lightClasses.get(k)->taken &&
                trimmed(lightClasses.get(k)->Name) == type) {
                cls = qint16(k);
                break;
            }
        fixtureLightClass(i) = cls;
        const ClsFixture& lc = lightClasses(cls);
        fixturePanChannel(i) = roleChannel(start, lc.panChannel);
        fixtureTiltChannel(i) = roleChannel(start, lc.tiltChannel);
        fixturePanFineChannel(i) = roleChannel(start, lc.panFineChannel);
        fixtureTiltFineChannel(i) = roleChannel(start, lc.tiltFineChannel);
        fixtureShutterChannel(i) = roleChannel(start, lc.shutterChannel);
        fixtureGoboRotationChannel(i) = roleChannel(start, lc.goboRotationChannel);
        fixtureIsColorMixer(i) = lc.rgbFixture || lc.cmyFixture;
    }
    Main::getFixtureDimmersandFoggers();
}

} // namespace

void refreshLoadedFixtureTypes() {
    deriveFixtures(1, numberOfFixtures);
}

void fixtureLayout(qint32 first) {
    services::programmer().fixtureLayout(first);
}

} // namespace patchmap
