/*
 * Writes live DMX levels and channel ownership for the fixtures selected on the stage plot, and
 * packs pilot settings and the current scene into fixed-layout byte files. Turning on and applying
 * a named range go through take, which sets level, owner and playback frame together; releasing
 * undoes level and owner in two passes. Channels are counted from one: a profile's channel c sits
 * at start + c - 1 and its ranges in column c + 1. The save handlers ask for a path, encode the
 * whole content in memory, then write it in one go.
 */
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

// Checks nothing itself: callers ask checkPriorities first. Level, owner and playback frame change
// together, so the output and the playback's own record of the channel agree.
void take(long channel, long level) {
    dmxValues(channel) = qint32(level);
    channelOwner(channel) = currentPlayback;
    services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, channel, level);
}

// Accepts true or false in either case, or a number, where 0 is off and -1 or 1 is on. Other text
// raises a type mismatch, which turnOnLights catches before it has touched a channel.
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
    // The order of the names is the order of preference. An answer of 0 is passed over like a
    // missing range, so answers of 0 and then 40 give 40.
    for (const char* n : names) {
        const long v = lookup.returnAValueForAPropertyName(fixture, QString::fromLatin1(n),
                                                           QString::fromLatin1(attribute));
        if (v >= 1) return v;
    }
    return 255;
}

// The order of the passes matters: shutter and dimmer, then pan and tilt, then colours, and the
// "init" and "allon" ranges last, so that a level named in the profile replaces the general one
// written before it.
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
    // Pan and tilt are treated as a pair: both must exist, and without forceCenter both must be
    // unowned. A head this playback has already positioned therefore keeps its place.
    if (pan >= 1 && tilt >= 1 && (forceCenter || (channelOwner(pan) == 0 && channelOwner(tilt) == 0))) {
        // With tracking on the present levels are kept and only ownership is taken.
        if (!tracking) {
            dmxValues(pan) = 128;
            dmxValues(tilt) = 128;
            frame.adjustPlayBackValuesInRealTime(currentPlayback, pan, 128);
            frame.adjustPlayBackValuesInRealTime(currentPlayback, tilt, 128);
        }
        // Matters only with tracking on, since both are already 128 otherwise. A head still at 0/0
        // moves to the middle, while one at 0/90 stays where it is.
        if (dmxValues(pan) == 0 && dmxValues(tilt) == 0) dmxValues(pan) = dmxValues(tilt) = 128;
        channelOwner(pan) = channelOwner(tilt) = currentPlayback;
        // The fine channels only change owner; their levels stay as they are.
        const long panFine = fixturePanFineChannel(n), tiltFine = fixtureTiltFineChannel(n);
        if (panFine >= 1 && tiltFine >= 1) channelOwner(panFine) = channelOwner(tiltFine) = currentPlayback;
    }
    const ClsFixture& p = lightClasses(fixtureLightClass(n));
    // Only the profile's own channels: attribute c names channel start + c - 1,
    // and its ranges are kept one column above.
    const int used = std::clamp<int>(p.ChannelsUsed, 0, ClsFixture::channelCount);
    // Ranges are read at column c + 1, so this walk may have to stop one channel short: with all
    // channelCount channels used, c + 1 still ends at channelCount.
    const int withRanges = std::min(used, ClsFixture::channelCount - 1);
    const long start = fixtureStartChannel(n);
    static const QStringList colours = {QStringLiteral("red"), QStringLiteral("gre"), QStringLiteral("blu"),
                                        QStringLiteral("amb"), QStringLiteral("whi")};
    for (int c = 1; c <= used; ++c) {
        // Compares the first three letters after trimming, in lower case as listed, so "amber" and
        // "white" both match.
        if (!colours.contains(p.Channel_prop(c).trimmed().left(3))) continue;
        const long ch = start + c - 1;
        // Needs an unowned channel, unlike the range pass below, so a colour this playback has
        // already mixed does not jump to 255.
        if (channelOwner(ch) == 0 && engine.checkPriorities(ch, false)) take(ch, 255);
    }
    for (int c = 1; c <= withRanges; ++c) {
        const long ch = start + c - 1;
        for (int r = 1; r <= 36; ++r) {
            const QString name = p.properties(r, c + 1);
            if (name.isEmpty()) continue;
            const QString lower = name.toLower();
            if (lower != QLatin1String("init") && lower != QLatin1String("allon")) continue;
            // Channels of the current playback are let through because the passes above may have
            // just claimed them: a shutter taken at 255 whose "init" range starts at 10 ends at
            // 10. With several matching rows the last one stays.
            if ((channelOwner(ch) == 0 || channelOwner(ch) == currentPlayback) &&
                engine.checkPriorities(ch, false))
                take(ch, p.from(r, c + 1));
        }
    }
}

} // namespace

void turnOnLights(bool forceCenter) {
    // Kept between calls, so one lookup serves all later uses.
    static clsPalettePreset lookup;
    bool tracking = false;
    try {
        // Read once, before the first fixture, so that a setting that cannot be read leaves the
        // output unchanged.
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
                // Blank rows are skipped before the comparison, so an empty rangeName matches
                // nothing.
                if (name.isEmpty()) continue;
                // Asked again for each row: after a first match the channel belongs to
                // currentPlayback, which still passes, so a later match can replace the level.
                if (channelOwner(c) != 0 && channelOwner(c) != currentPlayback) continue;
                // Only the stored name is lowered. The caller must pass lower case, as "Lamp On"
                // would never match.
                if (name.toLower() != rangeName) continue;
                if (!engine.checkPriorities(c, false)) continue;
                take(c, p.from(k, j + 1));
            }
        }
    }
}

// Works in two passes over the same channels. Levels go to rest first and the colour mixers are
// refreshed while the channels still have their owner; only then is ownership cleared.
void releaseSelectedChannels() {
    auto each = [](const std::function<void(long)>& fn) {
        const long fixtures = numberOfFixtures;
        for (long n = 1; n <= fixtures; ++n) {
            if (!services::stagePlot().isSelected(int(n))) continue;
            const long start = fixtureStartChannel(n);
            const long used = lightClasses(fixtureLightClass(n)).ChannelsUsed;
            // The range includes both ends: start 11 with 4 channels used visits 11 to 14, and a
            // profile with no channels visits none.
            for (long c = start; c <= start + used - 1; ++c)
                if (!channelSpotlight(c)) fn(c);
        }
    };
    each([](long c) {
        const QString role = channelProperty(c);
        // Only the exact roles "pan" and "tilt" rest at 128; a channel with another role goes to
        // 0.
        dmxValues(c) = role == QLatin1String("pan") || role == QLatin1String("tilt") ? 128 : 0;
        channelLone(c) = false;
    });
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    each([](long c) { channelOwner(c) = 0; });
}

// ---------------------------------------------------------------------------
// Channel function stepper

void ClsControlFunction::step(const QString& name, int by) {
    // Works on the fixture given by currentLightClass and currentStartChannel, not on the stage
    // plot's selection. Channels sharing the attribute name all step, and ownership is not
    // touched.
    const ClsFixture& p = lightClasses(currentLightClass);
    const long s = currentStartChannel;
    for (long ch = s; ch <= s + p.ChannelsUsed - 1; ++ch) {
        if (channelProperty(ch) != name) continue;
        const qint32 v = dmxValues(ch);
        // The limits hold because by is 1 or -1: 254 goes to 255 and stays there. A larger step
        // could pass the end.
        if ((by > 0 && v < 255) || (by < 0 && v > 0)) dmxValues(ch) = v + by;
    }
}

void ClsControlFunction::stepFunctionUp(const QString& name) {
    step(name, 1);
}

void ClsControlFunction::stepFunctionDown(const QString& name) {
    step(name, -1);
}

// ---------------------------------------------------------------------------
// Pilot configuration and scene preset files

namespace dpc {

// The order of the fields is the file format and must match apply. Each channel takes seven
// two-byte fields and the scalars take 14 bytes, so 512 channels make 7168 + 14 = 7182 bytes.
QByteArray encode(int defaultPlayback) {
    platform::FieldWriter w;
    const long n = numberOfChannels;
    for (long c = 1; c <= n; ++c)
        w.boolFlag(dmxPilotEnabled(c));
    for (auto* t : {&dmxPilotMin, &dmxPilotMax, &dmxPilotStep})
        for (long c = 1; c <= n; ++c)
            w.i16((*t)(c));
    for (long c = 1; c <= n; ++c)
        w.boolFlag(channelInvert(c));
    for (long c = 1; c <= n; ++c)
        w.boolFlag(channelSync(c));
    for (long c = 1; c <= n; ++c)
        w.i16(channelSyncTo(c));
    w.i16(defaultPlayback);
    w.u8(pilotOffset);
    w.u8(pilotRate);
    w.i16(pilotPanPhase);
    w.i16(pilotTiltPhase);
    w.i16(pilotGroupSize);
    // The channel count comes last, so apply can find it from the end whether or not the default
    // playback is present.
    w.i32(n);
    return w.bytes;
}

// Both the channel count and the length are checked before the first setting is changed, so a
// refused file leaves the settings alone and an accepted one cannot run short halfway.
void apply(const QByteArray& bytes) {
    // The count takes the last four bytes; with fewer there is nothing to seek to.
    if (bytes.size() < 4)
        platform::raise(platform::ErrBadFormat, QStringLiteral("Not a VAZ-Ezezo configuration"));
    platform::FieldReader tail(bytes);
    tail.seek(bytes.size() - 4);
    const qint32 n = tail.i32();
    if (n != numberOfChannels)
        platform::raise(platform::ErrBadFormat,
                        QStringLiteral("This DMX Pilot Config will not work with current "
                                       "configuration, not enough channels avaiable"));
    // Written with or without the default playback.
    const qint64 without = 14ll * n + 12;
    // For 512 channels the two accepted lengths are 7180 and 7182 bytes.
    if (bytes.size() != without && bytes.size() != without + 2)
        platform::raise(platform::ErrBadFormat, QStringLiteral("Not a VAZ-Ezezo configuration"));
    platform::FieldReader r(bytes);
    for (long c = 1; c <= n; ++c)
        dmxPilotEnabled(c) = r.boolFlag();
    for (auto* t : {&dmxPilotMin, &dmxPilotMax, &dmxPilotStep})
        for (long c = 1; c <= n; ++c)
            (*t)(c) = qint16(r.i16());
    for (long c = 1; c <= n; ++c)
        channelInvert(c) = r.boolFlag();
    for (long c = 1; c <= n; ++c)
        channelSync(c) = r.boolFlag();
    for (long c = 1; c <= n; ++c)
        channelSyncTo(c) = qint16(r.i16());
    // The default playback is read only to move past it; the pilot offset follows directly.
    if (bytes.size() == without + 2) r.i16();
    pilotOffset = quint8(r.u8());
    pilotRate = quint8(r.u8());
    // A stored rate of 0 becomes 1, so the rate in use is at least 1.
    if (pilotRate < 2) pilotRate = 1;
    pilotPanPhase = qint16(r.i16());
    pilotTiltPhase = qint16(r.i16());
    pilotGroupSize = qint16(r.i16());
}

} // namespace dpc

namespace zpr {

QByteArray encode() {
    // Whole universes only: 1024 channels give two records, and fewer than 512 give an empty
    // result.
    const long universes = numberOfChannels / 512;
    QByteArray out;
    for (long u = 0; u < universes; ++u) {
        // Starts as zeros, so channels without an owner are stored as 0 whatever their live level.
        QByteArray record(608, '\0');
        for (long i = 1; i <= 512; ++i) {
            const long c = u * 512 + i;
            if (channelOwner(c) == 0) continue;
            // Channels count from one and bytes from zero: channel 513 is byte 0 of the second
            // record.
            record[qsizetype(i - 1)] = char(platform::checkedByte(dmxValues(c)));
        }
        platform::FieldWriter w;
        w.i32(universes);
        // Each record carries the total count at offset 574. Four bytes replace four, so the
        // record stays 608 long.
        record.replace(574, 4, w.bytes);
        out += record;
    }
    return out;
}

} // namespace zpr

namespace {

QString folderOf(const QString& name) {
    return platform::findCaseInsensitive(platform::inProgramFolder(name));
}

} // namespace

void savedmxpilot_Click() {
    try {
        const QString path = host::saveFileDialog(QStringLiteral("Save VAZ-Ezezo Configuration"),
                                                  folderOf(QStringLiteral("Configurations")),
                                                  QStringLiteral("*.DPC"), QStringLiteral("*.DPC"));
        if (path.isEmpty()) return;
        currentFilePath = path;
        const bool asDefault =
            host::msgBox(
                QStringLiteral("Do you want to save VAZ-ezezo Configuration with current chaser as default "
                               "home?"),
                host::vbYesNo) == host::vbYes;
        // The default playback is always there, 0 for none, so that every
        // file reads the same way.
        platform::writeFileAtomically(path, dpc::encode(asDefault ? currentPlayback : 0));
        if (host::msgBox(
                QStringLiteral("Would you like to assing this VAZ-Ezezo Profile as a VAZ-Ezezo Shortcut"),
                host::vbYesNo) != host::vbYes)
            return;
        // The first blank entry takes the file name without its folder. If all 256 are filled, the
        // list stays as it is.
        for (long i = 1; i <= 256; ++i) {
            if (!dmxPilotFiles(i).trimmed().isEmpty()) continue;
            dmxPilotFiles(i) = QFileInfo(path).fileName();
            return;
        }
    } catch (const platform::Error& e) {
        // A bad file name error ends the save without a message; other platform errors are shown.
        if (e.number() != platform::ErrBadFileName) host::msgBox(QStringLiteral(" Error ") + e.description());
    }
}

void saveSceneAsPreset_Click() {
    try {
        const QString path =
            host::saveFileDialog(QStringLiteral("Save Scene as Preset"), folderOf(QStringLiteral("Presets")),
                                 QStringLiteral("(*.ZPR)|*.ZPR"), QStringLiteral("*.ZPR"));
        if (path.isEmpty()) return;
        currentFilePath = path;
        sequenceChanged = false;
        platform::writeFileAtomically(path, zpr::encode());
    } catch (const platform::Error& e) {
        if (e.number() != platform::ErrBadFileName)
            host::msgBox(QStringLiteral("error saving file ") + e.description());
    }
}

} // namespace palettes
