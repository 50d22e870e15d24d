#!/usr/bin/python3
"""Dual view on a desk of two monitors, driven and read from outside.

One X screen of 3840x1080 under openbox holds two RandR monitors side by
side, as a graphics card with two outputs gives them. The console starts
with "Enable Dual Monitor View" on and lays itself over both; the run reads
where its frame lies and what each monitor shows: the frame from the first
monitor's left edge to the second's right, the first monitor showing the
programming windows (not the bare black desktop), the second the button
screen and the effect panels, and the top bar's "View 1" button clear of
"Sequence Wizzard"."""
import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from evening import TOP_ROW_RECT, Desk, Report, run, start_display, wait_until  # noqa: E402

MONITOR = (1920, 1080)
SCREEN = "%dx%d" % (2 * MONITOR[0], MONITOR[1])
# "View 1" on the top bar: half the first monitor's width from the bar's
# left, on the command row, in pixels from the frame's client origin.
VIEW_ONE = (MONITOR[0] // 2, TOP_ROW_RECT[1], 60, TOP_ROW_RECT[3])


def two_monitors(desk):
    """Splits the one screen into two RandR monitors, left and right."""
    w, h = MONITOR
    run(["xrandr", "--setmonitor", "corvanta-left", "%d/508x%d/286+0+0" % (w, h), "screen"], env=desk.env)
    run(["xrandr", "--setmonitor", "corvanta-right", "%d/508x%d/286+%d+0" % (w, h, w), "none"], env=desk.env)
    listed = run(["xrandr", "--listmonitors"], env=desk.env)
    return "corvanta-left" in listed and "corvanta-right" in listed


def rows(desk, rect):
    x, y, w, h = rect
    data = desk.pixels(rect)
    return [[tuple(data[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(h)]


def lit_share(desk, rect, step=8):
    """The share of a sample of the rectangle's pixels that is not near
    black: a monitor the console does not reach shows the bare desktop."""
    x, y, w, h = rect
    px = [p for row in rows(desk, rect)[::step] for p in row[::step]]
    return sum(1 for p in px if max(p) > 40) / max(1, len(px))


def check_dual_view(desk, report, frame):
    w, h = MONITOR
    report.check("dual view: the frame starts at the first monitor's left edge", abs(frame.x) <= 8,
                 "frame %r" % frame, desk)
    report.check("dual view: the frame reaches the second monitor's right edge",
                 abs(frame.x + frame.w - 2 * w) <= 8, "frame %r" % frame, desk)
    report.check("dual view: the frame lies on the screen",
                 frame.x >= -8 and frame.x + frame.w <= 2 * w + 8 and frame.y + frame.h <= h + 8,
                 "frame %r" % frame, desk)
    # Below the top bar, which lies on both.
    band = 120
    left = lit_share(desk, (0, band, w, h - band - 8))
    right = lit_share(desk, (w, band, w, h - band - 8))
    report.check("dual view: the first monitor shows the console", left > 0.05, "%.3f lit" % left, desk)
    report.check("dual view: the second monitor shows the console", right > 0.05, "%.3f lit" % right, desk)
    # "View 1" keeps its face, blue while chosen and light grey otherwise,
    # where the wizard's is dark grey.
    vx, vy, vw, vh = VIEW_ONE
    view = rows(desk, (frame.x + vx + 4, frame.y + vy + 4, vw, vh - 8))
    face = sum(1 for r in view for p in r if min(p) >= 150 or (p[2] >= 150 and max(p[0], p[1]) < 100))
    share = face / max(1, vw * (vh - 8))
    report.check("dual view: \"View 1\" lies uncovered on the top bar", share > 0.5,
                 "%.2f of its face blue or light" % share, desk)
    # The live effect panels lie on the second monitor, off the console
    # strip along the first monitor's foot: there the strip's own dark
    # grey buttons show, not the fog panel's red and yellow.
    strip = rows(desk, (0, h - 200, w, 190))
    loud = sum(1 for r in strip[::4] for p in r[::4] if p[0] > 180 and p[2] < 80)
    report.check("dual view: no fog panel over the console strip", loud < 40, "%d red or yellow samples" % loud,
                 desk)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--console", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--display", type=int, default=int(os.environ.get("CORVANTA_OUTSIDE_DISPLAY", "0")))
    ap.add_argument("--keep", action="store_true")
    a = ap.parse_args()
    for tool in ("Xvfb", "openbox", "xrandr", "xdotool", "xprop", "xwininfo", "import", "convert"):
        if not shutil.which(tool):
            print("SKIP: %s is missing (tools/deps.sh installs it)" % tool)
            return 77
    out = os.path.join(a.out, "dual-" + SCREEN)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    report = Report(out, SCREEN)
    procs = []
    console = None
    try:
        display, xvfb, wm = start_display(a.display, SCREEN, out)
        procs += [wm, xvfb]
        desk = Desk(display, 2 * MONITOR[0], MONITOR[1], out)
        if not report.check("dual view: the X screen holds two monitors", two_monitors(desk)):
            return 1
        data, home = os.path.join(out, "data"), os.path.join(out, "home")
        os.makedirs(data)
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        with open(os.path.join(data, "zlc.ini"), "w") as f:
            f.write("[DualView]\nEnabled=True\n")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_CONFIG_HOME": os.path.join(home, ".config"), "XDG_RUNTIME_DIR": os.path.join(home, "run"),
               "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "ASAN_OPTIONS": "detect_leaks=0", "LANG": "C.UTF-8"}
        console = subprocess.Popen([os.path.abspath(a.console), "--data", data], env=env,
                                   stdout=open(os.path.join(out, "console.log"), "w"), stderr=subprocess.STDOUT,
                                   start_new_session=True)
        frame = desk.window(r"^CorvantaDMX", 90)
        if not report.check("dual view: the console opens", frame is not None, "", desk):
            return 1
        # The window manager places the frame after the console asks for its
        # place; the frame is read once it has kept one place for a while.
        last = [None]

        def settled():
            f = desk.window(r"^CorvantaDMX", 5)
            now = f and (f.x, f.y, f.w, f.h)
            same = now == last[0]
            last[0] = now
            return f if same else None

        time.sleep(3)
        frame = wait_until(settled, 30, 1.5) or desk.window(r"^CorvantaDMX", 5)
        desk.park_pointer()
        time.sleep(1)
        desk.shot("dual-view")
        check_dual_view(desk, report, frame)
    finally:
        if console and console.poll() is None:
            os.killpg(console.pid, 15)
            try:
                console.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(console.pid, 9)
                console.wait(5)
        for p in procs:
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
    return report.finish("screenshots and the console's output", out, a.keep)

if __name__ == "__main__":
    sys.exit(main())
