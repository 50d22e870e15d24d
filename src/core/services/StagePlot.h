#pragma once
// Services of the patch and stage layout: the stage plot window `fixture`,
// whose icons hold the fixture selection.
#include "core/Services.h"

#include <QRect>
#include <QString>

namespace services {

class AbsentStagePlot;

class StagePlot {
  public:
    using Absent = AbsentStagePlot;
    static constexpr const char* serviceName = "stage plot";
    virtual ~StagePlot() = default;

    virtual bool isSelected(int fixture) = 0;
    // Selecting by hand: red label and isSelected true (false: label colour).
    virtual void setSelected(int fixture, bool on) = 0;
    // The icon's solo-mode border: green while its channels are held.
    virtual void setSoloMode(int fixture, bool on) = 0;
    // " 1, 3, 12,"
    virtual QString returnFixtureSelectList() = 0;
    virtual long returnSelectCount() = 0;
    virtual long returnFirstFixture() = 0;
    virtual bool anyFixturesHiglighted() = 0;
    virtual void getOutOfHighLightForPresetSave() = 0;
    // The wing's highlight comes off every selected icon but `except`'s; the
    // selection stays.
    virtual void releaseAllHighlight(long except) = 0;
    virtual void selectNextFixture() = 0;
    virtual void selectPreviousFixture() = 0;
    virtual void selectAndHighlightFixture(long fixture) = 0;
    // The window's mouse handlers; (1, 0, 0, 0) down then up clears the
    // selection, up alone publishes a selection set on the icons.
    virtual void formMouseDown(int button, int shift, float x, float y) = 0;
    virtual void formMouseUp(int button, int shift, float x, float y) = 0;
    virtual void formKeyUp(int keyCode, int shift) = 0;
    // Typed text goes on at the end of the command line, which takes the focus.
    virtual void appendToCommandLine(const QString& text) = 0;
    // The window's place on the screen, in pixels (empty while it is absent).
    virtual QRect screenRect() = 0;
    virtual QString currentFixtureLayer() = 0;
    virtual void changeFixtureLayer(const QString& layer) = 0;
    // Back on View 1 with no matrix shown, before a show's icons are laid
    // out: a view of the old show means nothing in the next one.
    virtual void resetShow() = 0;
    virtual bool isCurrentLayerMatrix() = 0;
    virtual void setFixturePosition() = 0;
    virtual void refreshIcons() = 0;
    // Builds the icons from the first fixture on (the layout builder's part).
    virtual void layoutIcons(long firstFixture) = 0;
    virtual void forceRefresh() = 0;
    // fixture.Simulation_timer on or off.
    virtual void setSimulationTimer(bool on) = 0;
    virtual void turnOnorOffaFixture(long fixture, bool turnOn, long percentage, bool doNotAdjust) = 0;
    virtual void creategroup_Click() = 0;
    virtual void editexistgroup_Click() = 0;
    virtual void savechagestogroup_Click() = 0;
    virtual void deletegroupclick_Click() = 0;
    virtual void setGroup() = 0;
    virtual void changeTextBackground_Click() = 0;
    virtual void changeTextColor_Click() = 0;
    // The stage plot's background picture; an empty path removes it.
    virtual void setStagePlotPicture(const QString& path) = 0;
    virtual void removeFixtureIcon(int fixture) = 0;
};

// The stage plot absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentStagePlot : public StagePlot {
  public:
    bool isSelected(int fixture) override {
        (void)fixture;
        return false;
    }
    void setSelected(int fixture, bool on) override {
        (void)fixture;
        (void)on;
    }
    void setSoloMode(int fixture, bool on) override {
        (void)fixture;
        (void)on;
    }
    QString returnFixtureSelectList() override { return {}; }
    long returnSelectCount() override { return 0; }
    long returnFirstFixture() override { return 0; }
    bool anyFixturesHiglighted() override { return false; }
    void getOutOfHighLightForPresetSave() override {}
    void releaseAllHighlight(long except) override { (void)except; }
    void selectNextFixture() override {}
    void selectPreviousFixture() override {}
    void selectAndHighlightFixture(long fixture) override { (void)fixture; }
    void formMouseDown(int button, int shift, float x, float y) override {
        (void)button;
        (void)shift;
        (void)x;
        (void)y;
    }
    void formMouseUp(int button, int shift, float x, float y) override {
        (void)button;
        (void)shift;
        (void)x;
        (void)y;
    }
    void formKeyUp(int keyCode, int shift) override {
        (void)keyCode;
        (void)shift;
    }
    void appendToCommandLine(const QString& text) override { (void)text; }
    QRect screenRect() override { return {}; }
    QString currentFixtureLayer() override { return {}; }
    void changeFixtureLayer(const QString& layer) override { (void)layer; }
    void resetShow() override {}
    bool isCurrentLayerMatrix() override { return false; }
    void setFixturePosition() override {}
    void refreshIcons() override {}
    void layoutIcons(long firstFixture) override { (void)firstFixture; }
    void forceRefresh() override {}
    void setSimulationTimer(bool on) override { (void)on; }
    void turnOnorOffaFixture(long fixture, bool turnOn, long percentage, bool doNotAdjust) override {
        (void)fixture;
        (void)turnOn;
        (void)percentage;
        (void)doNotAdjust;
    }
    void creategroup_Click() override {}
    void editexistgroup_Click() override {}
    void savechagestogroup_Click() override {}
    void deletegroupclick_Click() override {}
    void setGroup() override {}
    void changeTextBackground_Click() override {}
    void changeTextColor_Click() override {}
    void setStagePlotPicture(const QString& path) override { (void)path; }
    void removeFixtureIcon(int fixture) override { (void)fixture; }
};

inline StagePlot& stagePlot() {
    return get<StagePlot>();
}

} // namespace services
