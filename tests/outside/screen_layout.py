"""What lies over what on the console's screens, as an operator sees it.

Each check reads the screen's pixels: the top bar's buttons at places from
the frame's client origin (the bar keeps its twips at every size), the other
windows at places on the screen for the size of the run, with the frame
maximised as the console opens it (the windows are laid out by the console
for the screen they open on)."""
import time

# Places on the screen per screen size:
#   "wheel row": x just inside the palette window's right edge, and the row
#     through the middle of the encoder wheels' discs;
#   "clear all": the CLEAR ALL button's inside on the console strip;
#   "strip": the console strip; "plot": the stage plot (left, top, w, h).
PLACES = {
    "1920x1080": {"wheel row": (951, 558), "clear all": (16, 643, 120, 42),
                  "strip": (0, 640, 1910, 128), "plot": (959, 92, 950, 540)},
    "1280x800": {"wheel row": (632, 420), "clear all": (10, 504, 84, 30),
                 "strip": (0, 500, 1280, 95), "plot": (640, 95, 632, 400)},
}

# The top bar's Patch button and the Tools button that lies over its right
# half, in pixels (the bar keeps its twips at every size).
PATCH_LEFT, TOOLS_LEFT, TOP_ROW = 106, 157, (40, 25)


def wait_until(what, deadline_s, poll=0.1):
    end = time.monotonic() + deadline_s
    while True:
        v = what()
        if v or time.monotonic() > end:
            return v
        time.sleep(poll)


def places(ev):
    return PLACES["%dx%d" % (ev.desk.width, ev.desk.height)]


def grab(ev, rect, on_screen=True):
    """rect (screen pixels, or the frame's client pixels) as rows of (r, g, b)."""
    x, y, w, h = rect
    if not on_screen:
        x, y = ev.frame.x + x, ev.frame.y + y
    data = ev.desk.pixels((x, y, w, h))
    return [[tuple(data[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def light(p, at=190):
    return min(p) >= at


def patch_caption(ev):
    """Every stroke of "Patch" lies left of Tools, with the button's face
    between its last letter and Tools' edge."""
    top, h = TOP_ROW
    rows = grab(ev, (PATCH_LEFT, top, TOOLS_LEFT - PATCH_LEFT, h), on_screen=False)
    ink = [c for c in range(TOOLS_LEFT - PATCH_LEFT) if any(light(r[c], 200) for r in rows)]
    last = max(ink) + PATCH_LEFT if ink else None
    ok = bool(ink) and last <= TOOLS_LEFT - 4
    ev.r.check("layout: the top bar's Patch caption shows whole beside Tools", ok,
               "no caption" if not ink else "its letters run to x %d, Tools starts at %d" % (last, TOOLS_LEFT),
               ev.desk)


def wheel_seven(ev):
    """The palette window's vertical bar lies beside wheel 7 ("amber"), not
    over it: left of the bar the wheel's own dark strip shows, where a wheel
    under the bar would show its disc."""
    right, y = places(ev)["wheel row"]
    row = grab(ev, (right - 120, y, 121, 1))[0]
    x = len(row) - 1
    while x > 0 and not light(row[x], 170):
        x -= 1  # the window's own edge
    while x > 0 and light(row[x], 170):
        x -= 1  # the bar
    # x is the bar's own edge line; the two pixels beyond it are the wheel's.
    beside = row[max(0, x - 2):x]
    ok = x > 1 and len(beside) == 2 and all(max(p) < 48 for p in beside)
    ev.r.check("layout: the palette window's vertical bar leaves wheel 7 whole", ok,
               "left of the bar at x %d: %s" % (right - 120 + x, beside), ev.desk)


def blackout_label(ev):
    """On the console strip the "BlackOut" label and the CLEAR ALL caption
    are two lines: a row without ink lies between them."""
    x, y, w, h = places(ev)["clear all"]
    rows = grab(ev, (x, y, w, h))
    # Letters are white on the button's olive: their anti-aliased edges keep
    # little of the blue, so they are told by their brightness.
    inked = [any(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] > 150 for p in r) for r in rows]
    runs, k = [], 0
    while k < len(inked):
        if inked[k]:
            start = k
            while k < len(inked) and inked[k]:
                k += 1
            runs.append((start, k - 1))
        k += 1
    ok = len(runs) >= 2
    ev.r.check("layout: BlackOut lies clear of the CLEAR ALL caption", ok,
               "rows of letters %s" % [(y + a, y + b) for a, b in runs], ev.desk)


def programming_screen(ev):
    """The programming screen the walk has just opened, the Color page shown."""
    ev.desk.park_pointer()
    time.sleep(0.5)
    ev.desk.shot("layout-programming")
    patch_caption(ev)
    wheel_seven(ev)
    blackout_label(ev)


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def open_and_best_fit(ev, windows):
    """Opens the first `windows` playback windows from "Tools" > "Playback
    Windows" and lays them out with the active one's "Best Fit": the active
    window's box before and after, or (None, None) when none opened."""
    for downs in range(windows):
        ev.desk.click(*ev.top("Tools"))
        ev.desk.key("Down", "Down", "Down", "Down", "Down", "Right", *(["Down"] * downs), "Return")
        if windows > 1:
            time.sleep(1)
    box = wait_until(ev.playback_window_box, 5, 0.3)
    if not box:
        return None, None
    x, y, w, h = box
    spot = ev.point_of_colour((x + 4, y + 4, w - 8, h - 8), (192, 64, 0))
    if spot:
        ev.desk.click(*spot, button=3)
        ev.desk.key("Down", "Right", "Down", "Down", "Down", "Return")  # "View" > "... Best Fit"
        time.sleep(0.8)
    return box, wait_until(ev.playback_window_box, 3, 0.3)


def best_fit(ev):
    """On the programming screen the playback window's "Best Fit" leaves the
    console strip and the stage plot in sight."""
    ev.desk.click(*ev.mode_button(False))
    time.sleep(1.5)
    box, moved = open_and_best_fit(ev, 1)
    if not box:
        ev.r.check("layout: the playback window opens on the programming screen", False, "", ev.desk)
        return
    ev.desk.shot("layout-best-fit")
    if moved:
        mine = moved
        for name in ("strip", "plot"):
            other = places(ev)[name]
            ev.r.check("layout: Best Fit leaves the %s in sight" % {"strip": "console strip",
                                                                    "plot": "stage plot"}[name],
                       not overlaps(mine, other), "the playback window at %s" % (mine,), ev.desk)
    else:
        ev.r.check("layout: the playback window stays on the screen after Best Fit", False, "", ev.desk)
    # Closed again as the walk closes it: Escape on the window, taken by a
    # click on its background (GO would step the cue list).
    box = moved or box
    spot = ev.point_of_colour((box[0] + 4, box[1] + 4, box[2] - 8, box[3] - 8), (192, 64, 0))
    if spot:
        ev.desk.click(*spot)
    ev.desk.key("Escape")
    if not wait_until(lambda: not ev.playback_window_box(), 1.5, 0.3):
        ev.desk.click(box[0] + box[2] - 12, box[1] - 13)
    ev.desk.click(*ev.mode_button(True))
    time.sleep(1)
