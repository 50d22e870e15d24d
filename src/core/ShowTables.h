#pragma once
// The vocabulary of the list of the show's tables (core/ShowTables.def): how
// a table is indexed and the rules that set its elements. The list itself
// is the one place a table of the show state is named; the state's
// declarations, its reset, start-up and sizing, the clearing of a show, the
// show file's data, its reader and writer and the copy between the file and
// the state are all made from it, so they cannot disagree about a table.
//
// Adding a table is one line in ShowTables.def: SHOW_FILE_TABLE when the
// show file stores it (in file order), SHOW_STATE_TABLE when it does not.
#include "core/ShowLimits.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <type_traits>

namespace showtables {

constexpr long channelsPerUniverse = showlimits::channelsPerUniverse;
constexpr long fixedTableSize = showlimits::fixedTableSize;
constexpr long playbackLabelCount = 8;

enum class Index {
    channel,   // 1..numberOfChannels
    spotlight, // 0..numberOfChannels
    fixture,   // 1..numberOfChannels, by fixture number (fixtures 1..numberOfFixtures)
    list,      // 1..numberOfChannels, filled from 1; the first empty entry is the next free one
    fixed,     // 1..256 whatever the channel count
    playback,  // 1..8, the playback slots
    universe,  // 1..512, one universe
    single,    // one value
};

// Tables that follow numberOfChannels.
constexpr bool sizedWithChannels(Index i) {
    return i == Index::channel || i == Index::spotlight || i == Index::fixture || i == Index::list;
}
constexpr long firstIndex(Index i) {
    return i == Index::spotlight ? 0 : 1;
}
// The upper index of a table of fixed size.
constexpr long fixedUpper(Index i) {
    return i == Index::fixed      ? fixedTableSize
           : i == Index::playback ? playbackLabelCount
                                  : channelsPerUniverse;
}
// The upper index of a table for n channels.
constexpr long upper(Index i, long n) {
    return sizedWithChannels(i) ? n : i == Index::single ? 1 : fixedUpper(i);
}

// A value a rule writes: the element itself, or for a text table its
// characters ("" is the empty text).
template <typename E> using Value = std::conditional_t<std::is_same_v<E, QString>, const char*, E>;

template <typename E> E element(Value<E> v) {
    if constexpr (std::is_same_v<E, QString>)
        return v && *v ? QString::fromLatin1(v) : QString();
    else
        return v;
}

enum class When { fresh, atStart, cleared, fixtureCleared };
template <When W, typename V> struct Rule { V value; };

// Every channel a resize sets up (the top universe and every channel it
// adds) starts at v; other new elements are 0, false or empty.
template <typename V> constexpr Rule<When::fresh, V> fresh(V v) {
    return {v};
}
// Start-up sets v on every channel.
template <typename V> constexpr Rule<When::atStart, V> atStart(V v) {
    return {v};
}
// Clearing the show sets v on the cleared channels; a table of fixed size is
// cleared at the channel numbers below its size. A show file's data for an
// empty show holds this value (else 0, false or empty).
template <typename V> constexpr Rule<When::cleared, V> cleared(V v) {
    return {v};
}
// Clearing the show sets v on the cleared fixtures.
template <typename V> constexpr Rule<When::fixtureCleared, V> fixtureCleared(V v) {
    return {v};
}

template <typename E> struct Rules {
    std::optional<Value<E>> freshValue, startValue, clearValue, fixtureClearValue;

    template <When W, typename V> constexpr void add(Rule<W, V> r) {
        const auto v = static_cast<Value<E>>(r.value);
        if constexpr (W == When::fresh)
            freshValue = v;
        else if constexpr (W == When::atStart)
            startValue = v;
        else if constexpr (W == When::cleared)
            clearValue = v;
        else
            fixtureClearValue = v;
    }
    // The element of an empty show.
    E blank() const { return clearValue ? element<E>(*clearValue) : E(); }
};

template <typename E, typename... R> constexpr Rules<E> rules(R... r) {
    Rules<E> x;
    (x.add(r), ...);
    return x;
}

} // namespace showtables
