#pragma once
// Services of the effect generators (fog controller, shape generator, strobe).
#include "core/Services.h"

#include <QString>

namespace services {

class EffectGenerators {
  public:
    static constexpr const char* serviceName = "effect generators";
    virtual ~EffectGenerators() = default;

    // The fog controller's tables follow the show's channel count.
    virtual void redimFoggers(long channels) {
        (void)channels;
        absent(serviceName);
    }
    // The channel FX window set up for an attribute, shown at a place in twips.
    virtual void openChannelFx(const QString& channelName, int leftTwips, int topTwips) {
        (void)channelName, (void)leftTwips, (void)topTwips;
        absent(serviceName);
    }
    // Strobe window: captions of StrobeButton(1) and StrobeButton(0).
    virtual void setStrobeCaptions(const QString& strobe, const QString& chase) {
        (void)strobe;
        (void)chase;
        absent(serviceName);
    }
    // Shape generator window.
    virtual bool shapeGeneratorVisible() {
        absent(serviceName);
        return false;
    }
    virtual void refreshShape_Click() { absent(serviceName); }
    virtual void getCHannelsForSelectedFixtures() { absent(serviceName); }
    virtual void checkShapeFolders() { absent(serviceName); }
    // The shape generator's step range (stepStart..stepEnd), shown in its window.
    virtual void setShapeStepRange(long first, long last) {
        (void)first;
        (void)last;
        absent(serviceName);
    }
    // The strobe window's "Strobe  ALL" button (index 1) pressed and released
    // with the left button, showing itself pressed meanwhile.
    virtual void pressStrobeAll() { absent(serviceName); }
    virtual void releaseStrobeAll() { absent(serviceName); }
    // The channel effects on a named attribute of the selected fixtures,
    // each between a low and a high level, spread by a step offset per group
    // of fixtureOffset fixtures. The wave presets of the shape tool:
    virtual void makeSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                            int fixtureOffset) {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
        absent(serviceName);
    }
    virtual void makeCoSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                              int fixtureOffset) {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
        absent(serviceName);
    }
    virtual void makeWaveFX(const QString& channel, int theMax, int theMin, int stepOffset,
                            int fixtureOffset) {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
        absent(serviceName);
    }
    virtual void makeWave2FX(const QString& channel, int theMax, int theMin, int stepOffset,
                             int fixtureOffset) {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
        absent(serviceName);
    }
    // The chase: one fixture after the other at the high level (random: in a
    // random order).
    virtual void createFxChase(int theMin, int theMax, const QString& channel, int stepOffset,
                               int fixtureOffset, bool random) {
        (void)theMin, (void)theMax, (void)channel, (void)stepOffset, (void)fixtureOffset, (void)random;
        absent(serviceName);
    }
    // Offsets each selected fixture group's chase of the attribute by its
    // step shift (or a random one), then fills in the other fixtures.
    virtual void newShiftShape(const QString& channel, bool random) {
        (void)channel, (void)random;
        absent(serviceName);
    }
    // Momentary fog of the fog window's controller.
    virtual void pressFog() { absent(serviceName); }
    virtual void releaseFog() { absent(serviceName); }
    // The shape generator's pan (X) and tilt (Y) centre of a fixture.
    // The palette window's shape panel: the sizes and the step and fixture
    // offsets of the next shape, a shape preset by its panel name (false for
    // a name that is none), and the step shift applied over the steps.
    virtual void setShapeSize(int x, int y, int stepOffset, int fixtureOffset) {
        (void)x, (void)y, (void)stepOffset, (void)fixtureOffset;
        absent(serviceName);
    }
    virtual bool makeShapeByName(const QString& name) {
        (void)name;
        absent(serviceName);
        return false;
    }
    virtual void applyShapeOffset() { absent(serviceName); }
    virtual void setCenterForFixtureX(long fixture, long dmxValue) {
        (void)fixture, (void)dmxValue;
        absent(serviceName);
    }
    virtual void setCenterForFixtureY(long fixture, long dmxValue) {
        (void)fixture, (void)dmxValue;
        absent(serviceName);
    }
};

inline EffectGenerators& effectGenerators() {
    return get<EffectGenerators>();
}

} // namespace services
