#pragma once
// The last 64 samples of a measure (none below zero) and a percentile of
// them: what the master tick's lead and its timer's wake margin learn from.
#include <algorithm>
#include <array>
#include <optional>

namespace platform {

template <class T> class RecentSamples {
  public:
    void record(T sample) {
        kept_[static_cast<size_t>(count_ % size)] = std::max(T{}, sample);
        ++count_;
    }
    // The sample `num`/`den` of the way up the sorted recent ones (at most
    // the largest); none before the first is recorded.
    std::optional<T> fraction(int num, int den) const {
        const int n = std::min(count_, size);
        if (n == 0) return std::nullopt;
        std::array<T, size> sorted = kept_;
        const auto at = sorted.begin() + std::min(n - 1, (n * num) / den);
        std::nth_element(sorted.begin(), at, sorted.begin() + n);
        return *at;
    }
    void clear() { count_ = 0; }

    static constexpr int size = 64;

  private:
    std::array<T, size> kept_{};
    int count_ = 0; // samples recorded, the newest at count_ % size
};

} // namespace platform
