#pragma once
// Services of the patch and stage layout: the fixture list window and the
// fixture properties window, as the stage plot uses them.
#include "core/Services.h"

namespace services {

class FixtureList {
  public:
    static constexpr const char* serviceName = "fixture list";
    virtual ~FixtureList() = default;

    // fixtureListMouseDown: the list's mouse button is down.
    virtual bool fixtureListMouseDown() {
        absent(serviceName);
        return false;
    }
    // List1.Selected(row), rows from 0.
    virtual void fixtureListSetSelected(long row, bool on) {
        (void)row;
        (void)on;
        absent(serviceName);
    }
    // List1.Selected(row), rows from 0.
    virtual bool fixtureListSelected(long row) {
        (void)row;
        absent(serviceName);
        return false;
    }
    // List1.SelCount.
    virtual long fixtureListSelCount() {
        absent(serviceName);
        return 0;
    }
    // fixtureList.findFixtureMode.
    virtual bool fixtureListFindMode() {
        absent(serviceName);
        return false;
    }
    virtual bool fixturePropertiesVisible() {
        absent(serviceName);
        return false;
    }
};

inline FixtureList& fixtureList() {
    return get<FixtureList>();
}

} // namespace services
