#pragma once
// The movement-shape engine: pan/tilt figures for the selected moving heads
// written step by step into the current playback, the shape centre and the
// per-fixture centres, and the transforms of a written shape (step shift,
// rotation, scaling). The Advanced FX Tool window holds one engine and
// feeds its text boxes into the inputs below before each call.
#include "effects/ChaseAccess.h"

#include <QString>
#include <random>
#include <vector>

namespace effects {

class ShapeEngine {
  public:
    explicit ShapeEngine(ChaseAccess& chase);

    ChaseAccess& chase() { return *chase_; }
    // Puts another access in place (a test's table); returns the one before.
    ChaseAccess& useChase(ChaseAccess& chase) {
        ChaseAccess& before = *chase_;
        chase_ = &chase;
        return before;
    }

    // ---- state shared with the windows ----
    long stepStart = 1;
    long stepEnd = 0;
    bool movingCenter = false;
    bool sizingShape = false;
    bool centerModified = false;
    bool panUsesSine = false;
    long selectedFixtureCount = 0;
    int centerPan = 127;
    int centerTilt = 127;
    QString fxChannelName;

    // ---- inputs of the transforms, as the window's boxes read ----
    double stepOffset = 1;    // Step Offset
    double fixtureOffset = 1; // Fixture Offset
    double rotatePan = 45;    // degrees
    double rotateTilt = 45;
    double sizePercent = 100; // 100 leaves a shape as it is

    // ---- centres ----
    void setCenter(int pan, int tilt);
    // Recreates the per-fixture centres (all 0) and stores each stage-selected
    // fixture's centre in the current playback.
    void setCenterForAllSelected();
    void setCenterForFixtureX(int fixture, int level);
    void setCenterForFixtureY(int fixture, int level);
    int getLocalX(int fixture) const;
    int getLocalY(int fixture) const;

    // ---- arithmetic ----
    // Sine and cosine of whole degrees, with pi/4 taken as atan(1).
    static double Sine(double degrees);
    static double Cosine(double degrees);
    // Degrees between two points of an n-step shape: 360 / n rounded to two
    // decimals, then to a whole number, halves to even both times.
    static int angleStep(int steps);

    // Sum of every channel over all steps of the current playback, 1-based.
    std::vector<long> channelTotals();
    void countListSelectedFixtures();

    // Draws the figure pan = |centre - F(deg * mult) * sizeX|,
    // tilt = |centre - sin(deg * mult1) * sizeY| for every stage-selected head.
    void drawCircle(int sizeX, int sizeY, int mult, int mult1, bool changeCenter);

    // ---- transforms of the written steps ----
    // Step shift of the named channel over the selected fixtures; random
    // gives every fixture after the first a random shift.
    void newShiftShape(const QString& channelName, bool random);
    void shiftPanTilt(bool panOnly, bool tiltOnly, bool both);
    void rotateShape();
    void scaleShape(bool scalePan, bool scaleTilt);

    std::mt19937& random() { return random_; }
    void reseed();

  private:
    void drawCircleUntrapped(int sizeX, int sizeY, int mult, int mult1, bool changeCenter);
    void newShiftUntrapped(const QString& channelName, bool random);
    void ensureCentres();
    ChaseAccess* chase_;
    std::vector<int> fixtureCenterPan_, fixtureCenterTilt_; // index = fixture
    std::mt19937 random_;
};

// One fixture's step pattern moved cyclically across a group progression:
// the shared part of the step shifts. buffer holds positions 0..2S.
struct StepShift {
    long first = 1; // A
    long last = 0;  // E
    double stepOffset = 1;
    double fixtureOffset = 1;
    double shift = 1;
    long group = 1;

    // Buffer position that step s of the next fixture takes; call begin()
    // before the fixture's steps and next() after them.
    void begin();
    long sourceOf(long step) const;
    void next();
};

// Fills positions 0..2S of a shift buffer from step values 1..S, one copy
// per range length R, later copies over earlier ones.
std::vector<int> fillShiftBuffer(const std::vector<int>& steps, long rangeLength);

} // namespace effects
