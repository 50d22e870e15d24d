/*
 * Puts the shared show state into its start-up, empty-show or never-started condition. The walkers
 * take the tables from core/ShowTables.def, so a table added there is handled here without a
 * change. Order matters in initialiseForStartup: the channel count is settled first, because the
 * scalars and the per-channel start values are then set from it.
 */
#include "core/ZLC1.h"

#include "core/MainState.h"

namespace ZLC1 {

// The reference holds only until releaseEditorLightClass or resetToEmpty drops the pointer, so
// fetch it anew after either.
ClsFixture& editorLightClassRef() {
    if (!editorLightClass) editorLightClass = std::make_shared<ClsFixture>();
    return *editorLightClass;
}

void releaseEditorLightClass() {
    editorLightClass.reset();
}

void setStartValues() {
    currentPlayback = 1;
    currentRangeIndex = 1;
    showChanged = false;
    numberOfFixtures = 0;
    fixturesLaidOut = 0;
    strobeChaseIndex = 1;
    currentStartChannel = 1;
    currentEndChannel = 18;
    strobeUseMin = true;
    recordStartChannel = 1;
    // Copies the count as it is now, so numberOfChannels must be settled before this runs.
    recordStopChannel = numberOfChannels;
    recordOffset = 0;
    pilotOffset = 0;
    pilotRate = 3;
    pilotPanPhase = 0;
    pilotTiltPhase = 0;
    pilotGroupSize = 0;
}

void initialiseForStartup() {
    lightClasses.redim(1, minLightClasses);

    if (numberOfChannels < channelsPerUniverse) {
        numberOfChannels = channelsPerUniverse;
        MainState::redimForMoreUniverses(numberOfChannels);
    }

    setStartValues();

    // Fresh step tables; the ones not sized here wait for the first reDimMyVariables.
    forEachStepTable([](const char*, auto& t, long firstStep, bool sizedAtStartup) {
        using E = std::decay_t<decltype(t(1, 1))>;
        if (!sizedAtStartup) return;
        // Emptied first, so that no step of an earlier run survives the sizing.
        t = {};
        t.redim(1, stepSlots, firstStep, startupSteps, E());
    });

    recordStopped = 1;
    portCardBase = 0;
    snapshotToggle = 1;

    for (long i = lightClasses.lbound(); i <= lightClasses.ubound(); ++i)
        lightClasses(i).taken = false;

    forEachTable([](auto t) {
        if constexpr (showtables::sizedWithChannels(t.index))
            if (t.rules.startValue) {
                // A table without a start value is passed over and keeps its contents.
                const auto v = showtables::element<typename decltype(t)::Element>(*t.rules.startValue);
                for (long c = 1; c <= numberOfChannels; ++c)
                    t.table(c) = v;
            }
    });
}

void emptyStoredTables() {
    forEachStoredTable([](auto t) {
        // A single is a bare value without fill(); for the others fill() keeps the bounds.
        if constexpr (t.index == showtables::Index::single)
            t.table = t.rules.blank();
        else
            t.table.fill(t.rules.blank());
    });
}

void resetToEmpty() {
    forEachTable([](auto t) {
        using E = typename decltype(t)::Element;
        if constexpr (t.index == showtables::Index::single)
            t.table = E();
        else if constexpr (showtables::sizedWithChannels(t.index))
            t.table.clear();
        else
            t.table.redimFresh(1, showtables::fixedUpper(t.index), E());
    });
    forEachStepTable([](const char*, auto& t, long, bool) { t = {}; });
// The include turns each scalar's line in the list into an assignment of its listed value.
#define SHOW_SCALAR(name, type, value) name = value;
#include "core/ShowTables.def"

    lightClasses = {};
    editorLightClass.reset();
    MainState::wingFadeTimeAdjust = false;
}

} // namespace ZLC1
