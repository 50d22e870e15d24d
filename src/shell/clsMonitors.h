#pragma once
// The displays of the desktop: their rectangles and work areas in desktop
// pixels, found by probing the virtual desktop on a grid of 640 x 480 cells
// from the top row down, each row left to right, so that display 1 is the
// display met first. A list is taken when the object is made and is stale
// until Refresh.
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

class clsMonitor {
  public:
    long handle = 0;
    long Height = 0;
    long width = 0;
    long Left = 0;
    long Right = 0;
    long Top = 0;
    long Bottom = 0;
    long WorkLeft = 0;
    long WorkRight = 0;
    long WorkTop = 0;
    long WorkBottom = 0;
};

class clsMonitors {
  public:
    // One display as the display service reports it.
    struct Display {
        QRect geometry;
        QRect workArea;
    };
    // The display service: the application's screens unless a test sets
    // another. An empty list stands for a platform without multi-display
    // support.
    static std::function<std::vector<Display>()>& displayService();

    clsMonitors();

    // In scan order; positions are 1-based for callers (Monitors()[n - 1]).
    const std::vector<clsMonitor>& Monitors() const { return monitors_; }
    // Number of the display met at position n (1-based), or nullptr.
    const clsMonitor* monitor(int n) const;

    long DesktopLeft() const;
    long DesktopTop() const;
    long DesktopWidth() const;
    long DesktopHeight() const;

    // The handle of the display holding the point; 0 when none does, unless
    // flags is 1 (then the primary display's).
    long GetMonitorFromXYPoint(long x, long y, long flags) const;
    long GetMonitorFromWindow(const QWidget& w, long flags) const;
    // Moves the window to the centre of the display holding the reference
    // window (or the primary display); its size is kept.
    void CenterFormOnMonitor(QWidget& formToCenter, const QWidget* referenceForm = nullptr) const;

    void Refresh();

    // Shows the monitor dialog over this list and returns the chosen
    // display's position (from 1), or 0 when cancelled.
    int ShowMonitorDialog(const QString& prompt, const QString& caption, QWidget* ownerForm = nullptr) const;

  private:
    std::vector<Display> displays_;
    std::vector<clsMonitor> monitors_;
    bool fill(long handle, clsMonitor& m) const;
};
