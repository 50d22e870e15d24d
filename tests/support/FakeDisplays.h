#pragma once

#include "shell/clsMonitors.h"

#include <QRect>
#include <functional>
#include <vector>

namespace testsupport {

// Replaces the display service for one test: each rectangle is a display
// whose work area leaves a 40-pixel task bar at its bottom.
class FakeDisplays {
  public:
    explicit FakeDisplays(std::vector<QRect> rects) : saved_(clsMonitors::displayService()) {
        clsMonitors::displayService() = [rects] {
            std::vector<clsMonitors::Display> out;
            for (const QRect& r : rects)
                out.push_back({r, r.adjusted(0, 0, 0, -40)});
            return out;
        };
    }
    ~FakeDisplays() { clsMonitors::displayService() = saved_; }
    FakeDisplays(const FakeDisplays&) = delete;
    FakeDisplays& operator=(const FakeDisplays&) = delete;

  private:
    std::function<std::vector<clsMonitors::Display>()> saved_;
};

} // namespace testsupport
