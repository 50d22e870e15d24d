#pragma once
// The patch list ("Patch List"): one row per patched fixture with its number,
// name, first and last channel and whether its pan and tilt are sent
// inverted. A click selects the fixture and switches an inversion; Delete or
// the pop-up menu removes the fixture; "Print Patch" prints the table over as
// many landscape pages as it needs.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPaintDevice;
class QPagedPaintDevice;
class QTableWidget;

// Where the printed table's rows and columns fall: one entry per page.
struct PatchPrintPage {
    int rowBand = 0, columnBand = 0;
    int firstRow = 0, lastRow = 0;       // grid rows, 0 is the header
    int firstColumn = 0, lastColumn = 0; // grid columns
};
// Row heights and column widths in twips, the printable rectangle's extent
// in twips: the pages, row bands outside and column bands inside.
std::vector<PatchPrintPage> layoutPatchPrint(const std::vector<int>& rowHeights,
                                             const std::vector<int>& columnWidths, double scaleWidth,
                                             double scaleHeight, double titleHeight);

class frmPatchDetails : public QWidget {
  public:
    static frmPatchDetails& instance();
    static bool exists();

    void Form_Load();
    void Form_Unload();
    void fillPatchGrid();
    // Grid click on the grid's current cell.
    void msflexgrindPatchList_Click();
    void msflexgrindPatchList_KeyDown(int keyCode);
    void removeFixtureFromPatch();
    // "Print Patch": asks for the PDF file and prints into it.
    void clkPrint_Click();
    // Prints the table onto a paged device (a PDF writer or a printer).
    void printPatchGrid(QPagedPaintDevice& device);
    // The same onto any device whose next page newPage() starts.
    void printPatchGrid(QPaintDevice& device, const std::function<void()>& newPage);

    // The text of cell (row, column); row 0 holds the headers.
    QString cell(int row, int column) const;
    int rowCount() const;

    QTableWidget* msflexgrindPatchList = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* clkPrint = nullptr;
    QMenu* clkRemove = nullptr;
    QAction* clkRemoveFixture = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmPatchDetails();
    void setCell(int row, int column, const QString& text);
};
