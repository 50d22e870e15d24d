#pragma once
// The stage plot: one icon per patched fixture on named layers ("views"),
// LED matrices as grids of cells, the fixture selection that every other
// window reads, fixture groups, the command line and the 65 ms simulation
// that repaints the icons from the output levels.
//
// Coordinates of the handlers and of the icons are twips on the plot, which
// is the window's area below a banner it may keep free; the matrix box and
// the command line stay in the window.
#include "patch/CommandLine.h"
#include "patch/FixtureIcon.h"
#include "patch/StageLayout.h"
#include "platform/Arr.h"
#include "platform/Timer.h"

#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QSlider>
#include <QWidget>
#include <map>
#include <set>
#include <utility>
#include <vector>

// The matrix box: a grid of cells painted by the simulation.
class MatrixBox : public QWidget {
    Q_OBJECT
  public:
    explicit MatrixBox(QWidget* parent);
    // Place and size in twips on the stage plot.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void place(int left, int top, int width, int height);
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;

    struct Cell {
        int32_t colour;
        bool selected;
        QRect twips;
    };
    // Cells painted since the box was last cleared, by (column, row).
    const std::map<std::pair<long, long>, Cell>& cells() const { return cells_; }
    void paintCell(long column, long row, int32_t colour, bool selected, const QRect& twips);
    void clearCells();

    std::function<void(int button, int shift, float x, float y)> onMouseDown;
    std::function<void(int button, int shift, float x, float y)> onMouseUp;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    std::map<std::pair<long, long>, Cell> cells_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = false;
};

// The command line box: passes key releases and clicks to the stage plot.
class CommandLineBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit CommandLineBox(QWidget* parent) : QLineEdit(parent) {}
    std::function<void(int keyCode, int shift)> onKeyUp;
    std::function<void()> onClick;

  protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class fixture;

// The plot the icons are drawn on, inside the window's scroll area: one
// widget paints every icon in view, so a press, a drag or a simulation tick
// costs one paint of the icons it changed, whatever the size of the rig.
// Its mouse events go to the window's handlers in its own twips.
class StageCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit StageCanvas(fixture& plot);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    fixture& plot_;
};

class fixture : public QWidget, private CommandLineTarget {
    Q_OBJECT
  public:
    fixture();
    ~fixture() override;
    // The program's stage plot, loaded on first use.
    static fixture& instance();
    static bool exists();

    // ---- controls ----
    // Flable[i] is the icon of fixture i; element 0 is the hidden template.
    std::vector<FixtureIcon*> Flable;
    MatrixBox* pctMatrix;
    CommandLineBox* txtCommandLine;
    platform::Timer Simulation_timer;
    QSlider* sldrSize;
    QMenu* menu;
    QMenu* groupmenu;
    QMenu* windowstatusmenu;
    QMenu* clkMatrix;
    QAction* keepWindowOnTop;

    // ---- public window variables ----
    QString currentFixtureLayer;
    // View 1 shown and the matrix picture hidden, without placing the icons:
    // the show reset's part, before the next show's icons are laid out.
    void showFirstViewForNewShow();
    float startX = 0, starty = 0, oldx = 0, oldy = 0;
    bool editWasCalled = false;
    bool callchange = false;

    // The icon of fixture i; ErrSubscript when it has none.
    FixtureIcon& icon(long i) const;
    long iconCount() const { return static_cast<long>(Flable.size()); }
    // A new icon at the end of Flable, drawn by this window.
    FixtureIcon& addIcon();
    // The top of icon f in the window's pixels, where the plot is scrolled to.
    int iconTopInWindow(long f) const;
    // The scroll area the plot lies in, and the plot itself.
    QScrollArea* plotArea() const { return plotArea_; }
    // Keeps the window's top pixels free of the plot (a banner lies there);
    // 0 gives the plot the whole window again.
    void reserveTop(int pixels);
    StageCanvas* plotCanvas() const { return canvas_; }
    // Asks the plot to redraw the icons whose look or place changed since
    // they were last drawn; runs by itself once the current event is done.
    void repaintChangedIcons();

    // ---- window and layers ----
    void Form_Load();
    // Creates the icons of fixtures from firstFixture on (and drops icons of
    // fixtures that are gone), names them and places them.
    void layoutIcons(long firstFixture = 1);
    void changeFixtureLayer(const QString& theLayer);
    bool isCurrentLayerMatrix() const;
    void setScaleValues();
    void setFixturePosition();
    void refreshIcons();
    void changeTextBackground_Click();
    void changeTextColor_Click();
    void background_Click();
    void clearBackgroundImage_Click();
    void keepWindowOnTop_Click();
    void closeWindow_Click();
    // The window's picture from a file (start-up's "Filename"); empty removes it.
    void setBackgroundPicture(const QString& path);
    bool hasBackgroundPicture() const { return !background_.isNull(); }
    // Drops the icon of a removed fixture.
    void removeIcon(long f);
    // Selected: red label; not selected: the label colour.
    void setIconSelected(long i, bool on) { selectIcon(i, on); }
    void placeWindowDefault();
    void mouseWheel(int, int, int, int) {}
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    void Form_Resize();
    float getScaledTop() const { return scale_.scaleTop; }
    const stagelayout::Scale& scale() const { return scale_; }

    // ---- mouse ----
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    void Form_DblClick();
    long fixtureAtPoint(float X, float Y) const;
    bool isMultiSelected() const { return multiSelected_; }
    long heldTicks() const { return holdTicks_; }
    bool mouseIsDown() const { return mouseIsDown_; }
    // The rubber band as last drawn, in twips; empty when none.
    QRectF rubberBand() const { return band_; }

    // ---- groups ----
    void creategroup_Click();
    void editexistgroup_Click();
    void savechagestogroup_Click();
    void deletegroupclick_Click();
    void setGroup();
    // "3,7,12," for the selected icons.
    QString groupMemberList() const;

    // ---- matrix layers ----
    std::pair<long, long> findMatrixBounds(const QString& name) const;
    long findMatrixFixtureAtPixel(long column, long row) const;
    void drawMatrixCell(long column, long row, int32_t colour, bool selected);
    void pctMatrix_MouseDown(int Button, int Shift, float X, float Y);
    void pctMatrix_MouseUp(int Button, int Shift, float X, float Y);
    void clkEditMatrix_Click();
    void ClkDeleteMatrix_Click();
    int32_t cellWidth() const { return cellWidth_; }
    int32_t cellHeight() const { return cellHeight_; }

    // ---- selection and highlight ----
    QString returnFixtureSelectList() const;
    long returnFirstFixture() const;
    long returnLastFixture() const;
    bool anyFixturesHiglighted() const;
    void getOutOfHighLightForPresetSave();
    void selectNextFixture();
    void selectPreviousFixture();
    void selectAndHighlightFixture(long theFixture);
    long returnSelectCount() const;
    QString findFixtureProfile(const QString& theProfileName) const;
    void CheckHighLight();

    // ---- simulation ----
    void Simulation_timer_Timer();
    void forceRefresh();
    void changesize();
    bool iconShutterOpen(long n) const { return iconShutterOpen_.inRange(n) && iconShutterOpen_(n); }

    // ---- command line ----
    QVariant parseCommand(const QString& theCommand);
    void txtCommandLine_KeyUp(int KeyCode, int Shift);
    void txtCommandLine_Click();

    // ---- fixture on and off ----
    void turnOnorOffaFixture(long theFixture, bool turnOn, long thePercentage, bool doNotAdjust = false);

    // The wing's highlight off every selected icon but except's.
    void releaseAllHighlight(long except);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    friend class StageCanvas;
    void paintPlot(QPainter& g, const QRegion& area);
    void iconChanged(FixtureIcon& ic);
    void deleteLastIcon();
    QPointF twipsOnPlot(const QWidget* from, QPointF pixels) const;
    void bandChanged(const QRectF& before);
    // A scrolled plot brings the icon the highlight moved to into view.
    void scrollToIcon(long f);

    // CommandLineTarget
    long fixtureCount() const override { return iconCount() - 1; }
    void clearSelection() override;
    void selectFixture(long f) override;
    void selectGroup(int g) override;
    void selectGroupAdding(int g) override;
    QString fixtureLayer(long f) const override;
    QString currentLayer() const override { return currentFixtureLayer; }
    void changeLayer(const QString& layer) override { changeFixtureLayer(layer); }
    void publish() override { Form_MouseUp(1, 0, 0, 0); }
    bool isSelected(long f) const override { return icon(f).isSelected(); }
    void setIntensity(long f, int percent) override { turnOnorOffaFixture(f, true, percent, false); }

    FixtureIcon* newIcon();
    int32_t labelColour() const;
    void selectIcon(long i, bool on);
    void setCurrentFrom(long f);
    void paletteRefresh();
    long returnHighlightedFixture() const;
    void highlightFirstFrom(long from, long to, long step);
    double windowWidthTwips() const;
    double windowHeightTwips() const;
    void reportTickFailure(const QString& description);

    stagelayout::Scale scale_;
    QScrollArea* plotArea_ = nullptr;
    int reservedTop_ = 0;
    StageCanvas* canvas_ = nullptr;
    std::vector<QPointer<FixtureIcon>> changedIcons_;
    bool repaintQueued_ = false;
    long wingHighlighted_ = 0;
    int16_t windowOnTop_ = 0;
    platform::Arr<int32_t> dragOffsetX_, dragOffsetY_;
    long clickedFixture_ = 0;
    bool iconHit_ = false;
    bool multiSelected_ = false;
    bool rubberBandPending_ = false;
    bool mouseIsDown_ = false;
    long holdTicks_ = 0;
    int32_t cellWidth_ = 0, cellHeight_ = 0;
    bool matrixMouseDown_ = false;
    platform::Arr<bool> iconShutterOpen_;
    QRectF band_;
    QPixmap background_;
    bool movable_ = false;
    // Fixtures whose missing light class or start channel has been reported.
    std::set<long> reportedUnpatched_;
    QString lastTickFailure_;
};
