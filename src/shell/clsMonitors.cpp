/*
 * Takes a snapshot of the desktop's displays and answers questions of position from it. Refresh
 * stores the display service's rectangles in displays_, then probes them on a grid to fill
 * monitors_ in scan order. A handle counts places in displays_ from 1, while a position given to
 * callers counts places in monitors_ from 1, so the two can differ for the same display. Window
 * and point lookups yield handles, and centring a window builds on them.
 */
#include "shell/clsMonitors.h"

#include "platform/Twips.h"
#include "shell/frmMonitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <set>

// The service is a function-local static handed out by reference: assigning to it changes what
// later Refresh calls see, not the lists already taken.
std::function<std::vector<clsMonitors::Display>()>& clsMonitors::displayService() {
    static std::function<std::vector<Display>()> service = [] {
        std::vector<Display> out;
        for (QScreen* s : QGuiApplication::screens())
            out.push_back({s->geometry(), s->availableGeometry()});
        return out;
    };
    return service;
}

clsMonitors::clsMonitors() {
    Refresh();
}

// The pointer aims into monitors_, so it must not be kept across a Refresh, which clears that
// list.
const clsMonitor* clsMonitors::monitor(int n) const {
    if (n < 1 || n > int(monitors_.size())) return nullptr;
    return &monitors_[size_t(n - 1)];
}

namespace {
QRect unite(const std::vector<clsMonitors::Display>& displays) {
    QRect r;
    for (const auto& d : displays)
        r = r.united(d.geometry);
    return r;
}
long screenPixelsX() {
    // The screen in twips over the rounded factor, as a single display reports it.
    QScreen* s = QGuiApplication::primaryScreen();
    // The final division is in whole numbers, by at least 1. With 14.4 twips per pixel, 1920
    // pixels make 27648 twips, and 27648 / 14 gives 1974.
    const double tpp = platform::screenTwipsPerPixelX();
    const long twips = std::lround((s ? s->geometry().width() : 1024) * tpp);
    return twips / std::max(1L, std::lround(tpp));
}
long screenPixelsY() {
    QScreen* s = QGuiApplication::primaryScreen();
    const double tpp = platform::screenTwipsPerPixelY();
    const long twips = std::lround((s ? s->geometry().height() : 768) * tpp);
    return twips / std::max(1L, std::lround(tpp));
}
} // namespace

long clsMonitors::DesktopLeft() const {
    return displays_.empty() ? 0 : unite(displays_).left();
}
long clsMonitors::DesktopTop() const {
    return displays_.empty() ? 0 : unite(displays_).top();
}
long clsMonitors::DesktopWidth() const {
    return displays_.empty() ? screenPixelsX() : unite(displays_).width();
}
long clsMonitors::DesktopHeight() const {
    return displays_.empty() ? screenPixelsY() : unite(displays_).height();
}

long clsMonitors::GetMonitorFromXYPoint(long x, long y, long flags) const {
    // Handles are the display's place in the service's list, from 1.
    for (size_t i = 0; i < displays_.size(); ++i)
        if (displays_[i].geometry.contains(int(x), int(y))) return long(i) + 1;
    // Handle 1 serves as the primary display because Qt lists the primary screen first; a replaced
    // service has to keep that order.
    return flags == 1 && !displays_.empty() ? 1 : 0;
}

long clsMonitors::GetMonitorFromWindow(const QWidget& w, long flags) const {
    const QRect g = w.frameGeometry();
    // A child's frameGeometry is relative to its parent, so its centre is mapped to desktop
    // coordinates instead.
    const QPoint c = w.isWindow() ? g.center() : w.mapToGlobal(w.rect().center());
    return GetMonitorFromXYPoint(c.x(), c.y(), flags);
}

bool clsMonitors::fill(long handle, clsMonitor& m) const {
    m.handle = handle;
    if (handle < 1 || handle > long(displays_.size())) return false;
    const Display& d = displays_[size_t(handle - 1)];
    m.Left = d.geometry.left();
    m.Top = d.geometry.top();
    // Right and Bottom lie one past the last pixel, unlike QRect::right(): left 1920 and width
    // 1280 give 3200, not 3199.
    m.Right = d.geometry.left() + d.geometry.width();
    m.Bottom = d.geometry.top() + d.geometry.height();
    m.WorkLeft = d.workArea.left();
    m.WorkTop = d.workArea.top();
    m.WorkRight = d.workArea.left() + d.workArea.width();
    m.WorkBottom = d.workArea.top() + d.workArea.height();
    m.Height = m.Bottom - m.Top;
    m.width = m.Right - m.Left;
    return true;
}

void clsMonitors::Refresh() {
    monitors_.clear();
    displays_ = displayService() ? displayService()() : std::vector<Display>{};
    // Without displays the list still gets one entry, the primary screen's size with handle 0, so
    // callers find a position 1.
    if (displays_.empty()) {
        clsMonitor m;
        m.Right = m.WorkRight = m.width = screenPixelsX();
        m.Bottom = m.WorkBottom = m.Height = screenPixelsY();
        monitors_.push_back(m);
        return;
    }
    std::set<long> listed;
    // These read displays_, so it must be filled before this point.
    const long left = DesktopLeft(), top = DesktopTop();
    const long w = DesktopWidth(), h = DesktopHeight();
    // The bounds are the desktop's extent, not its right and bottom edges.
    for (long y = top; y <= h; y += 480) {
        for (long x = left; x <= w; x += 640) {
            // The cell's centre is probed. With two 1920 x 1080 displays side by side, x = 0
            // probes 320 and finds handle 1, and x = 1920 probes 2240 and finds handle 2. Flags 0
            // makes gaps between displays answer 0.
            const long handle = GetMonitorFromXYPoint(x + 320, y + 240, 0);
            if (handle == 0 || listed.count(handle)) continue;
            clsMonitor m;
            fill(handle, m);
            listed.insert(handle);
            monitors_.push_back(m);
        }
    }
}

void clsMonitors::CenterFormOnMonitor(QWidget& form, const QWidget* reference) const {
    // A form embedded in another widget is centred by moving its direct parent.
    QWidget& placed = form.parentWidget() && !form.isWindow() ? *form.parentWidget() : form;
    const long handle = reference ? GetMonitorFromWindow(*reference, 1) : GetMonitorFromXYPoint(1, 1, 1);
    clsMonitor m;
    if (handle != 0 && !fill(handle, m)) return;
    const QSize size = placed.frameGeometry().size();
    if (handle == 0) {
        QScreen* s = QGuiApplication::primaryScreen();
        const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
        placed.move((g.width() - size.width()) / 2, (g.height() - size.height()) / 2);
        return;
    }
    // The box has the display's corner and the work area's size.
    const long workW = m.WorkRight - m.WorkLeft, workH = m.WorkBottom - m.WorkTop;
    // A 400 x 300 window on a display at 1920, 0 with a 1920 x 1040 work area goes to 1920 + 760 =
    // 2680 and 0 + 370 = 370.
    placed.move(int(m.Left + (workW - size.width()) / 2), int(m.Top + (workH - size.height()) / 2));
}

int clsMonitors::ShowMonitorDialog(const QString& prompt, const QString& caption, QWidget* ownerForm) const {
    // A fresh dialog each time: its selection starts at 0.
    frmMonitor dialog(ownerForm && ownerForm->isVisible() ? ownerForm : nullptr);
    dialog.cMonitorClass = this;
    dialog.setOwner(ownerForm);
    dialog.setDialogCaption(caption);
    dialog.setPrompt(prompt);
    dialog.ShowDialog();
    return dialog.DialogResult();
}
