/*
 * Keeps a table of the patched fixtures in one shared window and prints it over as many pages as
 * needed. fillPatchGrid() rebuilds the table from the global patch data, and is called again after
 * an inversion is switched or a fixture removed. Grid row f stands for fixture f, with the
 * headings in row 0, and the click and removal code depends on that. For printing,
 * layoutPatchPrint() first divides rows and columns into pages, then printPatchGrid() draws each
 * page from the cell texts; both must use the same margins and gaps.
 */
#include "patch/frmPatchDetails.h"

#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "patch/PatchKeys.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ZLC1;

namespace {

// Created and filled by the first instance() call, then kept; Form_Unload() only hides it.
frmPatchDetails* theList = nullptr;

int px(double twips) {
    return int(twips / platform::screenTwipsPerPixelX() + 0.5);
}

// Widths in twips. Both arrays follow the column order in fillPatchGrid(), whose column count of 6
// must match them.
const int kColumnWidths[] = {1200, 4000, 1200, 1200, 1100, 1100};
const char* const kHeaders[] = {"Fixture Number", "Fixture Name", "Start", "End",
                                "Inverse Pan",    "Inverse Tilt"};
constexpr int kRowHeight = 240; // twips, the grid's row height

// A channel below 1 means the fixture has no such channel, and it must not be used as an index.
QString inversion(qint32 channel) {
    if (channel < 1) return QStringLiteral("N/A");
    return channelInvert(channel) ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Fills pages greedily: each band takes rows or columns as long as the next one still fits. The
// first of a band is taken without a test, so an oversized one gets its own page and the loops
// always advance. No rows or no columns give no pages. Row 0 is treated like any other row, so the
// headings fall in row band 0 only.
std::vector<PatchPrintPage> layoutPatchPrint(const std::vector<int>& rowHeights,
                                             const std::vector<int>& columnWidths, double scaleWidth,
                                             double scaleHeight, double titleHeight) {
    // With a title height of 260 and a scale height of 11000, rows run from 980 to 10280. Rows of
    // 240 plus a gap of 60 then fit 31 times.
    const double left = 720, top = 720 + titleHeight, right = scaleWidth - 1080, bottom = scaleHeight - 720;
    std::vector<PatchPrintPage> pages;
    const int rows = int(rowHeights.size()), columns = int(columnWidths.size());
    int rowBand = 0;
    for (int r = 0; r < rows; ++rowBand) {
        int lastRow = r;
        double y = top + rowHeights[size_t(r)] + 60;
        while (lastRow + 1 < rows && y + rowHeights[size_t(lastRow + 1)] + 60 <= bottom)
            y += rowHeights[size_t(++lastRow)] + 60;
        int columnBand = 0;
        for (int c = 0; c < columns; ++columnBand) {
            int lastColumn = c;
            double x = left + columnWidths[size_t(c)] + 120;
            // With the patch list's widths and a scale width of 10000, the right limit is 8920.
            // Four columns end at 8800, the fifth would reach 10020, so columns 4 and 5 go to a
            // second band.
            while (lastColumn + 1 < columns && x + columnWidths[size_t(lastColumn + 1)] + 120 <= right)
                x += columnWidths[size_t(++lastColumn)] + 120;
            pages.push_back({rowBand, columnBand, r, lastRow, c, lastColumn});
            c = lastColumn + 1;
        }
        r = lastRow + 1;
    }
    return pages;
}

frmPatchDetails::frmPatchDetails() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmPatchDetails"));
    setWindowTitle(QStringLiteral("Patch List"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x404040));
    setPalette(pal);

    menuBar = new QMenuBar(this);
    clkPrint = menuBar->addAction(QStringLiteral("Print Patch"));
    connect(clkPrint, &QAction::triggered, this, [this] { clkPrint_Click(); });
    // This menu is not part of the menu bar; eventFilter() opens it on a right click.
    clkRemove = new QMenu(QStringLiteral("remove"), this);
    clkRemoveFixture = clkRemove->addAction(QStringLiteral("Remove Fixture"));
    connect(clkRemoveFixture, &QAction::triggered, this, [this] { removeFixtureFromPatch(); });

    msflexgrindPatchList = new QTableWidget(this);
    // The headings are ordinary cells in row 0, which lets cell() and the printing treat them like
    // the rest.
    msflexgrindPatchList->horizontalHeader()->hide();
    msflexgrindPatchList->verticalHeader()->hide();
    msflexgrindPatchList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msflexgrindPatchList->setSelectionMode(QAbstractItemView::SingleSelection);
    msflexgrindPatchList->installEventFilter(this);
    // Key presses arrive at the table itself but mouse presses at its viewport, so both need the
    // filter.
    msflexgrindPatchList->viewport()->installEventFilter(this);
    connect(msflexgrindPatchList, &QTableWidget::cellClicked, this, [this] { msflexgrindPatchList_Click(); });
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(menuBar);
    lay->addWidget(msflexgrindPatchList);
}

// Only the first call fills the grid. After later patch changes the caller has to call
// fillPatchGrid() to see them.
frmPatchDetails& frmPatchDetails::instance() {
    if (!theList) {
        theList = new frmPatchDetails;
        theList->Form_Load();
    }
    return *theList;
}

bool frmPatchDetails::exists() {
    return theList != nullptr;
}

void frmPatchDetails::Form_Load() {
    fillPatchGrid();
}

void frmPatchDetails::Form_Unload() {
    hide();
}

// Cells have no item at first and again after clear(), so one is made when needed; the table takes
// ownership of it.
void frmPatchDetails::setCell(int row, int column, const QString& text) {
    auto* item = msflexgrindPatchList->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        msflexgrindPatchList->setItem(row, column, item);
    }
    item->setText(text);
}

QString frmPatchDetails::cell(int row, int column) const {
    const auto* item = msflexgrindPatchList->item(row, column);
    return item ? item->text() : QString();
}

int frmPatchDetails::rowCount() const {
    return msflexgrindPatchList->rowCount();
}

// Sets the table's size and every cell anew, then fits the window around it. It can be called at
// any time and reuses existing items.
void frmPatchDetails::fillPatchGrid() {
    auto* g = msflexgrindPatchList;
    g->setColumnCount(6);
    g->setRowCount(numberOfFixtures + 1);
    // A column is at least as wide as its heading.
    int gridWidth = 2 * g->frameWidth() + 2 + g->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < 6; ++c) {
        const QString heading = QString::fromLatin1(kHeaders[c]);
        setCell(0, c, heading);
        const int width =
            std::max(px(kColumnWidths[c]), g->fontMetrics().horizontalAdvance(heading) + px(180));
        g->setColumnWidth(c, width);
        gridWidth += width;
    }
    for (int r = 0; r <= numberOfFixtures; ++r)
        g->setRowHeight(r, px(kRowHeight));
    for (qint32 f = 1; f <= numberOfFixtures; ++f) {
        const qint32 start = fixtureStartChannel(f);
        const qint32 cls = fixtureLightClass(f);
        // A class number outside the array counts as no channels, which avoids reading past
        // lightClasses.
        const qint32 used = (cls >= 1 && cls <= lightClasses.ubound()) ? lightClasses(cls).ChannelsUsed : 0;
        setCell(f, 0, QString::number(f));
        setCell(f, 1, fixtureName(f).trimmed());
        setCell(f, 2, miscGlobalFunctions::formatUniverseChannel(start));
        // The last channel is included in the count: start 21 with 10 channels ends at 30.
        setCell(f, 3, miscGlobalFunctions::formatUniverseChannel(start + used - 1));
        setCell(f, 4, inversion(fixturePanChannel(f)));
        setCell(f, 5, inversion(fixtureTiltChannel(f)));
    }
    // Multiplies the rounded row height, as set on each row, so rounding cannot add up to a
    // difference. The table stops growing at 9000 twips and scrolls from there, which is why
    // gridWidth includes the scroll bar.
    const int gridHeight = px(kRowHeight) * (numberOfFixtures + 1) + 2 * g->frameWidth() + 2;
    g->setFixedSize(std::max(px(10150), gridWidth), std::min(gridHeight, px(9000)));
    setFixedSize(g->width() + px(300), g->height() + px(850));
}

// Selects the fixture in the programmer, whose list counts from 0, so row 1 is entry 0. In columns
// 4 and 5 it also flips the inversion of the pan or tilt channel; a cell showing N/A has no
// channel and changes nothing.
void frmPatchDetails::msflexgrindPatchList_Click() {
    const int r = msflexgrindPatchList->currentRow();
    const int k = msflexgrindPatchList->currentColumn();
    if (r < 1 || r > numberOfFixtures) return;
    services::programmer().listselect(true, r - 1);
    qint32 channel = 0;
    if (k == 4) channel = fixturePanChannel(r);
    if (k == 5) channel = fixtureTiltChannel(r);
    if (channel >= 1) {
        channelInvert(channel) = !channelInvert(channel);
        // The refill shows the new state, also in any other row that uses the same channel.
        fillPatchGrid();
    }
}

// Key code 46 is Delete; other keys do nothing.
void frmPatchDetails::msflexgrindPatchList_KeyDown(int keyCode) {
    if (keyCode != 46) return;
    try {
        removeFixtureFromPatch();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error Removing Fixture:") + errorText(e));
    }
}

// Removes the fixture of the current row after a confirmation, where No and Cancel both leave the
// patch alone.
void frmPatchDetails::removeFixtureFromPatch() {
    try {
        const int r = msflexgrindPatchList->currentRow();
        if (r < 1 || r > numberOfFixtures) return;
        if (platform::msgBox(QStringLiteral("Are You Sure you want to remove:") + fixtureName(r) +
                                 QStringLiteral(" From Patch"),
                             platform::vbYesNoCancel) != platform::vbYes)
            return;
        // The removal takes the fixtures selected on the stage plot: make that
        // exactly the fixture of the confirmed row, whatever was selected before.
        auto& plot = services::stagePlot();
        for (qint32 f = 1; f <= numberOfFixtures; ++f)
            plot.setSelected(f, f == r);
        plot.formMouseUp(1, 0, 0, 0);
        services::programmer().listselect(true, r - 1);
        services::programmer().removefixture_Click();
        // Drops all cell texts, headings included. fillPatchGrid() writes them again with the new
        // number of fixtures, so the two calls belong together.
        msflexgrindPatchList->clear();
        fillPatchGrid();
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral(" Error Deleting Fixture:") + errorText(e));
    }
}

// A cancelled file dialog returns an empty path and ends here, before the wait cursor is set.
void frmPatchDetails::clkPrint_Click() {
    const QString path =
        platform::saveFileDialog(QStringLiteral("Print Patch"), platform::programFolder(),
                                 QStringLiteral("PDF (*.pdf)"), QStringLiteral("Patch List.pdf"));
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before the printing blocks the event loop.
    QApplication::processEvents();
    try {
        QPdfWriter pdf(path);
        // Orientation and resolution must be set before printPatchGrid(), which takes its scale
        // and page size from the device.
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(1200);
        printPatchGrid(pdf);
    } catch (const std::exception& e) {
        platform::msgBox(errorText(e));
    }
    // Placed after the catch so that a failed print gives the cursor back too.
    QApplication::restoreOverrideCursor();
}

void frmPatchDetails::printPatchGrid(QPagedPaintDevice& device) {
    printPatchGrid(device, [&device] { device.newPage(); });
}

// Draws in twips on any device by scaling the painter, so the layout does not depend on the
// resolution. A device that cannot be opened raises an error, which clkPrint_Click() shows.
void frmPatchDetails::printPatchGrid(QPaintDevice& device, const std::function<void()>& newPage) {
    QPainter p;
    if (!p.begin(&device))
        platform::raise(platform::ErrPathFileAccess, QStringLiteral("The print could not be started"));
    // One unit is one twip, from the printable area's top left.
    const double unitsPerTwip = device.logicalDpiX() / 1440.0;
    p.scale(unitsPerTwip, device.logicalDpiY() / 1440.0);
    const double scaleWidth = device.width() / unitsPerTwip;
    const double scaleHeight = device.height() * 1440.0 / device.logicalDpiY();
    QFont font = msflexgrindPatchList->font();
    // pointSizeF() is negative for a font set in pixels, and 9 points is used then. A point is 20
    // twips, so 9 points become a pixel size of 180 in the scaled units.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPixelSize(std::max(1, int(points * 20))); // twips
    p.setFont(font);
    // Goes to the layout and also sets gridTop below, so the planned rows match the drawn ones.
    const double titleHeight = p.fontMetrics().height() + 60;

    // One height for each grid row, headings included. The widths are the fixed ones, not the
    // columns' widths on screen.
    std::vector<int> heights(size_t(rowCount()), kRowHeight),
        widths(std::begin(kColumnWidths), std::end(kColumnWidths));
    const auto pages = layoutPatchPrint(heights, widths, scaleWidth, scaleHeight, titleHeight);
    const double left = 720, top = 720, titleRight = scaleWidth - 360;
    p.setPen(Qt::black);
    for (size_t i = 0; i < pages.size(); ++i) {
        const PatchPrintPage& pg = pages[i];
        // The first page is already open once the painter has begun, so only later pages ask for a
        // new one.
        if (i > 0) newPage();
        const QString title = QStringLiteral("::Show Name: ") + showFileName + QStringLiteral("::Page (") +
                              QString::number(pg.rowBand) + QStringLiteral(", ") +
                              QString::number(pg.columnBand) + QLatin1Char(')');
        p.drawText(QRectF(left, top, titleRight - left, titleHeight), Qt::AlignRight | Qt::AlignTop, title);
        const double gridTop = top + titleHeight;
        double xEnd = left;
        // The line length is needed before the first row is drawn; each column takes its width
        // plus 120, as in layoutPatchPrint().
        for (int c = pg.firstColumn; c <= pg.lastColumn; ++c)
            xEnd += widths[size_t(c)] + 120;
        double y = gridTop;
        for (int r = pg.firstRow; r <= pg.lastRow; ++r) {
            p.drawLine(QPointF(left, y), QPointF(xEnd, y));
            double x = left;
            for (int c = pg.firstColumn; c <= pg.lastColumn; ++c) {
                // The text starts 60 twips inside the cell, half of the 120 added to each column,
                // which leaves the same space on the right.
                p.drawText(QRectF(x + 60, y + 30, widths[size_t(c)], heights[size_t(r)]),
                           Qt::AlignLeft | Qt::AlignTop, cell(r, c));
                x += widths[size_t(c)] + 120;
            }
            y += heights[size_t(r)] + 60;
        }
        // The loop draws a line above each row, so the bottom edge is still open. y now marks it,
        // and the vertical lines end there.
        p.drawLine(QPointF(left, y), QPointF(xEnd, y));
        double x = left;
        // Runs one past the last column to draw the right edge: six columns need seven lines.
        for (int c = pg.firstColumn; c <= pg.lastColumn + 1; ++c) {
            p.drawLine(QPointF(x, gridTop), QPointF(x, y));
            if (c <= pg.lastColumn) x += widths[size_t(c)] + 120;
        }
    }
    p.end();
}

// Takes the table's key presses and right clicks before Qt handles them.
bool frmPatchDetails::eventFilter(QObject* watched, QEvent* e) {
    if (watched == msflexgrindPatchList && e->type() == QEvent::KeyPress) {
        msflexgrindPatchList_KeyDown(patchkeys::keyCodeOf(static_cast<QKeyEvent*>(e)));
        // Every key press on the table is consumed, so the arrow keys do not move the current
        // cell.
        return true;
    }
    if (watched == msflexgrindPatchList->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The press does not reach the table, so the current cell stays put. "Remove Fixture"
        // therefore acts on the current row, not on the row under the pointer.
        if (m->button() == Qt::RightButton) {
            clkRemove->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
