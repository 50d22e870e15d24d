/*
 * Keeps the sources sorted by order, so a run is a plain walk from front to back. The list holds
 * pointers and does not own the sources, so a source must be removed before it is destroyed. An
 * add or remove made during a run changes entries_, not the copy being walked.
 */
#include "playback/frame/TickSources.h"

#include "platform/Error.h"

#include <algorithm>

namespace playback {

void TickSourceList::add(int order, TickSource& source) {
    if (contains(source))
        throw platform::Error(platform::ErrInvalidCall, QStringLiteral("A tick source was added twice"));
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                     [](int o, const Entry& e) { return o < e.order; });
    entries_.insert(at, Entry{order, &source});
}

void TickSourceList::remove(TickSource& source) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.source == &source; }),
        entries_.end());
}

bool TickSourceList::contains(const TickSource& source) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.source == &source; });
}

void TickSourceList::run(TickBuffers& frame, int lastOrder) {
    // A copy, kept between ticks so that the tick allocates nothing.
    running_.assign(entries_.begin(), entries_.end());
    // contains asks the live list before a source is called, which is what drops one removed
    // earlier in the same run.
    for (const Entry& e : running_)
        if (e.order <= lastOrder && contains(*e.source)) e.source->runTick(frame);
}

std::vector<int> TickSourceList::orders() const {
    std::vector<int> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.order);
    return out;
}

} // namespace playback
