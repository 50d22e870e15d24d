#!/usr/bin/python3
"""An operator's first evening with the console, driven only from outside.

The console runs as its own process on Xvfb under openbox, in a network
namespace of its own whose Art-Net reaches a listener in a second namespace
over a veth pair. The run acts only through X (xdotool clicks at positions
taken from the top bar's layout and from window geometry, typed text, held
keys) and reads only what an operator sees or what leaves the machine:
screenshots, the window stack, the data folder and the levels on the wire.

Every check reports on its own line and the run goes on after a failed check
where it can; the summary at the end lists the failures. A window or box
the walk expects that does not appear is a failure, and so is a step that
cannot go on for want of it. On a failure the
screenshots, the console's output and the wire's log stay in the folder
named in the output.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

import screen_layout
import titles
import screen_small
import show_faults_a
import placing_and_time
import group_page

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import button_faces  # noqa: E402

# The top bar's command row, in pixels at 96 dpi from the frame's client
# origin: the bar is laid out in twips (15 a pixel) and only its mode buttons
# and blackout follow the screen's width.
TOP_ROW_Y = 37 + 15
TOP_BUTTONS = {"Close": 29, "New": 80, "Patch": 131, "Tools": 183, "Load": 231, "Save": 277,
               "Backup": 325, "3D": 376, "Settings": 428, "Help": 474}
# What nothing may ever cover: Close to Help.
TOP_ROW_RECT = (3, 37, 494, 31)


# Places on the frame's screens, in pixels from the frame's client origin,
# for each screen size the run uses: the programming screen's windows are laid
# out by the console for the screen they open on.
LAYOUT = {
    "1920x1080": {"command line": (1435, 603), "Faders": (406, 119), "Full": 275, "Off": 384,
                  "dimmer": 28, "red": 74, "green": 119, "blue": 164, "Fade Up": (996, 652),
                  "Rec + Add": (857, 690), "Save Sequence As Button": (795, 727), "page": (264, 245),
                  "button": (49, 162), "empty page": (960, 400), "Groups": (67, 119), "+": (37, 175),
                  "command line box": (1377, 598, 116, 14), "fixture 1": (990, 101)},
    "1280x800": {"command line": (955, 464), "Faders": (269, 119), "Full": 276, "Off": 384,
                 "dimmer": 28, "red": 74, "green": 119, "blue": 164, "Fade Up": (664, 504),
                 "Rec + Add": (571, 533), "Save Sequence As Button": (530, 560), "page": (264, 245),
                 "button": (49, 162), "empty page": (640, 300), "Groups": (48, 119), "+": (37, 175),
                 "command line box": (897, 459, 117, 15), "fixture 1": (667, 99)},
}


class Gap(Exception):
    """A step cannot go on: what it waited for did not appear. It fails the
    step's check; the walk goes on with the next step."""


class Report:
    def __init__(self, out, size):
        self.out = out
        self.size = size
        self.results = []  # (name, ok, detail)
        self.started = time.monotonic()

    def check(self, name, ok, detail="", desk=None):
        self.results.append((name, bool(ok), detail))
        line = "%s  %s%s" % ("PASS" if ok else "FAIL", name, ("  (" + detail + ")") if detail else "")
        print("[%s %5.1f s] %s" % (self.size, time.monotonic() - self.started, line), flush=True)
        if not ok and desk is not None:
            desk.shot("fail-" + re.sub(r"[^A-Za-z0-9]+", "-", name)[:60])
        return bool(ok)


    def failures(self):
        return [r for r in self.results if r[1] is False]

    def finish(self, kept, out, keep, took=None):
        """Prints the summary and the failed checks; the folder `out` goes
        unless a check failed (it holds `kept` then) or it is to be kept.
        The program's exit code."""
        fails = self.failures()
        print("\n[%s] summary: %d checks, %d failed%s" % (self.size, len(self.results), len(fails),
                                                        ", %.0f s" % took if took is not None else ""))
        for name, _, detail in fails:
            print("[%s]   FAILED: %s%s" % (self.size, name, ("  (" + detail + ")") if detail else ""))
        if fails:
            print("[%s] %s are in %s" % (self.size, kept, out))
            return 1
        if not keep:
            shutil.rmtree(out, ignore_errors=True)
        return 0


def run(cmd, env=None, check=True, capture=True, timeout=20):
    r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE if capture else None,
                       stderr=subprocess.PIPE if capture else None, timeout=timeout, text=True)
    if check and r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(cmd), (r.stderr or "").strip()))
    return r.stdout if capture else ""


def wait_until(what, deadline_s, poll=0.1):
    """Returns what() once it is truthy, or None when the deadline passes."""
    end = time.monotonic() + deadline_s
    while True:
        v = what()
        if v:
            return v
        if time.monotonic() > end:
            return None
        time.sleep(poll)


class Window:
    def __init__(self, wid, name, x, y, w, h):
        self.id, self.name, self.x, self.y, self.w, self.h = wid, name, x, y, w, h

    def __repr__(self):
        return "%s %dx%d+%d+%d" % (self.name, self.w, self.h, self.x, self.y)

    def at(self, rx, ry):
        return self.x + rx, self.y + ry


class TitleLog(threading.Thread):
    """Every title a top-level window of the display has had, as X tells it.

    A start shows the show's name in the frame's title only until the first
    tick finds no interface and its "No DMX Output" text replaces it, which
    may be before a poll first sees the window; X's own notices never miss it."""

    def __init__(self, display):
        super().__init__(daemon=True)
        from Xlib import X, display as xdisplay
        self.X = X
        self.d = xdisplay.Display(display)
        self.names = (self.d.intern_atom("_NET_WM_NAME"), self.d.intern_atom("WM_NAME"))
        self.lock = threading.Lock()
        self.titles = []
        self.d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.flush()

    def seen(self):
        with self.lock:
            return len(self.titles)

    def since(self, mark):
        with self.lock:
            return list(self.titles[mark:])

    def record(self, win):
        try:
            for atom in self.names:
                p = win.get_full_property(atom, 0)
                if p is not None and p.value:
                    v = p.value
                    text = v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v)
                    with self.lock:
                        self.titles.append(text)
                    return
        except Exception:
            pass  # the window has gone already

    def run(self):
        X = self.X
        while True:
            try:
                ev = self.d.next_event()
            except Exception:
                return
            if ev.type == X.CreateNotify:
                # Listened to before its title is read, so no later change slips by.
                ev.window.change_attributes(event_mask=X.PropertyChangeMask, onerror=lambda *a: None)
                self.record(ev.window)
            elif ev.type == X.PropertyNotify and ev.atom in self.names and ev.state == X.PropertyNewValue:
                self.record(ev.window)


class Desk:
    """The X display as an operator has it: pointer, keyboard, eyes."""

    def __init__(self, display, width, height, out):
        self.display, self.width, self.height, self.out = display, width, height, out
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("XAUTHORITY", None)
        self.shot_count = 0
        self.titles = TitleLog(display)
        self.titles.start()

    def xdo(self, *args):
        return run(["xdotool"] + [str(a) for a in args], env=self.env, check=False)

    def windows(self):
        ids = self.xdo("search", "--onlyvisible", "--name", "").split()
        found = []
        for i in ids:
            info = run(["xwininfo", "-id", i], env=self.env, check=False)
            m = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
            if len(m) < 4 or m["Width"] <= 1:
                continue
            name = self.xdo("getwindowname", i).strip()
            found.append(Window(int(i), name, m["Absolute upper-left X"], m["Absolute upper-left Y"],
                                m["Width"], m["Height"]))
        return found

    def window(self, pattern, deadline=8.0, exclude=()):
        rx = re.compile(pattern)
        return wait_until(lambda: next((w for w in self.windows() if rx.search(w.name) and w.id not in exclude),
                                       None), deadline, 0.2)

    def gone(self, win, deadline=5.0):
        return wait_until(lambda: all(w.id != win.id for w in self.windows()), deadline, 0.2)

    def stacking(self):
        s = run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=self.env, check=False)
        return [int(x, 16) for x in re.findall(r"0x[0-9a-f]+", s)]

    def click(self, x, y, button=1, repeat=1):
        self.xdo("mousemove", int(x), int(y))
        time.sleep(0.05)
        self.xdo("click", "--repeat", repeat, "--delay", 80, button)
        time.sleep(0.25)

    def park_pointer(self):
        # Off every control, so no hover colours the pixels compared.
        self.xdo("mousemove", self.width - 2, self.height - 2)

    def key(self, *keys):
        self.xdo("key", "--delay", 60, *keys)
        time.sleep(0.2)

    def type(self, text):
        self.xdo("type", "--delay", 40, text)
        time.sleep(0.2)

    def hold(self, key, seconds, during=None):
        """Holds a key as a hand does, so X repeats it; returns what during()
        saw while it was down."""
        self.xdo("keydown", key)
        seen = None
        end = time.monotonic() + seconds
        if during:
            seen = during(seconds)
        while time.monotonic() < end:
            time.sleep(0.02)
        self.xdo("keyup", key)
        return seen

    def activate(self, win):
        self.xdo("windowactivate", "--sync", win.id)
        time.sleep(0.2)

    def shot(self, name):
        self.shot_count += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shot_count, name))
        run(["import", "-display", self.display, "-window", "root", path], check=False)
        return path

    def pixels(self, rect):
        """The raw RGB bytes of a rectangle of the screen."""
        x, y, w, h = rect
        tmp = os.path.join(self.out, "grab.png")
        run(["import", "-display", self.display, "-window", "root", tmp], check=False)
        r = subprocess.run(["convert", tmp, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "rgb:-"],
                           stdout=subprocess.PIPE, timeout=20)
        return r.stdout


class Wire:
    """The console's Art-Net as the peer receives it."""

    def __init__(self, proc, log_path):
        self.proc = proc
        self.latest = {}
        self.history = []  # (t, universe, bytes)
        self.lock = threading.Lock()
        self.log = open(log_path, "w")
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            if line.startswith("listening"):
                self.ready.set()
                continue
            self.log.write(line)
            parts = line.split()
            if len(parts) != 3:
                continue
            t, u, data = float(parts[0]), int(parts[1]), bytes.fromhex(parts[2])
            with self.lock:
                self.latest[u] = (t, data)
                self.history.append((t, u, data))
                if len(self.history) > 20000:
                    del self.history[:10000]

    def level(self, port_address, channel):
        with self.lock:
            e = self.latest.get(port_address)
        if not e or channel > len(e[1]):
            return None
        return e[1][channel - 1]

    def fresh(self, port_address, within=1.0):
        with self.lock:
            e = self.latest.get(port_address)
        return e is not None and time.monotonic() - e[0] < within

    def wait_level(self, port_address, channel, pred, deadline=5.0):
        return wait_until(lambda: (lambda v: v is not None and pred(v))(self.level(port_address, channel)),
                          deadline, 0.02)

    def series(self, port_address, channel, since):
        with self.lock:
            return [(t, d[channel - 1]) for t, u, d in self.history
                    if u == port_address and t >= since and len(d) >= channel]


def netns_setup(tag):
    con, peer = "corv-c-" + tag, "corv-p-" + tag
    cmds = [["ip", "netns", "add", con], ["ip", "netns", "add", peer],
            ["ip", "link", "add", "con0", "netns", con, "type", "veth", "peer", "name", "peer0", "netns", peer],
            ["ip", "-n", con, "addr", "add", "2.0.0.1/8", "brd", "+", "dev", "con0"],
            ["ip", "-n", peer, "addr", "add", "2.0.0.2/8", "brd", "+", "dev", "peer0"],
            ["ip", "-n", con, "link", "set", "lo", "up"], ["ip", "-n", peer, "link", "set", "lo", "up"],
            ["ip", "-n", con, "link", "set", "con0", "up"], ["ip", "-n", peer, "link", "set", "peer0", "up"]]
    for c in cmds:
        run(c)
    return con, peer


def netns_teardown(con, peer):
    for ns in (con, peer):
        run(["ip", "netns", "del", ns], check=False)


def display_taken(number):
    return os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number)


def start_xvfb(number, size, out):
    """Xvfb on display number; None when another server holds it. Xvfb
    writes the number to -displayfd once it takes connections."""
    args = ["Xvfb", ":%d" % number, "-screen", "0", "%sx24" % size, "-nolisten", "tcp", "-dpi", "96"]
    rfd, wfd = os.pipe()
    xvfb = subprocess.Popen(args + ["-displayfd", str(wfd)], stdout=open(os.path.join(out, "xvfb.log"), "w"),
                            stderr=subprocess.STDOUT, pass_fds=(wfd,))
    os.close(wfd)
    got = b""
    with os.fdopen(rfd, "rb") as r:
        while not got.endswith(b"\n"):
            c = r.read(1)
            if not c:
                break
            got += c
    if got.strip() != str(number).encode():
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait(5)
        return None
    return xvfb


def start_display(number, size, out):
    """Xvfb on the given display, or on a free one of its own (number 0),
    and openbox on it. A free one is never :0 or a low number, which a
    desktop of the machine's own may hold or take while the run goes."""
    if number:
        xvfb = start_xvfb(number, size, out)
        if not xvfb:
            raise RuntimeError("another X server holds :%d" % number)
    else:
        xvfb = None
        first = 100 + os.getpid() % 800
        for n in list(range(first, 1000)) + list(range(100, first)):
            if display_taken(n):
                continue
            xvfb = start_xvfb(n, size, out)
            if xvfb:
                number = n
                break
        if not xvfb:
            raise RuntimeError("no free X display between :100 and :999")
    display = ":%d" % number
    env = dict(os.environ, DISPLAY=display)
    wm = subprocess.Popen(["openbox"], env=env, stdout=open(os.path.join(out, "openbox.log"), "w"),
                          stderr=subprocess.STDOUT)
    # A loaded machine may take a while to start it.
    up = wait_until(lambda: wm.poll() is None and "_NET_SUPPORTING_WM_CHECK(WINDOW)" in run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, check=False), 40)
    if not up:
        wm.kill()
        xvfb.kill()
        raise RuntimeError("openbox did not start on %s (see openbox.log)" % display)
    return display, xvfb, wm


class Console:
    def __init__(self, exe, netns, data, home, display, out):
        self.exe, self.netns, self.data, self.home, self.display, self.out = exe, netns, data, home, display, out
        self.proc = None
        self.starts = 0
        self.extra_env = {}  # a JACK server to reach, say

    def start(self):
        self.starts += 1
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
               "XDG_RUNTIME_DIR": os.path.join(self.home, "run"), "DISPLAY": self.display,
               "QT_QPA_PLATFORM": "xcb", "ASAN_OPTIONS": "detect_leaks=0", "LANG": "C.UTF-8"}
        env.update(self.extra_env)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        log = open(os.path.join(self.out, "console-%d.log" % self.starts), "w")
        self.proc = subprocess.Popen(["ip", "netns", "exec", self.netns, "env", "-i"] +
                                     ["%s=%s" % kv for kv in env.items()] + [self.exe, "--data", self.data],
                                     stdout=log, stderr=subprocess.STDOUT, start_new_session=True)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def stop(self):
        if self.running():
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(5)


class Evening:
    """The walk itself. Positions inside the frame are fractions of the
    frame's client area measured on the programming screen; positions in
    dialogs are pixels from the dialog's corner."""

    PAR_CHANNELS = 6  # dimmer, red, green, blue, white, strobe rate

    def __init__(self, desk, wire, console, report):
        self.desk, self.wire, self.console, self.r = desk, wire, console, report
        self.frame = None
        self.top_row = None
        self.versions = []  # (where, the version the frame's title gives)
        self.editor_places = []
        self.keypad_places = []
        self.layout = LAYOUT["%dx%d" % (desk.width, desk.height)]

    # ---- where things are -------------------------------------------------
    def start_console(self):
        self.title_mark = self.desk.titles.seen()
        self.console.start()

    def find_frame(self):
        self.frame = self.desk.window(r"^CorvantaDMX", 60)
        return self.frame

    def title_names(self, pattern, deadline):
        """The first title since this start that matches pattern, waiting
        while the deadline lasts; None when none does."""
        rx = re.compile(pattern)
        return wait_until(lambda: next((t for t in self.desk.titles.since(self.title_mark)
                                        if t.startswith("CorvantaDMX") and rx.search(t)), None), deadline, 0.2)

    def top(self, name):
        return self.frame.x + TOP_BUTTONS[name], self.frame.y + TOP_ROW_Y

    def blackout_button(self):
        return self.frame.x + self.desk.width - 70 - 13 + 35, self.frame.y + TOP_ROW_Y

    def at(self, name):
        x, y = self.layout[name]
        return self.frame.x + x, self.frame.y + y

    def mode_button(self, playback):
        return self.frame.x + self.frame.w * (0.25 if playback else 0.75), self.frame.y + 19

    def rect(self, r):
        return (self.frame.x + r[0], self.frame.y + r[1], r[2], r[3])

    def top_row_screen(self):
        x, y, w, h = TOP_ROW_RECT
        return (self.frame.x + x, self.frame.y + y, w, h)

    # ---- what every opened window must pass ----------------------------
    def remember_top_bar(self):
        self.desk.park_pointer()
        time.sleep(0.3)
        self.top_row = self.desk.pixels(self.top_row_screen())

    def top_bar_clear(self, after):
        self.desk.park_pointer()
        time.sleep(0.2)
        now = self.desk.pixels(self.top_row_screen())
        return self.r.check("placement: top bar uncovered after " + after, now == self.top_row,
                            "" if now == self.top_row else "its pixels changed", self.desk)

    def box_on_top(self, box, what):
        stack = self.desk.stacking()
        top = stack[-1] if stack else None
        self.r.check("stacking: " + what + ": the box is the topmost window", top == box.id,
                     "" if top == box.id else "stacking ends with %s" % (hex(top) if top else None), self.desk)
        whole = box.x >= 0 and box.y >= 0 and box.x + box.w <= self.desk.width and box.y + box.h <= self.desk.height
        self.r.check("stacking: " + what + ": the box lies wholly on the screen", whole, repr(box), self.desk)

    def answer_box(self, what, keys=("Return",), deadline=10.0, before=()):
        box = self.desk.window(r"^corvanta$", deadline, exclude=before)
        if not box:
            self.r.check(what + ": the box opens", False, "no box within %.0f s" % deadline, self.desk)
            return None
        time.sleep(0.3)
        self.box_on_top(box, what)
        self.top_bar_clear(what)
        # The box may lie under another window: the operator brings it up
        # (as with Alt+Tab) before answering it.
        self.desk.activate(box)
        self.desk.key(*keys)
        if not self.desk.gone(box, 5):
            self.r.check(what + ": the box closes when answered", False, "", self.desk)
        return box

    def close_by_operator(self, win, what):
        """Escape, then the window manager's close (Alt+F4)."""
        self.desk.activate(win)
        self.desk.key("Escape")
        if self.desk.gone(win, 1.5):
            return self.r.check(what + " can be closed", True)
        self.desk.activate(win)
        self.desk.key("alt+F4")
        return self.r.check(what + " can be closed", self.desk.gone(win, 3), "", self.desk)

    # ---- levels ------------------------------------------------------------
    def par(self, n, role):
        return (n - 1) * self.PAR_CHANNELS + {"dimmer": 1, "red": 2, "green": 3, "blue": 4, "white": 5}[role]

    def wire_is(self, name, expect, deadline=5.0):
        """expect: {(port_address, channel): level}; all must hold together."""
        def holds():
            return all(self.wire.level(u, c) == v for (u, c), v in expect.items())
        ok = wait_until(holds, deadline, 0.02)
        seen = {k: self.wire.level(*k) for k in expect}
        return self.r.check(name, ok, "" if ok else "want %s, saw %s" % (expect, seen), self.desk)

    def look(self, dimmer, red, green, blue):
        e = {}
        for n in (1, 8):
            e[(0, self.par(n, "dimmer"))] = dimmer
            e[(0, self.par(n, "red"))] = red
            e[(0, self.par(n, "green"))] = green
            e[(0, self.par(n, "blue"))] = blue
        return e

    # ---- the evening -----------------------------------------------------
    def first_start(self):
        self.start_console()
        if not self.find_frame():
            raise RuntimeError("the console's window did not open")
        time.sleep(2)
        lib = os.path.join(self.console.data, "Fixtures", "Generic")
        names = ["Generic Dimmer", "RGB Par", "RGBW Par", "RGBWA+UV Par", "Moving Head Spot 16-bit",
                 "Moving Head Wash 16-bit"]
        missing = [n for n in names if not os.path.exists(os.path.join(lib, n + ".FIX"))]
        self.r.check("first start writes the starter library", not missing, "missing %s" % missing if missing else "")
        # The frame's title names the show once the start-up has opened it.
        titled = self.title_names(r"\bnewConfiguration\b", 10)
        self.r.check("first start opens a new show", titled is not None, titled or self.frame.name)
        ok = wait_until(lambda: self.wire.fresh(0), 10)
        self.r.check("Art-Net reaches the peer", ok, "" if ok else "no ArtDmx for universe 1")
        self.title_version("the start's No DMX Output", r"No DMX Output (\S+)")
        self.remember_top_bar()

    def title_version(self, where, pattern):
        """The program's version as the frame's title gives it: major "."
        minor with the revision written after it, the same in every title."""
        def seen():
            m = re.search(pattern, self.desk.xdo("getwindowname", self.frame.id))
            return m.group(1) if m else None
        v = wait_until(seen, 8, 0.3)
        ok = v is not None and re.fullmatch(r"\d+\.\d+", v) is not None and v != "0.00"
        if ok and self.versions:
            ok = v == self.versions[0][1]
        self.r.check("title: %s gives the program's version as major.minor+revision" % where, ok,
                     "%s (before: %s)" % (v, self.versions), self.desk)
        if v:
            self.versions.append((where, v))

    def patch(self, fixture_index, count, universe2, label):
        self.desk.click(*self.top("Patch"))
        self.desk.key("Down", "Return")
        editor = self.desk.window(r"^Fixture Editor$", 10)
        if not editor:
            raise Gap("the fixture editor did not open")
        self.top_bar_clear("the fixture editor opened")
        self.editor_places.append((editor.x, editor.y))
        if len(self.editor_places) > 1:
            # Shown again, a window comes back where it was.
            self.r.check("placement: the fixture editor opens again where it was", len(set(self.editor_places)) == 1,
                         "%s" % self.editor_places, self.desk)
        self.desk.click(*editor.at(702, 49))   # the "Generic" folder
        self.desk.click(*editor.at(775, 271 + 23 * fixture_index))
        if not universe2:
            screen_small.channel_names(self, editor)
        self.desk.click(*editor.at(797, 608))  # "Select Current Fixture to Patch"
        load = self.desk.window(r"^Load Fixture$", 10)
        if not load:
            raise Gap("the patch dialog did not open")
        self.top_bar_clear("the patch dialog opened")
        if universe2:
            screen_small.add_universe(self, load)  # "Add Universe"
            self.desk.click(*load.at(115, 27))
            self.desk.key("Down", "Return")
        self.desk.click(*load.at(221, 100), repeat=3)
        self.desk.type(str(count))
        before = [w.id for w in self.desk.windows()]
        self.desk.click(*load.at(137, 443))  # "Load / Patch Fixtures"
        self.answer_box("patch of %s" % label, before=before, deadline=30)
        wait_until(lambda: not self.desk.window(r"^Progress$", 0.1), 10)
        self.close_by_operator(editor, "the fixture editor")

    def programming(self):
        self.desk.click(*self.mode_button(False))
        time.sleep(1.5)
        # A fixture's own menu renames it; the name window takes the keys.
        self.desk.click(*self.at("fixture 1"), button=3)
        self.desk.key("Down", "Down", "Return")  # "Rename Fixture"
        rename = self.desk.window(r"^Change Fixture Name$", 5)
        if rename:
            self.top_bar_clear("the fixture's name window opened")
            self.desk.key("ctrl+a")
            self.desk.type("Front Par")
            self.desk.key("Return")
            took = self.desk.gone(rename, 2)
            self.r.check("focus: Change Fixture Name takes the typed name and Enter", took, "", self.desk)
            if not took:
                self.close_by_operator(rename, "the fixture's name window")
        else:
            self.r.check("the fixture's name window opens", False, "", self.desk)
        # The stage plot's command line selects the rig.
        self.desk.click(*self.at("command line"))
        self.desk.type("1 thru 12")
        self.desk.key("Return")

    def click_and_answer(self, point, wait, what, text=None):
        """Clicks, and answers the box that click opens (if one does within
        wait seconds) once it is checked to be on top: text typed, then Enter."""
        before = [w.id for w in self.desk.windows()]
        self.desk.click(*point)
        box = self.desk.window(r"^corvanta$", wait, exclude=before)
        if box:
            self.box_on_top(box, what)
            self.desk.activate(box)
            if text is not None:
                self.desk.type(text)
            self.desk.key("Return")
        return box

    def group(self):
        line = self.rect(self.layout["command line box"])
        before = self.desk.pixels(line)
        self.desk.click(*self.at("Groups"))
        time.sleep(0.5)
        after = self.desk.pixels(line)
        # The Groups tab starts the group command in the stage plot's command
        # line ("group"); a blinking caret alone changes a few pixels.
        changed = sum(1 for i in range(0, min(len(before), len(after)), 3) if before[i:i + 3] != after[i:i + 3])
        self.r.check("the Groups tab starts the group command in the stage plot's command line", changed >= 40,
                     "%d pixels of the command line changed" % changed, self.desk)
        row = self.rect((5, 148, 600, 60))
        row_before = self.desk.pixels(row)
        self.desk.click(*self.at("+"))
        box = self.desk.window(r"^Please Enter Group Name$", 5)
        if not box:
            raise Gap("the group's name question did not open")
        self.box_on_top(box, "the group's name")
        self.top_bar_clear("the group's name question")
        self.desk.activate(box)
        self.desk.type("Whole Rig")
        self.desk.key("Return")
        self.r.check("the group's name question closes on Enter", self.desk.gone(box, 3), "", self.desk)
        time.sleep(0.5)
        self.r.check("the new group's button shows on the Groups page", self.desk.pixels(row) != row_before, "",
                     self.desk)

    def faders(self):
        self.desk.click(*self.at("Faders"))  # palette window's "Faders"
        time.sleep(0.8)

    def fader(self, role, full):
        self.desk.click(self.frame.x + self.layout[role], self.frame.y + self.layout["Full" if full else "Off"])

    def set_fade(self, seconds):
        """Fade Up through the time keypad, as the operator types it."""
        self.desk.click(*self.at("Fade Up"))
        pad = self.desk.window(r"^Enter Time$", 5)
        if not pad:
            self.r.check("the time keypad opens", False, "", self.desk)
            return
        self.keypad_places.append((pad.x, pad.y))
        self.top_bar_clear("the time keypad opened")
        # The keypad takes the numeric pad's keys, as a calculator's keys.
        self.desk.key("KP_%d" % seconds)
        self.desk.key("KP_Enter")
        closed = self.desk.gone(pad, 1.5)
        self.r.check("focus: the time keypad takes the numeric pad's digits and closes on Enter", closed, "",
                     self.desk)
        if not closed:
            # Its own buttons: Clear, the digit, Enter.
            digit = {1: (18, 96), 2: (54, 96), 3: (89, 96), 4: (18, 68), 5: (54, 68), 6: (89, 68)}[seconds]
            self.desk.click(*pad.at(18, 151))
            self.desk.click(*pad.at(*digit))
            self.desk.click(*pad.at(72, 151))
            if not self.desk.gone(pad, 2):
                self.close_by_operator(pad, "the time keypad")

    def record_cues(self):
        rec = self.at("Rec + Add")  # "Rec + Add"
        self.fader("dimmer", True)
        self.fader("red", True)
        self.wire_is("look 1 (dimmer and red) on universe 1", self.look(255, 255, 0, 0))
        self.set_fade(3)
        self.desk.click(*rec)
        self.fader("green", True)
        self.fader("red", False)
        self.wire_is("look 2 (green) on universe 1", self.look(255, 0, 255, 0))
        self.set_fade(3)
        self.desk.click(*rec)
        self.fader("blue", True)
        self.fader("green", False)
        self.wire_is("look 3 (blue) on universe 1", self.look(255, 0, 0, 255))
        self.set_fade(3)
        self.desk.click(*rec)
        if len(self.keypad_places) > 1:
            same = len(set(self.keypad_places)) == 1
            self.r.check("focus: the time keypad opens at one place", same, "%s" % self.keypad_places)

    def save_as_button(self):
        self.desk.click(*self.at("Save Sequence As Button"))  # "Save Sequence As Button"
        props = self.desk.window(r"^Sequence Properties$", 8)
        if not props:
            raise Gap("the sequence properties did not open")
        self.top_bar_clear("the sequence properties opened")
        self.desk.click(*props.at(175, 276))   # "Manual Start"
        self.desk.park_pointer()
        time.sleep(0.3)
        # Its radio button's circle, left of the caption, against the one of
        # "Auto Start" two rows up, now not chosen: the chosen one shows a
        # plain dot.
        def grey(b, i):
            return (b[i] * 30 + b[i + 1] * 59 + b[i + 2] * 11) // 100
        chosen = self.desk.pixels((props.x + 166, props.y + 266, 18, 19))
        other = self.desk.pixels((props.x + 166, props.y + 226, 18, 19))
        dot = sum(1 for i in range(0, min(len(chosen), len(other)) - 2, 3)
                  if abs(grey(chosen, i) - grey(other, i)) > 100)
        self.r.check("the save dialog's chosen start mode shows its dot", dot >= 6,
                     "%d pixels of its circle stand out" % dot, self.desk)
        self.desk.click(*props.at(160, 373), repeat=3)
        self.desk.key("ctrl+a")
        self.desk.type("Evening")
        self.click_and_answer(props.at(85, 409), 8, "the new page's name", "Evening Page")  # "Save Sequence"
        time.sleep(1)
        # The page asks where the new button goes.
        self.desk.click(*self.at("page"))
        time.sleep(1)
        self.top_bar_clear("the button was placed")

    # ---- 16-bit positions in a movement shape ------------------------------
    def sixteen_bit_circle(self):
        """A circle on the 4 heads from the Joystick page's shape panel, 20 s
        of universe 2 as the wire carries it: read as 16 bits (coarse * 256
        + fine) pan and tilt never step back by 100 or more while their
        coarse level moves one way. A fine byte left at its old value for a
        frame at a coarse step shows as a whole step forward, then back."""
        self.desk.click(*self.mode_button(False))
        time.sleep(1.2)
        self.desk.click(*self.at("command line"))
        self.desk.type("9 thru 12")  # the heads, patched after the 8 pars
        self.desk.key("Return")
        # The Joystick tab is the one after Faders; the tabs of a row stand at
        # one pitch, Groups first and Faders fourth.
        (fx, fy), gx = self.layout["Faders"], self.layout["Groups"][0]
        self.desk.click(self.frame.x + fx + (fx - gx) / 3, self.frame.y + fy)
        time.sleep(1.2)
        self.desk.park_pointer()
        time.sleep(0.3)
        # The shape pictures are traced in pure yellow on black: the row with
        # the most such pixels runs through their middles (the horizontal
        # line's whole width among them), and its first is the circle's left
        # edge, about 9 pixels from its centre.
        x0, y0, w, h = page = self.rect((0, 130, self.frame.w // 2, self.frame.h // 2 - 130))
        data = self.desk.pixels(page)
        rows = {}
        for i in range(0, len(data) - 2, 3):
            if data[i:i + 3] == b"\xff\xff\x00":
                rows.setdefault(i // 3 // w, []).append(i // 3 % w)
        row = max(rows, key=lambda y: len(rows[y]), default=None)
        if row is None or len(rows[row]) < 25:
            raise Gap("the Joystick page's shape pictures were not found on the screen")
        xs = rows[row]
        circle, last = (x0 + min(xs) + 9, y0 + row), x0 + max(xs) - 9
        pitch = (last - circle[0]) / 4

        def channel(k, axis):  # pan 1, tilt 3 of head k's 11 channels; fine follows each
            return 11 * k + (1 if axis == "pan" else 3)
        clicked = time.monotonic()
        self.desk.click(*circle)
        moving = wait_until(lambda: all(len({v for _, v in self.wire.series(1, channel(k, "pan"), clicked)}) >= 3
                                        for k in range(4)), 10, 0.2)
        if not moving:
            raise Gap("the circle picture did not set the heads' pan moving on universe 2")
        since = time.monotonic()
        time.sleep(20)
        counts, worst, crossed, frames = {}, 0, [], 0
        for k in range(4):
            for axis in ("pan", "tilt"):
                c = channel(k, axis)
                coarse = self.wire.series(1, c, since)
                fine = self.wire.series(1, c + 1, since)
                frames = len(coarse)
                values = [(a, a * 256 + b) for (_, a), (_, b) in zip(coarse, fine)]
                n, direction = 0, 0
                for (pc, pv), (cc, v) in zip(values, values[1:]):
                    if cc != pc:
                        step = 1 if cc > pc else -1
                        if step != direction:
                            direction = step  # a new run: the step that turns is no reversal
                            continue
                    if direction and (v - pv) * direction <= -100:
                        n += 1
                        worst = max(worst, (pv - v) * direction)
                counts["%d %s" % (k + 1, axis)] = n
                crossed.append(sum(1 for (a, _), (b, _) in zip(values, values[1:]) if a != b))
        reversals = sum(counts.values())
        # A capture in which the heads hardly moved proves nothing.
        ok = reversals == 0 and frames >= 200 and min(crossed) >= 20
        self.r.check("16-bit positions: a circle on the 4 heads never reverses on the wire", ok,
                     "%d frames in %.0f s, %d reversals of 100 or more (largest %d; by head: %s), "
                     "coarse steps per head and axis %d-%d" %
                     (frames, time.monotonic() - since, reversals, worst,
                      ", ".join("%s %d" % kv for kv in counts.items() if kv[1]) or "none",
                      min(crossed), max(crossed)), self.desk)
        # "None" (after the five pictures) ends the shape; the walk goes on
        # with the Faders page and the whole rig selected, as it was.
        self.desk.click(circle[0] + 5 * pitch + 6, circle[1])
        self.desk.click(*self.at("Faders"))
        self.desk.click(*self.at("command line"))
        self.desk.type("1 thru 12")
        self.desk.key("Return")


    # ---- playing -----------------------------------------------------------
    def dimmer_is(self, on):
        return self.wire.level(0, self.par(1, "dimmer")) == (255 if on else 0)

    def press_button(self, button=1):
        self.desk.click(*self.at("button"), button=button)

    def ensure(self, on):
        """Brings the button to on or off with at most two presses."""
        for _ in range(3):
            if wait_until(lambda: self.dimmer_is(on), 1.5):
                return True
            self.press_button()
        return wait_until(lambda: self.dimmer_is(on), 3)

    def playback_mode(self):
        self.desk.click(*self.mode_button(True))
        time.sleep(1)
        self.top_bar_clear("Playback Mode")
        # A saved button is already running: a press releases it, the next
        # starts it again at its first cue.
        if wait_until(lambda: self.dimmer_is(True), 2):
            self.press_button()
            self.wire_is("a press releases the running button", self.look(0, 0, 0, 0))
        self.press_button()
        self.wire_is("a press plays the button's first cue", self.look(255, 255, 0, 0))
        u2 = wait_until(lambda: all(self.wire.level(1, 5 + 11 * k) == 255 for k in range(4)), 3)
        self.r.check("the look's dimmer reaches the moving heads on universe 2", u2,
                     "" if u2 else "head dimmers %s" % [self.wire.level(1, 5 + 11 * k) for k in range(4)])

    def bind_key(self, key, bump):
        self.press_button(button=3)
        self.desk.key("Down", "Down", "Down", "Down", "Down", "Return")  # "Assign/Delete  Keyboard Shortcut"
        dlg = self.desk.window(r"^Press The Key$", 5)
        if not dlg:
            raise Gap("the keyboard shortcut window did not open")
        self.top_bar_clear("the keyboard shortcut window opened")
        self.desk.key(key)
        if bump:
            self.desk.click(*dlg.at(127, 172))  # "Bump"
        self.click_and_answer(dlg.at(160, 213), 1, "saving the shortcut")  # "Save Keyboard Shortcut"
        if not self.desk.gone(dlg, 3):
            self.close_by_operator(dlg, "the keyboard shortcut window")

    def keys(self):
        # One key per button: the latch key is played first, then the same
        # button gets the bump key.
        if not self.ensure(False):
            raise Gap("the button could not be released before the keys")
        self.bind_key("k", bump=False)
        # The operator clicks the page once, then plays from the keyboard.
        self.desk.click(*self.at("empty page"))
        for i in range(3):
            was = self.dimmer_is(True)
            self.desk.key("k")
            ok = wait_until(lambda: self.dimmer_is(not was), 3)
            self.r.check("focus: latch key press %d turns the button %s" % (i + 1, "off" if was else "on"), ok,
                         "" if ok else "dimmer stays at %s" % self.wire.level(0, 1), self.desk)
        if not self.ensure(False):
            raise Gap("the button could not be released before the bump key")
        self.bind_key("l", bump=True)
        self.desk.click(*self.at("empty page"))
        for hold in (0.4, 1.5):
            t0 = time.monotonic()
            seen = self.desk.hold("l", hold, lambda s: wait_until(lambda: self.dimmer_is(True), s - 0.05, 0.02))
            released = time.monotonic()
            self.r.check("keys: bump key held %.1f s turns the button on" % hold, seen, "", self.desk)
            levels = [v for t, v in self.wire.series(0, self.par(1, "dimmer"), t0) if t < released - 0.05]
            first_on = next((i for i, v in enumerate(levels) if v == 255), None)
            steady = first_on is not None and all(v == 255 for v in levels[first_on:])
            self.r.check("keys: bump key held %.1f s keeps the button on while held" % hold, steady,
                         "" if steady else "dimmer while held: %s" % sorted(set(levels)), self.desk)
            off = wait_until(lambda: self.dimmer_is(False), 3)
            self.r.check("keys: bump key released after %.1f s turns the button off" % hold, off,
                         "" if off else "dimmer stays at %s" % self.wire.level(0, 1), self.desk)
            self.ensure(False)

    def blackout(self):
        if not self.ensure(True):
            raise Gap("the button could not be started for the blackout")
        clicked = time.monotonic()
        self.desk.click(*self.blackout_button())
        # A head is dark with its dimmer (the starter profile's fifth channel,
        # after pan and tilt with their fine channels; 11 channels a head) at
        # zero or its shutter (the sixth) in its "Closed" range.
        heads = [(1, 5 + 11 * k) for k in range(4)]

        def pars_dark():
            return not any(self.wire.latest.get(0, (0, b"1"))[1])

        def heads_dark():
            return all(self.wire.level(u, c) == 0 or (self.wire.level(u, c + 1) or 0) <= 7 for u, c in heads)
        for name, dark in (("universe 1", pars_dark), ("universe 2", heads_dark)):
            ok = wait_until(dark, 5)
            self.r.check("blackout darkens " + name, ok,
                         "after %.1f s" % (time.monotonic() - clicked) if ok else
                         "pars %s, heads %s" % (self.wire.latest.get(0, (0, b""))[1][:12].hex(),
                                                [self.wire.level(*h) for h in heads]), self.desk)
        self.desk.click(*self.blackout_button())
        back = wait_until(lambda: self.dimmer_is(True) and all(self.wire.level(*h) == 255 for h in heads), 3)
        self.r.check("blackout off brings the look back", back, "", self.desk)

    def delete_key(self):
        """The top bar's blackout names Delete as its key: in Playback Mode,
        with the page clicked, Delete darkens the rig and brings it back."""
        if not self.ensure(True):
            raise Gap("the button could not be started for the Delete key")
        self.top_bar_clear("the button's presses")
        self.desk.click(*self.at("empty page"))
        self.desk.key("Delete")
        dark = wait_until(lambda: not any(self.wire.latest.get(0, (0, b"1"))[1]), 3)
        self.r.check("keys: Delete in Playback Mode turns the blackout on", dark,
                     "" if dark else "pars %s" % self.wire.latest.get(0, (0, b""))[1][:12].hex(), self.desk)
        if dark:
            self.desk.key("Delete")
            back = wait_until(lambda: self.dimmer_is(True), 3)
            self.r.check("keys: Delete again turns the blackout off", back, "", self.desk)

    def save(self, name):
        frame_id = self.frame.id
        self.desk.click(*self.top("Save"))
        self.answer_box("the save notice")
        dlg = self.desk.window(r".", 8, exclude=[frame_id])
        if not dlg:
            raise Gap("no file window for the save")
        self.top_bar_clear("the save window opened")
        self.desk.activate(dlg)
        self.desk.key("ctrl+a")
        self.desk.type(name)
        self.desk.key("Return")
        path = os.path.join(self.console.data, "Configurations", name + ".ZCF")
        ok = wait_until(lambda: os.path.exists(path), 10)
        self.r.check("Save writes the show into the data folder", ok, "" if ok else "no " + path, self.desk)
        if self.desk.window(r"^corvanta$", 1):
            self.answer_box("after the save")
        self.title_version("the save's status", r"Version:(\S+) \|\| Show Name")

    PLAYBACK_COLOUR = "srgb(192,64,0)"

    def playback_window_box(self):
        shot = self.desk.shot("playback-window")
        r = subprocess.run(["convert", shot, "-fill", "black", "+opaque", self.PLAYBACK_COLOUR, "-format", "%@",
                            "info:"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=20)
        os.unlink(shot)
        m = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", r.stdout.strip())
        if not m:
            return None
        w, h, x, y = (int(v) for v in m.groups())
        return (x, y, w, h) if w > 200 and h > 100 else None

    def playback_window(self):
        if not self.ensure(True):
            raise Gap("the button could not be started for GO")
        self.desk.click(*self.top("Tools"))
        self.desk.key("Down", "Down", "Down", "Down", "Down", "Right", "Return")  # "Playback Windows" > first
        box = wait_until(self.playback_window_box, 5, 0.3)
        if not box:
            raise Gap("the playback window was not found on the screen")
        covered_ok = self.top_bar_clear("the playback window opened")
        x, y, w, h = box
        start = time.monotonic()
        before = [self.wire.level(0, self.par(1, c)) for c in ("red", "green", "blue")]
        self.desk.click(x + 35, y + 29)  # "GO"

        def last_change(series):
            return max((t for (t, v), (_, p) in zip(series[1:], series[:-1]) if v != p), default=None)

        def settled():
            # The fade has begun and the par has held still for a second since.
            ends = [last_change(self.wire.series(0, self.par(1, c), start)) for c in ("red", "green", "blue")]
            ends = [t for t in ends if t is not None]
            return ends and time.monotonic() - max(ends) > 1.0
        wait_until(settled, 8, 0.1)
        series = self.wire.series(0, self.par(1, "green"), start)
        reds = self.wire.series(0, self.par(1, "red"), start)
        after = [self.wire.level(0, self.par(1, c)) for c in ("red", "green", "blue")]
        moving = sorted({v for _, v in series} | {v for _, v in reds})
        changes = [t for (t, v), (_, p) in zip(series[1:], series[:-1]) if v != p] + \
                  [t for (t, v), (_, p) in zip(reds[1:], reds[:-1]) if v != p]
        took = (max(changes) - min(changes)) if changes else 0
        self.r.check("GO steps to the next cue", after != before, "%s -> %s" % (before, after), self.desk)
        self.r.check("GO fades over the cue's 3 s", 2.2 <= took <= 4.0 and len(moving) >= 6,
                     "levels moved for %.1f s through %d values" % (took, len(moving)), self.desk)
        box = self.arrange_playbacks(box) or box
        x, y, w, h = box
        # Closing as an operator does: Escape, else the close button at the
        # right end of the window's title bar.
        self.desk.click(x + 35, y + 29)  # GO once more: the window takes the keys
        self.desk.key("Escape")
        closed = wait_until(lambda: not self.playback_window_box(), 1.5, 0.3)
        if not closed:
            self.desk.click(x + w - 12, y - 13)
            closed = wait_until(lambda: not self.playback_window_box(), 1.5, 0.3)
        self.r.check("placement: the playback window can be closed by an operator", closed,
                     "" if closed else "neither Escape nor a title bar's close button closes it", self.desk)
        if not closed and not covered_ok:
            # Its own menu, which then opens where the top bar's Tools is.
            self.desk.click(*self.top("Tools"))
            self.desk.key("Up", "Up", "Return")  # "Hide Playback Control"
            if not wait_until(lambda: not self.playback_window_box(), 2, 0.3):
                raise Gap("the playback window stays on the screen")

    def point_of_colour(self, rect, rgb):
        """A point of the rectangle whose pixel has the colour, or None."""
        data = self.desk.pixels(rect)
        x0, y0, w, h = rect
        want = bytes(rgb)
        for i in range(0, len(data) - 2, 3):
            if data[i:i + 3] == want:
                k = i // 3
                return x0 + k % w, y0 + k // w
        return None

    def arrange_playbacks(self, box):
        """The playback window's own menu (a right click on its background) >
        "View" > "Auto Arrange Windows Best Fit", then "... Cascade": they
        lay out the playback windows alone, the top bar stays whole."""
        for name, downs in (("Best Fit", 3), ("Cascade", 2)):
            x, y, w, h = box
            spot = self.point_of_colour((x + 4, y + 4, w - 8, h - 8), (192, 64, 0))
            if not spot:
                self.r.check("arrange: the playback window shows its background", False, "", self.desk)
                return None
            self.desk.click(*spot, button=3)
            self.desk.key("Down", "Right", *(["Down"] * downs), "Return")
            time.sleep(0.8)
            self.top_bar_clear("Auto Arrange Windows " + name)
            moved = wait_until(self.playback_window_box, 3, 0.3)
            self.r.check("arrange: the playback window stays on the screen after " + name, moved, "", self.desk)
            if not moved:
                return None
            box = moved
        return box

    def quit(self):
        frame_id = self.frame.id
        self.desk.park_pointer()
        time.sleep(0.3)
        covered = self.desk.pixels(self.top_row_screen()) != self.top_row
        if covered:
            self.desk.shot("top-bar-covered-at-close")
            self.r.check("Close in the top bar can be reached", False,
                         "the top bar is covered: closing through the window manager", self.desk)
            self.desk.activate(self.frame)
            self.desk.key("alt+F4")
        else:
            self.desk.click(*self.top("Close"))
        end = time.monotonic() + 25
        while self.console.running() and time.monotonic() < end:
            box = next((w for w in self.desk.windows() if w.id != frame_id and w.name == "corvanta"), None)
            if box:
                self.box_on_top(box, "the question on closing")
                self.desk.activate(box)
                self.desk.key("Return")
            time.sleep(0.3)
        self.r.check("Close quits the console", not self.console.running(), "", self.desk)
        if self.console.running():
            self.console.stop()

    def restart(self, show):
        self.start_console()
        if not self.find_frame():
            raise RuntimeError("the console's window did not open again")
        titled = self.title_names(re.escape(show), 10)
        self.r.check("the restart opens the saved show", titled is not None, titled or self.frame.name)
        time.sleep(2)
        self.desk.click(*self.mode_button(True))
        time.sleep(1)
        if wait_until(lambda: self.dimmer_is(True), 3):
            self.press_button()
            wait_until(lambda: self.dimmer_is(False), 4)
        self.press_button()
        self.wire_is("after the restart the button plays again", self.look(255, 255, 0, 0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--console", required=True)
    ap.add_argument("--size", default="1920x1080")
    ap.add_argument("--out", required=True, help="folder for screenshots, logs and the wire on failure")
    ap.add_argument("--display", type=int, default=int(os.environ.get("CORVANTA_OUTSIDE_DISPLAY", "0")),
                    help="X display number (0: a free one from :100 up)")
    ap.add_argument("--keep", action="store_true", help="keep the output folder after a pass")
    ap.add_argument("--stop-after", default="", help="the step after which the walk stops")
    ap.add_argument("--linger", type=float, default=0, help="seconds to leave the desk up at the end")
    ap.add_argument("--mtc-sender", default="", help="the JACK time-code sender (tests/outside/mtc_send)")
    a = ap.parse_args()

    if os.geteuid() != 0:
        print("SKIP: the outside test makes network namespaces and needs root")
        return 77
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xdpyinfo", "import", "convert", "ip"):
        if not shutil.which(tool):
            print("SKIP: %s is missing (tools/deps.sh installs it)" % tool)
            return 77

    width, height = (int(v) for v in a.size.split("x"))
    out = os.path.join(a.out, a.size)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    print("[%s] output in %s" % (a.size, out), flush=True)
    report = Report(out, a.size)
    tag = "%d" % os.getpid()
    con_ns = peer_ns = None
    procs = []
    console = None
    timecode = None
    started = time.monotonic()
    try:
        con_ns, peer_ns = netns_setup(tag)
        listen = subprocess.Popen(["ip", "netns", "exec", peer_ns, sys.executable, "-u",
                                   os.path.join(HERE, "artnet_listen.py")], stdout=subprocess.PIPE, text=True)
        procs.append(listen)
        if shutil.which("tshark"):
            procs.append(subprocess.Popen(["ip", "netns", "exec", peer_ns, "tshark", "-q", "-i", "peer0", "-f",
                                           "udp port 6454", "-w", os.path.join(out, "artnet.pcapng")],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wire = Wire(listen, os.path.join(out, "wire.log"))
        wire.ready.wait(10)
        display, xvfb, wm = start_display(a.display, a.size, out)
        procs += [wm, xvfb]
        desk = Desk(display, width, height, out)

        root = os.path.join(out, "operator")
        data, home = os.path.join(root, "data"), os.path.join(root, "home")
        os.makedirs(data)
        os.makedirs(home)
        # What the operator's network set-up leaves: Art-Net on the console's
        # own address, broadcast on its network.
        with open(os.path.join(data, "zlc.ini"), "w") as f:
            f.write("[ArtNet]\nEnabled=1\nNetworkCard=2.0.0.1\n")
        console = Console(os.path.abspath(a.console), con_ns, data, home, display, out)
        # The time-code sender's JACK server, up before the console looks for MIDI.
        timecode = placing_and_time.TimeCode(a.mtc_sender, out)
        if timecode.start():
            console.extra_env = timecode.env
        ev = Evening(desk, wire, console, report)

        def step(name, fn):
            if stopped:
                return
            if name == a.stop_after:
                stopped.append(name)
            try:
                fn()
            except Gap as g:
                report.check(name + " completes", False, str(g), desk)
            except Exception as e:  # noqa: BLE001 - a broken step is a failure, the walk goes on
                report.check(name + " completes", False, "%s: %s" % (type(e).__name__, e), desk)

        stopped = []
        ev.first_start()
        step("patch 8 RGBW pars on universe 1", lambda: ev.patch(4, 8, False, "8 RGBW pars"))
        step("patch 4 moving heads on universe 2", lambda: ev.patch(1, 4, True, "4 moving heads"))
        step("programming", ev.programming)
        step("screen layout: the programming screen", lambda: screen_layout.programming_screen(ev))
        step("a group", ev.group)
        step("the Faders page", ev.faders)
        step("three cues", ev.record_cues)
        step("save as button", ev.save_as_button)
        step("NEW Playback", lambda: screen_small.new_playback(ev))
        step("16-bit positions in a circle", ev.sixteen_bit_circle)
        step("Playback Mode", ev.playback_mode)
        step("group page: grand master and blackout", lambda: group_page.grand_master_and_blackout(ev))
        step("blackout", ev.blackout)
        step("bump and latch keys", ev.keys)
        step("save", lambda: ev.save("Evening Show"))
        step("playback window", ev.playback_window)
        step("titles: a playback window behind another", lambda: titles.behind_another(ev))
        step("screen layout: Best Fit on the programming screen", lambda: screen_layout.best_fit(ev))
        step("the Delete key", ev.delete_key)
        step("Help and the 3D view", lambda: screen_small.help_and_3d(ev))
        step("quit", ev.quit)
        step("restart", lambda: ev.restart("Evening Show"))
        step("a damaged button", lambda: show_faults_a.damaged_button(ev, "Evening Show"))
        faces = button_faces.Faces(ev)
        step("button faces against the wire", lambda: button_faces.walk(ev, faces))
        step("stacked restart", lambda: button_faces.stacked_restart(ev, faces))
        # New buttons' places, the stage plot's drag and the time-coded row.
        step("a MIDI Time row", lambda: placing_and_time.midi_time_row(ev, timecode))
        step("a new multi button", lambda: placing_and_time.new_multi_button(ev))
        step("a stage plot drag", lambda: placing_and_time.plot_drag(ev))
        desk.shot("end")
        time.sleep(a.linger)
    finally:
        if console:
            console.stop()
        if timecode:
            timecode.stop()
        for p in procs:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        if con_ns:
            netns_teardown(con_ns, peer_ns)

    took = time.monotonic() - started
    return report.finish("screenshots, console output and the wire", out, a.keep, took)


if __name__ == "__main__":
    sys.exit(main())
