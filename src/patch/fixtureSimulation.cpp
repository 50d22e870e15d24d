// The 65 ms simulation: icons and matrix cells follow the output levels.
// A channel is looked at again only when its level differs from the level
// last shown (displayedValues), so an idle rig costs one block copy a tick.
#include "patch/fixture.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "fixtures/ClsFixture.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

bool isMatrixPixel(long f) {
    return std::as_const(ZLC1::fixtureIsMatrix)(f) == QLatin1String("YesMatrix");
}

// The display colour kept at a channel (0 for none).
int32_t displayColourAt(long channel) {
    return std::as_const(ZLC1::channelDisplayColor)(channel);
}

} // namespace

void fixture::reportTickFailure(const QString& description) {
    // Reached from a timer: a box that does not block, once while the same
    // failure repeats.
    if (description == lastTickFailure_) return;
    lastTickFailure_ = description;
    platform::notify(QStringLiteral("Error in Fixture Timer, We are trying to resolve the issue press retry "
                                    "to continue or cancel: ") +
                     description);
}

namespace {

// What the simulation reads of one channel of a profile, read once a run
// instead of once per moved level: the attribute name and the named ranges up
// to the first unnamed one. A read that raised is kept to raise again where
// the walk over the profile would have met it.
struct ChannelRanges {
    struct Range {
        QString name;
        qint16 from = 0, too = 0;
        bool numeric = false; // a colour range named by a number
        int32_t colour = 0;
    };
    bool dimmer = false, colourLike = false, gobo = false;
    std::vector<Range> ranges;
    std::exception_ptr roleRaised;   // reading the attribute name raised
    std::exception_ptr rangesRaised; // reading the range after the last raised

    void read(const ClsFixture& L, int c) {
        QString a;
        try {
            a = L.Channel_prop(c).trimmed();
        } catch (const std::exception&) {
            roleRaised = std::current_exception();
            return;
        }
        dimmer = a == QLatin1String("dimmer");
        colourLike = dimmer || a == QLatin1String("color") || a == QLatin1String("strobe intensity");
        gobo = a == QLatin1String("gobo");
        try {
            for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
                QString name = L.properties(r, c + 1).trimmed();
                if (name.isEmpty()) break;
                Range range;
                range.from = L.from(r, c + 1);
                range.too = L.too(r, c + 1);
                if (colourLike && platform::isNumeric(name)) {
                    try {
                        range.colour = platform::toInt32(platform::val(name));
                        range.numeric = true;
                    } catch (const std::exception&) {
                        // Shown as a word would be: not at all.
                    }
                }
                range.name = std::move(name);
                ranges.push_back(std::move(range));
            }
        } catch (const std::exception&) {
            rangesRaised = std::current_exception();
        }
    }
};

// The profiles' channels as this run reads them, by light class and channel.
class ProfileTables {
  public:
    const ChannelRanges& of(long cls, const ClsFixture& L, int c) {
        const size_t key = size_t(cls) * kStride + size_t(c);
        if (c < 0 || c >= int(kStride)) {
            spill_ = ChannelRanges();
            spill_.read(L, c);
            return spill_;
        }
        if (key >= tables_.size()) tables_.resize(key + 1);
        auto& t = tables_[key];
        if (!t) {
            t = std::make_unique<ChannelRanges>();
            t->read(L, c);
        }
        return *t;
    }

    // The tables of channels 1..used of a light class, in channel order, or
    // nullptr where a channel lies beyond what a class can hold.
    const ChannelRanges* const* row(long cls, const ClsFixture& L, long used) {
        if (cls < 0 || used < 1 || used + 1 >= long(kStride)) return nullptr;
        const size_t at = size_t(cls);
        if (at >= rows_.size()) rows_.resize(at + 1);
        std::vector<const ChannelRanges*>& r = rows_[at];
        if (long(r.size()) != used) {
            r.clear();
            for (int c = 1; c <= used; ++c)
                r.push_back(&of(cls, L, c));
        }
        return r.data();
    }

  private:
    static constexpr size_t kStride = ClsFixture::channelCount + 2;
    std::vector<std::unique_ptr<ChannelRanges>> tables_;
    std::vector<std::vector<const ChannelRanges*>> rows_;
    ChannelRanges spill_;
};

} // namespace

void fixture::Simulation_timer_Timer() {
    // Every show table is read through a const reference: a write would
    // advance its generation and tell the tick's caches (the frame send, the
    // colour mixers' list of parts keyed by the patch and the profiles) that
    // the show changed.
    const auto& classOf = std::as_const(ZLC1::fixtureLightClass);
    const auto& startOf = std::as_const(ZLC1::fixtureStartChannel);
    const auto& shutterOf = std::as_const(ZLC1::fixtureShutterChannel);
    const auto& mixerOf = std::as_const(ZLC1::fixtureIsColorMixer);
    const auto& profilesOf = std::as_const(ZLC1::lightClasses);
    long n = ZLC1::numberOfFixtures;
    if (iconCount() - 1 < n) return;
    // Once a range scan has met a named range, a failing step is passed over.
    bool resumeNext = false;
    const QString images = platform::programFolder() + QStringLiteral("/images/");
    const auto& levels = std::as_const(ZLC1::dmxValues);
    const auto& shown = std::as_const(ZLC1::displayedValues);
    ProfileTables profiles;
    static const ClsFixture noProfile;
    try {
        for (long f = 1; f <= n; ++f) {
            try {
                long cls = classOf(f);
                long start = startOf(f);
                if (cls == 0 || start == 0) {
                    // Not patched completely: leave this icon alone and say so once.
                    if (reportedUnpatched_.insert(f).second)
                        platform::notify(
                            QStringLiteral("Fixture ") + QString::number(f) +
                            QStringLiteral(" has no fixture profile or start channel, its icon is not "
                                           "updated."));
                    continue;
                }
                reportedUnpatched_.erase(f);
                // An empty light class reads as a profile without channels.
                const ClsFixture* profile = profilesOf.peek(cls);
                const ClsFixture& L = profile ? *profile : noProfile;
                if (isMatrixPixel(f)) {
                    if (std::as_const(ZLC1::fixtureMatrixName)(f) == currentFixtureLayer)
                        drawMatrixCell(std::as_const(ZLC1::fixtureMatrixColumn)(f) - 1,
                                       std::as_const(ZLC1::fixtureMatrixRow)(f) - 1,
                                       displayColourAt(start + L.redChannel), icon(f).isSelected());
                    continue;
                }
                FixtureIcon& ic = icon(f);
                if (mixerOf(f)) {
                    if (L.rgbFixture)
                        ic.changeColor(displayColourAt(start + L.redChannel));
                    else if (L.cmyFixture)
                        ic.changeColor(displayColourAt(start + L.cyanChannel));
                }
                const long used = L.ChannelsUsed;
                // The fixture's levels as one block where they lie inside
                // the show's channels (else each is looked up, and one
                // beyond them raises as it should).
                const bool block = used > 0 && levels.inRange(start) && levels.inRange(start + used - 1) &&
                                   shown.inRange(start) && shown.inRange(start + used - 1);
                const auto* level0 = block ? levels.ptr(start) : nullptr;
                const auto* shown0 = block ? shown.ptr(start) : nullptr;
                // A fixture none of whose levels moved is passed over whole,
                // as each of its channels would be.
                if (!callchange && block && std::equal(level0, level0 + used, shown0)) continue;
                const ChannelRanges* const* row = profiles.row(cls, L, used);
                // The shutter is the fixture's, the same for each of its
                // channels: worked out at the first channel that moved, and
                // said to the icon again only after a gobo, which may have
                // hidden or shown the gobo picture since.
                bool shutterKnown = false, shutterSaid = false, open = true;
                long sc = 0;
                for (long k = 0; k < used; ++k) {
                    try {
                        long ch = start + k;
                        int c = int(k + 1);
                        const long level = block ? long(level0[k]) : long(levels(ch));
                        if (level == (block ? long(shown0[k]) : long(shown(ch))) && !callchange) continue;
                        const ChannelRanges& t = row ? *row[k] : profiles.of(cls, L, c);
                        if (t.roleRaised) std::rethrow_exception(t.roleRaised);
                        if (!shutterKnown) {
                            sc = shutterOf(f);
                            open = sc <= 0 || levels(sc) > 0;
                            iconShutterOpen_(f) = open;
                            shutterKnown = true;
                        }
                        if (!shutterSaid) {
                            ic.setShutterState(open);
                            shutterSaid = true;
                        }
                        if (callchange) callchange = false;
                        if (t.dimmer) ic.changeDimmerValue(static_cast<int16_t>(level));
                        bool matched = false;
                        for (const ChannelRanges::Range& range : t.ranges) {
                            resumeNext = true;
                            if (range.from > level || level > range.too) continue;
                            if (t.colourLike) {
                                // Closed, the shutter was said just now.
                                if (!(sc > 0 && !open) && range.numeric) ic.changeColor(range.colour);
                                matched = true;
                                break;
                            }
                            if (t.gobo) {
                                shutterSaid = false;
                                try {
                                    ic.changeGobo(images + range.name);
                                } catch (const std::exception&) {
                                    // A named range was met: passed over.
                                }
                            }
                        }
                        if (!matched && t.rangesRaised) std::rethrow_exception(t.rangesRaised);
                    } catch (const std::exception&) {
                        if (!resumeNext) throw;
                    }
                }
            } catch (const std::exception&) {
                if (!resumeNext) throw;
            }
        }
    } catch (const std::exception& e) {
        reportTickFailure(errorText(e));
        return;
    }
    lastTickFailure_.clear();
    const long channels = ZLC1::numberOfChannels;
    if (channels >= 1 && levels.inRange(1) && levels.inRange(channels) && shown.inRange(1) &&
        shown.inRange(channels))
        std::copy_n(levels.ptr(1), channels, ZLC1::displayedValues.ptr(1));
    else
        for (long ch = 1; ch <= channels; ++ch)
            ZLC1::displayedValues(ch) = levels(ch);
    if (mouseIsDown_) ++holdTicks_;
}

void fixture::forceRefresh() {
    for (long ch = 1; ch <= ZLC1::numberOfChannels; ++ch)
        ZLC1::displayedValues(ch) = 256;
}

void fixture::changesize() {
    try {
        int v = sldrSize->value();
        for (long n = 1; n <= ZLC1::numberOfFixtures; ++n)
            icon(n).changesize(v / 100.0f, v / 100.0f);
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(),
                                           QStringLiteral("FixtureLayout"), QStringLiteral("Size"),
                                           QString::number(v));
    } catch (const std::exception&) {
    }
}
