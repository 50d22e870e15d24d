#pragma once
// Arrays with the console's index ranges (most from 1, some from 0). They grow
// keeping their contents, and an index outside the range is the
// subscript-out-of-range error, never undefined behaviour. Storage is one
// contiguous block, so a universe of levels is copied with data()+offset.
#include "platform/Error.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

namespace detail {
// std::vector<bool> packs bits and hands out neither bool& nor bool*; the
// arrays need real bool elements in one block, so bools get this store.
class BoolStore {
  public:
    BoolStore() = default;
    BoolStore(size_t n, bool fill) { assign(n, fill); }
    BoolStore(const BoolStore& o) { *this = o; }
    BoolStore(BoolStore&& o) noexcept : p_(std::move(o.p_)), n_(o.n_) { o.n_ = 0; }
    BoolStore& operator=(const BoolStore& o) {
        if (this != &o) {
            assign(o.n_, false);
            std::copy(o.begin(), o.end(), begin());
        }
        return *this;
    }
    BoolStore& operator=(BoolStore&& o) noexcept {
        p_ = std::move(o.p_);
        n_ = o.n_;
        o.n_ = 0;
        return *this;
    }
    void assign(size_t n, bool fill) {
        p_.reset(n ? new bool[n] : nullptr);
        n_ = n;
        std::fill(begin(), end(), fill);
    }
    void clear() { assign(0, false); }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    bool& operator[](size_t i) { return p_[i]; }
    const bool& operator[](size_t i) const { return p_[i]; }
    bool* data() { return p_.get(); }
    const bool* data() const { return p_.get(); }
    bool* begin() { return p_.get(); }
    bool* end() { return p_.get() + n_; }
    const bool* begin() const { return p_.get(); }
    const bool* end() const { return p_.get() + n_; }
    bool operator==(const BoolStore& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

  private:
    std::unique_ptr<bool[]> p_;
    size_t n_ = 0;
};
template <typename T> using Store = std::conditional_t<std::is_same_v<T, bool>, BoolStore, std::vector<T>>;
} // namespace detail

// Every access that can change an array (a non-const element, pointer or
// iterator, a resize, an assignment) advances its generation, so a cache built
// from an array can tell whether the array may have changed since. Reads that
// must not count go through a const reference (std::as_const).
template <typename T> class Arr {
  public:
    Arr() = default;
    Arr(long lo, long hi, const T& fill = T()) { redim(lo, hi, fill); }
    Arr(const Arr& o) : lo_(o.lo_), v_(o.v_) {}
    Arr(Arr&& o) noexcept : lo_(o.lo_), v_(std::move(o.v_)) { ++o.gen_; }
    Arr& operator=(const Arr& o) {
        if (this != &o) {
            lo_ = o.lo_;
            v_ = o.v_;
        }
        ++gen_;
        return *this;
    }
    Arr& operator=(Arr&& o) noexcept {
        lo_ = o.lo_;
        v_ = std::move(o.v_);
        ++gen_;
        ++o.gen_;
        return *this;
    }
    uint64_t generation() const { return gen_; }

    // Resize to lo..hi keeping elements whose index remains; new ones take fill.
    void redim(long lo, long hi, const T& fill = T()) {
        if (hi < lo - 1) raise(ErrSubscript);
        detail::Store<T> next(static_cast<size_t>(hi - lo + 1), fill);
        for (long i = std::max(lo, lo_); i <= std::min(hi, ubound()); ++i)
            next[static_cast<size_t>(i - lo)] = std::move(v_[static_cast<size_t>(i - lo_)]);
        v_ = std::move(next);
        lo_ = lo;
        ++gen_;
    }
    // Resize to lo..hi dropping every element.
    void redimFresh(long lo, long hi, const T& fill = T()) {
        if (hi < lo - 1) raise(ErrSubscript);
        v_.assign(static_cast<size_t>(hi - lo + 1), fill);
        lo_ = lo;
        ++gen_;
    }
    void clear() {
        v_.clear();
        lo_ = 1;
        ++gen_;
    }

    long lbound() const { return lo_; }
    long ubound() const { return lo_ + static_cast<long>(v_.size()) - 1; }
    long size() const { return static_cast<long>(v_.size()); }
    bool empty() const { return v_.empty(); }
    bool inRange(long i) const { return i >= lo_ && i <= ubound(); }

    T& operator()(long i) {
        ++gen_;
        return v_[index(i)];
    }
    const T& operator()(long i) const { return v_[index(i)]; }
    T& at(long i) {
        ++gen_;
        return v_[index(i)];
    }
    const T& at(long i) const { return v_[index(i)]; }

    T* data() {
        ++gen_;
        return v_.data();
    }
    const T* data() const { return v_.data(); }
    // Pointer to element i, for block copies of consecutive elements.
    T* ptr(long i) {
        ++gen_;
        return v_.data() + index(i);
    }
    const T* ptr(long i) const { return v_.data() + index(i); }
    void fill(const T& value) {
        ++gen_;
        std::fill(v_.begin(), v_.end(), value);
    }

    auto begin() {
        ++gen_;
        return v_.begin();
    }
    auto end() {
        ++gen_;
        return v_.end();
    }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

    bool operator==(const Arr& o) const { return lo_ == o.lo_ && v_ == o.v_; }

  private:
    size_t index(long i) const {
        if (i < lo_ || i > ubound()) raise(ErrSubscript);
        return static_cast<size_t>(i - lo_);
    }
    long lo_ = 1;
    detail::Store<T> v_;
    uint64_t gen_ = 0;
};

// Two-dimensional array (a, b) with index ranges per dimension. Growing keeps
// every element whose indexes remain.
template <typename T> class Arr2 {
  public:
    Arr2() = default;
    void redim(long lo1, long hi1, long lo2, long hi2, const T& fill = T()) {
        if (hi1 < lo1 - 1 || hi2 < lo2 - 1) raise(ErrSubscript);
        Arr2 next;
        next.lo1_ = lo1;
        next.hi1_ = hi1;
        next.lo2_ = lo2;
        next.hi2_ = hi2;
        next.v_.assign(static_cast<size_t>((hi1 - lo1 + 1) * (hi2 - lo2 + 1)), fill);
        for (long a = std::max(lo1, lo1_); a <= std::min(hi1, hi1_); ++a)
            for (long b = std::max(lo2, lo2_); b <= std::min(hi2, hi2_); ++b)
                next(a, b) = std::move((*this)(a, b));
        *this = std::move(next);
    }
    long lbound(int dim) const { return dim == 1 ? lo1_ : lo2_; }
    long ubound(int dim) const { return dim == 1 ? hi1_ : hi2_; }
    bool empty() const { return v_.empty(); }
    T& operator()(long a, long b) { return v_[index(a, b)]; }
    const T& operator()(long a, long b) const { return v_[index(a, b)]; }
    void fill(const T& value) { std::fill(v_.begin(), v_.end(), value); }

  private:
    size_t index(long a, long b) const {
        if (a < lo1_ || a > hi1_ || b < lo2_ || b > hi2_) raise(ErrSubscript);
        return static_cast<size_t>((a - lo1_) * (hi2_ - lo2_ + 1) + (b - lo2_));
    }
    long lo1_ = 1, hi1_ = 0, lo2_ = 1, hi2_ = 0;
    detail::Store<T> v_;
};

// An array of objects whose element is created the first time it is touched,
// as the console's arrays of classes behave.
template <typename T> class ObjArr {
  public:
    void redim(long lo, long hi) { a_.redim(lo, hi); }
    void redimFresh(long lo, long hi) { a_.redimFresh(lo, hi); }
    long lbound() const { return a_.lbound(); }
    long ubound() const { return a_.ubound(); }
    bool inRange(long i) const { return a_.inRange(i); }
    // The element, created empty when the slot is empty.
    T& operator()(long i) {
        auto& p = a_(i);
        if (!p) p = std::make_shared<T>();
        return *p;
    }
    bool isEmpty(long i) const { return !a_(i); }
    std::shared_ptr<T> get(long i) const { return a_(i); }
    // The element or nullptr, without creating it or counting a reference.
    const T* peek(long i) const { return a_(i).get(); }
    void set(long i, std::shared_ptr<T> p) { a_(i) = std::move(p); }
    void release(long i) { a_(i).reset(); }
    // Advances with every non-const access, as an Arr's does (fetching an
    // element to change it is one).
    uint64_t generation() const { return a_.generation(); }

  private:
    Arr<std::shared_ptr<T>> a_;
};

} // namespace platform
