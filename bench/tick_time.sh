#!/usr/bin/env bash
# The master tick's time, on the wire: the console (bench_artnet_jitter_console)
# runs in a network namespace on Xvfb with a window manager, tshark captures
# its Art-Net on the veth peer in a second namespace, and the script prints:
#
# 1. Press to wire, at a 25 ms and a 50 ms tick: a button bound to the key K
#    and to MIDI note 60 is pressed 12 times each from a real X key (XTest,
#    as xdotool sends it, on the focused console window), a MIDI note (a JACK
#    client of this script on a JACK server of its own, the console's MIDI
#    input on JACK) and the web remote (BUTTONCLICK over HTTP). The latency
#    of a press runs from the time taken just before it is sent to the first
#    ArtDmx of universe 0 whose channel 1 shows it (the capture's and the
#    script's clocks are the same epoch clock), on the machine as it is and
#    with one busy loop per core. Goal: max <= one tick + 5 ms, and <= two
#    ticks with every core busy, every press seen on the wire. The first key
#    press comes 3 s after the console's window shows, and is printed on its
#    own line too (goal: one tick + 5 ms, on the machine as it is).
# 2. The master tick's rate, counted inside the console, with the 3D view
#    open on a 63-universe rig (2,016 moving heads and RGB pars, a fading
#    chase on every channel) at 25 ms while one busy loop per core runs at
#    normal priority (goal: >= 39 per second), and during four saves of the
#    show (the console's own save, as the top bar's): how long each took,
#    how many ticks ran meanwhile and the longest time between two ticks.
# 3. Frames repeated and lost on that fading show: the wire's own counters,
#    and the ArtDmx of universe 0 whose levels equal the one before.
# 4. The instructions per owned channel-tick of 63 universes of dimmers and
#    of the patched rig (bench_frame_send --instructions: --steady=63,32,40,0,5
#    under callgrind, when valgrind and that program are there). Goals: <= 12
#    and <= 18.
#
#   bench/tick_time.sh BUILD_DIR
#
# Needs root (network namespaces), Xvfb, openbox, xdotool, tshark and python3;
# the MIDI presses need jackd2 (they are left out, and the output says so,
# without it). About three minutes; nothing leaves the namespaces it makes.
set -euo pipefail
BUILD=${1:?usage: tick_time.sh BUILD_DIR}
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
CONSOLE=$BUILD/bench/bench_artnet_jitter_console
[ "$(id -u)" -eq 0 ] || { echo "needs root for network namespaces"; exit 77; }
for t in ip tshark Xvfb openbox xdotool python3; do
  command -v "$t" >/dev/null || { echo "$t missing"; exit 77; }
done
[ -x "$CONSOLE" ] || { echo "build bench_artnet_jitter_console first ($CONSOLE)"; exit 2; }
CONSOLE=$(realpath "$CONSOLE")

# JACK keeps its server registry in /dev/shm, where servers killed elsewhere
# leave entries behind: the server gets a /dev/shm of its own.
if [ -z "${TICK_TIME_PRIVATE_SHM:-}" ] && command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
  export TICK_TIME_PRIVATE_SHM=1
  exec unshare -m bash -c 'mount -t tmpfs tmpfs /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi

CON=tickcon$$
PEER=tickpeer$$
WORK=$(mktemp -d)
DISP=$((200 + $$ % 500))
PIDS=()
cleanup() {
  local left=("${PIDS[@]}" $(ip netns pids "$CON" 2>/dev/null) $(ip netns pids "$PEER" 2>/dev/null))
  for p in "${left[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  for p in "${left[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  ip netns del "$CON" 2>/dev/null || true
  ip netns del "$PEER" 2>/dev/null || true
  [ -n "${TICK_TIME_KEEP:-}" ] && cp -r "$WORK" "$TICK_TIME_KEEP" 2>/dev/null; rm -rf "$WORK"
}
trap cleanup EXIT

cat >"$WORK/presses.py" <<'PYEOF'
# The presses of one run: starts the console on the button show, then presses
# its button from the keyboard, a MIDI note and the web remote, and writes
# each press's source and epoch time (taken just before it is sent).
import ctypes, os, random, subprocess, sys, threading, time, urllib.request, json

console, out, interval, midi = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "yes"
PRESSES = 20
os.makedirs(out, exist_ok=True)
C = ctypes


class Jack:
    """A MIDI device on the JACK server: one output port whose notes go out
    at the server's next cycle."""
    def __init__(self):
        j = C.CDLL("libjack.so.0")
        j.jack_client_open.restype = C.c_void_p
        j.jack_client_open.argtypes = [C.c_char_p, C.c_int, C.POINTER(C.c_int)]
        j.jack_port_register.restype = C.c_void_p
        j.jack_port_register.argtypes = [C.c_void_p, C.c_char_p, C.c_char_p, C.c_ulong, C.c_ulong]
        j.jack_port_get_buffer.restype = C.c_void_p
        j.jack_port_get_buffer.argtypes = [C.c_void_p, C.c_uint32]
        j.jack_midi_clear_buffer.argtypes = [C.c_void_p]
        j.jack_midi_event_write.argtypes = [C.c_void_p, C.c_uint32, C.c_char_p, C.c_size_t]
        self.process_type = C.CFUNCTYPE(C.c_int, C.c_uint32, C.c_void_p)
        j.jack_set_process_callback.argtypes = [C.c_void_p, self.process_type, C.c_void_p]
        j.jack_activate.argtypes = [C.c_void_p]
        j.jack_client_close.argtypes = [C.c_void_p]
        status = C.c_int(0)
        self.client = j.jack_client_open(b"Tick Keys", 1, C.byref(status))  # JackNoStartServer
        if not self.client:
            raise OSError("no JACK server")
        self.port = j.jack_port_register(self.client, b"out", b"8 bit raw midi", 2, 0)  # JackPortIsOutput
        self.queue = []
        self.j = j

        def process(frames, _):
            buf = j.jack_port_get_buffer(self.port, frames)
            j.jack_midi_clear_buffer(buf)
            while self.queue:
                j.jack_midi_event_write(buf, 0, self.queue.pop(0), 3)
            return 0
        self.callback = self.process_type(process)
        j.jack_set_process_callback(self.client, self.callback, None)
        if j.jack_activate(self.client) != 0:
            raise OSError("the JACK client did not start")

    def note(self, on):
        self.queue.append(bytes([0x90, 60, 100]) if on else bytes([0x80, 60, 0]))

    def close(self):
        self.j.jack_client_close(self.client)


class Keys:
    """The X server's test extension, as xdotool's key down and up use it."""
    def __init__(self):
        x, t = C.CDLL("libX11.so.6"), C.CDLL("libXtst.so.6")
        x.XOpenDisplay.restype = C.c_void_p
        x.XOpenDisplay.argtypes = [C.c_char_p]
        x.XStringToKeysym.restype = C.c_ulong
        x.XStringToKeysym.argtypes = [C.c_char_p]
        x.XKeysymToKeycode.restype = C.c_ubyte
        x.XKeysymToKeycode.argtypes = [C.c_void_p, C.c_ulong]
        t.XTestFakeKeyEvent.argtypes = [C.c_void_p, C.c_uint, C.c_int, C.c_ulong]
        x.XFlush.argtypes = [C.c_void_p]
        self.x, self.t = x, t
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise OSError("no X display")
        self.code = x.XKeysymToKeycode(self.display, x.XStringToKeysym(b"k"))

    def key(self, down):
        self.t.XTestFakeKeyEvent(self.display, self.code, 1 if down else 0, 0)
        self.x.XFlush(self.display)


jack = None
if midi:
    try:
        jack = Jack()
    except OSError as e:
        print("note: MIDI: %s; the MIDI presses are left out" % e)
keys = Keys()

seconds = 12 + 3 * PRESSES * 0.5
log = open(os.path.join(out, "console.log"), "w")
proc = subprocess.Popen([console, "--data", os.path.join(out, "data"), "--card", "2.0.0.1", "--universes", "2",
                         "--interval", str(interval), "--seconds", str(int(seconds)), "--web-port", "8080",
                         "--presses"], stdout=subprocess.PIPE, stderr=log, text=True)
# When the console's window shows, for the first key press 3 s after it.
shown = [None]
def watch_window():
    for _ in range(300):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^CorvantaDMX"],
                               capture_output=True, text=True).stdout.strip()
        if found:
            shown[0] = time.time()
            return
        time.sleep(0.01)
watcher = threading.Thread(target=watch_window)
watcher.start()
url = None
lines = []
for line in proc.stdout:
    lines.append(line)
    if line.startswith("remote: "):
        url = line.split()[1]
        break
if not url:
    proc.wait()
    sys.exit("the console printed no remote address:\n" + "".join(lines) + open(log.name).read())
def rest():
    for line in proc.stdout:
        lines.append(line)
reader = threading.Thread(target=rest)
reader.start()
token = url.split("token=")[1]
base = "http://2.0.0.1:8080/CGI/"
def get(path):
    sep = "&" if "?" in path else "?"
    with urllib.request.urlopen(base + path + sep + "token=" + token, timeout=5) as r:
        return r.read()
button = None
for _ in range(100):
    try:
        listing = json.loads(get("GETDATA.ASP"))
        found = [(b["sPageID"], b["sButtonID"]) for b in listing["aButtons"] if b["sPageID"].isdigit()]
        if found:
            button = found[0]
            break
    except OSError:
        pass
    time.sleep(0.1)
if not button:
    proc.kill()
    sys.exit("the web remote lists no button")
time.sleep(1.5)
if jack:
    connected = False
    for _ in range(50):
        listing = subprocess.run(["jack_lsp", "-c", "Tick Keys:out"], capture_output=True, text=True).stdout
        if len(listing.strip().splitlines()) > 1:
            connected = True
            break
        time.sleep(0.1)
    if not connected:
        print("note: MIDI: the console did not open the JACK device; the MIDI presses are left out")
        jack = None
# The console's window takes the keys, as an operator's click would give it.
subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^CorvantaDMX", "windowfocus", "--sync"],
               capture_output=True, timeout=10)
time.sleep(0.5)
watcher.join()
if shown[0] is not None:
    time.sleep(max(0.0, shown[0] + 3.0 - time.time()))

presses = []
def press_key():
    t = time.time()
    keys.key(True)
    time.sleep(0.03)
    keys.key(False)
    return t
def press_note():
    t = time.time()
    jack.note(True)
    time.sleep(0.03)
    jack.note(False)
    return t
def press_remote():
    t = time.time()
    get("BUTTONCLICK.ASP?PageID=%s&ButtonID=%s&ButtonAction=click" % button)
    return t
sources = [("key", press_key)] + ([("MIDI", press_note)] if jack else []) + [("remote", press_remote)]
rng = random.Random(interval)
for name, press in sources:
    for _ in range(PRESSES):
        presses.append((name, press()))
        # Apart by more than a tick and not a whole number of them.
        time.sleep(rng.uniform(0.3, 0.45))
with open(os.path.join(out, "presses.txt"), "w") as f:
    for name, t in presses:
        f.write("%s %.6f\n" % (name, t))
with open(os.path.join(out, "shown.txt"), "w") as f:
    f.write("%.6f\n" % shown[0] if shown[0] is not None else "none\n")
proc.wait()
reader.join()
sys.stdout.write("".join(lines))
if jack:
    jack.close()
if proc.returncode != 0:
    sys.exit("the console ended with %d: %s" % (proc.returncode, open(log.name).read()))
PYEOF

cat >"$WORK/wire.py" <<'PYEOF'
# What reached the wire: the presses' latencies, or the load run's tick rate
# and the frames of universe 0 that repeat the one before.
import os, statistics, sys
sys.path.insert(0, os.environ['BENCH_DIR'])
from artdmx_pcap import artdmx

def spread(values):
    return 'min %.1f  median %.1f  max %.1f ms' % (min(values), statistics.median(values), max(values))

def presses(pcap, press_file, interval, busy):
    frames = [(t, levels) for t, u, levels in artdmx(pcap) if u == 0 and levels]
    rows = [line.split() for line in open(press_file)]
    rows = [(name, float(t)) for name, t in rows]
    goal = 2.0 * interval if busy else interval + 5.0
    shown_file = os.path.join(os.path.dirname(press_file), 'shown.txt')
    shown = open(shown_file).read().strip() if os.path.exists(shown_file) else 'none'
    # The first key press after the start: its own line, against one tick + 5 ms.
    first = next(((i, t) for i, (name, t) in enumerate(rows) if name == 'key'), None)
    if first and not busy:
        i, t = first
        until = rows[i + 1][1] if i + 1 < len(rows) else t + 1.0
        before = [levels[0] for at, levels in frames if at <= t]
        shown_at = ' %.1f s after the window showed' % (t - float(shown)) if shown != 'none' else ''
        at = next((at for at, levels in frames if before and t < at < until and levels[0] != before[-1]), None)
        took = '%.1f ms' % ((at - t) * 1000.0) if at else 'not seen on the wire'
        print('first key press after the start (pressed%s): %s  goal <= %.0f ms: %s' %
              (shown_at, took, interval + 5.0, 'met' if at and (at - t) * 1000.0 <= interval + 5.0 else 'NOT met'))
    for source in dict.fromkeys(name for name, _ in rows):
        taken, missed = [], 0
        for i, (name, t) in enumerate(rows):
            if name != source: continue
            until = rows[i + 1][1] if i + 1 < len(rows) else t + 1.0
            before = [levels[0] for at, levels in frames if at <= t]
            if not before:
                missed += 1
                continue
            shown = next((at for at, levels in frames if t < at < until and levels[0] != before[-1]), None)
            if shown is None:
                missed += 1
            else:
                taken.append((shown - t) * 1000.0)
        line = '%-6s %2d presses: ' % (source, len(taken) + missed)
        line += spread(taken) if taken else 'none reached the wire'
        if missed: line += '  (%d not seen on the wire)' % missed
        met = bool(taken) and not missed and max(taken) <= goal
        print('%s  goal max <= %.0f ms: %s' % (line, goal, 'met' if met else 'NOT met'))

def load(pcap, tick_file, interval, busy_start, busy_end, loops):
    ticks = [float(x) for x in open(tick_file)]
    def rate(a, b):
        inside = [t for t in ticks if a <= t <= b]
        return (len(inside) - 1) / (inside[-1] - inside[0]) if len(inside) > 1 else 0.0
    # The first second is the loops' start; the tick is counted over the rest.
    busy = rate(busy_start + 1.0, busy_end)
    print('tick rate with %d busy loops (one per core): %.2f per second over %.1f s  goal >= 39: %s' %
          (loops, busy, busy_end - busy_start - 1.0, 'met' if busy >= 39 else 'NOT met'))
    print('tick rate after them, quiet: %.2f per second' % rate(busy_end + 0.5, busy_end + 3.5))
    frames = [(t, levels) for t, u, levels in artdmx(pcap) if u == 0]
    if len(frames) < 3:
        sys.exit('too few ArtDmx of universe 0 captured: %d' % len(frames))
    def same(a, b):
        part = [f for f in frames if a <= f[0] <= b]
        return len(part), sum(1 for x, y in zip(part, part[1:]) if x[1] == y[1])
    n, e = same(frames[0][0] + 1.0, frames[-1][0] - 1.0)
    print('universe 0 on the wire: %d frames, %d with the levels of the one before' % (n, e))
    n, e = same(busy_start + 1.0, busy_end)
    print('  of them while every core was busy: %d frames, %d repeated' % (n, e))

if sys.argv[1] == 'presses':
    presses(sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5] == '1')
else:
    load(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), int(sys.argv[7]))
PYEOF

ip netns add "$CON"
ip netns add "$PEER"
ip link add con0 netns "$CON" type veth peer name peer0 netns "$PEER"
ip -n "$CON" addr add 2.0.0.1/8 brd + dev con0
ip -n "$PEER" addr add 2.0.0.2/8 brd + dev peer0
for ns in "$CON" "$PEER"; do ip -n "$ns" link set lo up; done
ip -n "$CON" link set con0 up
ip -n "$PEER" link set peer0 up
inside() { ip netns exec "$CON" env DISPLAY=:$DISP HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" "$@"; }

inside Xvfb :$DISP -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 50); do inside xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
inside openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)

export JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER=corvanta-tick-$$
MIDI=no
# Real-time, as a lighting or audio machine runs it: without it the server's
# and its clients' cycles wait for the busy loops, each late client misses
# cycles (an xrun in jackd.log), and a note written in a missed cycle is lost
# between the two clients before the console can see it.
JACK_RT=realtime
if command -v jackd >/dev/null && command -v jack_wait >/dev/null; then
  inside jackd -R -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >"$WORK/jackd.log" 2>&1 &
  PIDS+=($!)
  if timeout 10 jack_wait -w -t 5 >/dev/null 2>&1; then
    MIDI=yes
  else
    kill "${PIDS[-1]}" 2>/dev/null || true
    JACK_RT="not real-time (refused here)"
    inside jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >"$WORK/jackd.log" 2>&1 &
    PIDS+=($!)
    timeout 10 jack_wait -w -t 5 >/dev/null 2>&1 && MIDI=yes
  fi
fi
[ "$MIDI" = yes ] && echo "MIDI: a JACK server of its own, $JACK_RT; xruns are counted in each run"
[ "$MIDI" = yes ] || echo "MIDI: no JACK server could be started here (jackd2); the MIDI presses are left out"

capture() { # NAME SECONDS: ArtDmx on the peer into NAME.pcap, in the background
  ip netns exec "$PEER" timeout "$2" tshark -q -i peer0 -f 'udp dst port 6454' -F pcap \
    -w "$WORK/$1.pcap" >/dev/null 2>"$WORK/$1.tshark.log" &
  CAPTURE=$!
  PIDS+=($CAPTURE)
  for _ in $(seq 1 50); do grep -q Capturing "$WORK/$1.tshark.log" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
}

# ---- 1. press to wire ----
for interval in 25 50; do
  for busy in 0 1; do
    run=press$interval.$busy
    if [ "$busy" = 1 ]; then
      echo "== press to wire, ${interval} ms tick, one busy loop per core"
    else
      echo "== press to wire, ${interval} ms tick"
    fi
    capture "$run" 60
    BUSY=()
    if [ "$busy" = 1 ]; then
      for _ in $(seq 1 "$(nproc)"); do
        timeout 60 sh -c 'while :; do :; done' &
        BUSY+=($!)
        PIDS+=($!)
      done
    fi
    inside python3 "$WORK/presses.py" "$CONSOLE" "$WORK/$run" "$interval" "$MIDI" \
      >"$WORK/$run.out" 2>&1 || { cat "$WORK/$run.out"; exit 1; }
    for p in "${BUSY[@]}"; do kill "$p" 2>/dev/null || true; done
    sleep 1
    kill -INT "$CAPTURE" 2>/dev/null || true
    wait "$CAPTURE" 2>/dev/null || true
    grep -E '^(ticks|frames|note):' "$WORK/$run.out" || true
    [ "$MIDI" = yes ] && echo "JACK: $(grep -c 'XRun' "$WORK/jackd.log" 2>/dev/null || true) xrun lines in the server's log so far"
    BENCH_DIR=$BENCH_DIR python3 "$WORK/wire.py" presses "$WORK/$run.pcap" "$WORK/$run/presses.txt" "$interval" "$busy"
  done
done

# ---- 2. and 3. the tick's rate on a busy machine and during saves ----
echo "== 63 universes, 3D view, 25 ms tick: every core busy, then saves"
# Other work on the machine shows in every figure: its load is printed.
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
SECONDS_RUN=33
BUSY_FOR=12
capture load $((SECONDS_RUN + 40))
inside "$CONSOLE" --data "$WORK/load" --card 2.0.0.1 --universes 63 --heads --interval 25 --seconds "$SECONDS_RUN" \
  --web-port 8080 --saves 19,22,25,28 --ticks "$WORK/load.ticks" >"$WORK/load.out" 2>&1 &
CONSOLE_PID=$!
PIDS+=($CONSOLE_PID)
# The loops start once the rig is up (the remote's address is printed as the
# console's event loop starts) and end well before the first save.
for _ in $(seq 1 300); do
  grep -q '^remote: ' "$WORK/load.out" && break
  kill -0 "$CONSOLE_PID" 2>/dev/null || break
  sleep 0.1
done
sleep 2
busy_start=$(date +%s.%N)
BUSY=()
for _ in $(seq 1 "$(nproc)"); do
  timeout "$BUSY_FOR" sh -c 'while :; do :; done' &
  BUSY+=($!)
  PIDS+=($!)
done
for p in "${BUSY[@]}"; do wait "$p" 2>/dev/null || true; done
busy_end=$(date +%s.%N)
wait "$CONSOLE_PID" || { echo "the console failed:"; cat "$WORK/load.out"; exit 1; }
sleep 1
kill -INT "$CAPTURE" 2>/dev/null || true
wait "$CAPTURE" 2>/dev/null || true
grep -E '^(ticks|frames|save|engine):' "$WORK/load.out" || true
BENCH_DIR=$BENCH_DIR python3 "$WORK/wire.py" load "$WORK/load.pcap" "$WORK/load.ticks" 25 "$busy_start" "$busy_end" "$(nproc)"

echo "== instructions per owned channel-tick (63 universes, 32 chases five ticks apart)"
FRAME_SEND=$BUILD/bench/bench_frame_send
if ! command -v valgrind >/dev/null; then
  echo "valgrind missing: not counted (apt install valgrind)"
elif [ ! -x "$FRAME_SEND" ]; then
  echo "build bench_frame_send first ($FRAME_SEND): not counted"
else
  "$FRAME_SEND" --instructions 2>&1 | grep -v '^QStandardPaths' || true
fi
