// The display colours of colour-mixing fixtures, which the stage plot and the
// matrix views draw.
//
// The colour parts of the patch (an RGB fixture, each of a multi-cell
// fixture's cells, a CMY fixture) are listed once, and each playback knows
// the parts whose channels it owns, so a playback visits only those (and the
// RGB fixtures whose red nobody owns, which every playback colours). A part's
// colour is worked out again only when its levels, the playback's dimmer or
// which playback owns its channels changed, or when someone else wrote the
// display colours since.
//
// The RGB fixtures none of whose three channels is owned are coloured by every
// playback that runs, each with its own dimmer, so the one that ran last in
// the tick sets their colour, from levels that no pass of the tick writes.
// Inside the master tick they are therefore coloured once, after the last
// playback, with that playback's dimmer, and only when their levels (some
// write from outside the passes since), the dimmer or the owners changed.
#include "playback/engine/PlaybackEngine.h"

#include "core/ZLC1.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace playback {

namespace {

// Rounded halves to even: adding and taking away 1.5 * 2^52 rounds a double
// well inside that range as the library's nearest-even rounding does,
// without a call per component.
int component(double level, float dimmer) {
    const double v = double(dimmer) * level;
    constexpr double shift = 6755399441055744.0;
    const double r = std::fabs(v) < 2251799813685248.0 ? (v + shift) - shift : platform::roundHalfEven(v);
    return std::clamp(static_cast<int>(r), 0, 255);
}

// component(v, factor) for every byte v, kept for the few dimmer factors
// seen last: a colour is then three look-ups, whatever the factor's value.
class ComponentTables {
  public:
    const uint8_t* of(float factor) {
        uint32_t bits;
        std::memcpy(&bits, &factor, sizeof bits);
        for (Slot& s : slots_)
            if (s.valid && s.bits == bits) return s.values.data();
        Slot& s = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        for (int v = 0; v < 256; ++v)
            s.values[static_cast<size_t>(v)] = static_cast<uint8_t>(component(v, factor));
        s.bits = bits;
        s.valid = true;
        return s.values.data();
    }

  private:
    struct Slot {
        std::array<uint8_t, 256> values{};
        uint32_t bits = 0;
        bool valid = false;
    };
    std::array<Slot, 4> slots_{};
    size_t next_ = 0;
};

enum class PartKind : uint8_t { Rgb, Cell, Cmy };

struct Part {
    std::array<int32_t, 3> in; // the channels whose levels mix it: red, green, blue (cyan, magenta, yellow)
    std::array<int32_t, 3> at; // where its colour is stored
    PartKind kind;
    uint8_t fadeOut = 0; // bit k: the output pass already scaled in[k] by the dimmer
};

// What a part's stored colour was made from. The colour follows from these
// alone, whichever playback stored it.
struct Made {
    bool known = false;
    std::array<int32_t, 3> levels{};
    float factor = 0;
};

struct PartTable {
    struct Key {
        long fixtures = -1, top = -1;
        uint64_t classes = 0, starts = 0, lightClasses = 0;
        bool operator==(const Key&) const = default;
    };
    Key key;
    std::vector<Part> parts;
    // The fade-out bits of the parts, valid for one generation and size of
    // channelFadeOut.
    uint64_t fadeOutGeneration = 0;
    long fadeOutLo = 0, fadeOutHi = -1;
    bool fadeOutValid = false;
    ComponentTables tables;
    std::vector<Made> made;
    // Parts by owning playback (ascending), and the RGB parts whose red is
    // nobody's, valid for one generation of the owner array.
    std::unordered_map<int, std::vector<int32_t>> byOwner;
    std::vector<int32_t> unownedRed; // red nobody's, another of its channels someone's
    std::vector<int32_t> unowned;    // RGB parts none of whose channels is owned
    // Two parts store into one index (fixtures patched over each other): then
    // every visit stores, in the patch's order, as the plain rule does.
    bool overlap = false;
    uint64_t ownersGeneration = 0;
    bool ownersValid = false;
    // The display colours' generation right after the last store made here.
    uint64_t displayGeneration = 0;
    bool displayValid = false;
    uint64_t builds = 0; // counts the lists of parts made
    // The last colouring and what it followed from: the same again, with
    // none of it changed since, would store nothing (the palette window's
    // faders ask for it once for every fader the tick moved).
    struct Colouring {
        const std::vector<int32_t>* list = nullptr;
        const std::vector<int32_t>* more = nullptr;
        float factor = 0;
        bool scalesAll = false;
        uint64_t levels = 0, display = 0, owners = 0, fadeOut = 0, builds = 0;
        bool operator==(const Colouring&) const = default;
    };
    Colouring last;
    bool lastValid = false;

    // The unowned parts as last coloured: the owners' generation and the
    // dimmer they were coloured with, and a generation of the levels at which
    // they still stood so (valid while `cleanKnown`): while the levels'
    // generation stays there, none of them was written.
    uint64_t unownedOwners = 0, cleanLevels = 0;
    float unownedFactor = 0;
    bool cleanKnown = false;
    // Inside the tick's playbacks: colouring the unowned parts waits for the
    // end, with the dimmer of the playback that asked last.
    bool inTick = false, levelsCleanAtStart = false, asked = false;
    float askedFactor = 0;
    bool askedScalesAll = false;
};

PartTable& table() {
    static PartTable t;
    return t;
}

void buildParts(PartTable& t, long top) {
    using namespace ZLC1;
    t.parts.clear();
    const auto& classOf = std::as_const(fixtureLightClass);
    const auto& startOf = std::as_const(fixtureStartChannel);
    const long lastFixture = std::min({long(numberOfFixtures), classOf.ubound(), startOf.ubound()});
    // Role channels within the profile count from 1; 0 means the fixture has
    // no such channel, which would read the channel before its first.
    auto valid = [&](long base, const std::array<int, 3>& roles) {
        for (int r : roles)
            if (r <= 0 || base + r < 1 || base + r > top) return false;
        return true;
    };
    auto add = [&](long base, const std::array<int, 3>& roles, const std::array<int, 3>& storeRoles,
                   PartKind kind) {
        Part p{};
        for (int i = 0; i < 3; ++i) {
            p.in[static_cast<size_t>(i)] = static_cast<int32_t>(base + roles[static_cast<size_t>(i)]);
            // Stored one above each role's channel, as the console always has.
            p.at[static_cast<size_t>(i)] =
                static_cast<int32_t>(base + 1 + storeRoles[static_cast<size_t>(i)]);
        }
        p.kind = kind;
        t.parts.push_back(p);
    };
    for (long f = 1; f <= lastFixture; ++f) {
        const long cls = classOf(f);
        if (!lightClasses.inRange(cls)) continue;
        const ClsFixture* profile = lightClasses.peek(cls);
        if (!profile) continue; // an empty light class mixes no colour
        const ClsFixture& lc = *profile;
        if (!lc.rgbFixture && !lc.rgbMulti && !lc.cmyFixture) continue;
        const long base = long(startOf(f)) - 1;
        if (lc.rgbFixture && valid(base, {lc.redChannel, lc.greenChannel, lc.blueChannel}))
            add(base, {lc.redChannel, lc.greenChannel, lc.blueChannel},
                {lc.blueChannel, lc.redChannel, lc.greenChannel}, PartKind::Rgb);
        if (lc.rgbMulti) {
            const std::array<std::array<int, 3>, 3> cells = {
                {{lc.redChannel1, lc.greenChannel1, lc.blueChannel1},
                 {lc.redChannel2, lc.greenChannel2, lc.blueChannel2},
                 {lc.redChannel3, lc.greenChannel3, lc.blueChannel3}}};
            for (const auto& k : cells)
                if (valid(base, k)) add(base, k, {k[2], k[0], k[1]}, PartKind::Cell);
        }
        if (lc.cmyFixture && valid(base, {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel}))
            add(base, {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel},
                {lc.cyanChannel, lc.magentaChannel, lc.YellowChannel}, PartKind::Cmy);
    }
    t.made.assign(t.parts.size(), Made{});
    ++t.builds;
    t.ownersValid = false;
    t.fadeOutValid = false;
    t.cleanKnown = false;
    std::vector<int32_t> stores;
    for (const Part& p : t.parts)
        stores.insert(stores.end(), p.at.begin(), p.at.end());
    std::sort(stores.begin(), stores.end());
    t.overlap = std::adjacent_find(stores.begin(), stores.end()) != stores.end();
}

void markFadeOut(PartTable& t) {
    const auto& fadeOut = std::as_const(ZLC1::channelFadeOut);
    if (t.fadeOutValid && t.fadeOutGeneration == fadeOut.generation() && t.fadeOutLo == fadeOut.lbound() &&
        t.fadeOutHi == fadeOut.ubound())
        return;
    const long top = fadeOut.ubound();
    for (Part& p : t.parts) {
        p.fadeOut = 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t c = p.in[static_cast<size_t>(k)];
            if (c >= 1 && c <= top && fadeOut.ptr(1)[c - 1]) p.fadeOut |= static_cast<uint8_t>(1 << k);
        }
    }
    t.fadeOutGeneration = fadeOut.generation();
    t.fadeOutLo = fadeOut.lbound();
    t.fadeOutHi = top;
    t.fadeOutValid = true;
}

void sortOwners(PartTable& t) {
    const auto& owner = std::as_const(ZLC1::channelOwner);
    t.byOwner.clear();
    t.unownedRed.clear();
    t.unowned.clear();
    int seen[3];
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const Part& p = t.parts[i];
        int n = 0;
        for (int32_t c : p.in) {
            const int o = owner(c);
            if (o == 0 || std::find(seen, seen + n, o) != seen + n) continue;
            seen[n++] = o;
            t.byOwner[o].push_back(static_cast<int32_t>(i));
        }
        if (p.kind != PartKind::Rgb || owner(p.in[0]) != 0) continue;
        // With overlapping parts every part is visited in the patch's order.
        if (n == 0 && !t.overlap)
            t.unowned.push_back(static_cast<int32_t>(i));
        else
            t.unownedRed.push_back(static_cast<int32_t>(i));
    }
    t.ownersGeneration = ZLC1::channelOwner.generation();
    t.ownersValid = true;
}

// The table as the show stands now; false when no part mixes a colour.
bool refresh(PartTable& t) {
    using namespace ZLC1;
    const long top = std::min({long(numberOfChannels), dmxValues.ubound(), channelOwner.ubound(),
                               channelDisplayColor.ubound() - 1});
    const PartTable::Key key{numberOfFixtures, top, fixtureLightClass.generation(),
                             fixtureStartChannel.generation(), lightClasses.generation()};
    if (!(key == t.key)) {
        t.key = key;
        buildParts(t, top);
    }
    if (t.parts.empty()) return false;
    if (!t.ownersValid || t.ownersGeneration != channelOwner.generation()) sortOwners(t);
    markFadeOut(t);
    // A colour written from elsewhere (a picked colour, a cleared fixture)
    // is replaced as before: nothing stored here is taken as still standing.
    if (!t.displayValid || t.displayGeneration != channelDisplayColor.generation()) {
        for (Made& m : t.made)
            m.known = false;
        t.cleanKnown = false;
    }
    return true;
}

// Colours the parts of `list` and of `more` (both ascending), merged in the
// patch's order, with the dimmer `factor`. A level the output pass already
// scaled by the dimmer (a fade-out channel, or every channel when the dimmer
// scales all) is shown as it goes out: scaling it again would show the
// colour dimmed twice.
void colour(PartTable& t, const std::vector<int32_t>& list, const std::vector<int32_t>& more, float factor,
            bool scalesAll) {
    using namespace ZLC1;
    const auto* level = std::as_const(dmxValues).ptr(1); // channel c at [c - 1]
    // A byte shown as it goes out is itself.
    static const std::array<uint8_t, 256> itself = [] {
        std::array<uint8_t, 256> a{};
        for (int v = 0; v < 256; ++v)
            a[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
        return a;
    }();
    const uint8_t* tables[2] = {t.tables.of(factor), itself.data()};
    const uint8_t asItGoesAll = scalesAll ? 7 : 0;
    const auto part = [&](int32_t v, unsigned asItGoes) {
        if (static_cast<uint32_t>(v) > 255) return component(v, asItGoes ? 1.0f : factor);
        return int(tables[asItGoes][v]);
    };
    const PartTable::Colouring asked{&list,
                                     &more,
                                     factor,
                                     scalesAll,
                                     std::as_const(dmxValues).generation(),
                                     std::as_const(channelDisplayColor).generation(),
                                     t.ownersGeneration,
                                     t.fadeOutGeneration,
                                     t.builds};
    if (!t.overlap && t.lastValid && t.last == asked) return;
    const auto remember = [&t, asked] {
        t.displayGeneration = channelDisplayColor.generation();
        t.displayValid = true;
        t.last = asked;
        t.last.display = t.displayGeneration;
        t.lastValid = true;
    };
    qint32* display = nullptr;
    auto visit = [&](int32_t i) {
        const Part& p = t.parts[static_cast<size_t>(i)];
        const std::array<int32_t, 3> levels{level[p.in[0] - 1], level[p.in[1] - 1], level[p.in[2] - 1]};
        Made& m = t.made[static_cast<size_t>(i)];
        // Element by element: the array's own comparison is a call to memcmp.
        if (!t.overlap && m.known && m.factor == factor && m.levels[0] == levels[0] &&
            m.levels[1] == levels[1] && m.levels[2] == levels[2])
            return;
        m.known = true;
        m.levels = levels;
        m.factor = factor;
        int c[3];
        const unsigned asItGoes = p.fadeOut | asItGoesAll;
        if (p.kind == PartKind::Cmy) {
            for (int k = 0; k < 3; ++k)
                c[k] = part(std::abs(255 - levels[static_cast<size_t>(k)]), asItGoes >> k & 1);
        } else {
            for (int k = 0; k < 3; ++k)
                c[k] = part(levels[static_cast<size_t>(k)], asItGoes >> k & 1);
        }
        const qint32 colour = c[0] + 256 * c[1] + 65536 * c[2];
        if (!display) display = channelDisplayColor.ptr(1);
        for (int32_t at : p.at)
            display[at - 1] = colour;
    };
    // A part in both lists is coloured once.
    if (more.empty() || list.empty()) {
        for (const int32_t i : more.empty() ? list : more)
            visit(i);
        remember();
        return;
    }
    size_t a = 0, b = 0;
    while (a < list.size() || b < more.size()) {
        int32_t next;
        if (b == more.size() || (a < list.size() && list[a] < more[b]))
            next = list[a++];
        else if (a == list.size() || more[b] < list[a])
            next = more[b++];
        else {
            next = list[a++];
            ++b;
        }
        visit(next);
    }
    remember();
}

// The unowned parts coloured with `factor`, unless nothing they follow from
// changed since they last were (levelsClean: none of their levels was
// written since).
void colourUnowned(PartTable& t, float factor, bool scalesAll, bool levelsClean) {
    static const std::vector<int32_t> none;
    const uint64_t owners = ZLC1::channelOwner.generation();
    if (levelsClean && t.cleanKnown && t.unownedFactor == factor && t.unownedOwners == owners) return;
    colour(t, t.unowned, none, factor, scalesAll);
    t.unownedFactor = factor;
    t.unownedOwners = owners;
    t.cleanLevels = std::as_const(ZLC1::dmxValues).generation();
    t.cleanKnown = true;
}

bool levelsUnwrittenSinceColoured(const PartTable& t) {
    return t.cleanKnown && std::as_const(ZLC1::dmxValues).generation() == t.cleanLevels;
}

} // namespace

void PlaybackEngine::updateColorMixers() {
    PartTable& t = table();
    if (!refresh(t)) return;
    static const std::vector<int32_t> none;
    const auto mine = t.byOwner.find(myPlaybackNumber);
    colour(t, mine == t.byOwner.end() ? none : mine->second, t.unownedRed, dimmerFactor, dimmerScalesAll);
    if (t.unowned.empty()) return;
    if (t.inTick && myPlaybackNumber != 0) {
        t.asked = true;
        t.askedFactor = dimmerFactor;
        t.askedScalesAll = dimmerScalesAll;
        return;
    }
    colourUnowned(t, dimmerFactor, dimmerScalesAll, levelsUnwrittenSinceColoured(t));
    // A playback not numbered yet owns the unowned channels: its pass may
    // have written them.
    if (t.inTick) t.levelsCleanAtStart = false;
}

namespace colourMixers {

void beginTick() {
    PartTable& t = table();
    t.inTick = true;
    t.asked = false;
    t.levelsCleanAtStart = levelsUnwrittenSinceColoured(t);
}

void endTick() {
    PartTable& t = table();
    if (!t.inTick) return;
    t.inTick = false;
    const bool asked = t.asked;
    t.asked = false;
    if (asked && refresh(t) && !t.unowned.empty())
        colourUnowned(t, t.askedFactor, t.askedScalesAll, t.levelsCleanAtStart);
    else if (!t.levelsCleanAtStart)
        return;
    // The passes wrote owned levels only: the unowned ones stand as coloured.
    if (t.cleanKnown && t.levelsCleanAtStart) t.cleanLevels = std::as_const(ZLC1::dmxValues).generation();
}

} // namespace colourMixers

} // namespace playback
