#!/usr/bin/env bash
# Whether the console's memory follows time while a show runs. The console
# (bench_soak_console) runs on Xvfb under openbox, all in a network namespace
# of its own with only its loopback interface (so nothing it sends leaves it,
# and nothing else on the machine shares its ports): 20 universes at a 25 ms
# tick sent over Art-Net from 127.0.0.2 to 127.0.0.1, moving heads and RGB
# pars patched over every channel, a fading chase owning them all, and the
# audio trigger panel's beat light blinking at 120 BPM. After a warm-up come
# two phases:
#   quiet: nothing touched;
#   busy:  2 presses a second of the page's buttons through the web remote,
#          8 clients polling its listing twice a second each, and a save of the
#          show every 5 minutes.
# For each phase it prints the slope (a line fitted to samples every 10 s, in
# MB per hour) of the malloc heap in use (mallinfo2, printed by the console
# itself) and of RssAnon (/proc/PID/status), the file descriptors and threads
# at its start and end, universe 1's frames on the wire against the tick's
# count, with the worst interval between two and the gaps over 1.5 ticks, and
# how often the beat light came on. The quiet phase's slope ends before the
# first save, which a save's buffers would otherwise end with a step.
#
#   bench/soak.sh [warm-up minutes (10)] [quiet minutes (30)] [busy minutes (30)] [build folder (build-bench)]
#
# Needs root (a network namespace), Xvfb, openbox and python3, and a build of
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF
#   cmake --build build-bench --target bench_soak_console
# Goal, over 30-minute phases after the 10-minute warm-up: heap in use under
# 0.3 MB/h quiet and under 0.5 MB/h busy, every frame of the tick on the wire
# and no gap over 1.5 ticks, the beat light on at least once a second, and in
# the busy phase the remote's listing of the buttons changed by the presses
# (a run that measures an idle console is no soak). Shorter phases run the same way, but a slope
# fitted over a few minutes carries the allocator's steps (a few hundred KB
# each) and says little below about 2 MB/h.
set -euo pipefail
cd "$(dirname "$0")/.."
warm=${1:-10}
quiet=${2:-30}
busy=${3:-30}
build=${4:-build-bench}
console=$build/bench/bench_soak_console
[ -x "$console" ] || { echo "soak: $console is missing (see the build lines in this script)" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "soak: needs root for its network namespace" >&2; exit 77; }
for t in Xvfb openbox python3 unshare ip; do
  command -v "$t" >/dev/null || { echo "soak: $t is missing" >&2; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inside the namespace: the loopback interface with the console's sending
# address, then the display, the window manager and the measuring script.
unshare -n bash -s "$console" "$work" "$warm" "$quiet" "$busy" <<'OUTER'
set -euo pipefail
console=$1 work=$2 warm=$3 quiet=$4 busy=$5
ip link set lo up
ip addr add 127.0.0.2/8 dev lo 2>/dev/null || true
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "soak: Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1
status=0
python3 - "$console" "$work" "$warm" "$quiet" "$busy" <<'PY' || status=$?
import json, os, random, re, signal, socket, subprocess, sys, threading, time, urllib.request

console, work = sys.argv[1], sys.argv[2]
warm, quiet, busy = (float(a) * 60 for a in sys.argv[3:6])
tick = 0.025
saves_every = 300
total = warm + quiet + busy

# Every ArtDmx frame's arrival, by its universe on the wire.
arrivals = {}
rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
rx.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
rx.bind(("127.0.0.1", 6454))
rx.settimeout(0.5)
stop = threading.Event()
def receive():
    while not stop.is_set():
        try:
            data = rx.recv(1024)
        except socket.timeout:
            continue
        if len(data) >= 18 and data[:8] == b"Art-Net\0" and data[8:10] == b"\x00\x50":
            arrivals.setdefault(data[14] | data[15] << 8, []).append(time.monotonic())
threading.Thread(target=receive, daemon=True).start()

port = 8080
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
out = open(os.path.join(work, "console.log"), "w")
start = time.monotonic()
proc = subprocess.Popen([console, "--data", os.path.join(work, "data"), "--card", "127.0.0.2",
                         "--universes", "20", "--interval", "25", "--seconds", str(int(total + 5)),
                         "--web-port", str(port), "--heap-every", "10",
                         "--save-from", str(int(warm + quiet)), "--save-every", str(saves_every)],
                        env=env, stdout=subprocess.PIPE, stderr=out, text=True)
heap = []  # (monotonic time, bytes in use)
beats = []  # (monotonic time, times the beat light came on so far)
saves_at = []  # monotonic time each save began
lines = []
url = None
def read_console():
    global url
    for line in proc.stdout:
        lines.append(line)
        out.write(line)
        out.flush()
        if line.startswith("remote: ") and url is None:
            url = line.split()[1]
        m = re.match(r"heap: (\S+) (\d+)", line)
        if m:
            heap.append((start + float(m.group(1)), int(m.group(2)) / 1048576.0))
        m = re.match(r"beats: (\S+) (\d+)", line)
        if m:
            beats.append((start + float(m.group(1)), int(m.group(2))))
        m = re.match(r"save: (\S+) .* in (\d+) ms", line)
        if m:
            saves_at.append(start + float(m.group(1)) - int(m.group(2)) / 1000.0)
threading.Thread(target=read_console, daemon=True).start()
for _ in range(600):
    if url or proc.poll() is not None:
        break
    time.sleep(0.1)
if not url:
    out.close()
    sys.exit("soak: the console gave no remote address:\n" + open(os.path.join(work, "console.log")).read())
token = url.split("token=")[1]
base = "http://127.0.0.1:%d/CGI/" % port
def get(path):
    with urllib.request.urlopen(base + path + ("&" if "?" in path else "?") + "token=" + token, timeout=5) as r:
        return json.loads(r.read())
listing = None
for _ in range(100):
    try:
        listing = get("GETDATA.ASP")
        break
    except OSError:
        time.sleep(0.1)
if listing is None:
    sys.exit("soak: the web remote does not answer")
buttons = [(b["sPageID"], b["sButtonID"]) for b in listing["aButtons"] if b["sPageID"].isdigit()]
if not buttons:
    sys.exit("soak: the remote lists no sequence button")

def status(key):
    for line in open("/proc/%d/status" % proc.pid):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0
def fds():
    return len(os.listdir("/proc/%d/fd" % proc.pid))

busy_on = threading.Event()
unanswered = [0]
# The buttons' on states as each answer of the busy phase lists them.
states = []
def poller():
    while not stop.is_set():
        if busy_on.is_set():
            try:
                answer = get("GETDATA.ASP")
                states.append(tuple(b.get("bIsOn") for b in answer.get("aButtons", [])))
            except OSError:
                unanswered[0] += 1
        time.sleep(0.5)
for _ in range(8):
    threading.Thread(target=poller, daemon=True).start()

phases = [("quiet", warm, warm + quiet), ("busy", warm + quiet, total)]
rss = []  # (monotonic time, RssAnon MB)
counts = {}
presses = 0
next_press = 0.0
next_sample = start
while True:
    now = time.monotonic()
    t = now - start
    if t >= total:
        break
    if proc.poll() is not None:
        sys.exit("soak: the console ended after %.0f s (see %s)" % (t, "its log"))
    for name, a, b in phases:
        if name not in counts and t >= a:
            counts[name] = {"fds": fds(), "threads": status("Threads")}
        if name in counts and "fds_end" not in counts[name] and t >= b - 1:
            counts[name].update(fds_end=fds(), threads_end=status("Threads"))
    if t >= warm + quiet:
        busy_on.set()
        if now >= next_press:
            page, button = random.choice(buttons)
            try:
                get("BUTTONCLICK.ASP?PageID=%s&ButtonID=%s&ButtonAction=click" % (page, button))
            except OSError:
                unanswered[0] += 1
            presses += 1
            next_press = now + 0.5
    if now >= next_sample:
        rss.append((now, status("RssAnon") / 1024.0))
        next_sample = now + 10
    time.sleep(0.02)
for name, a, b in phases:
    counts.setdefault(name, {}).setdefault("fds_end", fds())
    counts[name].setdefault("threads_end", status("Threads"))
stop.set()
busy_on.clear()
# The console ends itself a little after the last phase, printing the wire's
# counters.
try:
    proc.wait(120)
except subprocess.TimeoutExpired:
    proc.send_signal(signal.SIGTERM)
    proc.wait(20)
time.sleep(0.5)

def slope(samples, a, b):
    s = [(t, v) for t, v in samples if start + a <= t < start + b]
    if len(s) < 3:
        return float("nan"), 0, 0
    n = len(s)
    mx = sum(t for t, _ in s) / n
    my = sum(v for _, v in s) / n
    den = sum((t - mx) ** 2 for t, _ in s)
    return (sum((t - mx) * (v - my) for t, v in s) / den * 3600 if den else 0.0), s[0][1], s[-1][1]

frames = arrivals[min(arrivals)] if arrivals else []
print("soak: %.0f min warm-up, %.0f min quiet, %.0f min busy; 20 universes at %.0f ms; %d presses, "
      "%d requests unanswered" % (warm / 60, quiet / 60, busy / 60, tick * 1000, presses, unanswered[0]))
saves = [l.strip() for l in lines if l.startswith("save: ")]
print("saves: %d (%s)" % (len(saves), "; ".join(s[6:] for s in saves[:6])))
goals = {"quiet": 0.3, "busy": 0.5}
met = True
changes = sum(1 for x, y in zip(states, states[1:]) if x != y)
for name, a, b in phases:
    # No save inside the quiet phase's fit: the first one ends it.
    end = min([b] + [t - start for t in saves_at if t - start > a]) if name == "quiet" else b
    ih, i0, i1 = slope(heap, a, end)
    rh, r0, r1 = slope(rss, a, end)
    lit = [(t, n) for t, n in beats if start + a <= t < start + b]
    flashes = lit[-1][1] - lit[0][1] if len(lit) >= 2 else 0
    seconds = lit[-1][0] - lit[0][0] if len(lit) >= 2 else 0.0
    beating = seconds > 0 and flashes >= seconds
    fr = [f for f in frames if start + a <= f < start + b]
    gaps = [y - x for x, y in zip(fr, fr[1:])]
    worst = max(gaps, default=0.0)
    long_gaps = sum(1 for g in gaps if g > 1.5 * tick)
    expected = (b - a) / tick
    c = counts.get(name, {})
    pressed = name != "busy" or (presses > 0 and changes > 0)
    ok = ih < goals[name] and long_gaps == 0 and len(fr) >= expected * 0.995 and beating and pressed
    met = met and ok
    print("%-5s heap in use %.1f -> %.1f MB, slope %+.2f MB/h (goal < %.1f); RssAnon %.1f -> %.1f MB, "
          "slope %+.2f MB/h" % (name, i0, i1, ih, goals[name], r0, r1, rh))
    print("      fds %s -> %s, threads %s -> %s; universe 1: %d frames of %.0f ticks, worst interval "
          "%.1f ms, %d gaps over %.1f ms" % (c.get("fds"), c.get("fds_end"), c.get("threads"),
                                              c.get("threads_end"), len(fr), expected, worst * 1000,
                                              long_gaps, 1.5 * tick * 1000))
    print("      beat light on %d times in %.0f s (goal: once a second at least)" % (flashes, seconds))
    if name == "quiet" and end < b:
        print("      slopes fitted up to %.0f s into the phase, before the first save" % (end - a))
    if name == "busy":
        print("      %d presses; the remote's listing changed %d times over %d answers%s" %
              (presses, changes, len(states), "" if pressed else " (the presses changed nothing)"))
wire = [l.strip() for l in lines if l.startswith("frames: ")]
if wire:
    print("wire: " + wire[-1][8:])
print("goal: %s" % ("met" if met else "NOT met"))
if quiet < 1800 or busy < 1800:
    print("note: phases under 30 minutes; a slope below about 2 MB/h is within the allocator's steps")
sys.exit(0 if met else 1)
PY
kill "$wm" "$xvfb" 2>/dev/null || true
wait "$wm" "$xvfb" 2>/dev/null || true
exit $status
OUTER
