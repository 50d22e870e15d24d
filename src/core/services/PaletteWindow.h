#pragma once
// Services of the palette window frmPalettes.
#include "core/Services.h"

#include <QString>

namespace playback {
class clsEvent;
}

namespace services {

class AbsentPaletteWindow;

class PaletteWindow {
  public:
    using Absent = AbsentPaletteWindow;
    static constexpr const char* serviceName = "palette window";
    virtual ~PaletteWindow() = default;

    virtual void refreshButtons() = 0;
    virtual void updateCurrentActivePalettePreset() = 0;
    // The user page (cmdUser) is shown.
    virtual bool userPageShown() = 0;
    // The Misc page (cmdMisc1, the joystick and shapes) is shown: with the
    // user page it takes the control wing's faders and column keys.
    virtual bool miscPageShown() = 0;
    virtual void readInFadersForCurrentFixture(bool noLoad) = 0;
    virtual void setWheelValuesFromValuemem() = 0;
    // The wheel row assigned again for the shown page and set from the levels.
    virtual void refreshwheels() = 0;
    virtual void showColourPage() = 0;
    // The video input devices switched on in the preferences.
    virtual void enumerateInputDevices() = 0;
    // The top bar changed the window's height for the one- or two-screen layout.
    virtual void changeTODualView() = 0;
    // Shows the RGB page again (its profile buttons and previews).
    virtual void cmdRGB_Click() = 0;
    // The control wing's handler (channel first); true when it used the message.
    virtual bool palettesRecieveMidiNote(const QString& channel, const QString& note,
                                         const QString& velocity) = 0;
    // The value display of what went out (each tick).
    virtual void updateDMXValueDisplay(bool firstTime) = 0;
    // frmPalettes.liveMode.
    virtual bool palettesLiveMode() = 0;
    virtual void loadAllSelectedFixturePositions(bool loadTheIcons) = 0;
    // The name of the palette page on show ("Color", "Position" ...).
    virtual QString getpaletteCurrentlyActive() = 0;
    // A shape or movement event into the shape panel; with its fixtures
    // selected when a Position preset's centres come with it.
    virtual void loadShapeDataFromPreset(const playback::clsEvent& event, bool selectFixtures) = 0;
    // The remote colour: red, green and blue of the selected fixtures from a
    // colour number; hold 0 keeps the channels against the playbacks.
    virtual void setFixtureColor(long colour, long hold) = 0;
    // The movement macros show their fixtures in the shape display while the
    // m-fx page is shown.
    virtual bool movementsPageShown() = 0;
    virtual void positionFixtureMFX(int pan, int tilt, int fixture) = 0;
};

// The palette window absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentPaletteWindow : public PaletteWindow {
  public:
    void refreshButtons() override {}
    void updateCurrentActivePalettePreset() override {}
    bool userPageShown() override { return false; }
    bool miscPageShown() override { return false; }
    void readInFadersForCurrentFixture(bool noLoad) override { (void)noLoad; }
    void setWheelValuesFromValuemem() override {}
    void refreshwheels() override {}
    void showColourPage() override {}
    void enumerateInputDevices() override {}
    void changeTODualView() override {}
    void cmdRGB_Click() override {}
    bool palettesRecieveMidiNote(const QString& channel, const QString& note,
                                 const QString& velocity) override {
        (void)channel, (void)note, (void)velocity;
        return false;
    }
    void updateDMXValueDisplay(bool firstTime) override { (void)firstTime; }
    bool palettesLiveMode() override { return false; }
    void loadAllSelectedFixturePositions(bool loadTheIcons) override { (void)loadTheIcons; }
    QString getpaletteCurrentlyActive() override { return QString(); }
    void loadShapeDataFromPreset(const playback::clsEvent& event, bool selectFixtures) override {
        (void)event, (void)selectFixtures;
    }
    void setFixtureColor(long colour, long hold) override { (void)colour, (void)hold; }
    bool movementsPageShown() override { return false; }
    void positionFixtureMFX(int pan, int tilt, int fixture) override { (void)pan, (void)tilt, (void)fixture; }
};

inline PaletteWindow& paletteWindow() {
    return get<PaletteWindow>();
}

} // namespace services
