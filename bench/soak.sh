#!/usr/bin/env bash
# A long run of the console on a generated show (8 universes at a 25 ms tick,
# Art-Net from 127.0.0.2 to 127.0.0.1, a page of eight 4-step, 512-channel
# sequence buttons), with a button pressed or released through the web
# remote every 2 to 4 seconds and a client polling the listing. It prints the
# growth of the console's anonymous memory in MB per hour (a line fitted
# after a 2-minute warm-up), its open file descriptors at the warm-up's end
# and at the end, and the gaps between Art-Net frames of universe 1 longer
# than 1.5 ticks, with those that came within 50 ms of a press.
#
#   bench/soak.sh [minutes (10)] [build folder (build-bench)]
#
# The build folder needs the console and the show generator:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTA_TESTS=OFF
#   cmake --build build-bench --target corvanta bench_soak_show
# Goal: a slope under 1 MB per hour over 30 minutes, and no gap over 1.5 ticks
# caused by a press. Everything is sent on the loopback interface only.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
build=${2:-build-bench}
for f in "$build/corvanta" "$build/bench/bench_soak_show"; do
  [ -x "$f" ] || { echo "soak: $f is missing (see the build line in this script)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/bench/bench_soak_show" "$work/data" "$port"

python3 - "$build/corvanta" "$work" "$port" "$minutes" <<'PY'
import glob, json, os, random, signal, socket, subprocess, sys, threading, time, urllib.request

console, work, port, minutes = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
tick = 0.025
warmup = min(120.0, minutes * 60 / 4)
run_for = minutes * 60

# The arrival of every ArtDmx frame, by its universe on the wire; the lowest
# one is the show's universe 1.
arrivals = {}
rx = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
rx.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 << 20)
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

env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(work, "config"))
log = open(os.path.join(work, "console.log"), "w")
proc = subprocess.Popen([console, "--data", os.path.join(work, "data")], env=env, stdout=log, stderr=log)

def token():
    for _ in range(300):
        found = glob.glob(os.path.join(work, "config", "**", "webremote-token.secret"), recursive=True)
        if found and open(found[0]).read().strip():
            return open(found[0]).read().strip()
        if proc.poll() is not None:
            sys.exit("soak: the console ended at its start (see its output above)")
        time.sleep(0.1)
    sys.exit("soak: the web remote did not start")
tok = token()
base = "http://127.0.0.1:%d/CGI/" % port

def get(path):
    with urllib.request.urlopen(base + path + ("&" if "?" in path else "?") + "token=" + tok, timeout=5) as r:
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

def poll():
    while not stop.is_set():
        try:
            get("GETDATA.ASP")
        except OSError:
            pass
        time.sleep(1)
threading.Thread(target=poll, daemon=True).start()

def anon_kb():
    for line in open("/proc/%d/status" % proc.pid):
        if line.startswith("RssAnon:"):
            return int(line.split()[1])
    return 0
def fds():
    return len(os.listdir("/proc/%d/fd" % proc.pid))

start = time.monotonic()
presses, samples = [], []
next_press = start + 2
fd_warm = None
while time.monotonic() - start < run_for:
    now = time.monotonic()
    if proc.poll() is not None:
        sys.exit("soak: the console ended after %.0f s" % (now - start))
    if now >= next_press:
        page, button = random.choice(buttons)
        presses.append(time.monotonic())
        try:
            get("BUTTONCLICK.ASP?PageID=%s&ButtonID=%s&ButtonAction=click" % (page, button))
        except OSError as e:
            print("soak: a press was not answered: %s" % e)
        next_press = now + random.uniform(2, 4)
    if now - start >= warmup:
        if fd_warm is None:
            fd_warm = fds()
        if not samples or now - samples[-1][0] >= 5:
            samples.append((now, anon_kb() / 1024.0))
    time.sleep(0.05)
fd_end = fds()
stop.set()
proc.send_signal(signal.SIGTERM)
try:
    proc.wait(10)
except subprocess.TimeoutExpired:
    proc.kill()

frames = arrivals[min(arrivals)] if arrivals else []
slope = 0.0
if len(samples) >= 2:
    n = len(samples)
    mx = sum(t for t, _ in samples) / n
    my = sum(m for _, m in samples) / n
    den = sum((t - mx) ** 2 for t, _ in samples)
    slope = sum((t - mx) * (m - my) for t, m in samples) / den * 3600 if den else 0.0
gaps = [(frames[i - 1], frames[i] - frames[i - 1]) for i in range(1, len(frames))
        if frames[i] - frames[i - 1] > 1.5 * tick and frames[i - 1] >= start + warmup]
near = [g for g in gaps if any(0 <= g[0] - p <= 0.05 or 0 <= p - g[0] <= g[1] for p in presses)]
print("soak: %.1f min, %d presses, %d frames of universe 1" % (minutes, len(presses), len(frames)))
print("anonymous memory: %.1f MB at the warm-up's end, %.1f MB at the end, slope %.2f MB per hour"
      % (samples[0][1] if samples else 0, samples[-1][1] if samples else 0, slope))
print("file descriptors: %s after the warm-up, %d at the end" % (fd_warm, fd_end))
print("Art-Net gaps over %.1f ms: %d (%d within 50 ms of a press); longest %.1f ms"
      % (1.5 * tick * 1000, len(gaps), len(near), max((g[1] for g in gaps), default=0) * 1000))
PY
