#pragma once
// A small show for the stage plot tests: light class 1 "Spot" with a shutter,
// a dimmer, a colour wheel, a gobo wheel and red/green/blue cells, patched
// any number of times from channel 1 on, 8 channels each.
#include "core/ZLC1.h"
#include "support/StageCalls.h"

#include <QString>

namespace stageshow {

constexpr int spotChannels = 8;

inline void resetState() {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    ZLC1::fixtureWindowBackColor = QStringLiteral("16777215");
    ZLC1::fixtureWindowForeColor = QStringLiteral("0");
}

// Fakes of the services the stage plot uses, and of its own, for one test;
// what was registered before comes back at the end.
struct SeamsGuard {
    testsupport::StagePlotCalls calls;
    testsupport::StagePlotFake plot;
};

inline void makeSpotClass(int index = 1) {
    ClsFixture& c = ZLC1::lightClasses(index);
    c.taken = true;
    c.Name = QStringLiteral("Spot");
    c.ChannelsUsed = spotChannels;
    const char* attrs[] = {"Shutter", "dimmer", "color", "gobo", "red", "green", "blue", "pan"};
    for (int ch = 1; ch <= spotChannels; ++ch)
        c.setChannel_prop(ch, QString::fromLatin1(attrs[ch - 1]));
    auto range = [&c](int channel, int r, const char* name, int from, int too) {
        c.setProperties(r, channel + 1, QString::fromLatin1(name));
        c.setFrom(r, channel + 1, qint16(from));
        c.setToo(r, channel + 1, qint16(too));
    };
    range(1, 1, "Close Shutter", 0, 7);
    range(1, 2, "Open Shutter", 8, 15);
    range(3, 1, "255", 0, 9);
    range(3, 2, "65280", 10, 19);
    range(3, 3, "Blue Wheel", 20, 29);
    range(4, 1, "gobo1.png", 0, 127);
    range(4, 2, "gobo2.png", 128, 255);
}

// Patches fixture f of class 1 at 1 + (f - 1) * 8 on the given layer.
inline void patchSpot(long f, const QString& layer = QString(), qint32 iconX = 0, qint32 iconY = 0) {
    long start = 1 + (f - 1) * spotChannels;
    ZLC1::fixtureLightClass(f) = 1;
    ZLC1::fixtureStartChannel(f) = qint16(start);
    ZLC1::fixtureName(f) = QStringLiteral("Spot");
    ZLC1::fixtureLayer(f) = layer;
    ZLC1::fixtureIconX(f) = iconX;
    ZLC1::fixtureIconY(f) = iconY;
    ZLC1::fixtureShutterChannel(f) = qint32(start);
    ZLC1::fixtureDimmerChannel(f) = qint16(start + 1);
    for (long ch = start; ch < start + spotChannels; ++ch)
        ZLC1::channelFixtureName(ch) = QStringLiteral("Spot");
    if (ZLC1::numberOfFixtures < f) ZLC1::numberOfFixtures = qint16(f);
}

} // namespace stageshow
