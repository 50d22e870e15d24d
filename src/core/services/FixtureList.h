#pragma once
// Services of the patch and stage layout: the fixture list window and the
// fixture properties window, as the stage plot uses them.
#include "core/Services.h"

namespace services {

class AbsentFixtureList;

class FixtureList {
  public:
    using Absent = AbsentFixtureList;
    static constexpr const char* serviceName = "fixture list";
    virtual ~FixtureList() = default;

    // fixtureListMouseDown: the list's mouse button is down.
    virtual bool fixtureListMouseDown() = 0;
    // List1.Selected(row), rows from 0.
    virtual void fixtureListSetSelected(long row, bool on) = 0;
    // List1.Selected(row), rows from 0.
    virtual bool fixtureListSelected(long row) = 0;
    // List1.SelCount.
    virtual long fixtureListSelCount() = 0;
    // fixtureList.findFixtureMode.
    virtual bool fixtureListFindMode() = 0;
    virtual bool fixturePropertiesVisible() = 0;
    // ---- the program's reset (core/ShowReset.h) ----
    // The list's rows and its locate mode gone with the show they listed.
    virtual void resetShow() = 0;
};

// The fixture list absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentFixtureList : public FixtureList {
  public:
    void resetShow() override {}
    bool fixtureListMouseDown() override { return false; }
    void fixtureListSetSelected(long row, bool on) override {
        (void)row;
        (void)on;
    }
    bool fixtureListSelected(long row) override {
        (void)row;
        return false;
    }
    long fixtureListSelCount() override { return 0; }
    bool fixtureListFindMode() override { return false; }
    bool fixturePropertiesVisible() override { return false; }
};

inline FixtureList& fixtureList() {
    return get<FixtureList>();
}

} // namespace services
