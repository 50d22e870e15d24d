"""The button's face against the wire, as the operator sees both: a plain
press, the bump key, the latch key, and two stacked buttons brought back by
a restart.

A face is read from the screen: the band at the top of the button (green
while it plays), compared with the band the same button showed when the wire
said it was on and when it said it was off (after its fade out had ended;
"FADING OUT" covers the band while it fades). The walk uses the evening's one
button ("Evening" on "Evening Page") with the bump key "l" the evening bound
last, then binds "k" to it as a latch; for the restart a second button on the
same page, made beside it the way a copied sequence file makes one.
"""
import glob
import os
import shutil
import time

# The second button of the grid's first row: one button width (1125 twips)
# and the grid's gap (30) to the right of the first, at 15 twips a pixel.
NEXT_BUTTON_DX = (1125 + 30) // 15
FADE_END_S = 4.5  # the evening's cues fade in 3 s; a release fades out as long


def _wait(what, deadline_s, poll=0.1):
    end = time.monotonic() + deadline_s
    while True:
        v = what()
        if v or time.monotonic() >= end:
            return v
        time.sleep(poll)


def _strip(ev, dx=0):
    # The face's top band (green while lit), above the name: the button's
    # top lies 48 pixels above the point the walk clicks.
    x, y = ev.at("button")
    return (x + dx - 20, y - 44, 40, 16)


def _distance(a, b):
    n = min(len(a), len(b))
    return sum(abs(a[i] - b[i]) for i in range(n)) / max(n, 1)


class Faces:
    def __init__(self, ev):
        self.ev, self.desk, self.r = ev, ev.desk, ev.r
        self.on = self.off = None

    def grab(self, dx=0):
        self.desk.park_pointer()
        time.sleep(0.3)
        return self.desk.pixels(_strip(self.ev, dx))

    def lit(self, dx=0):
        """True when the face is nearer the lit face than the dark one."""
        g = self.grab(dx)
        return _distance(g, self.on) < _distance(g, self.off)

    def learn(self):
        """The lit and the dark face, each taken when the wire says so."""
        ev = self.ev
        if not ev.ensure(False):
            return False
        time.sleep(FADE_END_S)
        self.off = self.grab()
        ev.press_button()
        if not _wait(lambda: ev.dimmer_is(True), 3):
            return False
        time.sleep(0.5)
        self.on = self.grab()
        differ = _distance(self.on, self.off) > 20
        self.r.check("faces: the lit and the dark face differ", differ,
                     "mean difference %.1f" % _distance(self.on, self.off), self.desk)
        return differ

    def agree(self, name, on, dx=0):
        """The wire and the face both on, or both off."""
        ev = self.ev
        wire = _wait(lambda: ev.dimmer_is(on), 4)
        if not on:
            time.sleep(FADE_END_S)  # "FADING OUT" ends with the fade
        face = self.lit(dx) == on
        self.r.check("faces: %s: wire and face %s" % (name, "on" if on else "off"), wire and face,
                     "" if wire and face else "wire %s, face %s" % ("on" if ev.dimmer_is(True) else "off",
                                                                   "lit" if self.lit(dx) else "dark"), self.desk)


def _bind_latch(ev, key):
    """As the evening binds a key, with "Latch" chosen: the window shows the
    button's last choice, which was the bump."""
    ev.press_button(button=3)
    ev.desk.key("Down", "Down", "Down", "Down", "Down", "Return")  # "Assign/Delete  Keyboard Shortcut"
    dlg = ev.desk.window(r"^Press The Key$", 5)
    if not dlg:
        ev.r.check("faces: the keyboard shortcut window opens", False, "", ev.desk)
        return
    ev.desk.key(key)
    ev.desk.click(*dlg.at(30, 172))  # "Latch"
    ev.click_and_answer(dlg.at(160, 213), 1, "saving the shortcut")  # "Save Keyboard Shortcut"
    if not ev.desk.gone(dlg, 3):
        ev.close_by_operator(dlg, "the keyboard shortcut window")


def walk(ev, f):
    """A plain press, the bump key and the latch key: after each, the face
    says what the wire does."""
    if not f.learn():
        return
    ev.press_button()
    f.agree("a plain press on the running button", False)
    ev.press_button()
    f.agree("a plain press on the dark button", True)
    ev.ensure(False)
    time.sleep(FADE_END_S)
    # The button's key is the bump key "l", the one the evening bound last.
    ev.desk.click(*ev.at("empty page"))
    seen = ev.desk.hold("l", 1.5, lambda s: _wait(lambda: ev.dimmer_is(True), s - 0.6) and f.lit())
    f.r.check("faces: bump key held: wire and face on", bool(seen), "", ev.desk)
    f.agree("bump key released", False)
    # One key a button: the latch key "k" takes the button back.
    _bind_latch(ev, "k")
    ev.desk.click(*ev.at("empty page"))
    for i, on in enumerate((True, False, True)):
        ev.desk.key("k")
        f.agree("latch key press %d" % (i + 1), on)
    ev.ensure(False)


def _page_folder(ev):
    found = sorted(glob.glob(os.path.join(ev.console.data, "Sequences", "*", "Evening Page", "Evening.ZSQ")))
    preferred = [p for p in found if os.sep + "Evening Show" + os.sep in p]
    chosen = (preferred or found or [None])[0]
    return os.path.dirname(chosen) if chosen else None


def _place(settings, button):
    top, left, inside = 585, 30, False
    with open(settings, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                inside = line == "[%s]" % button
            elif inside and line.startswith("x="):
                top = int(float(line[2:]))
            elif inside and line.startswith("y="):
                left = int(float(line[2:]))
    return top, left


def _start_again(ev):
    ev.start_console()
    if not ev.find_frame():
        raise RuntimeError("the console's window did not open again")
    time.sleep(2)
    ev.desk.click(*ev.mode_button(True))
    time.sleep(1.5)


def stacked_restart(ev, faces):
    """A second button stacked on the first by Shift, Close, start: both come
    back running, and both faces say so with the wire."""
    folder = _page_folder(ev)
    if not folder or faces.on is None:
        ev.r.check("faces: the stacked restart can start", False,
                   "no page folder" if not folder else "no faces learnt", ev.desk)
        return
    ev.quit()
    shutil.copyfile(os.path.join(folder, "Evening.ZSQ"), os.path.join(folder, "Evening B.ZSQ"))
    # Its place beside the first button, where the grid's next place would be
    # (the page's settings name the top "x" and the left "y").
    settings = os.path.join(folder, "pageSetting.ini")
    top, left = _place(settings, "Evening")
    with open(settings, "a") as f:
        f.write("[Evening B]\r\nx=%d\r\ny=%d\r\ngroup=0\r\n" % (top, left + NEXT_BUTTON_DX * 15))
    _start_again(ev)
    ev.ensure(True)
    x, y = ev.at("button")
    ev.desk.xdo("mousemove", int(x + NEXT_BUTTON_DX), int(y))
    time.sleep(0.05)
    ev.desk.xdo("keydown", "shift")
    ev.desk.xdo("click", 1)
    ev.desk.xdo("keyup", "shift")
    time.sleep(1)
    both = faces.lit() and faces.lit(NEXT_BUTTON_DX)
    ev.r.check("faces: Shift stacks the second button: both faces lit", both and ev.dimmer_is(True), "",
               ev.desk)
    ev.quit()
    _start_again(ev)
    wire = _wait(lambda: ev.dimmer_is(True), 5)
    first, second = faces.lit(), faces.lit(NEXT_BUTTON_DX)
    ev.r.check("faces: the restart brings both stacked buttons back, lit with the wire",
               wire and first and second,
               "wire %s, first %s, second %s" % ("on" if wire else "off", "lit" if first else "dark",
                                                 "lit" if second else "dark"), ev.desk)
    ev.desk.shot("stacked-restart")
