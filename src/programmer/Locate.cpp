#include "programmer/Locate.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackFrame.h"
#include "fixtures/ClsFixture.h"
#include "patch/FixtureOnOff.h"

using namespace ZLC1;

namespace programmer {

namespace {

// The preset model's value of a named range on the fixture's channel of that
// type: 0 when the range says 0, -9999999 when there is no such range.
qint32 rangeValue(long f, const char* range, const char* type) {
    return fixtureonoff::returnAValueForAPropertyName(f, QLatin1String(range), QLatin1String(type));
}

void drive(long channel, qint32 value) {
    dmxValues(channel) = value;
    channelLone(channel) = true;
}

// The first range that answers more than 0, trying the names in turn; full
// level when none does. Only an answer of exactly 0 tries the next name.
qint32 openLevel(long f, std::initializer_list<const char*> ranges, const char* type) {
    qint32 v = 0;
    for (const char* r : ranges) {
        v = rangeValue(f, r, type);
        if (v != 0) break;
    }
    return v <= 0 ? 255 : v;
}

} // namespace

LocateState& locateState() {
    static LocateState s;
    return s;
}

void highLightFixture(long f, bool releaseOnly) {
    LocateState& st = locateState();
    st.snapshot.redim(1, numberOfChannels);

    if (const long p = st.fixture; p > 0 && p <= numberOfFixtures && fixtureStartChannel(p) <= numberOfChannels) {
        const long start = fixtureStartChannel(p);
        const long used = lightClasses(fixtureLightClass(p)).ChannelsUsed;
        for (long c = start; c <= start + used - 1; ++c) {
            dmxValues(c) = st.snapshot(c);
            channelLone(c) = false;
        }
    }
    // A row the list still shows of a show that is gone names no fixture.
    if (releaseOnly || f < 1 || f > numberOfFixtures) return;

    for (long c = 1; c <= numberOfChannels; ++c)
        st.snapshot(c) = dmxValues(c);
    st.fixture = f;

    if (const long s = fixtureShutterChannel(f); s > 0)
        drive(s, openLevel(f, {"Open Shutter", "Open"}, "Shutter"));
    if (const long d = fixtureDimmerChannel(f); d > 0)
        drive(d, openLevel(f, {"full on", "100%", "100"}, "dimmer"));

    const ClsFixture& lc = lightClasses(fixtureLightClass(f));
    const long start = fixtureStartChannel(f);
    auto wheel = [&](int role, const char* type) {
        if (role <= 0 || lc.ChannelsUsed <= 1) return;
        const qint32 v = rangeValue(f, "open", type);
        drive(start + role - 1, v >= 1 && v <= 255 ? v : 0);
    };
    for (int role : {lc.colorChannel, lc.colorChannel1, lc.colorChannel2})
        wheel(role, "Color");
    wheel(lc.goboChannel, "Gobo");
    // Centred; the fine channels are left as they are.
    if (lc.panChannel > 0) drive(start + lc.panChannel - 1, 128);
    if (lc.tiltChannel > 0) drive(start + lc.tiltChannel - 1, 128);
}

void makeLoneFixture(long channel) {
    if (services::playbackFrame().getChaserFlag(currentPlayback)) channelLone(channel) = true;
}

} // namespace programmer
