"""Show faults an evening met, checked from outside as the operator meets
them: a button whose sequence cannot be read leaves the playbacks, the page
strip and the stage as they were.

Each check takes the walk's Evening (its desk, wire, console and report)."""
import glob
import os
import time

# The page strip marks a page with a running button in this green (0x00FF00).
STRIP_GREEN = b"\x00\xff\x00"


def _green_pixels(ev):
    ev.desk.park_pointer()
    time.sleep(0.3)
    return ev.desk.pixels((0, 0, ev.desk.width, ev.desk.height)).count(STRIP_GREEN)


def _answer_notice(ev, before):
    """The notice that says why (it holds nothing up): read and closed."""
    box = ev.desk.window(r"^corvanta$", 3, exclude=before)
    if box:
        ev.desk.activate(box)
        ev.desk.key("Return")
        ev.desk.gone(box, 3)
    return box


def damaged_button(ev, show):
    """The walk's button with its sequence file cut short, pressed twice in
    Playback Mode: the stage stays dark, no playback window opens, the page
    button does not turn green; with the file mended, the next press plays
    it at once (no playback was left running or current for it)."""
    # The show's own page folder: the new show of the first start has a copy.
    found = glob.glob(os.path.join(ev.console.data, "Sequences", glob.escape(show), "*", "Evening.ZSQ"))
    if not found:
        raise RuntimeError("the button's sequence file is not in the data folder")
    path = found[0]
    if not ev.ensure(False):
        raise RuntimeError("the button could not be released before the damaged press")
    time.sleep(1)
    green_before = _green_pixels(ev)
    with open(path, "rb") as f:
        good = f.read()
    try:
        with open(path, "wb") as f:
            f.write(good[:700])
        for n in (1, 2):
            what = "a damaged button, press %d: " % n
            before = [w.id for w in ev.desk.windows()]
            ev.press_button()
            told = _answer_notice(ev, before)
            if n == 1:  # the same cause again is told once
                ev.r.check(what + "a notice says why", told is not None, "", ev.desk)
            time.sleep(1)
            dark = ev.dimmer_is(False)
            ev.r.check(what + "the stage stays dark", dark,
                       "" if dark else "dimmer at %s" % ev.wire.level(0, ev.par(1, "dimmer")), ev.desk)
            shown = ev.playback_window_box()
            ev.r.check(what + "no playback window opens", shown is None, "%s" % (shown,), ev.desk)
            green = _green_pixels(ev)
            ev.r.check(what + "the page button is not lit for it", green <= green_before + 50,
                       "%d green pixels, %d before" % (green, green_before), ev.desk)
    finally:
        with open(path, "wb") as f:
            f.write(good)
    ev.press_button()
    ev.wire_is("a damaged button left the playbacks as they were: mended, it plays at once",
               ev.look(255, 255, 0, 0))
