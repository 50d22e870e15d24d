#pragma once
// Services of the effect generators (fog controller, shape generator, strobe).
#include "core/Services.h"

#include <QString>

namespace services {

class AbsentEffectGenerators;

class EffectGenerators {
  public:
    using Absent = AbsentEffectGenerators;
    static constexpr const char* serviceName = "effect generators";
    virtual ~EffectGenerators() = default;

    // The fog controller's tables follow the show's channel count.
    virtual void redimFoggers(long channels) = 0;
    // The channel FX window set up for an attribute, shown at a place in twips.
    virtual void openChannelFx(const QString& channelName, int leftTwips, int topTwips) = 0;
    // Strobe window: captions of StrobeButton(1) and StrobeButton(0).
    virtual void setStrobeCaptions(const QString& strobe, const QString& chase) = 0;
    // Shape generator window.
    virtual bool shapeGeneratorVisible() = 0;
    virtual void refreshShape_Click() = 0;
    virtual void getCHannelsForSelectedFixtures() = 0;
    virtual void checkShapeFolders() = 0;
    // The shape generator's step range (stepStart..stepEnd), shown in its window.
    virtual void setShapeStepRange(long first, long last) = 0;
    // The strobe window's "Strobe  ALL" button (index 1) pressed and released
    // with the left button, showing itself pressed meanwhile.
    virtual void pressStrobeAll() = 0;
    virtual void releaseStrobeAll() = 0;
    // The channel effects on a named attribute of the selected fixtures,
    // each between a low and a high level, spread by a step offset per group
    // of fixtureOffset fixtures. The wave presets of the shape tool:
    virtual void makeSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                            int fixtureOffset) = 0;
    virtual void makeCoSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                              int fixtureOffset) = 0;
    virtual void makeWaveFX(const QString& channel, int theMax, int theMin, int stepOffset,
                            int fixtureOffset) = 0;
    virtual void makeWave2FX(const QString& channel, int theMax, int theMin, int stepOffset,
                             int fixtureOffset) = 0;
    // The chase: one fixture after the other at the high level (random: in a
    // random order).
    virtual void createFxChase(int theMin, int theMax, const QString& channel, int stepOffset,
                               int fixtureOffset, bool random) = 0;
    // Offsets each selected fixture group's chase of the attribute by its
    // step shift (or a random one), then fills in the other fixtures.
    virtual void newShiftShape(const QString& channel, bool random) = 0;
    // Momentary fog of the fog window's controller.
    virtual void pressFog() = 0;
    virtual void releaseFog() = 0;
    // The shape generator's pan (X) and tilt (Y) centre of a fixture.
    // The palette window's shape panel: the sizes and the step and fixture
    // offsets of the next shape, a shape preset by its panel name (false for
    // a name that is none), and the step shift applied over the steps.
    virtual void setShapeSize(int x, int y, int stepOffset, int fixtureOffset) = 0;
    virtual bool makeShapeByName(const QString& name) = 0;
    virtual void applyShapeOffset() = 0;
    // A shape file applied to the selected fixtures of the current playback,
    // from step 1 or after its last step.
    virtual bool applyShapeFile(const QString& file, bool append) = 0;
    // An RGB profile built into the current playback as a colour chase.
    virtual void executeRGBProfile(const QString& path) = 0;
    virtual void setCenterForFixtureX(long fixture, long dmxValue) = 0;
    virtual void setCenterForFixtureY(long fixture, long dmxValue) = 0;
    // A shape's size slider is held, or its centre is being dragged: the
    // playbacks then write the steps the generator is changing, not a fade
    // from the live look.
    virtual void setSizingShape(bool on) = 0;
    virtual void setMovingCenter(bool on) = 0;
    virtual bool shapeBeingAdjusted() = 0;
    // The palette's shape panel tunes a running shape: one centre for every
    // fixture, each selected fixture's centre stored in the current playback,
    // whether a centre was moved since the shape was made, the step shift and
    // fixture offset texts, a rotation of the written steps (pan and tilt by
    // the same angle), and a shape file scaled about a centre.
    virtual void setShapeCenter(int pan, int tilt) = 0;
    virtual void setCenterForAllSelected() = 0;
    virtual bool shapeCenterModified() = 0;
    virtual void setShapeStepShiftText(const QString& text) = 0;
    virtual void setShapeFixtureOffsetText(const QString& text) = 0;
    // The shape dialog's step count follows the panel's total steps.
    virtual void setShapeStepsText(const QString& text) = 0;
    virtual void rotateShape(const QString& degrees) = 0;
    virtual bool applySizedShapeFile(const QString& file, int sizeX, int sizeY, int centerX, int centerY) = 0;
};

// The effect generators absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentEffectGenerators : public EffectGenerators {
  public:
    void redimFoggers(long channels) override { (void)channels; }
    void openChannelFx(const QString& channelName, int leftTwips, int topTwips) override {
        (void)channelName, (void)leftTwips, (void)topTwips;
    }
    void setStrobeCaptions(const QString& strobe, const QString& chase) override {
        (void)strobe;
        (void)chase;
    }
    bool shapeGeneratorVisible() override { return false; }
    void refreshShape_Click() override {}
    void getCHannelsForSelectedFixtures() override {}
    void checkShapeFolders() override {}
    void setShapeStepRange(long first, long last) override {
        (void)first;
        (void)last;
    }
    void pressStrobeAll() override {}
    void releaseStrobeAll() override {}
    void makeSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                    int fixtureOffset) override {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
    }
    void makeCoSineFX(const QString& channel, int theMax, int theMin, int stepOffset,
                      int fixtureOffset) override {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
    }
    void makeWaveFX(const QString& channel, int theMax, int theMin, int stepOffset,
                    int fixtureOffset) override {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
    }
    void makeWave2FX(const QString& channel, int theMax, int theMin, int stepOffset,
                     int fixtureOffset) override {
        (void)channel, (void)theMax, (void)theMin, (void)stepOffset, (void)fixtureOffset;
    }
    void createFxChase(int theMin, int theMax, const QString& channel, int stepOffset, int fixtureOffset,
                       bool random) override {
        (void)theMin, (void)theMax, (void)channel, (void)stepOffset, (void)fixtureOffset, (void)random;
    }
    void newShiftShape(const QString& channel, bool random) override { (void)channel, (void)random; }
    void pressFog() override {}
    void releaseFog() override {}
    void setShapeSize(int x, int y, int stepOffset, int fixtureOffset) override {
        (void)x, (void)y, (void)stepOffset, (void)fixtureOffset;
    }
    bool makeShapeByName(const QString& name) override {
        (void)name;
        return false;
    }
    void applyShapeOffset() override {}
    bool applyShapeFile(const QString& file, bool append) override {
        (void)file, (void)append;
        return false;
    }
    void executeRGBProfile(const QString& path) override { (void)path; }
    void setCenterForFixtureX(long fixture, long dmxValue) override { (void)fixture, (void)dmxValue; }
    void setCenterForFixtureY(long fixture, long dmxValue) override { (void)fixture, (void)dmxValue; }
    void setSizingShape(bool on) override { (void)on; }
    void setMovingCenter(bool on) override { (void)on; }
    bool shapeBeingAdjusted() override { return false; }
    void setShapeCenter(int pan, int tilt) override { (void)pan, (void)tilt; }
    void setCenterForAllSelected() override {}
    bool shapeCenterModified() override { return false; }
    void setShapeStepShiftText(const QString& text) override { (void)text; }
    void setShapeFixtureOffsetText(const QString& text) override { (void)text; }
    void setShapeStepsText(const QString& text) override { (void)text; }
    void rotateShape(const QString& degrees) override { (void)degrees; }
    bool applySizedShapeFile(const QString& file, int sizeX, int sizeY, int centerX, int centerY) override {
        (void)file, (void)sizeX, (void)sizeY, (void)centerX, (void)centerY;
        return false;
    }
};

inline EffectGenerators& effectGenerators() {
    return get<EffectGenerators>();
}

} // namespace services
