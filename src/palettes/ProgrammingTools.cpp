#include "palettes/ProgrammingTools.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "palettes/clsPalettePreset.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <functional>

namespace palettes {

using namespace ZLC1;

// ---------------------------------------------------------------------------
// Turn on lights

namespace {

void take(long channel, long level) {
    dmxValues(channel) = qint32(level);
    channelOwner(channel) = currentPlayback;
    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, channel, level);
}

bool trackingOn() {
    const QString t = miscGlobalFunctions::getTrackingEnabled().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    if (!platform::isNumeric(t)) platform::raise(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    return platform::val(t) != 0;
}

// The top of the first of the ranges that gives at least 1, else 255.
long firstRange(clsPalettePreset& lookup, long fixture, std::initializer_list<const char*> names,
                const char* attribute) {
    for (const char* n : names) {
        const long v = lookup.returnAValueForAPropertyName(fixture, QString::fromLatin1(n),
                                                           QString::fromLatin1(attribute));
        if (v >= 1) return v;
    }
    return 255;
}

void turnOn(clsPalettePreset& lookup, long n, bool forceCenter, bool tracking) {
    auto& engine = services::playbackEngine();
    auto& frame = services::playbackFrame();
    const long shutter = fixtureShutterChannel(n);
    if (shutter > 0 && engine.checkPriorities(shutter, false))
        take(shutter, firstRange(lookup, n, {"Open Shutter", "Open"}, "Shutter"));
    const long dimmer = fixtureDimmerChannel(n);
    if (dimmer > 0 && engine.checkPriorities(dimmer, false))
        take(dimmer, firstRange(lookup, n, {"full on", "100%", "100"}, "dimmer"));
    const long pan = fixturePanChannel(n), tilt = fixtureTiltChannel(n);
    if (pan >= 1 && tilt >= 1 && (forceCenter || (channelOwner(pan) == 0 && channelOwner(tilt) == 0))) {
        if (!tracking) {
            dmxValues(pan) = 128;
            dmxValues(tilt) = 128;
            frame.adjustPlayBackValuesInRealTime(currentPlayback, pan, 128);
            frame.adjustPlayBackValuesInRealTime(currentPlayback, tilt, 128);
        }
        if (dmxValues(pan) == 0 && dmxValues(tilt) == 0) dmxValues(pan) = dmxValues(tilt) = 128;
        channelOwner(pan) = channelOwner(tilt) = currentPlayback;
        const long panFine = fixturePanFineChannel(n), tiltFine = fixtureTiltFineChannel(n);
        if (panFine >= 1 && tiltFine >= 1) channelOwner(panFine) = channelOwner(tiltFine) = currentPlayback;
    }
    const ClsFixture& p = lightClasses(fixtureLightClass(n));
    // Only the profile's own channels: attribute c names channel start + c - 1,
    // and its ranges are kept one column above.
    const int used = std::clamp<int>(p.ChannelsUsed, 0, ClsFixture::channelCount);
    const int withRanges = std::min(used, ClsFixture::channelCount - 1);
    const long start = fixtureStartChannel(n);
    static const QStringList colours = {QStringLiteral("red"), QStringLiteral("gre"), QStringLiteral("blu"),
                                        QStringLiteral("amb"), QStringLiteral("whi")};
    for (int c = 1; c <= used; ++c) {
        if (!colours.contains(p.Channel_prop(c).trimmed().left(3))) continue;
        const long ch = start + c - 1;
        if (channelOwner(ch) == 0 && engine.checkPriorities(ch, false)) take(ch, 255);
    }
    for (int c = 1; c <= withRanges; ++c) {
        const long ch = start + c - 1;
        for (int r = 1; r <= 36; ++r) {
            const QString name = p.properties(r, c + 1);
            if (name.isEmpty()) continue;
            const QString lower = name.toLower();
            if (lower != QLatin1String("init") && lower != QLatin1String("allon")) continue;
            if ((channelOwner(ch) == 0 || channelOwner(ch) == currentPlayback) &&
                engine.checkPriorities(ch, false))
                take(ch, p.from(r, c + 1));
        }
    }
}

} // namespace

void turnOnLights(bool forceCenter) {
    static clsPalettePreset lookup;
    bool tracking = false;
    try {
        tracking = trackingOn();
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Error in turnOnLights: ") + errorText(e));
        return;
    }
    // An error stops the walk: what was written stays, the later fixtures
    // and the colour display are left as they are.
    try {
        const long fixtures = numberOfFixtures;
        for (long n = 1; n <= fixtures; ++n)
            if (services::stagePlot().isSelected(int(n))) turnOn(lookup, n, forceCenter, tracking);
    } catch (const std::exception& e) {
        writeAppLog(QStringLiteral("Error in turnOnLights: ") + errorText(e));
        return;
    }
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
}

void applyRangeNameToSelection(const QString& rangeName) {
    auto& engine = services::playbackEngine();
    const long fixtures = numberOfFixtures;
    for (long n = 1; n <= fixtures; ++n) {
        if (!services::stagePlot().isSelected(int(n))) continue;
        const ClsFixture& p = lightClasses(fixtureLightClass(n));
        // A channel's ranges are kept one column above it.
        const int used = std::clamp<int>(p.ChannelsUsed, 0, ClsFixture::channelCount - 1);
        const long start = fixtureStartChannel(n);
        for (int j = 1; j <= used; ++j) {
            const long c = start + j - 1;
            for (int k = 1; k <= 36; ++k) {
                const QString name = p.properties(k, j + 1);
                if (name.isEmpty()) continue;
                if (channelOwner(c) != 0 && channelOwner(c) != currentPlayback) continue;
                if (name.toLower() != rangeName) continue;
                if (!engine.checkPriorities(c, false)) continue;
                take(c, p.from(k, j + 1));
            }
        }
    }
}

void releaseSelectedChannels() {
    auto each = [](const std::function<void(long)>& fn) {
        const long fixtures = numberOfFixtures;
        for (long n = 1; n <= fixtures; ++n) {
            if (!services::stagePlot().isSelected(int(n))) continue;
            const long start = fixtureStartChannel(n);
            const long used = lightClasses(fixtureLightClass(n)).ChannelsUsed;
            for (long c = start; c <= start + used - 1; ++c)
                if (!channelSpotlight(c)) fn(c);
        }
    };
    each([](long c) {
        const QString role = channelProperty(c);
        dmxValues(c) = role == QLatin1String("pan") || role == QLatin1String("tilt") ? 128 : 0;
        channelLone(c) = false;
    });
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    each([](long c) { channelOwner(c) = 0; });
}

} // namespace palettes
