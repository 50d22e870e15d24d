#pragma once
// A small rig for the visualizer tests: light class 1 is a moving yoke with
// pan, pan fine, tilt, tilt fine, dimmer, colour wheel, gobo wheel and gobo
// rotation on channels 1..8; class 2 is a Par 64 with a dimmer only; class 3
// an LED colour mixer with red, green and blue and no dimmer.
#include "core/Main.h"
#include "core/ZLC1.h"

#include <QString>

namespace vistest {

inline void makeClasses() {
    using namespace ZLC1;
    ClsFixture& spot = lightClasses(1);
    spot.Name = QStringLiteral("Spot");
    spot.fixtureType = QStringLiteral("Moving Yoke");
    spot.ChannelsUsed = 8;
    spot.panRange = 540;
    spot.tiltRange = 270;
    spot.beamAngle = 0;
    const char* roles[] = {"pan", "panfine", "tilt", "tiltfine", "dimmer", "color", "gobo", "rotgobo"};
    for (int c = 1; c <= 8; ++c)
        spot.setChannel_prop(c, QLatin1String(roles[c - 1]));
    // colour wheel (channel 6, ranges under column 7): white 10-49, red 50-99
    spot.setProperties(1, 7, QStringLiteral("16777215"));
    spot.setFrom(1, 7, 10);
    spot.setToo(1, 7, 49);
    spot.setProperties(2, 7, QStringLiteral("255"));
    spot.setFrom(2, 7, 50);
    spot.setToo(2, 7, 99);
    // gobo wheel (channel 7, column 8): open 0-9, star 10-19
    spot.setProperties(1, 8, QStringLiteral("circle.bmp"));
    spot.setFrom(1, 8, 0);
    spot.setToo(1, 8, 9);
    spot.setProperties(2, 8, QStringLiteral("star.bmp"));
    spot.setFrom(2, 8, 10);
    spot.setToo(2, 8, 19);
    spot.setProperties(3, 8, QStringLiteral("../../outside.bmp"));
    spot.setFrom(3, 8, 20);
    spot.setToo(3, 8, 29);
    spot.taken = true;

    ClsFixture& par = lightClasses(2);
    par.Name = QStringLiteral("Par");
    par.fixtureType = QStringLiteral("Par 64");
    par.ChannelsUsed = 1;
    par.beamAngle = 30;
    par.setChannel_prop(1, QStringLiteral("dimmer"));
    par.taken = true;

    ClsFixture& led = lightClasses(3);
    led.Name = QStringLiteral("Led");
    led.fixtureType = QStringLiteral("LED");
    led.ChannelsUsed = 3;
    for (int c = 1; c <= 3; ++c)
        led.setChannel_prop(c, QLatin1String(c == 1 ? "red" : c == 2 ? "green" : "blue"));
    led.taken = true;
    lightClassCount = 3;
}

// Patches fixture f of class cls at start channel s, its role channels set
// as the programmer derives them.
inline void patch(long f, int cls, long s) {
    using namespace ZLC1;
    if (f > numberOfFixtures) numberOfFixtures = qint16(f);
    fixtureLightClass(f) = qint16(cls);
    fixtureStartChannel(f) = qint16(s);
    fixtureIsMatrix(f) = QString();
    const ClsFixture& c = *lightClasses.get(cls);
    auto abs = [&](int ch) { return qint16(ch ? s + ch - 1 : 0); };
    fixturePanChannel(f) = abs(c.panChannel);
    fixturePanFineChannel(f) = abs(c.panFineChannel);
    fixtureTiltChannel(f) = abs(c.tiltChannel);
    fixtureTiltFineChannel(f) = abs(c.tiltFineChannel);
    fixtureDimmerChannel(f) = abs(c.dimmmerChannel);
    fixtureShutterChannel(f) = abs(c.shutterChannel);
    fixtureGoboRotationChannel(f) = abs(c.goboRotationChannel);
    fixtureIsColorMixer(f) = c.rgbFixture;
    for (int ch = 1; ch <= c.ChannelsUsed; ++ch)
        channelFixtureName(s + ch - 1) = QStringLiteral("fixture %1").arg(f);
}

inline void freshShow() {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    ZLC1::numberOfFixtures = 0;
    makeClasses();
}

} // namespace vistest
