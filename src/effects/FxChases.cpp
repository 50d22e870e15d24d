/*
 * Writes level patterns into the current playback's steps for the selected fixtures: a wave, a
 * chase with one high step per period and a chase between two values. Each generator settles the
 * step count, calls rgb::FillInData for the steps and then writes its own channels; the two chases
 * end with newShiftShape and the start of the playback. They share FxState: the step range and
 * sine choice go in, and the selection count stays there for later calls such as sharedValueNames.
 */
#include "effects/FxChases.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "effects/RgbChase.h"
#include "platform/Numeric.h"

#include <QHash>
#include <cmath>
#include <exception>
#include <vector>

using namespace ZLC1;

namespace effects::fx {

namespace {

bool listSelected(long f) {
    return services::fixtureList().fixtureListSelected(f - 1);
}
bool stageSelected(long f) {
    return services::stagePlot().isSelected(int(f));
}
ClsFixture& lightClassOf(long f) {
    return lightClasses(fixtureLightClass(f));
}
void write(long c, long s, long v) {
    services::playbackFrame().recieveChaserValueData(c, s, int(v), currentPlayback, false);
}
// atan(1) / 45 is one degree in radians, so 90 degrees gives 1 with sine and 0 with cosine.
double degrees(double d, bool sine) {
    const double r = std::atan(1.0) * d / 45.0;
    return sine ? std::sin(r) : std::cos(r);
}
// Reads the step count back from the frame instead of reusing n, so stepEnd and the shape tool's
// range match what the frame holds.
void growForSelection(long n) {
    auto& frame = services::playbackFrame();
    FxState& st = state();
    frame.setMaxStepsValue(currentPlayback, int(n));
    st.stepEnd = frame.getMaxSteps(currentPlayback);
    services::effectGenerators().setShapeStepRange(st.stepStart, st.stepEnd);
    frame.SendMefadeTimeFromMain(currentPlayback, true);
}
// Steps N + 1 .. the step count repeat steps 1..N of channel c.
void repeatPattern(long c, long n) {
    auto& frame = services::playbackFrame();
    const long steps = frame.getMaxSteps(currentPlayback);
    long h = 1;
    // h counts the periods passed: with n = 3 step 4 copies step 1, step 6 copies step 3 and
    // raises h to 2, and step 7 copies 7 - 6 = 1. n must be at least 1; the callers get here with
    // at least one listed fixture, which ensures it.
    for (long i = n + 1; i <= steps; ++i) {
        write(c, i, frame.sendChaserValueFromPlayback(c, i - h * n, currentPlayback));
        if (i % n == 0) ++h;
    }
}

} // namespace

FxState& state() {
    static FxState s;
    return s;
}

// The count is also stored in the state, where sharedValueNames takes it as the number of fixtures
// that must agree.
long countListSelectedFixtures() {
    long n = 0;
    for (long f = 1; f <= numberOfFixtures; ++f)
        if (listSelected(f)) ++n;
    state().selectedFixtureCount = n;
    return n;
}

// Returns 0 when the profile has no such attribute, and the chases then write no pattern for the
// fixture. Case counts here, unlike in the range names.
int channelIndexForName(const QString& name, long fixture) {
    const ClsFixture& lc = lightClassOf(fixture);
    const QString wanted = name.trimmed();
    for (int i = 1; i <= 36; ++i)
        if (lc.Channel_prop(i) == wanted) return i;
    return 0;
}

int valueForRangeName(long fixture, const QString& rangeName, const QString& channelName) {
    const int i = channelIndexForName(channelName, fixture);
    const QString wanted = rangeName.trimmed();
    if (wanted.isEmpty() || i == 0) return 0;
    const ClsFixture& lc = lightClassOf(fixture);
    for (int k = 1; k <= 50; ++k)
        if (lc.properties(k, i + 1).compare(wanted, Qt::CaseInsensitive) == 0) return lc.from(k, i + 1);
    return 0;
}

void createFX(int sizeX, int sizeY, int mult, int mult1, const QString& channelName) {
    (void)mult1; // the tilt companion of the wave is not used
    try {
        FxState& st = state();
        if (st.stepEnd < 2) st.stepEnd = 20;
        const long s = st.stepEnd;
        // 20 steps give 18 degrees each and 7 steps give 51; with 100 steps 3.6 rounds to 4 and
        // the loop ends after 91 values, at 360 degrees.
        const long d = long(platform::roundHalfEven(360.0 / double(s)));
        std::vector<long> wave(size_t(s) + 1, 0);
        long i = 0;
        for (long deg = 0; deg <= 360; deg += std::max(d, 0L)) {
            ++i;
            // The absolute value keeps the wave between the two sizes: with sizeX 200, sizeY 50
            // and mult 1, sine gives 50 at 0 degrees, 200 at 90, 50 at 180 and 200 again at 270.
            wave[size_t(i)] = long(platform::roundHalfEven(
                                  std::fabs(degrees(double(deg * mult), st.panUsesSine) * (sizeX - sizeY)))) +
                              sizeY;
            if (i == s) break;
        }
        auto& frame = services::playbackFrame();
        if (frame.getMaxSteps(currentPlayback) > i && i != 0)
            frame.setMaxStepsValue(currentPlayback, int(i - 1));
        for (long f = 1; f <= numberOfFixtures; ++f)
            if (listSelected(f))
                for (long t = 1; t <= s; ++t)
                    rgb::FillInData(f, t);
        const QString name = channelName.trimmed();
        // Either name takes all six mixing attributes, so an RGB effect also reaches the cyan,
        // magenta and yellow channels of a selected fixture.
        const bool colours = name == QLatin1String("RGB") || name == QLatin1String("CMY");
        for (long x = 1; x <= numberOfFixtures; ++x) {
            if (!stageSelected(x)) continue;
            const long first = fixtureStartChannel(x), last = first + lightClassOf(x).ChannelsUsed - 1;
            for (long step = 1; step <= s; ++step)
                for (long c = first; c <= last; ++c) {
                    const QString& prop = channelProperty(c);
                    bool take = false;
                    if (colours) {
                        for (const char* n : {"red", "green", "blue", "magenta", "cyan", "yellow"})
                            take = take || prop == QLatin1String(n);
                    } else {
                        take = prop.trimmed() == name && services::playbackEngine().checkPriorities(c, false);
                    }
                    if (!take) continue;
                    write(c, step, step < long(wave.size()) ? wave[size_t(step)] : 0);
                    channelOwner(c) = currentPlayback;
                }
        }
        for (long f = 1; f <= numberOfFixtures; ++f)
            miscGlobalFunctions::fillInOtherActiveFixturesOnCurrentPlayback(int(f));
        frame.SendMefadeTimeFromMain(currentPlayback, true);
    } catch (const std::exception&) {
        // The wave ends silently; what it wrote stays.
    }
}

void createFxChase(int theMin, int theMax, const QString& channelName, int stepOffset, int fixtureOffset,
                   bool random) {
    try {
        FxState& st = state();
        st.stepOffset = stepOffset;
        st.fixtureOffset = fixtureOffset;
        auto& frame = services::playbackFrame();
        // At least 20 steps: 6 listed fixtures give 20, 30 give 30. A playback that is already
        // chasing keeps its length.
        long count = std::max(countListSelectedFixtures(), 20L);
        if (frame.getMaxSteps(currentPlayback) < count && !frame.getChaserFlag(currentPlayback))
            growForSelection(count);
        const long n = countListSelectedFixtures();
        std::vector<long> withChannel;
        for (long x = 1; x <= numberOfFixtures; ++x) {
            if (!listSelected(x)) continue;
            for (long t = 1; t <= st.stepEnd; ++t)
                rgb::FillInData(x, t);
            const int k = channelIndexForName(channelName, x);
            if (k == 0) continue;
            const long c = fixtureStartChannel(x) + k - 1;
            // Fixtures without the attribute get no pattern but still count in n, so they lengthen
            // the period.
            withChannel.push_back(c);
            const long steps = frame.getMaxSteps(currentPlayback);
            for (long s = 1; s <= steps; ++s)
                write(c, s, theMin);
        }
        // With n = 4 the steps 2, 6, 10 and so on are high. Each channel gets the same pattern;
        // newShiftShape is called once all of them are written.
        for (long c : withChannel) {
            write(c, 1, theMin);
            write(c, 2, theMax);
            repeatPattern(c, n);
        }
        services::effectGenerators().newShiftShape(channelName.trimmed(), random);
        if (!frame.getChaserFlag(currentPlayback))
            frame.playLoadedSequenceWith(currentPlayback, true, true, false);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("An error has occured") + QString::fromUtf8(e.what()));
    }
}

void createChannelChase(const QString& channelName, const ChaseValue& value1, const ChaseValue& value2) {
    try {
        auto& frame = services::playbackFrame();
        const long n = countListSelectedFixtures();
        if (frame.getMaxSteps(currentPlayback) < n) growForSelection(n);
        for (long x = 1; x <= numberOfFixtures; ++x) {
            if (!listSelected(x)) continue;
            const long steps = frame.getMaxSteps(currentPlayback);
            for (long t = 1; t <= steps; ++t)
                rgb::FillInData(x, t);
            // Clears the whole channel first, because the pass below sets just steps 1 and 2 and
            // repeats the rest of the period from here: with n = 4 it reads value1, value2, 0, 0.
            if (const int k = channelIndexForName(channelName, x))
                for (long s = 1; s <= steps; ++s)
                    write(fixtureStartChannel(x) + k - 1, s, 0);
        }
        // A range name is looked up per fixture, since two profiles may hold the same name at
        // different DMX values; a number is the same for all.
        auto valueOf = [&](long x, const ChaseValue& v) {
            return v.byName ? valueForRangeName(x, v.text, channelName)
                            : int(platform::roundHalfEven(platform::val(v.text)));
        };
        for (long x = 1; x <= numberOfFixtures; ++x) {
            if (!listSelected(x)) continue;
            if (const int k = channelIndexForName(channelName, x)) {
                const long c = fixtureStartChannel(x) + k - 1;
                write(c, 1, valueOf(x, value1));
                write(c, 2, valueOf(x, value2));
                repeatPattern(c, n);
            }
            miscGlobalFunctions::fillInOtherActiveFixturesOnCurrentPlayback(int(x));
        }
        services::effectGenerators().newShiftShape(channelName.trimmed(), false);
        frame.playLoadedSequenceWith(currentPlayback, true, true, false);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("An error has occured, Please report to support@corvanta.example ") +
                     QString::fromUtf8(e.what()));
    }
}

QStringList channelsForSelectedFixtures() {
    FxState& st = state();
    st.selectedFixtureCount = 0;
    QStringList collected;
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!stageSelected(f)) continue;
        ++st.selectedFixtureCount;
        const ClsFixture& lc = lightClassOf(f);
        for (int i = 1; i <= 36; ++i)
            if (!lc.Channel_prop(i).isEmpty()) collected << lc.Channel_prop(i);
    }
    QStringList out;
    // A name counts as shared when it was collected as often as there are selected fixtures; the
    // result keeps the order of first appearance.
    for (const QString& name : collected)
        if (collected.count(name) == st.selectedFixtureCount && !out.contains(name)) out << name;
    return out;
}

QStringList sharedValueNames(const QString& channelName) {
    QStringList all;
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!listSelected(f)) continue;
        const ClsFixture& lc = lightClassOf(f);
        for (int j = 1; j <= 35; ++j) {
            if (lc.Channel_prop(j) != channelName) continue;
            for (int k = 1; k <= 50; ++k)
                if (!lc.properties(k, j + 1).isEmpty()) all << lc.properties(k, j + 1).toLower();
        }
    }
    // The count is whatever the state holds from an earlier call, so the selection has to be
    // counted first; with 1 each name found qualifies.
    const long need = std::max(state().selectedFixtureCount, 1L);
    QStringList shared;
    QHash<QString, long> counts;
    for (const QString& name : all)
        if (++counts[name] == need) {
            shared << name;
            counts[name] = 0;
        }
    return shared;
}

} // namespace effects::fx
