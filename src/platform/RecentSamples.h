#pragma once
// The last 64 samples of a measure (none below zero) and a percentile of
// them: what the master tick's lead and its timer's wake margin learn from.
#include <algorithm>
#include <array>
#include <optional>

namespace platform {

template <class T> class RecentSamples {
  public:
    // A console runs for months: the place wraps and the count stops at
    // the size, so no number grows with the samples.
    void record(T sample) {
        kept_[next_] = std::max(T{}, sample);
        next_ = (next_ + 1) % size;
        if (held_ < size) ++held_;
    }
    // The sample `num`/`den` of the way up the sorted recent ones (at most
    // the largest); none before the first is recorded.
    std::optional<T> fraction(int num, int den) const {
        const int n = held_;
        if (n == 0) return std::nullopt;
        std::array<T, size> sorted = kept_;
        const auto at = sorted.begin() + std::min(n - 1, (n * num) / den);
        std::nth_element(sorted.begin(), at, sorted.begin() + n);
        return *at;
    }
    void clear() {
        held_ = 0;
        next_ = 0;
    }

    static constexpr int size = 64;

  private:
    std::array<T, size> kept_{};
    size_t next_ = 0; // where the next sample goes
    int held_ = 0;    // samples held, at most size
};

} // namespace platform
