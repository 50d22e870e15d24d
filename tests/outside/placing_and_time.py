"""What a new button, a stage plot drag and a time-coded schedule row do on
the screen, checked from outside as the operator meets them:

- a new multi button asks to be placed ("Click Screen To Automatically
  Place ..." flashes along the button screen) and a click on the page puts
  it away from the new-button spot;
- one icon dragged down the stage plot moves alone: the icons keep their
  size;
- a "MIDI Time" row fires its button when a JACK time-code sender's code
  reaches the row's Start (within one frame), with the sender's input ticked
  under the scheduler's "Exit" button.

Each check takes the walk's Evening (its desk, wire, console and report).
The time code needs a JACK server the console was started against
(TimeCode.start before the console's first start)."""
import os
import re
import shutil
import struct
import subprocess
import time

# The new-button area flashes between these two greys while a button waits.
FLASH_DARK = b"\x30\x30\x30"


def _wait(pred, deadline, poll=0.1):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        v = pred()
        if v:
            return v
        time.sleep(poll)
    return pred()


def _flashing_band(ev, shots=12, enough=20000):
    """How many pixels of the screen go from the dark grey of the flashing
    new-button area to another colour and back: the band along the button
    screen while a new button waits for its place. A grab of a loaded
    machine's screen can take as long as a flash, so it looks until it has
    seen one (or has taken all its shots)."""
    counts = []
    for _ in range(shots):
        counts.append(ev.desk.pixels((0, 0, ev.desk.width, ev.desk.height)).count(FLASH_DARK))
        if max(counts) - min(counts) >= enough:
            break
        time.sleep(0.13 + 0.07 * (len(counts) % 3))
    return max(counts) - min(counts)


def _page_settings(ev):
    path = os.path.join(ev.console.data, "Sequences", "Evening Show", "Evening Page", "pageSetting.ini")
    try:
        with open(path, encoding="latin-1") as f:
            return f.read()
    except OSError:
        return ""


def _place_of(ev, button):
    """(x, y) of the button in its page's settings, None when not there."""
    text = _page_settings(ev)
    m = re.search(r"^\[%s\]\s*$(.*?)(?=^\[|\Z)" % re.escape(button), text, re.M | re.S)
    if not m:
        return None
    keys = dict(re.findall(r"^(\w+)=(.*)$", m.group(1), re.M))
    return keys.get("x"), keys.get("y")


def new_multi_button(ev):
    """The running button saved as a multi button with the wizard: the
    placement prompt flashes, and a click on the page places the new button
    away from the spot where new buttons wait."""
    if not ev.ensure(True):
        raise RuntimeError("the button could not be started for the multi button")
    # "Sequence Wizzard" takes the programming mode button's place in Playback Mode.
    ev.desk.click(ev.frame.x + ev.frame.w // 2 + 83, ev.frame.y + 52)
    task = ev.desk.window(r"^Task$", 8)
    if not task:
        raise RuntimeError("the button wizard did not open")
    ev.desk.activate(task)
    ev.desk.key("Down", "Tab", "space")  # "Multi Button", "Start"
    wizard = ev.desk.window(r"^Multi Button Wizard$", 8)
    if not wizard:
        raise RuntimeError("the multi button wizard did not open")
    ev.desk.activate(wizard)
    ev.desk.key("ctrl+a")
    ev.desk.type("Walk Multi")
    ev.desk.key("Tab", "space")  # "Save"
    ev.desk.gone(wizard, 5)
    saved = _wait(lambda: _place_of(ev, "Walk Multi"), 5)
    ev.r.check("new multi button: saved on the page", saved is not None, "", ev.desk)
    ev.desk.park_pointer()
    band = _flashing_band(ev)
    ev.r.check("new multi button: the placement prompt flashes", band > 20000,
               "%d pixels flash" % band, ev.desk)
    ev.desk.click(*ev.at("empty page"))
    time.sleep(1)
    placed = _place_of(ev, "Walk Multi")
    ev.r.check("new multi button: a click on the page places it", placed is not None and placed != saved,
               "at %s, waiting at %s" % (placed, saved), ev.desk)
    ev.desk.park_pointer()
    band = _flashing_band(ev)
    ev.r.check("new multi button: placed, the prompt stops", band < 5000, "%d pixels flash" % band, ev.desk)


def _label_width(ev, rect):
    """The longest row of pure white in the rectangle: an icon's name label."""
    x, y, w, h = rect
    px = ev.desk.pixels(rect)
    best = 0
    for row in range(h):
        line = px[row * w * 3:(row + 1) * w * 3]
        run = 0
        for i in range(0, len(line) - 2, 3):
            run = run + 1 if line[i:i + 3] == b"\xff\xff\xff" else 0
            best = max(best, run)
    return best


def _drawn(ev, rect):
    """Pixels of the rectangle not in the plot's dark grey background."""
    px = ev.desk.pixels(rect)
    return sum(1 for i in range(0, len(px) - 2, 3) if px[i:i + 3] != b"\x40\x40\x40")


def plot_drag(ev):
    """In the programming screen fixture 1 is dragged down past the stage
    plot's bottom edge: the plot's places shrink to bring it back into the
    window, and the icons keep their size (their name labels as wide as
    before)."""
    ev.desk.click(*ev.mode_button(False))
    time.sleep(1.5)
    w, h = ev.frame.w, ev.frame.h
    bottom = ev.frame.y + 75 + h // 2  # the plot takes half the screen's height below the top bar
    # Above the command line, which sits centred at the plot's bottom.
    labels = (ev.frame.x + w // 2 + 2, ev.frame.y + 75, w // 2 - 14, bottom - 60 - (ev.frame.y + 75))
    x, y = ev.at("fixture 1")
    x, y = x + 10, y + 5  # the icon's picture
    ev.desk.park_pointer()
    time.sleep(0.5)
    before = _label_width(ev, labels)
    low = (ev.frame.x + w // 2 + 2, bottom - 150, 200, 140)
    empty = _drawn(ev, low)
    d = ev.desk
    d.click(x, y)  # fixture 1 alone selected: the drag moves it
    time.sleep(0.5)
    d.xdo("mousemove", str(x), str(y))
    d.xdo("mousedown", "1")
    time.sleep(0.8)  # a drag starts after five ticks of the plot's timer
    to = bottom + 80
    for k in range(1, 11):
        d.xdo("mousemove", str(x), str(y + (to - y) * k // 10))
        time.sleep(0.05)
    time.sleep(0.2)
    d.xdo("mouseup", "1")
    ev.desk.park_pointer()
    time.sleep(1)
    after, landed = _label_width(ev, labels), _drawn(ev, low)
    ev.r.check("stage plot drag: past the bottom, the places shrink it back into view", landed > empty + 1500,
               "%d pixels drawn near the bottom, %d before" % (landed, empty), ev.desk)
    ev.r.check("stage plot drag: the icons keep their size", before > 20 and abs(after - before) <= 2,
               "name labels %d pixels wide before, %d after" % (before, after), ev.desk)


# ---- MIDI time code -------------------------------------------------------

def _schedule_record(fields, count):
    widths = (25, 255, 25, 13, 13, 15, 10)
    out = b""
    for text, width in zip(fields, widths):
        out += text.encode("cp1252")[:width].ljust(width, b" ")
    return out + struct.pack("<h", count)


class TimeCode:
    """A JACK server of the walk's own and the time-code sender on it."""

    def __init__(self, sender, out):
        self.sender_exe, self.out = sender, out
        self.server = "corvanta-walk-%d" % os.getpid()
        self.env = {"JACK_DEFAULT_SERVER": self.server, "JACK_NO_AUDIO_RESERVATION": "1"}
        self.jackd = self.sender = None
        self.codes = []  # (monotonic, "hh:mm:ss:ff")
        self.why = ""

    def start(self):
        if not self.sender_exe or not os.path.exists(self.sender_exe):
            self.why = "no time-code sender was built"
            return False
        if not shutil.which("jackd"):
            self.why = "jackd is missing (Debian package jackd2)"
            return False
        env = dict(os.environ, **self.env)
        self.jackd = subprocess.Popen(["jackd", "--no-realtime", "-n", self.server, "-d", "dummy", "-r", "48000",
                                       "-p", "256"], env=env, stdout=open(os.path.join(self.out, "jackd.log"), "w"),
                                      stderr=subprocess.STDOUT)
        time.sleep(1.5)
        # Real time up to 07:24, then a code every half second around the Start.
        self.sender = subprocess.Popen([self.sender_exe, "MTC Sender", "0:199:0.04", "200:206:0.5"], env=env,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = self.sender.stdout.readline().strip()
        if ready != "ready":
            self.why = "the sender did not reach the JACK server (%r)" % ready
            self.stop()
            return False
        return True

    def run(self):
        self.sender.stdin.write("go\n")
        self.sender.stdin.flush()
        for line in self.sender.stdout:
            line = line.strip()
            if line == "done":
                break
            t, code = line.split()
            self.codes.append((float(t), code))

    def code_at(self, t):
        """The last code sent whole before t."""
        last = None
        for when, code in self.codes:
            if when <= t:
                last = code
        return last

    def stop(self):
        for p in (self.sender, self.jackd):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


def midi_time_row(ev, tc):
    """A schedule of one "MIDI Time" row at 00:00:08.00 that plays the
    evening's button, opened and given the sender's input under the
    scheduler's "Exit" button, the schedule not started: the stage stays dark
    while the code runs up to 8 seconds and lights at code 00:00:08:00
    (within a frame either way)."""
    if not tc.jackd:
        ev.r.check("MIDI Time row: a JACK time-code sender runs", False, tc.why)
        return
    if not ev.ensure(False):
        raise RuntimeError("the button could not be released before the time-coded row")
    path = os.path.join(ev.console.data, "MidiTime.ZSC")
    with open(path, "wb") as f:
        f.write(_schedule_record(("Sequence Button", "Evening Show\\Evening Page\\Evening.ZSQ", "MIDI Time",
                                  "00:00:08.00", "", "", ""), 1))
    ev.desk.click(*ev.top("Tools"))
    ev.desk.key("Down", "Down", "Down", "Down", "Right", "Down", "Return")  # "Advanced Tools" > scheduler
    sched = ev.desk.window(r"^Scheduler$", 8)
    if not sched:
        raise RuntimeError("the scheduler did not open")
    exit_button = (sched.x + sched.w - 186, sched.y + 94)

    def menu(*keys):
        ev.desk.click(*exit_button)
        time.sleep(0.6)
        ev.desk.key(*keys)

    before = [w.id for w in ev.desk.windows()]
    menu("Down", "Return")  # "Open Schedule"
    box = ev.desk.window(r"^Open Schedule File$", 8, exclude=before)
    if not box:
        raise RuntimeError("the Exit button's menu did not open the schedule")
    ev.desk.activate(box)
    ev.desk.key("ctrl+a")
    ev.desk.type(path)
    ev.desk.key("Return")
    ev.desk.gone(box, 5)
    menu("Down", "Down", "Down", "Down", "Right", "Return")  # "Midi TimeCode Enabled" > the sender
    time.sleep(0.5)
    ev.desk.park_pointer()
    since = time.monotonic()
    tc.run()
    time.sleep(1)
    series = ev.wire.series(0, ev.par(1, "dimmer"), since)
    lit = next((t for t, v in series if v > 0), None)
    code = tc.code_at(lit) if lit is not None else None
    ok = code in ("00:00:07:24", "00:00:08:00", "00:00:08:01")
    ev.r.check("MIDI Time row: fires its button at code 00:00:08:00 (one frame either way)", ok,
               "lit at code %s" % code if lit is not None else "the stage stayed dark through 00:00:08:06",
               ev.desk)
    menu("Down", "Down", "Down", "Down", "Right", "Return")  # the ticked input again: dropped
    time.sleep(0.5)
    menu("Down", "Down", "Down", "Return")  # "Exit Scheduler"
    ev.desk.gone(sched, 5)
