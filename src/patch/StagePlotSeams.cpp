#include "patch/StagePlotSeams.h"

#include "core/CoreSeams.h"
#include "core/Seams.h"
#include "patch/fixture.h"

namespace stageplotseams {

void installSeams() {
    auto plot = []() -> fixture& { return fixture::instance(); };
    auto& s = seams::stagePlot();
    s.isSelected = [plot](int f) { return plot().icon(f).isSelected(); };
    s.setSelected = [plot](int f, bool on) { plot().setIconSelected(f, on); };
    s.returnFixtureSelectList = [plot] { return plot().returnFixtureSelectList(); };
    s.returnSelectCount = [plot] { return plot().returnSelectCount(); };
    s.returnFirstFixture = [plot] { return plot().returnFirstFixture(); };
    s.anyFixturesHiglighted = [plot] { return plot().anyFixturesHiglighted(); };
    s.getOutOfHighLightForPresetSave = [plot] { plot().getOutOfHighLightForPresetSave(); };
    s.selectNextFixture = [plot] { plot().selectNextFixture(); };
    s.selectPreviousFixture = [plot] { plot().selectPreviousFixture(); };
    s.selectAndHighlightFixture = [plot](long f) { plot().selectAndHighlightFixture(f); };
    s.formMouseDown = [plot](int b, int sh, float x, float y) { plot().Form_MouseDown(b, sh, x, y); };
    s.formMouseUp = [plot](int b, int sh, float x, float y) { plot().Form_MouseUp(b, sh, x, y); };
    s.currentFixtureLayer = [plot] { return plot().currentFixtureLayer; };
    s.changeFixtureLayer = [plot](const QString& l) { plot().changeFixtureLayer(l); };
    s.isCurrentLayerMatrix = [plot] { return plot().isCurrentLayerMatrix(); };
    s.setFixturePosition = [plot] { plot().setFixturePosition(); };
    s.refreshIcons = [plot] { plot().refreshIcons(); };
    s.layoutIcons = [plot](long first) { plot().layoutIcons(first); };
    s.forceRefresh = [plot] { plot().forceRefresh(); };
    s.setSimulationEnabled = [plot](bool on) { plot().Simulation_timer.setEnabled(on); };
    s.turnOnorOffaFixture = [plot](long f, bool on, long p, bool quiet) {
        plot().turnOnorOffaFixture(f, on, p, quiet);
    };
    s.creategroup_Click = [plot] { plot().creategroup_Click(); };
    s.editexistgroup_Click = [plot] { plot().editexistgroup_Click(); };
    s.savechagestogroup_Click = [plot] { plot().savechagestogroup_Click(); };
    s.deletegroupclick_Click = [plot] { plot().deletegroupclick_Click(); };
    s.setGroup = [plot] { plot().setGroup(); };
    s.changeTextBackground_Click = [plot] { plot().changeTextBackground_Click(); };
    s.changeTextColor_Click = [plot] { plot().changeTextColor_Click(); };
    s.formKeyUp = [plot](int k, int sh) { plot().Form_KeyUp(k, sh); };

    auto& core = seams::showCore();
    core.setStagePlotPicture = [plot](const QString& path) { plot().setBackgroundPicture(path); };
    core.setSimulationTimer = [plot](bool on) { plot().Simulation_timer.setEnabled(on); };
    core.removeFixtureIcon = [plot](int f) { plot().removeIcon(f); };
    // The programmer's layout builder also re-derives the fixtures' roles;
    // until it is there the icons are at least built.
    if (!core.fixtureLayout) core.fixtureLayout = [plot](int first) { plot().layoutIcons(first); };
}

} // namespace stageplotseams
