#pragma once
// Services of the patch and stage layout: the stage plot window `fixture`,
// whose icons hold the fixture selection.
#include "core/Services.h"

#include <QRect>
#include <QString>

namespace services {

class StagePlot {
  public:
    static constexpr const char* serviceName = "stage plot";
    virtual ~StagePlot() = default;

    virtual bool isSelected(int fixture) {
        (void)fixture;
        absent(serviceName);
        return false;
    }
    // Selecting by hand: red label and isSelected true (false: label colour).
    virtual void setSelected(int fixture, bool on) {
        (void)fixture;
        (void)on;
        absent(serviceName);
    }
    // The icon's solo-mode border: green while its channels are held.
    virtual void setSoloMode(int fixture, bool on) {
        (void)fixture;
        (void)on;
        absent(serviceName);
    }
    // " 1, 3, 12,"
    virtual QString returnFixtureSelectList() {
        absent(serviceName);
        return {};
    }
    virtual long returnSelectCount() {
        absent(serviceName);
        return 0;
    }
    virtual long returnFirstFixture() {
        absent(serviceName);
        return 0;
    }
    virtual bool anyFixturesHiglighted() {
        absent(serviceName);
        return false;
    }
    virtual void getOutOfHighLightForPresetSave() { absent(serviceName); }
    virtual void selectNextFixture() { absent(serviceName); }
    virtual void selectPreviousFixture() { absent(serviceName); }
    virtual void selectAndHighlightFixture(long fixture) {
        (void)fixture;
        absent(serviceName);
    }
    // The window's mouse handlers; (1, 0, 0, 0) down then up clears the
    // selection, up alone publishes a selection set on the icons.
    virtual void formMouseDown(int button, int shift, float x, float y) {
        (void)button;
        (void)shift;
        (void)x;
        (void)y;
        absent(serviceName);
    }
    virtual void formMouseUp(int button, int shift, float x, float y) {
        (void)button;
        (void)shift;
        (void)x;
        (void)y;
        absent(serviceName);
    }
    virtual void formKeyUp(int keyCode, int shift) {
        (void)keyCode;
        (void)shift;
        absent(serviceName);
    }
    // The window's place on the screen, in pixels (empty while it is absent).
    virtual QRect screenRect() {
        absent(serviceName);
        return {};
    }
    virtual QString currentFixtureLayer() {
        absent(serviceName);
        return {};
    }
    virtual void changeFixtureLayer(const QString& layer) {
        (void)layer;
        absent(serviceName);
    }
    virtual bool isCurrentLayerMatrix() {
        absent(serviceName);
        return false;
    }
    virtual void setFixturePosition() { absent(serviceName); }
    virtual void refreshIcons() { absent(serviceName); }
    // Builds the icons from the first fixture on (the layout builder's part).
    virtual void layoutIcons(long firstFixture) {
        (void)firstFixture;
        absent(serviceName);
    }
    virtual void forceRefresh() { absent(serviceName); }
    // fixture.Simulation_timer on or off.
    virtual void setSimulationTimer(bool on) {
        (void)on;
        absent(serviceName);
    }
    virtual void turnOnorOffaFixture(long fixture, bool turnOn, long percentage, bool doNotAdjust) {
        (void)fixture;
        (void)turnOn;
        (void)percentage;
        (void)doNotAdjust;
        absent(serviceName);
    }
    virtual void creategroup_Click() { absent(serviceName); }
    virtual void editexistgroup_Click() { absent(serviceName); }
    virtual void savechagestogroup_Click() { absent(serviceName); }
    virtual void deletegroupclick_Click() { absent(serviceName); }
    virtual void setGroup() { absent(serviceName); }
    virtual void changeTextBackground_Click() { absent(serviceName); }
    virtual void changeTextColor_Click() { absent(serviceName); }
    // The stage plot's background picture; an empty path removes it.
    virtual void setStagePlotPicture(const QString& path) {
        (void)path;
        absent(serviceName);
    }
    virtual void removeFixtureIcon(int fixture) {
        (void)fixture;
        absent(serviceName);
    }
};

inline StagePlot& stagePlot() {
    return get<StagePlot>();
}

} // namespace services
