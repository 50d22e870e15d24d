// The console window's operations on the global show state.
#include "core/MainState.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

using namespace ZLC1;

void MainState::redimForMoreUniverses(qint32& numberOfChannels) {
    const qint32 n = numberOfChannels;
    // Channel numbers are 16-bit throughout the show state and its files.
    if (n > maxChannels)
        platform::raise(platform::ErrOverflow,
                        QStringLiteral("The console holds at most %1 universes (%2 channels); %3 channels "
                                       "cannot be set up.")
                            .arg(maxUniverses)
                            .arg(maxChannels)
                            .arg(n));
    // Zero passes this check. Both refusals come before the first table is touched, so a rejected
    // count leaves the show state as it was.
    if (n < 0) platform::raise(platform::ErrSubscript);

    // Must be read before the loop below, because the redim moves the upper bound.
    const long oldTop = channelProperty.ubound();
    // The top universe is always set up afresh. Every channel this call adds
    // below it is set up the same way, so that growing by several universes
    // at once leaves no channel with an empty name and 0 % masters.
    const long first = std::max<long>(1, std::min<long>(n - (channelsPerUniverse - 1), oldTop + 1));

    // Growing from 512 to 2048 channels gives first = min(1537, 513) = 513, so all three added
    // universes are filled. A call that leaves the size at 1024 gives min(513, 1025) = 513 and
    // resets only the top universe.
    forEachTable([&](auto t) {
        if constexpr (showtables::sizedWithChannels(t.index)) {
            t.table.redim(showtables::firstIndex(t.index), n);
            // A table without a fresh value is only resized; its elements are not overwritten
            // here.
            if (t.rules.freshValue) {
                const auto v = showtables::element<typename decltype(t)::Element>(*t.rules.freshValue);
                for (long i = first; i <= n; ++i)
                    t.table(i) = v;
            }
        }
    });

    // These two come last so that they run against tables that already have their new size.
    services::playbackFrame().reDimAllPlaybackControls();
    services::effectGenerators().redimFoggers(n);
}

void MainState::reDimMyVariables(qint32 sizeToExpand) {
    // Each table brings its own first step, which is how one call serves tables starting at step 0
    // and at step 1.
    forEachStepTable([s = long(sizeToExpand)](const char*, auto& t, long firstStep, bool) {
        using E = std::decay_t<decltype(t(1, 1))>;
        t.redim(1, stepSlots, firstStep, s, E());
    });
}

qint32 MainState::checkForLargestChaser() {
    auto& frame = services::playbackFrame();
    qint32 result = 0;
    const int slotTotal = frame.documentCount();
    for (int p = 1; p <= slotTotal; ++p) {
        const qint32 s = frame.getMaxSteps(p);
        // Playbacks with 4, 9 and 2 steps give 5, then 10, and the 2 changes nothing, so 10 is
        // returned.
        if (s + 1 >= result) result = s + 1;
    }
    return result;
}

void MainState::getFixtureDimmersandFoggers() {
    try {
        // Zero means the fixture has no such channel, so the three entries are cleared before the
        // scan. With start 101 and 6 channels used, the scan covers 101 to 106. When several names
        // match, the highest channel wins, since later matches overwrite earlier ones. The
        // comparisons are case-sensitive.
        for (long f = 1; f <= numberOfFixtures; ++f) {
            fixtureDimmerChannel(f) = 0;
            fixtureFogChannel(f) = 0;
            fixtureFanChannel(f) = 0;
            const ClsFixture& cls = lightClasses(fixtureLightClass(f));
            const long start = fixtureStartChannel(f);
            const long last = start + cls.ChannelsUsed - 1;
            for (long j = start; j <= last; ++j) {
                const QString& name = channelProperty(j);
                if (name.startsWith(QLatin1String("dimmer")) || name == QLatin1String("intensity") ||
                    name == QLatin1String("strobe intensity"))
                    fixtureDimmerChannel(f) = static_cast<qint16>(j);
                if (name == QLatin1String("haze") || name == QLatin1String("fog"))
                    fixtureFogChannel(f) = static_cast<qint16>(j);
                if (name == QLatin1String("haze fan")) fixtureFanChannel(f) = static_cast<qint16>(j);
                // Channels named "none" leave their channelFixture entry untouched.
                if (name != QLatin1String("none")) channelFixture(j) = static_cast<qint16>(f);
            }
        }
    } catch (const std::exception& e) {
        // An exception ends the whole scan: fixtures already done keep their new values, and later
        // ones are not reached.
        reportError(QStringLiteral("getDimmersandFoggers"), e);
    }
}

void MainState::setOriginalPostionForAllFixtures() {
    for (long f = 1; f <= numberOfFixtures; ++f) {
        // A fixture without a pan or tilt channel keeps its earlier original value for that axis.
        if (const long pan = fixturePanChannel(f); pan != 0) originalPan(f) = dmxValues(pan);
        if (const long tilt = fixtureTiltChannel(f); tilt != 0) originalTilt(f) = dmxValues(tilt);
    }
}

bool MainState::FileExists(const QString& filename) {
    if (filename.isEmpty()) return false;
    // Shows made on Windows mix the case of folder and file names.
    const QFileInfo info(platform::findCaseInsensitive(filename));
    // Folders are rejected here even though they exist.
    if (!info.exists() || !info.isFile()) return false;
    if (info.size() > 0) return true;
    // An empty file counts when it carries a real date.
    const QDateTime stamp = info.lastModified();
    // This is the zero point of OLE Automation dates, so an empty file stamped at or before it
    // counts as undated.
    return stamp.isValid() && stamp > QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

bool MainState::mainHasPanTiltWheels() {
    return wingFadeTimeAdjust;
}

void MainState::resetAreaLimitsForFixture(long fixture) {
    areaPanMax(fixture) = 255;
    areaTiltMax(fixture) = 255;
    areaPanMin(fixture) = 0;
    areaTiltMin(fixture) = 0;
}
