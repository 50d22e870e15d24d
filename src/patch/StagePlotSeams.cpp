/*
 * Passes the calls of the stage plot service on to the plot window. The service object keeps
 * nothing itself: each method fetches the window through plot() at the time of the call, so
 * selection, layer and icons live in the window alone. Most methods hand their arguments on
 * unchanged; a few add a range check, edit the command line or first ask whether the window
 * exists.
 */
#include "patch/StagePlotSeams.h"

#include "core/services/StagePlot.h"
#include "patch/fixture.h"

namespace stageplotseams {

namespace {

// The first call builds a widget, so a QApplication must exist by then.
fixture& plot() {
    return fixture::instance();
}

class Service final : public services::StagePlot {
  public:
    // A fixture without an icon (a layout that stopped early) is not selected.
    bool isSelected(int f) override {
        // Slot 0 is the hidden template, so valid numbers run from 1 to iconCount() - 1: with 3
        // fixtures the count is 4 and number 4 is refused. The check must come first, because
        // icon() raises ErrSubscript for a number outside the list.
        return f >= 1 && f < plot().iconCount() && plot().icon(f).isSelected();
    }
    void setStagePlotPicture(const QString& path) override { plot().setBackgroundPicture(path); }
    void removeFixtureIcon(int f) override { plot().removeIcon(f); }
    void setSelected(int f, bool on) override { plot().setIconSelected(f, on); }
    void setSoloMode(int f, bool on) override {
        // A number without an icon is ignored here instead of raising.
        if (f >= 1 && f < plot().iconCount()) plot().icon(f).setSoloMode(on);
    }
    QString returnFixtureSelectList() override { return plot().returnFixtureSelectList(); }
    long returnSelectCount() override { return plot().returnSelectCount(); }
    long returnFirstFixture() override { return plot().returnFirstFixture(); }
    bool anyFixturesHiglighted() override { return plot().anyFixturesHiglighted(); }
    void getOutOfHighLightForPresetSave() override { plot().getOutOfHighLightForPresetSave(); }
    void releaseAllHighlight(long except) override { plot().releaseAllHighlight(except); }
    void selectNextFixture() override { plot().selectNextFixture(); }
    void selectPreviousFixture() override { plot().selectPreviousFixture(); }
    void selectAndHighlightFixture(long f) override { plot().selectAndHighlightFixture(f); }
    void formMouseDown(int b, int sh, float x, float y) override { plot().Form_MouseDown(b, sh, x, y); }
    void formMouseUp(int b, int sh, float x, float y) override { plot().Form_MouseUp(b, sh, x, y); }
    void formKeyUp(int k, int sh) override { plot().Form_KeyUp(k, sh); }
    void appendToCommandLine(const QString& text) override {
        CommandLineBox* line = plot().txtCommandLine;
        // Adds to what is already typed; the focus then moves to the box, so typing goes on there.
        line->setText(line->text() + text);
        line->setFocus();
    }
    QRect screenRect() override {
        fixture& f = plot();
        return QRect(f.mapToGlobal(QPoint(0, 0)), f.size());
    }
    QString currentFixtureLayer() override { return plot().currentFixtureLayer; }
    void changeFixtureLayer(const QString& l) override { plot().changeFixtureLayer(l); }
    void resetShow() override {
        // Asks exists() before plot(), since plot() would create and load the window just to reset
        // its view.
        if (fixture::exists()) plot().showFirstViewForNewShow();
    }
    bool isCurrentLayerMatrix() override { return plot().isCurrentLayerMatrix(); }
    void setFixturePosition() override { plot().setFixturePosition(); }
    void refreshIcons() override { plot().refreshIcons(); }
    void layoutIcons(long first) override { plot().layoutIcons(first); }
    void forceRefresh() override { plot().forceRefresh(); }
    void setSimulationTimer(bool on) override { plot().Simulation_timer.setEnabled(on); }
    void turnOnorOffaFixture(long f, bool on, long p, bool quiet) override {
        plot().turnOnorOffaFixture(f, on, p, quiet);
    }
    void creategroup_Click() override { plot().creategroup_Click(); }
    void editexistgroup_Click() override { plot().editexistgroup_Click(); }
    void savechagestogroup_Click() override { plot().savechagestogroup_Click(); }
    void deletegroupclick_Click() override { plot().deletegroupclick_Click(); }
    void setGroup() override { plot().setGroup(); }
    void changeTextBackground_Click() override { plot().changeTextBackground_Click(); }
    void changeTextColor_Click() override { plot().changeTextColor_Click(); }
};

} // namespace

services::StagePlot& service() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static Service s;
    return s;
}

} // namespace stageplotseams
