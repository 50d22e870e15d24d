// The fixture-layout view buttons of the top bar: selection, the view menu
// (add, rename, delete), stepping and the control wing's view notes, and the
// move of selected fixtures to another view.
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/services/StagePlot.h"
#include "platform/Dialogs.h"
#include "shell/frmTop.h"

#include <QAction>
#include <QPushButton>

using namespace ZLC1;

namespace {
// Fixtures refer to their view by its caption, so this text must equal the caption of button 0 for
// fixtures of a deleted view to show up there.
const QString view1 = QStringLiteral("View 1");
}

// Selection by click, wing note, stepping and the view menu all ends here. The caption is what the
// stage plot gets, so a button's text must be set before this runs.
void frmTop::cmdLayers_MouseUp(int index, int button) {
    if (index < 0 || index > 20) return;
    services::stagePlot().changeFixtureLayer(cmdLayers[size_t(index)]->text());
    for (QPushButton* b : cmdLayers)
        setTheme(b, lightGrey);
    setTheme(cmdLayers[size_t(index)], blue);
    if (button == 2) {
        layerMenuIndex = index;
        // This test asks the plot for its current view, so it holds for the clicked button only
        // because changeFixtureLayer ran first. layerMenuIndex is set before the menu opens
        // because rename and delete read it.
        if (currentLayerIsMatrix())
            platform::msgBox(QStringLiteral("Cannot Delete or Edit Matrix Layers"), platform::vbOKOnly);
        else if (Main::popupMenu)
            Main::popupMenu(ClkLayerMenu);
    }
    currentLayerIndex = index;
    lightWingViewButton(106 + index);
}

// Button 0 has note 106 and button 3 has note 109, the offset switchLayers takes off again.
void frmTop::lightWingViewButton(int note) {
    auto& midi = services::midi();
    for (int n = 106; n <= 111; ++n)
        if (n != note) midi.sendWingNoteOff(1, n, 0);
    midi.sendWingNoteOn(1, note, 127);
}

// Only the colours change here; the plot is not switched. An empty or unknown name leaves all
// buttons light grey.
void frmTop::changeButtonColors(const QString& layerName) {
    for (QPushButton* b : cmdLayers)
        setTheme(b, lightGrey);
    if (layerName.isEmpty()) return;
    for (QPushButton* b : cmdLayers)
        if (b->text() == layerName) {
            setTheme(b, blue);
            return;
        }
}

void frmTop::resetViewSelection() {
    currentLayerIndex = 0;
    layerMenuIndex = 0;
    changeButtonColors(view1);
}

// The selection is read back from the button colours: the first one not light grey is selected
// again, so the plot takes up changed fixture views.
void frmTop::refreshCurrentLayer() {
    for (int k = 0; k <= 20; ++k)
        if (theme(cmdLayers[size_t(k)]) != lightGrey) {
            cmdLayers_MouseUp(k, 1);
            return;
        }
}

bool frmTop::switchLayers(const QString& note) {
    bool ok = false;
    const int k = note.trimmed().toInt(&ok) - 106;
    if (ok && k >= 0 && k <= 20) cmdLayers_MouseUp(k, 1);
    return false;
}

void frmTop::stepLayer(bool forward) {
    if (currentLayerIndex < 0) return;
    // The buttons on show run without a gap from 0, so the first hidden index is their count. With
    // 0 to 3 on show it is 4: forward from 3 wraps to 0, back from 0 wraps to 3.
    int shown = 21;
    for (int k = 0; k <= 20; ++k)
        if (cmdLayers[size_t(k)]->isHidden()) {
            shown = std::max(1, k);
            break;
        }
    int target = forward ? currentLayerIndex + 1 : currentLayerIndex - 1;
    if (forward && target >= shown) target = 0;
    if (!forward && target < 0) target = shown - 1;
    cmdLayers_MouseUp(target, 1);
}

bool frmTop::currentLayerIsMatrix() const {
    const QString layer = services::stagePlot().currentFixtureLayer();
    // Without this an empty view name would match a fixture that has an empty matrix name.
    if (layer.isEmpty()) return false;
    for (long i = 1; i <= numberOfFixtures; ++i)
        if (fixtureMatrixName(i) == layer) return true;
    return false;
}

void frmTop::clkAddView_Click() {
    long k = 1;
    while (k <= viewNames.ubound() && !viewNames(k).trimmed().isEmpty())
        ++k;
    // The row has buttons for slots 1 to 20 only.
    if (k > 20) {
        platform::msgBox(QStringLiteral("All 20 views are in use."), platform::vbOKOnly);
        return;
    }
    // Button 0 is View 1, so slot k gets number k + 1: the first free slot 2 gives "View 3". A
    // rename may already have used that caption, and two views with one caption would share their
    // fixtures.
    const QString name = QStringLiteral("View %1").arg(k + 1);
    for (long j = 1; j <= viewNames.ubound(); ++j)
        if (viewNames(j).trimmed() == name) {
            platform::msgBox(QStringLiteral("A view named ") + name + QStringLiteral(" exists already."),
                             platform::vbOKOnly);
            return;
        }
    QPushButton* b = cmdLayers[size_t(k)];
    QPushButton* before = cmdLayers[size_t(k - 1)];
    b->setGeometry(before->x() + b->width(), cmdLayers[0]->y(), b->width(), cmdLayers[0]->height());
    b->setText(name);
    b->show();
    viewNames(k) = name;
    cmdLayers_MouseUp(int(k), 1);
}

void frmTop::clkRenameView_Click() {
    if (layerMenuIndex == 0) {
        platform::msgBox(QStringLiteral("Cannot Rename View 1"), platform::vbOKOnly);
        return;
    }
    QPushButton* b = cmdLayers[size_t(layerMenuIndex)];
    const QString old = b->text();
    const QString name =
        platform::inputBox(QStringLiteral("Please Enter New Name"), QStringLiteral("Rename View"), old);
    if (!name.isEmpty() && name != old) {
        viewNames(layerMenuIndex) = name;
        b->setText(name);
        // Fixtures hold the caption, not the slot, so they must follow the rename or they would
        // stay on a view that no button selects.
        for (long f = 1; f <= numberOfFixtures; ++f)
            if (fixtureLayer(f) == old) fixtureLayer(f) = name;
    }
    cmdLayers_MouseUp(layerMenuIndex, 1);
}

void frmTop::clkDeleteView_Click() {
    try {
        if (layerMenuIndex > 0) {
            const QString name = cmdLayers[size_t(layerMenuIndex)]->text();
            // The fixtures move to View 1 while the old caption is still known; the names behind
            // the slot then close up. Deleting slot 2 of "View 2", "View 3", "View 4" leaves "View
            // 2", "View 4" and an empty slot 3.
            for (long f = 1; f <= numberOfFixtures; ++f)
                if (fixtureLayer(f) == name) fixtureLayer(f) = view1;
            for (long j = layerMenuIndex; j <= 20; ++j)
                viewNames(j) = j + 1 <= viewNames.ubound() ? viewNames(j + 1) : QString();
            // Lays the button row out again from the shifted names. It also selects
            // currentLayerIndex again, so button 0 is selected after it.
            cmdProgramingMode_Click();
        }
        cmdLayers_MouseUp(0, 1);
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Delete Layer:") + errorText(e));
    }
}

void frmTop::clkLayerList_Click(const QString& caption) {
    auto& plot = services::stagePlot();
    for (long i = 1; i <= numberOfFixtures; ++i) {
        if (!plot.isSelected(int(i))) continue;
        bool matrix = false;
        for (long j = 1; j <= numberOfFixtures && !matrix; ++j)
            matrix = fixtureMatrixName(j) == caption;
        // The answer depends on the caption alone, so a matrix view is refused at the first
        // selected fixture, before one has moved.
        if (matrix) {
            platform::msgBox(QStringLiteral("Cannot Place on Matrix View"), platform::vbOKOnly);
            break;
        }
        fixtureLayer(i) = caption;
    }
    refreshCurrentLayer();
}
