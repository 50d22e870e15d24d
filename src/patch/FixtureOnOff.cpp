/*
 * Drives one fixture's shutter, dimmer and colour channels in the shared DMX value table.
 * turnOnorOffaFixture asks the playback engine about each channel, looks up a shutter level in the
 * fixture's light class, and gives the dimmer and colour cells one level derived from the
 * percentage. Unless the call is quiet, the channel's owner is changed too and the playback frame
 * is told.
 */
#include "patch/FixtureOnOff.h"

#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "fixtures/ClsFixture.h"
#include "patch/StageLayout.h"

namespace fixtureonoff {

namespace {

// Lies outside 0 to 255, so the range test on the shutter level rejects it.
constexpr int32_t kNoValue = -9999999;

bool mayWrite(long channel) {
    // Without playbacks every priority is 0, so every channel may be written.
    return services::playbackEngine().checkPriorities(channel, true);
}

void tellPlayback(long channel) {
    // Reads the value back from the table, so the channel has to be written before this call.
    services::playbackFrame().adjustPlayBackValuesInRealTime(ZLC1::currentPlayback, channel,
                                                             ZLC1::dmxValues(channel));
}

} // namespace

int32_t returnAValueForAPropertyName(long fixtureNumber, const QString& propertyName,
                                     const QString& theChannelType) {
    ClsFixture& cls = ZLC1::lightClasses(ZLC1::fixtureLightClass(fixtureNumber));
    QString type = theChannelType.trimmed().toLower();
    QString wanted = propertyName.trimmed().toLower();
    QString safe = miscGlobalFunctions::sanitizedFileName(propertyName).trimmed().toLower();
    // Column c + 1 holds the ranges of channel c: for channel 3 both properties and too are read
    // at column 4.
    for (int c = 1; c <= 36; ++c) {
        if (cls.Channel_prop(c).trimmed().toLower() != type) continue;
        for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
            QString name = libParsePath::parsePath(cls.properties(r, c + 1), 7).trimmed().toLower();
            if (name.isEmpty()) continue;
            if (name == wanted || name == safe) return cls.too(r, c + 1);
        }
        return kNoValue;
    }
    return kNoValue;
}

bool isColourCell(const QString& attribute) {
    static const char* const prefixes[] = {"red", "gre", "blu", "amb", "whi"};
    QString a = attribute.trimmed();
    for (const char* p : prefixes)
        if (a.startsWith(QLatin1String(p))) return true;
    return false;
}

void turnOnorOffaFixture(long theFixture, bool turnOn, long thePercentage, bool doNotAdjust) {
    const long f = theFixture;
    // turnOn only picks the shutter range name; dimmer and colours follow the percentage whether
    // it is true or false.
    const int level = stagelayout::levelFromPercentage(thePercentage);
    auto write = [doNotAdjust](long ch, int v) {
        if (ZLC1::channelOwner(ch) == 0 && doNotAdjust) {
            ZLC1::dmxValues(ch) = v;
        } else if (!doNotAdjust) {
            ZLC1::dmxValues(ch) = v;
            ZLC1::channelOwner(ch) = ZLC1::currentPlayback;
        }
    };

    long sc = ZLC1::fixtureShutterChannel(f);
    if (sc > 0 && mayWrite(sc)) {
        int32_t v = returnAValueForAPropertyName(
            f, turnOn ? QStringLiteral("Open Shutter") : QStringLiteral("Close Shutter"),
            QStringLiteral("Shutter"));
        if (v < 1)
            v = returnAValueForAPropertyName(f, turnOn ? QStringLiteral("Open") : QStringLiteral("Close"),
                                             QStringLiteral("Shutter"));
        // A profile without a matching range leaves the shutter channel's value as it was.
        if (v >= 0 && v <= 255) write(sc, v);
        if (!doNotAdjust) tellPlayback(sc);
    }

    long dc = ZLC1::fixtureDimmerChannel(f);
    if (dc > 0 && mayWrite(dc)) {
        write(dc, level);
        if (!doNotAdjust) tellPlayback(dc);
    }

    ClsFixture& cls = ZLC1::lightClasses(ZLC1::fixtureLightClass(f));
    long start = ZLC1::fixtureStartChannel(f);
    for (int c = 1; c <= cls.ChannelsUsed; ++c) {
        if (!isColourCell(cls.Channel_prop(c))) continue;
        // The profile's channel 1 sits on the start channel itself: start 101 and c = 3 give 103.
        long ch = start + c - 1;
        if (!mayWrite(ch)) continue;
        if (ZLC1::channelOwner(ch) == 0 && doNotAdjust) ZLC1::dmxValues(ch) = level;
        if (!doNotAdjust) {
            ZLC1::dmxValues(ch) = level;
            ZLC1::channelOwner(ch) = ZLC1::currentPlayback;
            tellPlayback(ch);
        }
    }
}

} // namespace fixtureonoff
