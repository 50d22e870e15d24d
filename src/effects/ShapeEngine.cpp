/*
 * Draws pan/tilt figures for the stage-selected moving heads into a chase, then shifts, turns or
 * scales the steps written there. Steps are read and written through chase_, so a transform works
 * on whatever the chase holds at that moment. Drawing picks a centre for each head, works out all
 * points and only then writes them. The step shifts copy a pattern into a doubled buffer, and
 * StepShift tells which buffer position each step takes. centerModified links the parts: setting
 * one fixture's centre raises it, drawing then uses the stored centres, and a completed pan/tilt
 * shift lowers it again.
 */
#include "effects/ShapeEngine.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace effects {

using platform::roundHalfEven;

namespace {

QString describe(const std::exception& e) {
    if (auto* pe = dynamic_cast<const platform::Error*>(&e)) return pe->description();
    return QString::fromLocal8Bit(e.what());
}

int clampLevel(double v) {
    if (v > 255) return 255;
    if (v < 0) return 0;
    return int(v);
}

// The channels of fixture f: its start channel and its light class's count.
struct Channels {
    long first = 0, last = -1;
};
// Start channel 11 with 4 channels used gives 11..14. A class with no channels gives last = first
// - 1, so loops over the range do nothing.
Channels channelsOf(int f) {
    const long first = ZLC1::fixtureStartChannel(f);
    const long used = ZLC1::lightClasses(ZLC1::fixtureLightClass(f)).ChannelsUsed;
    return {first, first + used - 1};
}

// Matches by prefix, so a longer attribute that starts with "pan" or "tilt" also counts as
// movement; channelNamed wants the whole name.
bool isMovementChannel(long c) {
    const QString& p = ZLC1::channelProperty(c);
    return p.left(3) == QLatin1String("pan") || p.left(4) == QLatin1String("tilt");
}

// The fixture's first channel whose trimmed attribute is name; 0 for none.
long channelNamed(int f, const QString& name) {
    const Channels ch = channelsOf(f);
    for (long c = ch.first; c <= ch.last; ++c)
        if (ZLC1::channelProperty(c).trimmed() == name) return c;
    return 0;
}

bool hasPanAndTilt(int f) {
    return ZLC1::fixturePanChannel(f) > 0 && ZLC1::fixtureTiltChannel(f) > 0;
}

// Index 0 stays 0 so that the index equals the step number, as fillShiftBuffer expects.
std::vector<int> stepsOf(ChaseAccess& chase, long channel, long steps) {
    std::vector<int> v(size_t(steps) + 1, 0);
    for (long s = 1; s <= steps; ++s)
        v[size_t(s)] = chase.value(channel, s);
    return v;
}

// Shifts can point outside the buffer when the step range and the step count differ; such a
// position reads as level 0.
int at(const std::vector<int>& buffer, long position) {
    return position >= 0 && position < long(buffer.size()) ? buffer[size_t(position)] : 0;
}

} // namespace

// Only the address of the chase is kept, so it must outlive the engine or be replaced through
// useChase.
ShapeEngine::ShapeEngine(ChaseAccess& chase)
    : chase_(&chase), random_(unsigned(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void ShapeEngine::reseed() {
    random_.seed(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
}

// ---- centres ----

void ShapeEngine::setCenter(int pan, int tilt) {
    centerPan = pan;
    centerTilt = tilt;
}

// Only grows the tables, so centres already set survive when fixtures are added. Slot 0 is unused
// because fixtures count from 1.
void ShapeEngine::ensureCentres() {
    const size_t n = size_t(std::max<int>(0, ZLC1::numberOfFixtures)) + 1;
    if (fixtureCenterPan_.size() < n) fixtureCenterPan_.resize(n, 0);
    if (fixtureCenterTilt_.size() < n) fixtureCenterTilt_.resize(n, 0);
}

void ShapeEngine::setCenterForAllSelected() {
    try {
        fixtureCenterPan_.assign(size_t(std::max<int>(0, ZLC1::numberOfFixtures)) + 1, 0);
        fixtureCenterTilt_.assign(fixtureCenterPan_.size(), 0);
        for (int f = 1; f <= ZLC1::numberOfFixtures; ++f) {
            if (!chase_->stageSelected(f)) continue;
            int pan = 0, tilt = 0;
            chase_->centreOf(f, pan, tilt);
            fixtureCenterPan_[size_t(f)] = pan;
            fixtureCenterTilt_[size_t(f)] = tilt;
        }
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in setCenterforSelectedFixtures:") + describe(e));
    }
}

void ShapeEngine::setCenterForFixtureX(int fixture, int level) {
    ensureCentres();
    // Setting a centre for an unknown fixture raises an error, while getLocalX and getLocalY
    // answer 0 for one.
    if (fixture < 1 || size_t(fixture) >= fixtureCenterPan_.size()) platform::raise(platform::ErrSubscript);
    fixtureCenterPan_[size_t(fixture)] = level;
    // From here on drawCircle takes its centres from the per-fixture tables instead of the live
    // levels or the chase.
    centerModified = true;
}

void ShapeEngine::setCenterForFixtureY(int fixture, int level) {
    ensureCentres();
    if (fixture < 1 || size_t(fixture) >= fixtureCenterTilt_.size()) platform::raise(platform::ErrSubscript);
    fixtureCenterTilt_[size_t(fixture)] = level;
    centerModified = true;
}

int ShapeEngine::getLocalX(int fixture) const {
    if (fixture < 0 || size_t(fixture) >= fixtureCenterPan_.size()) return 0;
    return fixtureCenterPan_[size_t(fixture)];
}

int ShapeEngine::getLocalY(int fixture) const {
    if (fixture < 0 || size_t(fixture) >= fixtureCenterTilt_.size()) return 0;
    return fixtureCenterTilt_[size_t(fixture)];
}

// ---- arithmetic ----

double ShapeEngine::Sine(double degrees) {
    return std::sin(std::atan(1.0) * degrees / 45.0);
}

double ShapeEngine::Cosine(double degrees) {
    return std::cos(std::atan(1.0) * degrees / 45.0);
}

// For 16 steps, 360 / 16 = 22.5 goes to the even 22. Above 720 steps the result is 0, so a loop
// that advances by it needs a second way to end.
int ShapeEngine::angleStep(int steps) {
    if (steps <= 0) return 0;
    const double twoDecimals = roundHalfEven(360.0 / steps * 100.0) / 100.0;
    return int(roundHalfEven(twoDecimals));
}

std::vector<long> ShapeEngine::channelTotals() {
    std::vector<long> totals(size_t(std::max<qint32>(0, ZLC1::numberOfChannels)) + 1, 0);
    for (long c = 1; c <= ZLC1::numberOfChannels; ++c)
        totals[size_t(c)] = chase_->total(c, 1);
    return totals;
}

// Counts the selection in the fixture list, which is asked for separately from the stage selection
// that drawing and the transforms use.
void ShapeEngine::countListSelectedFixtures() {
    selectedFixtureCount = 0;
    for (int f = 1; f <= ZLC1::numberOfFixtures; ++f)
        if (chase_->listSelected(f)) ++selectedFixtureCount;
}

// ---- drawing ----

void ShapeEngine::drawCircle(int sizeX, int sizeY, int mult, int mult1, bool changeCenter) {
    try {
        drawCircleUntrapped(sizeX, sizeY, mult, mult1, changeCenter);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in DrawCircle: ") + describe(e));
    }
}

void ShapeEngine::drawCircleUntrapped(int sizeX, int sizeY, int mult, int mult1, bool changeCenter) {
    using namespace ZLC1;
    int n = chase_->maxSteps();
    if (n == 0) n = 20;
    // Taken before anything is written, so the test on the other channels below sees the sums from
    // before this drawing.
    const std::vector<long> totals = channelTotals();
    const int fixtures = std::max<int>(0, numberOfFixtures);
    // Points 1..n + 2 per fixture, 0 where nothing is drawn.
    std::vector<std::vector<int>> panPts(size_t(fixtures) + 1, std::vector<int>(size_t(n) + 3, 0));
    std::vector<std::vector<int>> tiltPts = panPts;
    const int d = angleStep(n);
    int k = 0;
    for (int f = 1; f <= fixtures; ++f) {
        if (!chase_->stageSelected(f)) continue;
        k = 0;
        // Without changeCenter each fixture starts from the middle again; with it, a fixture that
        // finds no centre of its own keeps the one before.
        if (!changeCenter) centerPan = centerTilt = 127;
        if (hasPanAndTilt(f)) {
            // The centre comes from the live output when no chase runs, from the fixture tables
            // once a centre was set by hand, and otherwise from the playback. While movingCenter
            // is set during a chase, the current centerPan and centerTilt stand.
            if (!chase_->chasing() && !centerModified) {
                centerPan = int(dmxValues(fixturePanChannel(f)));
                centerTilt = int(dmxValues(fixtureTiltChannel(f)));
            } else if (centerModified) {
                centerPan = getLocalX(f);
                centerTilt = getLocalY(f);
            } else if (!movingCenter) {
                chase_->centreOf(f, centerPan, centerTilt);
            }
        }
        // A centre of 0/0 counts as not set, which covers the zeros that the tables hold for
        // fixtures without a stored centre.
        if (centerPan == 0 && centerTilt == 0) centerPan = centerTilt = 127;
        for (int deg = 0; deg <= 360; deg += d) {
            ++k;
            // Cosine for pan and sine for tilt give a round figure when both multipliers are 1.
            // With centre 127 and size 50, 0 degrees gives 77/127 and 90 degrees gives 127/77.
            // With panUsesSine and equal multipliers the figure becomes a straight line.
            const double fx = panUsesSine ? Sine(double(deg) * mult) : Cosine(double(deg) * mult);
            // The absolute value folds a figure back at the lower edge instead of flattening it:
            // centre 10 less 50 gives 40, not 0. At the upper edge clampLevel cuts it at 255.
            const double pan = roundHalfEven(std::abs(centerPan - fx * sizeX));
            const double tilt = roundHalfEven(std::abs(centerTilt - Sine(double(deg) * mult1) * sizeY));
            panPts[size_t(f)][size_t(k)] = clampLevel(pan);
            tiltPts[size_t(f)][size_t(k)] = clampLevel(tilt);
            // Keeps k within the n + 3 slots when the rounded angle yields too many points, and
            // also ends the loop when d is 0.
            if (k > n) break;
        }
    }
    // A rounded-up angle closes the figure early. For 100 steps, 3.6 becomes 4 degrees and 0..360
    // gives 91 points; the last repeats the first, so the chase is cut to 90 steps.
    if (chase_->maxSteps() > k && k != 0) chase_->setMaxSteps(k - 1);
    const long playback = currentPlayback;
    for (int f = 1; f <= fixtures; ++f) {
        if (!chase_->stageSelected(f)) continue;
        const long pan = fixturePanChannel(f), tilt = fixtureTiltChannel(f);
        const Channels ch = channelsOf(f);
        for (long s = 1; s <= n; ++s) {
            if (pan != 0 && tilt != 0 && chase_->mayWrite(pan)) {
                chase_->write(pan, s, panPts[size_t(f)][size_t(s)]);
                chase_->write(tilt, s, tiltPts[size_t(f)][size_t(s)]);
                // Pan and tilt now belong to the current playback.
                channelOwner(pan) = qint16(playback);
                channelOwner(tilt) = qint16(playback);
            }
            for (long c = ch.first; c <= ch.last; ++c) {
                if (isMovementChannel(c)) continue;
                // Other channels take their live level in each step only if this playback owns
                // them and their earlier sum is at most 255. Channels that already carry more keep
                // their own steps.
                if (!chase_->mayWrite(c) || totals[size_t(c)] > 255 || channelOwner(c) != playback) continue;
                const int v = int(dmxValues(c));
                if (v > 0) chase_->write(c, s, v);
            }
        }
    }
    if (!centerModified)
        for (int f = 1; f <= fixtures; ++f)
            chase_->fillInOthers(f);
}

// ---- step shift ----

std::vector<int> fillShiftBuffer(const std::vector<int>& steps, long rangeLength) {
    const long S = long(steps.size()) - 1;
    std::vector<int> buffer(size_t(std::max<long>(0, 2 * S)) + 1, 0);
    if (rangeLength <= 0 || S <= 0) return buffer;
    for (long o = 0; o <= S; o += rangeLength)
        for (long s = 1; s <= S; ++s)
            buffer[size_t(o + s)] = steps[size_t(s)];
    return buffer;
}

// Raising group here, before next compares it, makes it 2 after the first fixture of a group.
void StepShift::begin() {
    if (shift > last) shift = 1;
    ++group;
}

// With last = 4 and shift = 1, steps 1..4 read positions 6, 7, 8 and 1. In a buffer of two full
// copies these are steps 2, 3, 4 and 1, so the pattern moves by one and wraps. The first fixture
// is moved too, as shift starts at 1.
long StepShift::sourceOf(long s) const {
    const long sh = long(shift);
    if (std::labs(sh + s) <= last) return std::labs(sh + last + s);
    return std::labs(sh - last + s);
}

// The shift moves on after fixtureOffset fixtures: with 1 after each, with 2 after every second
// one. With last = 4 and a step offset of 1 it runs 1, 2, 3, 4 and back to 1, since 1 - 4 + 4 = 1.
void StepShift::next() {
    if (!(fixtureOffset < group)) return;
    const double q = stepOffset;
    double moved;
    if (shift > 0)
        moved = shift < last ? q + shift : q - last + shift;
    else
        moved = shift < -last ? q + shift : q + last + shift;
    shift = roundHalfEven(moved);
    group = 1;
}

void ShapeEngine::newShiftShape(const QString& channelName, bool random) {
    try {
        newShiftUntrapped(channelName, random);
    } catch (const platform::Error& e) {
        host::msgBox(QStringLiteral("General error") + e.description() + QStringLiteral("Corvanta") +
                     QString::number(e.number()));
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("General error") + describe(e));
    }
}

void ShapeEngine::newShiftUntrapped(const QString& channelName, bool random) {
    const QString name = channelName.trimmed();
    const long S = chase_->maxSteps();
    const long A = stepStart, E = stepEnd;
    std::vector<int> buffer(size_t(std::max<long>(0, 2 * S)) + 1, 0);
    for (int f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        if (!chase_->stageSelected(f)) continue;
        // Each match replaces the buffer, so the last selected fixture with this channel supplies
        // the pattern for all of them.
        if (const long c = channelNamed(f, name)) buffer = fillShiftBuffer(stepsOf(*chase_, c, S), E - A + 1);
    }
    StepShift shift{A, E, stepOffset, fixtureOffset};
    for (int f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        if (!chase_->stageSelected(f)) continue;
        shift.begin();
        if (const long c = channelNamed(f, name))
            for (long s = A; s <= E; ++s)
                chase_->write(c, s, at(buffer, shift.sourceOf(s)));
        // Runs for selected fixtures without the channel too, so they still use up a place in the
        // progression.
        shift.next();
        if (random) {
            reseed();
            // Overrides what next worked out with a whole number from 1 to E. It comes after the
            // writes, so the first fixture keeps shift 1.
            shift.shift = std::floor(std::uniform_real_distribution<double>(0, 1)(random_) * double(E) + 1);
        }
    }
    for (int f = 1; f <= ZLC1::numberOfFixtures; ++f)
        chase_->fillInOthers(f);
}

void ShapeEngine::shiftPanTilt(bool panOnly, bool tiltOnly, bool both) {
    try {
        const long S = chase_->maxSteps();
        if (S <= 0) return;
        const long A = stepStart, E = stepEnd;
        const int fixtures = ZLC1::numberOfFixtures;
        std::vector<std::vector<int>> panBuf(size_t(std::max(0, fixtures)) + 1), tiltBuf = panBuf;
        for (int f = 1; f <= fixtures; ++f) {
            if (!chase_->stageSelected(f) || !hasPanAndTilt(f)) continue;
            // Unlike newShiftShape, each head keeps its own figure: its pan and tilt are read into
            // its own buffers before any step is written.
            panBuf[size_t(f)] = fillShiftBuffer(stepsOf(*chase_, ZLC1::fixturePanChannel(f), S), E - A + 1);
            tiltBuf[size_t(f)] = fillShiftBuffer(stepsOf(*chase_, ZLC1::fixtureTiltChannel(f), S), E - A + 1);
        }
        StepShift shift{A, E, stepOffset, fixtureOffset};
        for (int f = 1; f <= fixtures; ++f) {
            // Heads without both channels are passed over before begin, so they take no place in
            // the progression.
            if (!chase_->stageSelected(f) || !hasPanAndTilt(f)) continue;
            shift.begin();
            for (long s = A; s <= E; ++s) {
                const long from = shift.sourceOf(s);
                if (panOnly || both)
                    chase_->write(ZLC1::fixturePanChannel(f), s, at(panBuf[size_t(f)], from));
                if (tiltOnly || both)
                    chase_->write(ZLC1::fixtureTiltChannel(f), s, at(tiltBuf[size_t(f)], from));
            }
            shift.next();
        }
        if (centerModified) {
            centerModified = false;
            chase_->setAltered(false);
        }
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Not all fixtures have pan and tilt channels ") + describe(e));
    }
}

// ---- rotation and scaling ----

void ShapeEngine::rotateShape() {
    try {
        const long S = chase_->maxSteps();
        long counter = 0;
        float panAngle = 0, tiltAngle = 0;
        for (int f = 1; f <= ZLC1::numberOfFixtures; ++f) {
            if (!chase_->stageSelected(f) || !hasPanAndTilt(f)) continue;
            // The angle changes only when fixtureOffset heads have passed, so with an offset of 1
            // the first head gets angle 0. It follows the fixture number, not the place in the
            // selection: 45 degrees on fixture 3 gives 135. The comparison is exact, so a
            // fractional offset never matches.
            if (fixtureOffset == double(counter)) {
                panAngle = float(rotatePan) / 180.0f * 3.14159f * float(f);
                tiltAngle = float(rotateTilt) / 180.0f * 3.14159f * float(f);
                counter = 0;
            }
            ++counter;
            const long panCh = ZLC1::fixturePanChannel(f), tiltCh = ZLC1::fixtureTiltChannel(f);
            std::vector<int> newPan(size_t(std::max<long>(0, S)) + 1), newTilt = newPan;
            for (long s = 1; s <= S; ++s) {
                const auto p = int16_t(chase_->value(panCh, s));
                const auto t = int16_t(chase_->value(tiltCh, s));
                // Both results need the old pan and the old tilt of the step, so they are
                // collected first and written afterwards.
                newPan[size_t(s)] = miscGlobalFunctions::rotateX(p, t, 128, panAngle);
                newTilt[size_t(s)] = miscGlobalFunctions::rotateY(p, t, 128, tiltAngle);
            }
            for (long s = 1; s <= S; ++s) {
                chase_->write(panCh, s, clampLevel(newPan[size_t(s)]));
                chase_->write(tiltCh, s, clampLevel(newTilt[size_t(s)]));
            }
        }
    } catch (const std::exception&) {
        // A rotation that fails leaves the fixtures already turned as they are.
    }
}

// Scales around 127, so the middle of the range stays put: at 50 percent, 227 becomes 177 and 27
// becomes 77. At 200 percent, 227 would reach 327 and is held at 255. Errors are not trapped here
// and reach the caller.
void ShapeEngine::scaleShape(bool scalePan, bool scaleTilt) {
    const long S = chase_->maxSteps();
    for (long s = 1; s <= S; ++s) {
        for (int f = 1; f <= ZLC1::numberOfFixtures; ++f) {
            if (!chase_->stageSelected(f)) continue;
            const Channels ch = channelsOf(f);
            for (long c = ch.first; c <= ch.last; ++c) {
                const QString& p = ZLC1::channelProperty(c);
                if (!((scalePan && p == QLatin1String("pan")) || (scaleTilt && p == QLatin1String("tilt"))))
                    continue;
                const int v = chase_->value(c, s);
                chase_->write(c, s, clampLevel(roundHalfEven(sizePercent / 100.0 * (v - 127) + 127)));
            }
        }
    }
}

} // namespace effects
