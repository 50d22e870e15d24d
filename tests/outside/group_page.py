"""The group submaster page along the strip under the button screen, as an
operator uses it in Playback Mode: its blackout button and its grand master
fader take clicks and drags, and the grand master's right click opens its
MIDI-learn menu, beside the Fog/Haze Controller that shares the strip.

Places on the page follow from its size as the console scales its controls
from their design (19395 by 3465 twips, 15 twips a pixel); the page's top
is read from the screen, where its dark grey shows between the fog window
and the audio trigger panel. Each function takes the Evening walk
(evening.py) it runs in, with the saved button playing its first cue."""

import time

DESIGN_W, DESIGN_H = 19395 / 15.0, 3465 / 15.0
# Between the fog window and the audio trigger panel, where the page shows.
GAP_X = {"1920x1080": 650, "1280x800": 440}
BLACKOUT = (120, 60, 915, 540)  # twips on the page's design
GRAND_MASTER = (120, 660, 945, 2700)


def page_top(ev):
    """The page's first row on the screen: the page's dark grey under the
    black band that ends the button screen; None when it does not show."""
    x = ev.frame.x + GAP_X["%dx%d" % (ev.desk.width, ev.desk.height)]
    top = int(ev.desk.height * 0.55)
    data = ev.desk.pixels((x, top, 1, ev.desk.height - top))
    column = [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]
    black = False
    for k, p in enumerate(column):
        if max(p) < 12:
            black = True
        elif black and all(abs(c - 64) <= 6 for c in p):
            return top + k
    return None


def place(ev, top, tw):
    """The centre and height on the screen of a control at design twips tw."""
    sx = int(0.995 * ev.desk.width) / DESIGN_W
    sy = round(0.21 * ev.desk.height) / DESIGN_H
    x, y, w, h = (v / 15.0 for v in tw)
    return ev.frame.x + (x + w / 2) * sx, top + (y + h / 2) * sy, h * sy


def drag(ev, x, y0, y1):
    d = ev.desk
    d.xdo("mousemove", int(x), int(y0))
    time.sleep(0.1)
    d.xdo("mousedown", 1)
    for k in range(1, 9):
        d.xdo("mousemove", int(x), int(y0 + (y1 - y0) * k / 8))
        time.sleep(0.05)
    d.xdo("mouseup", 1)
    time.sleep(0.3)


def grand_master_and_blackout(ev):
    if not ev.ensure(True):
        ev.r.check("group page: the button plays for the page's checks", False, "", ev.desk)
        return
    ev.desk.park_pointer()
    time.sleep(0.5)
    top = page_top(ev)
    ev.desk.shot("group-page")
    if not ev.r.check("group page: the page shows under the button screen in Playback Mode", top is not None,
                      "", ev.desk):
        return
    dimmer = (0, ev.par(1, "dimmer"))

    bx, by, _ = place(ev, top, BLACKOUT)
    ev.desk.click(bx, by)
    dark = ev.wire_is("group page: its blackout button darkens the pars", {dimmer: 0}, 3)
    ev.desk.click(bx, by)
    if dark:
        ev.wire_is("group page: its blackout button again brings them back", {dimmer: 255}, 3)

    gx, gy, gh = place(ev, top, GRAND_MASTER)
    handle = gy - gh / 2 + 5  # at 100 the handle sits at the fader's top
    drag(ev, gx, handle, gy)
    level = ev.wire.level(*dimmer)
    ev.r.check("group page: a drag of its grand master dims the pars",
               level is not None and 60 <= level <= 200, "the pars' dimmer %s" % level, ev.desk)
    drag(ev, gx, gy, handle - 20)
    ev.wire_is("group page: its grand master back at the top gives the look in full", {dimmer: 255}, 3)

    # The fader's right click opens its "Assign/Delete Midi Note" menu.
    menu = (int(gx) + 2, int(gy) + 2, 120, 20)
    ev.desk.park_pointer()
    time.sleep(0.3)
    before = ev.desk.pixels(menu)
    ev.desk.click(gx, gy, button=3)
    time.sleep(0.6)
    after = ev.desk.pixels(menu)
    ev.desk.shot("group-page-menu")
    ev.r.check("group page: its grand master's right click opens the MIDI-learn menu", after != before,
               "" if after != before else "nothing opened beside the fader", ev.desk)
    ev.desk.key("Escape")
    time.sleep(0.3)
