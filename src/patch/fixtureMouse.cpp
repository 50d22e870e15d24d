// Mouse work of the stage plot: hit test, click selection, rubber band,
// dragging and publishing the selection; the matrix box forwards its clicks.
#include "patch/fixture.h"

#include "core/ErrorReport.h"
#include "core/MidiService.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "core/services/Visualizer.h"
#include "platform/Dialogs.h"
#include "platform/Numeric.h"

namespace {

// Grab offsets and dragged positions both go through this conversion, so a fractional mouse
// coordinate becomes whole units in the same way when an icon is taken and when it is moved.
int32_t nearest(double v) {
    return platform::toInt32(v);
}
bool isMatrixPixel(long f) {
    return ZLC1::fixtureIsMatrix(f) == QLatin1String("YesMatrix");
}

} // namespace

// Gives the number of the fixture under a point, or 0 for none. On a matrix layer the point is
// turned into a cell and looked up in the patch; elsewhere the icons themselves are tested.
long fixture::fixtureAtPoint(float X, float Y) const {
    if (isCurrentLayerMatrix()) {
        // The matrix box sets this flag for the time its button is held, so outside a press on the
        // box a matrix layer answers 0.
        if (!matrixMouseDown_) return 0;
        long column = stagelayout::cellAt(X, cellWidth_);
        long row = stagelayout::cellAt(Y, cellHeight_);
        return findMatrixFixtureAtPixel(column, row);
    }
    long hit = 0;
    // Numbering starts at 1, and the loop runs on after a hit, so the highest number wins where
    // icons overlap: with 3 and 7 under the pointer the answer is 7.
    for (long i = 1; i < iconCount(); ++i) {
        const FixtureIcon& ic = icon(i);
        if (!ic.Visible()) continue;
        // The dark margin of an icon's box is background to the operator:
        // a press there starts a rubber band.
        if (ic.drawnAt(X, Y)) hit = i;
    }
    return hit;
}

// Keeps the selection flag and the icon's colour in step. The mark in the fixture list is not
// touched here; callers that need it set it themselves.
void fixture::selectIcon(long i, bool on) {
    FixtureIcon& ic = icon(i);
    ic.setIsSelected(on);
    ic.setBackcolor(on ? 255 : labelColour());
}

// The three globals describe one fixture and have to change together. The number is not checked
// here, so callers pass a patched fixture.
void fixture::setCurrentFrom(long f) {
    ZLC1::currentLightClass = ZLC1::fixtureLightClass(f);
    ZLC1::currentStartChannel = ZLC1::fixtureStartChannel(f);
    ZLC1::currentFixtureNumber = f;
}

// A press runs in stages: reset the drag state, find the icon, change its selection, arm either a
// drag or the rubber band, publish the marks to the fixture list, and last deselect the others
// where the press calls for it.
void fixture::Form_MouseDown(int Button, int Shift, float X, float Y) {
    try {
        // A held MIDI shift replaces whatever the keyboard gave, so a Shift of 2, which keeps the
        // other fixtures selected further down, becomes 1.
        if (services::midi().midiShiftHeld()) Shift = 1;
        long n = ZLC1::numberOfFixtures;
        if (n == 0) return;
        dragOffsetX_.redim(1, n);
        dragOffsetY_.redim(1, n);
        bool matrixLayer = isCurrentLayerMatrix();
        // The highlight flags have to be released before CheckHighLight runs, because it reads
        // them to decide which fixtures to turn off. The 0 matches no icon, so no selected icon is
        // spared.
        if (!matrixLayer) {
            releaseAllHighlight(0);
            CheckHighLight();
        }
        // The simulation timer counts this up while mouseIsDown_ is set, and a drag needs more
        // than 4. At 65 ms a tick the icons stay put for about 325 ms, so a quick click does not
        // shift them.
        holdTicks_ = 0;
        mouseIsDown_ = true;
        clickedFixture_ = 0;
        rubberBandPending_ = true;

        if (Button == 1 || Button == 2) {
            long b = fixtureAtPoint(X, Y);
            if (b == 0) {
                // A press on the background ends the multiple selection, which lets the loop at
                // the end of this method deselect the fixtures.
                multiSelected_ = false;
                iconHit_ = false;
            } else {
                FixtureIcon& hit = icon(b);
                if (Button == 2) selectIcon(b, true);
                if (Button == 1) {
                    // A plain press on an icon that is already selected changes nothing here, so a
                    // selected group can be picked up by one of its members. With Shift the same
                    // press takes the icon out of the selection.
                    if (!hit.isSelected()) {
                        selectIcon(b, true);
                        hit.isMoving = true;
                    } else if (Shift > 0) {
                        selectIcon(b, false);
                    }
                    if (services::fixtureList().fixturePropertiesVisible()) {
                        setCurrentFrom(b);
                        services::programmer().clkeditFixtureproperties_Click();
                    }
                }
                // Each selected icon remembers how far the pointer is from its corner, so the
                // group keeps its shape while moving. Pressed at X 130, an icon with Left 100
                // stores 30; at X 150 it is placed at 120. The arrays end at n, hence the check.
                for (long i = 1; i < iconCount(); ++i) {
                    FixtureIcon& ic = icon(i);
                    if (!ic.isSelected()) continue;
                    ic.isMoving = true;
                    if (i <= n) {
                        dragOffsetX_(i) = nearest(X - ic.Left());
                        dragOffsetY_(i) = nearest(Y - ic.Top());
                    }
                }
                rubberBandPending_ = false;
                iconHit_ = true;
                clickedFixture_ = b;
                // There can be more icons than patched fixtures. Such a number must not reach the
                // fixture tables or the list below, so the press ends here.
                if (clickedFixture_ > n) {
                    platform::msgBox(QStringLiteral("Error in group please delete and Re-Create Err:"),
                                     platform::vbCritical);
                    return;
                }
                // A Shift press that has just deselected the icon skips this block and leaves the
                // current fixture as it was.
                if (hit.isSelected()) {
                    services::programmer().checkGroupSelected(0);
                    bool named = false;
                    // The icon's fixture becomes current only if some channel carries its name,
                    // compared without surrounding blanks.
                    for (long ch = 1; ch <= ZLC1::numberOfChannels && !named; ++ch)
                        named = ZLC1::channelFixtureName(ch).trimmed() == hit.myFixtureName.trimmed();
                    if (named) {
                        services::fixtureList().fixtureListSetSelected(b - 1, true);
                        setCurrentFrom(b);
                    }
                    if (Button == 2) {
                        // A right press opens a menu rather than a drag, so the moving marks set
                        // above are taken back before the menu appears.
                        for (long i = 1; i < iconCount(); ++i)
                            icon(i).isMoving = false;
                        // The current fixture may still be an earlier one if no channel name
                        // matched, so its number is checked before the tables are read with it.
                        bool pixel = ZLC1::currentFixtureNumber >= 1 && ZLC1::currentFixtureNumber <= n &&
                                     isMatrixPixel(ZLC1::currentFixtureNumber);
                        services::programmer().setMatrixToDelete(
                            pixel ? ZLC1::fixtureMatrixName(ZLC1::currentFixtureNumber) : QString());
                        if (!matrixLayer) services::programmer().popupFixtureMenu(pixel);
                    }
                }
            }
            for (long f = 1; f <= n; ++f)
                ZLC1::fixtureIconMouseFlag(f) = false;
            // While the button is down on the list itself, its marks are left alone. Otherwise
            // they are copied from the icons; list entries count from 0, so fixture j is entry j -
            // 1.
            if (!services::fixtureList().fixtureListMouseDown()) {
                bool find = services::fixtureList().fixtureListFindMode();
                for (long j = 1; j <= n; ++j) {
                    bool sel = icon(j).isSelected();
                    services::fixtureList().fixtureListSetSelected(j - 1, sel);
                    if (find && sel) services::programmer().highLightFixture(j, 0);
                }
            }
            // This point anchors the rubber band and is also where Form_DblClick does its hit
            // test.
            startX = oldx = X;
            starty = oldy = Y;
        }

        // With a multiple selection the other fixtures stay selected, so the group can be dragged.
        // Otherwise they are dropped, except after a Shift press on an icon or with Shift 2. The
        // pressed icon is skipped in either case.
        if (!multiSelected_) {
            if (Shift != 0 && iconHit_) return;
            for (long k = n; k >= 1; --k) {
                if (k == clickedFixture_ || Shift == 2) continue;
                FixtureIcon& ic = icon(k);
                if (!ic.isSelected()) continue;
                selectIcon(k, false);
                ic.isMoving = false;
                services::fixtureList().fixtureListSetSelected(k - 1, false);
            }
        }
        if (!iconHit_ && Button == 2) services::programmer().popupGroupMenu();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Fixture Form MouseDown:") + errorText(e));
    }
}

void fixture::Form_MouseMove(int Button, int Shift, float X, float Y) {
    try {
        long n = ZLC1::numberOfFixtures;
        bool mayDrag = holdTicks_ > 4 && !(services::programmer().userMode() == QLatin1String("User Only"));
        // The offsets were sized at the press. If the patch has grown since, they are too short to
        // be read for the new fixtures, and no icon is moved.
        if (mayDrag && dragOffsetX_.ubound() >= n) {
            for (long i = 1; i <= n && i < iconCount(); ++i) {
                FixtureIcon& ic = icon(i);
                if (!ic.Visible() || !ic.isMoving) continue;
                ic.move(nearest(X - dragOffsetX_(i)), nearest(Y - dragOffsetY_(i)));
                ZLC1::showChanged = true;
            }
        }
        if ((Button & 1) && rubberBandPending_) {
            // The old rectangle is kept so that bandChanged knows the area the band covered before
            // this move.
            const QRectF before = band_;
            band_ = QRectF(QPointF(startX, starty), QPointF(X, Y));
            bandChanged(before);
            oldx = X;
            oldy = Y;
            int counted = 0;
            int32_t label = labelColour();
            for (long k = 1; k <= n && k < iconCount(); ++k) {
                FixtureIcon& ic = icon(k);
                if (!ic.Visible()) continue;
                if (ic.BackColor != label) ic.setBackcolor(label);
                // Selection is worked out afresh on each move: an icon the band has left is
                // deselected again, unless Shift is 2, which adds to what was selected.
                if (stagelayout::inRubberBand(ic.Top(), ic.Left(), ic.Height(), ic.Width(), startX, starty, X,
                                              Y)) {
                    selectIcon(k, true);
                    ++counted;
                } else if (Shift != 2) {
                    selectIcon(k, false);
                }
            }
            // From two icons on, the next plain press on one of them keeps the group together.
            if (counted > 1) multiSelected_ = true;
        }
        unsetCursor();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Fixture Form MouseMove:") + errorText(e));
    }
}

void fixture::Form_MouseUp(int, int, float, float) {
    try {
        holdTicks_ = 0;
        mouseIsDown_ = false;
        long n = ZLC1::numberOfFixtures;
        for (long i = 1; i < iconCount(); ++i) {
            FixtureIcon& ic = icon(i);
            if (!ic.isMoving) continue;
            ic.isMoving = false;
            // A hidden icon cannot have been dragged, and its place on screen
            // may never have been set: storing it would lose its position.
            if (!ic.Visible()) continue;
            bool pixel = isMatrixPixel(i);
            // The axes are crossed between screen and show data: the stored X comes from Top and
            // the stored Y from Left. Code that places icons from these values has to cross them
            // back.
            ZLC1::fixtureIconX(i) = stagelayout::storedX(scale_, ic.Top(), pixel);
            ZLC1::fixtureIconY(i) = stagelayout::storedY(scale_, ic.Left(), pixel);
        }
        bool any = false;
        bool visualizer = services::programmer().formIsLoaded(QStringLiteral("yarvexVisualizerForm"));
        // Walking downwards leaves the lowest selected fixture as the current one, since each
        // selected fixture overwrites the last: with 2, 5 and 9 selected, 2 remains.
        for (long a = std::min(n, iconCount() - 1); a >= 1; --a) {
            FixtureIcon& ic = icon(a);
            if (ic.isSelected()) {
                any = true;
                ic.setBackcolor(255);
                services::fixtureList().fixtureListSetSelected(a - 1, true);
                setCurrentFrom(a);
                if (visualizer) services::visualizer().visualizerSelectFixture(a);
            } else {
                ic.setBackcolor(labelColour());
                ic.setHighlightMode(false);
            }
        }
        if (any)
            services::effectGenerators().setStrobeCaptions(QStringLiteral("Strobe Selected"),
                                                           QStringLiteral("Chase Selected"));
        else
            services::effectGenerators().setStrobeCaptions(QStringLiteral("Strobe All"),
                                                           QStringLiteral("Chase All"));
        services::programmer().checkGroupSelected(0);
        if (!isCurrentLayerMatrix()) services::paletteWindow().refreshButtons();
        if (rubberBandPending_) {
            const QRectF before = band_;
            band_ = QRectF();
            bandChanged(before);
        }
        if (services::effectGenerators().shapeGeneratorVisible()) {
            // With fewer than two fixtures marked in the list the shape is refreshed first, and
            // then the channels of the selection are read.
            if (services::fixtureList().fixtureListSelCount() < 2)
                services::effectGenerators().refreshShape_Click();
            services::effectGenerators().getCHannelsForSelectedFixtures();
        }
        setFixturePosition();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Fixture Form MouseUp:") + errorText(e));
    }
}

void fixture::Form_DblClick() {
    // The event brings no position, so the place of the preceding press is used. A hit opens the
    // fixture's properties; anywhere else the question about the window follows.
    long b = fixtureAtPoint(startX, starty);
    if (b >= 1 && b <= ZLC1::numberOfFixtures) {
        setCurrentFrom(b);
        services::programmer().clkeditFixtureproperties_Click();
        return;
    }
    int answer =
        platform::msgBox(QStringLiteral(" Would you like to make Fixture View Window movable/non-Movable?"),
                         platform::vbYesNoCancel);
    if (answer != platform::vbYes) return;
    // Qt hides a widget when its window flags change, so visibility is noted here and restored at
    // the end.
    bool wasVisible = isVisible();
    if (movable_) {
        movable_ = false;
        setWindowFlags(Qt::FramelessWindowHint);
        setWindowTitle(QString());
        services::appShell().cmdProgramingMode_Click();
        placeWindowDefault();
        services::appShell().cmdProgramingMode_Click();
    } else {
        movable_ = true;
        setWindowFlags(Qt::Window);
        setWindowTitle(QStringLiteral("Fixture Layout Viewer"));
    }
    if (wasVisible) show();
}

// ---- the matrix box ----

void fixture::pctMatrix_MouseDown(int Button, int Shift, float X, float Y) {
    // Must be set before Form_MouseDown, whose hit test answers 0 on a matrix layer without it. A
    // right press opens the box's own menu and leaves the selection alone.
    matrixMouseDown_ = true;
    if (Button == 2) {
        if (isVisible()) clkMatrix->popup(QCursor::pos());
        return;
    }
    Form_MouseDown(Button, Shift, X, Y);
}

void fixture::pctMatrix_MouseUp(int Button, int Shift, float X, float Y) {
    matrixMouseDown_ = false;
    Form_MouseUp(Button, Shift, X, Y);
}

void fixture::clkEditMatrix_Click() {
    services::ledMatrix().editMatrix(currentFixtureLayer);
}

void fixture::ClkDeleteMatrix_Click() {
    // The delete command takes no argument, so the name has to be handed over first.
    services::programmer().setMatrixToDelete(currentFixtureLayer);
    services::programmer().clkDeleteMatrix_Click();
    services::appShell().refreshCurrentLayer();
}

// Finds the largest column and row among the fixtures of the named matrix, both counted from 1.
// Cells (1, 1) and (8, 4) give {8, 4}; a name no fixture carries gives {0, 0}.
std::pair<long, long> fixture::findMatrixBounds(const QString& name) const {
    long columns = 0, rows = 0;
    for (long i = 1; i <= ZLC1::numberOfFixtures; ++i) {
        if (ZLC1::fixtureMatrixName(i) != name) continue;
        columns = std::max<long>(columns, ZLC1::fixtureMatrixColumn(i));
        rows = std::max<long>(rows, ZLC1::fixtureMatrixRow(i));
    }
    return {columns, rows};
}

// The cell is counted from 0 but the patch stores it from 1: column 2, row 0 finds the pixel
// stored as column 3, row 1. The first match wins, and 0 means no pixel on the current layer.
long fixture::findMatrixFixtureAtPixel(long column, long row) const {
    for (long i = 1; i <= ZLC1::numberOfFixtures; ++i)
        if (isMatrixPixel(i) && ZLC1::fixtureMatrixName(i) == currentFixtureLayer &&
            ZLC1::fixtureMatrixColumn(i) == column + 1 && ZLC1::fixtureMatrixRow(i) == row + 1)
            return i;
    return 0;
}

void fixture::drawMatrixCell(long column, long row, int32_t colour, bool selected) {
    // Cells are spaced by their size plus the gap. With a width of 20 and a gap of 2, column 3
    // would start at 66.
    int32_t x = int32_t(column * (cellWidth_ + stagelayout::matrixGap));
    int32_t y = int32_t(row * (cellHeight_ + stagelayout::matrixGap));
    pctMatrix->paintCell(column, row, colour, selected, QRect(x, y, cellWidth_, cellHeight_));
}
