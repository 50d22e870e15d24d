#pragma once
// The global show state every window shares: the show's channels, fixtures,
// light classes and the working values the windows hand to each other.
//
// numberOfChannels is 512 times the number of universes and never below 512
// once the console has started; channel c of universe u is (u - 1) * 512 + c.
// Every per-channel and per-fixture array is indexed 1..numberOfChannels
// (channelSpotlight 0..numberOfChannels). Channel numbers are held in 16-bit
// fields, so the state holds at most 63 universes (32,256 channels).
//
// Every table and value is declared from its line in core/ShowTables.def,
// which also gives the rules that reset, start-up, resizing and clearing
// apply to it; forEachTable walks them.
//
// Everything here is touched on the user-interface thread only.
#include "core/ShowLimits.h"
#include "core/ShowTables.h"
#include "fixtures/ClsFixture.h"
#include "platform/Arr.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <type_traits>

namespace ZLC1 {

using showlimits::channelsPerUniverse;
using showlimits::maxChannels;
using showlimits::maxUniverses;
constexpr qint32 minLightClasses = 25;
constexpr qint32 startupSteps = 30; // step tables start at steps 0..30
constexpr qint32 stepSlots = showtables::playbackLabelCount;
using showlimits::fixedTableSize;

// ---- The tables and values listed in core/ShowTables.def ----
template <typename E, showtables::Index I>
using Table = std::conditional_t<I == showtables::Index::single, E, platform::Arr<E>>;

// Tables of fixed size exist at their sizes from the start; the others wait
// for start-up.
template <typename E, showtables::Index I> Table<E, I> emptyTable() {
    if constexpr (I == showtables::Index::single)
        return E();
    else if constexpr (showtables::sizedWithChannels(I))
        return {};
    else
        return platform::Arr<E>(1, showtables::fixedUpper(I));
}

#define SHOW_FILE_TABLE(item, name, E, index, what, ...)                                                     \
    inline Table<E, showtables::Index::index> name = emptyTable<E, showtables::Index::index>();
#define SHOW_STATE_TABLE(name, E, index, ...)                                                                \
    inline Table<E, showtables::Index::index> name = emptyTable<E, showtables::Index::index>();
#define STEP_TABLE(name, E, firstStep, sizedAtStartup) inline platform::Arr2<E> name;
#define SHOW_SCALAR(name, type, value) inline type name = value;
#include "core/ShowTables.def"

// One table of the list, handed to forEachTable's visitor: its name, the
// table itself and its rules. `index` tells how it is indexed.
template <typename E, showtables::Index I> struct TableRef {
    static constexpr showtables::Index index = I;
    using Element = E;
    const char* name;
    Table<E, I>& table;
    showtables::Rules<E> rules;
};

// Calls f with a TableRef for every table of the list, the stored ones
// first in file order, then the others.
template <typename F> void forEachTable(F&& f) {
    using namespace showtables;
#define SHOW_FILE_TABLE(item, name, E, index, what, ...)                                                     \
    f(TableRef<E, Index::index>{#name, name, rules<E>(__VA_ARGS__)});
#define SHOW_STATE_TABLE(name, E, index, ...)                                                                \
    f(TableRef<E, Index::index>{#name, name, rules<E>(__VA_ARGS__)});
#include "core/ShowTables.def"
}

// Calls f with a TableRef for every table the show file stores, in file order.
template <typename F> void forEachStoredTable(F&& f) {
    using namespace showtables;
#define SHOW_FILE_TABLE(item, name, E, index, what, ...)                                                     \
    f(TableRef<E, Index::index>{#name, name, rules<E>(__VA_ARGS__)});
#include "core/ShowTables.def"
}

// Calls f(name, table, first step, sized at start-up) for every step table.
template <typename F> void forEachStepTable(F&& f) {
#define STEP_TABLE(name, E, firstStep, sizedAtStartup) f(#name, name, long(firstStep), sizedAtStartup);
#include "core/ShowTables.def"
}

// ---- Light classes ----
inline platform::ObjArr<ClsFixture> lightClasses; // 1..at least 25

inline std::shared_ptr<ClsFixture> editorLightClass; // see editorLightClassRef()
// The profile editor's light class, created empty on first use.
ClsFixture& editorLightClassRef();
// Drops the editor's light class; a fresh one is made at its next use.
void releaseEditorLightClass();

// The state-only part of the console's start-up: light classes 1..25 (cut or
// grown, contents kept), every one created and not taken; numberOfChannels at
// least 512 with every per-channel array sized to it; the scalars' start
// values; the step tables fresh for slots 1..8 and steps 0..30; every channel
// "none" with display colour "0" and sync target 1.
// The start values of the working scalars (current playback, channel ranges,
// strobe and pilot values); part of initialiseForStartup.
void setStartValues();
void initialiseForStartup();

// The module as before start-up: no arrays sized, numbers 0, fixed tables
// empty at their fixed sizes. For tests that start below the start-up.
void resetToEmpty();

// Every table the show file stores as an empty show has it, at the size it
// has (each element its cleared value, else its type's empty value; the
// fixture count 0). What only the running console holds (the output, the
// masters, the playbacks' step tables) stays. Part of the program's reset
// (core/ShowReset.h).
void emptyStoredTables();

} // namespace ZLC1
