#pragma once
// Services of the palette window frmPalettes.
#include "core/Services.h"

#include <QString>

namespace playback {
class clsEvent;
}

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
    virtual void showColourPage() { absent(serviceName); }
    // Shows the RGB page again (its profile buttons and previews).
    virtual void cmdRGB_Click() { absent(serviceName); }
    // The control wing's handler (channel first); true when it used the message.
    virtual bool palettesRecieveMidiNote(const QString& channel, const QString& note,
                                         const QString& velocity) {
        (void)channel, (void)note, (void)velocity;
        absent(serviceName);
        return false;
    }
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
    // The name of the palette page on show ("Color", "Position" ...).
    virtual QString getpaletteCurrentlyActive() {
        absent(serviceName);
        return QString();
    }
    // A shape or movement event into the shape panel; with its fixtures
    // selected when a Position preset's centres come with it.
    virtual void loadShapeDataFromPreset(const playback::clsEvent& event, bool selectFixtures) {
        (void)event, (void)selectFixtures;
        absent(serviceName);
    }
    // The remote colour: red, green and blue of the selected fixtures from a
    // colour number; hold 0 keeps the channels against the playbacks.
    virtual void setFixtureColor(long colour, long hold) {
        (void)colour, (void)hold;
        absent(serviceName);
    }
};

inline PaletteWindow& paletteWindow() {
    return get<PaletteWindow>();
}

} // namespace services
