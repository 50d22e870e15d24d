#pragma once
// Services of the palette window frmPalettes.
#include "core/Services.h"

namespace services {

class PaletteWindow {
  public:
    static constexpr const char* serviceName = "palette window";
    virtual ~PaletteWindow() = default;

    virtual void refreshButtons() { absent(serviceName); }
    virtual void updateCurrentActivePalettePreset() { absent(serviceName); }
    // The user page (cmdUser) is shown.
    virtual bool userPageShown() {
        absent(serviceName);
        return false;
    }
    virtual void readInFadersForCurrentFixture(bool noLoad) {
        (void)noLoad;
        absent(serviceName);
    }
    virtual void setWheelValuesFromValuemem() { absent(serviceName); }
    // The value display of what went out (each tick).
    virtual void updateDMXValueDisplay(bool firstTime) {
        (void)firstTime;
        absent(serviceName);
    }
    // frmPalettes.liveMode.
    virtual bool palettesLiveMode() {
        absent(serviceName);
        return false;
    }
    virtual void loadAllSelectedFixturePositions(bool loadTheIcons) {
        (void)loadTheIcons;
        absent(serviceName);
    }
};

inline PaletteWindow& paletteWindow() {
    return get<PaletteWindow>();
}

} // namespace services
