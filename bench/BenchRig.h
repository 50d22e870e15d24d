#pragma once
// The rig the 3D view's benchmarks draw: on the show's channels, one fixture
// of sixteen channels after another, half 16-bit moving heads (pan, pan
// fine, tilt, tilt fine, dimmer, colour wheel, gobo wheel, shutter and eight
// more) and half RGB pars (dimmer, red, green, blue, strobe rate): 2,016
// fixtures at 63 universes.
#include "core/Main.h"
#include "core/MainState.h"
#include "core/ZLC1.h"

#include <QString>

namespace benchrig {

inline void profile(int cls, bool head) {
    using namespace ZLC1;
    ClsFixture& c = lightClasses(cls);
    c.Name = head ? QStringLiteral("Head") : QStringLiteral("Par");
    c.fixtureType = head ? QStringLiteral("Moving Yoke") : QStringLiteral("LED");
    c.ChannelsUsed = 16;
    c.panRange = 540;
    c.tiltRange = 270;
    const char* headRoles[] = {"pan", "panfine", "tilt", "tiltfine", "dimmer", "color", "gobo", "shutter"};
    const char* parRoles[] = {"dimmer", "red", "green", "blue", "strobe rate"};
    for (int ch = 1; ch <= 16; ++ch) {
        const char* role =
            head ? (ch <= 8 ? headRoles[ch - 1] : "other") : (ch <= 5 ? parRoles[ch - 1] : "other");
        c.setChannel_prop(ch, QLatin1String(role));
    }
    if (head)
        for (int r = 1; r <= 12; ++r) {
            c.setProperties(r, 7, QString::number(0x10101 * (r * 20)));
            c.setFrom(r, 7, qint16(r * 20 - 20));
            c.setToo(r, 7, qint16(r * 20 - 1));
            c.setProperties(r, 8, QStringLiteral("gobo%1.bmp").arg(r));
            c.setFrom(r, 8, qint16(r * 20 - 20));
            c.setToo(r, 8, qint16(r * 20 - 1));
        }
    c.taken = true;
}

// Patches the fixtures over ZLC1::numberOfChannels, which must be set.
inline void patchHeadsAndPars() {
    using namespace ZLC1;
    profile(1, true);
    profile(2, false);
    lightClassCount = 2;
    const long fixtures = numberOfChannels / 16;
    numberOfFixtures = qint16(fixtures);
    Main::redimForMoreUniverses(numberOfChannels);
    for (long f = 1; f <= fixtures; ++f) {
        const int cls = f % 2 ? 1 : 2;
        const long s = (f - 1) * 16 + 1;
        const ClsFixture& c = *lightClasses.get(cls);
        auto abs = [&](int ch) { return qint16(ch ? s + ch - 1 : 0); };
        fixtureLightClass(f) = qint16(cls);
        fixtureStartChannel(f) = qint16(s);
        fixtureIsMatrix(f) = QString();
        fixturePanChannel(f) = abs(c.panChannel);
        fixturePanFineChannel(f) = abs(c.panFineChannel);
        fixtureTiltChannel(f) = abs(c.tiltChannel);
        fixtureTiltFineChannel(f) = abs(c.tiltFineChannel);
        fixtureDimmerChannel(f) = abs(c.dimmmerChannel);
        fixtureShutterChannel(f) = abs(c.shutterChannel);
        fixtureIconX(f) = qint32(200 * (f % 40));
        fixtureIconY(f) = qint32(700 * (f / 40));
    }
}

} // namespace benchrig
