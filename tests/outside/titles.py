"""The playback windows' titles as an operator sees them: a window behind
another keeps its title readable, also after Best Fit lays them out."""
import time

from screen_layout import open_and_best_fit, wait_until


def grey(p):
    return all(abs(c - 128) <= 12 for c in p)


def dark(p):
    return max(p) < 60


def inactive_title_row(ev, active):
    """The middle row of a grey title strip with letters on it, over the
    active window's columns but outside that window: the title of the window
    behind it. None when there is none."""
    x, y, w, h = active
    left, width = x + 4, w - 44
    shot = ev.desk.pixels((left, 0, width, ev.desk.height))
    rows = [[tuple(shot[(r * width + c) * 3:(r * width + c) * 3 + 3]) for c in range(width)]
            for r in range(ev.desk.height)]
    strip = [r for r in range(ev.desk.height)
             if not (y - 30 <= r <= y + h) and sum(grey(p) for p in rows[r]) >= 0.6 * width]
    for r in strip:
        band = rows[max(0, r - 8):r + 9]
        if sum(dark(p) for row in band for p in row) >= 15:
            return r
    return None


def behind_another(ev):
    """Two playback windows after Best Fit: the one behind the active one
    shows its title, not a black strip and an empty close box."""
    box, moved = open_and_best_fit(ev, 2)
    if not box:
        ev.r.check("titles: two playback windows open", False, "", ev.desk)
        return
    active = moved or box
    ev.desk.shot("titles-behind-another")
    row = inactive_title_row(ev, active)
    ev.r.check("titles: a playback window behind another shows its title", row is not None,
               ("its title strip at row %d" % row) if row is not None else
               "no grey title strip with letters above or below the active window at %s" % (active,),
               ev.desk)
    # Both closed again by their close boxes, the one behind first.
    x, y, w, h = active
    if row is not None:
        ev.desk.click(x + w - 12, row)
        time.sleep(0.5)
    ev.desk.click(x + w - 12, y - 13)
    time.sleep(0.5)
    for _ in range(2):
        left = ev.playback_window_box()
        if not left:
            break
        lx, ly, lw, lh = left
        ev.desk.click(lx + lw - 12, ly - 13)
        time.sleep(0.5)
