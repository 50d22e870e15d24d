#pragma once
// Puts a test's own implementation of a service in place for the test's
// duration; the one that was there comes back at the end of the scope.
#include "core/Services.h"

namespace testsupport {

template <class I> class ScopedService {
  public:
    explicit ScopedService(I& impl) : previous_(services::Slot<I>::exchange(&impl)) {}
    ~ScopedService() { services::Slot<I>::exchange(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

  private:
    I* previous_;
};

} // namespace testsupport
