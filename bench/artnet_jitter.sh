#!/usr/bin/env bash
# How evenly universe 0 reaches the wire while the console is busy: the
# console (bench_artnet_jitter_console) runs in a network namespace under
# Xvfb with 20 universes at 25 ms, a fading chase owning every channel, the
# 3D view, Programming Mode and the DMX output monitor open, and 8 web remote
# clients asking for GETDATA.ASP as fast as they can. tshark captures its
# Art-Net on the veth peer in a second namespace; the script prints the
# inter-arrival deviation from the tick (p50, p99, max) of universe 0 and the
# gaps longer than 1.5 ticks (the wire sends each frame as its tick ends, so
# the spacing is the tick's own), then the console's tick count and the wire's
# frames sent, repeated and lost, and the frames of universe 0 whose levels
# equal the one before (the chase fades, so every tick's frame differs).
# It also counts the engine's ticks against the wire's deadlines (the show's
# time is the wire's: one engine tick per deadline, +-1), and times, on the
# wire, the 10 s fades of a second chase on universe 0's channel 512
# (0 -> 250 -> 0; goal: each 10 s +- one tick).
# Goal: p99 <= 0.5 ms, no interval outside 0.5-1.5 ticks.
# Window openings: the 3D view and the DMX monitor are not open from the start
# but opened during the run, with the patch dialog, halfway between two saves
# (goal: at most one deadline repeated on the wire while each opens, from its
# start to 250 ms after its call returned).
#
#   bench/artnet_jitter.sh BUILD_DIR [SECONDS (default 60, at least 20 measured)]
#
# Needs root (network namespaces), xvfb-run, tshark, curl and python3; nothing
# leaves the two namespaces it makes.
set -euo pipefail
BUILD=${1:?usage: artnet_jitter.sh BUILD_DIR [SECONDS]}
SECONDS_RUN=${2:-60}
SLOW_FADE=10
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
CONSOLE=$BUILD/bench/bench_artnet_jitter_console
INTERVAL=25
UNIVERSES=20
CLIENTS=8
[ "$(id -u)" -eq 0 ] || { echo "needs root for network namespaces"; exit 77; }
for t in ip tshark xvfb-run curl python3; do
  command -v "$t" >/dev/null || { echo "$t missing"; exit 77; }
done
[ -x "$CONSOLE" ] || { echo "build bench_artnet_jitter_console first ($CONSOLE)"; exit 2; }

CON=jitcon$$
PEER=jitpeer$$
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local left=("${PIDS[@]}" $(ip netns pids "$CON" 2>/dev/null) $(ip netns pids "$PEER" 2>/dev/null))
  for p in "${left[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  for p in "${left[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  ip netns del "$CON" 2>/dev/null || true
  ip netns del "$PEER" 2>/dev/null || true
  [ -n "${JITTER_KEEP:-}" ] && cp "$WORK"/*.pcap "$JITTER_KEEP" 2>/dev/null; rm -rf "$WORK"
}
trap cleanup EXIT

ip netns add "$CON"
ip netns add "$PEER"
ip link add con0 netns "$CON" type veth peer name peer0 netns "$PEER"
ip -n "$CON" addr add 2.0.0.1/8 brd + dev con0
ip -n "$PEER" addr add 2.0.0.2/8 brd + dev peer0
for ns in "$CON" "$PEER"; do ip -n "$ns" link set lo up; done
ip -n "$CON" link set con0 up
ip -n "$PEER" link set peer0 up

run() { # NAME BUSY(0/1)
  local name=$1 busy=$2
  echo "== ${name}: ${UNIVERSES} universes, ${INTERVAL} ms tick, Programming Mode, ${CLIENTS} remote pollers; 3D view, patch dialog, DMX monitor opened during the run"
  echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
  # The capture runs a little longer than the console, so it sees it all.
  ip netns exec "$PEER" timeout $((SECONDS_RUN + 8)) tshark -q -i peer0 -f 'udp dst port 6454' -F pcap \
    -w "$WORK/$name.pcap" >/dev/null 2>"$WORK/$name.tshark.log" &
  local capture=$!
  PIDS+=($capture)
  sleep 2
  # Twenty saves, spread over the measured part of the run.
  local saves
  saves=$(python3 -c "import sys; s=int(sys.argv[1]); print(','.join('%.2f' % (2.0 + i * (s - 4.0) / 20) for i in range(20)))" "$SECONDS_RUN")
  # --- window openings: the 3D view, the patch dialog, the DMX monitor ---
  local opens
  opens=$(python3 -c "import sys; s=int(sys.argv[1]); print(','.join('%.2f' % (2.0 + (i + 0.5) * (s - 4.0) / 20) for i in (1, 2, 3)))" "$SECONDS_RUN")
  # --- end of window openings ---
  ip netns exec "$CON" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$CONSOLE" --data "$WORK/$name.data" --card 2.0.0.1 --universes "$UNIVERSES" --interval "$INTERVAL" \
    --seconds "$SECONDS_RUN" --web-port 8080 --saves "$saves" --slow-fade "$SLOW_FADE" \
    --open-at "$opens" >"$WORK/$name.log" 2>&1 &
  local console=$!
  PIDS+=($console)
  local url=
  for i in $(seq 1 100); do
    url=$(sed -n 's/^remote: \(http[^ ]*\)$/\1/p' "$WORK/$name.log" | head -1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "the console printed no remote address:"; cat "$WORK/$name.log"; exit 1; }
  local token=${url##*token=}
  for c in $(seq 1 "$CLIENTS"); do
    ip netns exec "$CON" bash -c "end=\$((SECONDS + $SECONDS_RUN)); while [ \$SECONDS -lt \$end ]; do
        curl -s -o /dev/null --max-time 2 'http://2.0.0.1:8080/CGI/GETDATA.ASP?token=$token' || sleep 0.01; done" &
    PIDS+=($!)
  done
  if [ "$busy" = 1 ]; then
    for _ in $(seq 1 "$(nproc)"); do
      timeout "$SECONDS_RUN" sh -c 'while :; do :; done' &
      PIDS+=($!)
    done
  fi
  wait "$console" || { echo "the console failed:"; cat "$WORK/$name.log"; exit 1; }
  sleep 1
  kill "$capture" 2>/dev/null || true
  wait "$capture" 2>/dev/null || true
  grep -E '^(ticks|frames|engine|reach):' "$WORK/$name.log" || true
  # A save that held the tick too long, with when in it the gap began.
  grep -E '^save: .*NOT met' "$WORK/$name.log" || true
  BENCH_DIR=$BENCH_DIR python3 - "$WORK/$name.pcap" "$INTERVAL" "$WORK/$name.log" "$SLOW_FADE" <<'PYEOF'
import os, re, sys
sys.path.insert(0, os.environ['BENCH_DIR'])
from artdmx_pcap import artdmx
path, interval, log = sys.argv[1], float(sys.argv[2]), open(sys.argv[3]).read()
slow_fade = float(sys.argv[4])
# ArtDmx of port-address 0: the console's first universe.
first = [(t, levels) for t, u, levels in artdmx(path) if u == 0]
# The slow chase on channel 512 (0 -> 250 -> 0): its edges' crossings of the
# middle level, interpolated between the frames either side. A repeated
# frame is stale (its tick came late), so only the first frame of each level
# counts: the fade's timing is seen through the late ticks, whose steps the
# engine made up.
mid = 125.0
fresh = []
for t, l in first:
    if len(l) < 512: continue
    v = l[511]
    if not fresh or fresh[-1][1] != v: fresh.append((t, v))
cross = []
for (t1, v1), (t2, v2) in zip(fresh, fresh[1:]):
    if (v1 < mid <= v2) or (v1 > mid >= v2):
        cross.append(t1 + (mid - v1) / (v2 - v1) * (t2 - t1))
# A rising and a falling edge meet the middle at levels one apart (the
# output is truncated), so each fade is timed as half of the span between
# two edges of the same direction: two fades, free of that offset.
fades = [(b - a) * 500.0 for a, b in zip(cross, cross[2:])]
times = [t for t, _ in first]
levels = [l for _, l in first]
if len(times) < 3:
    sys.exit('too few ArtDmx of universe 0 captured: %d' % len(times))
# The first and last second hold the start-up and the end.
t0, t1 = times[0] + 1.0, times[-1] - 1.0
levels = [l for t, l in zip(times, levels) if t0 <= t <= t1]
times = [t for t in times if t0 <= t <= t1]
gaps = [(b - a) * 1000.0 for a, b in zip(times, times[1:])]
dev = sorted(abs(g - interval) for g in gaps)
def pct(p): return dev[min(len(dev) - 1, int(p / 100.0 * len(dev)))]
span = times[-1] - times[0]
outside = sum(1 for g in gaps if g < 0.5 * interval or g > 1.5 * interval)
print('universe 0: %d frames over %.1f s (%.1f per second), tick %.0f ms' %
      (len(times), span, len(times) / span if span else 0, interval))
print('inter-arrival deviation: p50 %.3f ms  p99 %.3f ms  max %.3f ms' % (pct(50), pct(99), dev[-1]))
print('intervals outside 0.5-1.5 ticks: %d (shortest %.3f ms, longest %.3f ms)' % (outside, min(gaps), max(gaps)))
print('universe 0 frames with the levels of the one before: %d' %
      sum(1 for a, b in zip(levels, levels[1:]) if a == b))
m = re.search(r'^frames: sent (\d+) repeated (\d+) lost (\d+); ticks late (\d+)', log, re.M)
lost = repeated = late = None
if m:
    repeated, lost, late = int(m.group(2)), int(m.group(3)), int(m.group(4))
saves = re.findall(r'^save: (\S+ written|written) .*longest tick gap ([\d.]+) ms', log, re.M)
held = [float(g) for _, g in saves]
written = sum(1 for w, _ in saves if w == 'written')
print('saves: %d of %d written, longest tick gap %.1f ms' % (written, len(saves), max(held) if held else 0))
print('goal: p99 <= 0.5 ms and no interval outside 0.5-1.5 ticks: %s' %
      ('met' if pct(99) <= 0.5 and outside == 0 else 'NOT met'))
print('goal: no frame lost, repeats only for late ticks: %s' %
      ('met' if lost == 0 and repeated is not None and repeated <= late else 'NOT met'))
print('goal: 20 saves, none holding a tick over 1.5 intervals (%.1f ms): %s' %
      (1.5 * interval, 'met' if written == 20 and held and max(held) <= 1.5 * interval else 'NOT met'))
if fades:
    print('%.0f s fades on the wire (channel 512): %s ms' % (slow_fade, ' '.join('%.1f' % f for f in fades)))
    worst = max(abs(f - slow_fade * 1000.0) for f in fades)
    print('goal: each %.0f s +- one tick (%.0f ms): %s (worst off by %.1f ms)' %
          (slow_fade, interval, 'met' if worst <= interval + 1.0 else 'NOT met', worst))
else:
    print('goal: each %.0f s +- one tick: NOT met (no whole fade captured)' % slow_fade)
m = re.search(r'^engine: .* goal equal \+-1: (met|NOT met)', log, re.M)
print('goal: engine ticks equal the wire\'s deadlines +-1: %s' % (m.group(1) if m else 'NOT met'))
# --- window openings: the frames of universe 0 the wire repeated while each
# opening ran and in the 250 ms after its call returned (its first paint comes
# then), and the most in a row (the console prints when it began and how long
# the call took) ---
all0 = [(t, l) for t, u, l in artdmx(path) if u == 0]
opened = re.findall(r'^open: (.+?) at ([\d.]+): the call ([\d.]+) ms(.*)$', log, re.M)
worst_open = None
for what, at, call, rest in opened:
    at = float(at)
    seen = [l for t, l in all0 if at - interval / 1000.0 <= t <= at + float(call) / 1000.0 + 0.25]
    rep = run = longest = 0
    for a, b in zip(seen, seen[1:]):
        run = run + 1 if a == b else 0
        rep += a == b
        longest = max(longest, run)
    worst_open = rep if worst_open is None else max(worst_open, rep)
    print('open %s: the call %s ms%s; on the wire %d frames repeated meanwhile (%d in a row)' %
          (what, call, rest, rep, longest))
print('goal: at most one deadline repeated as the 3D view, the patch dialog and the DMX monitor open: %s' %
      ('met' if len(opened) == 3 and worst_open is not None and worst_open <= 1 else 'NOT met'))
# --- end of window openings ---
if span < 20: print('note: less than 20 s measured; give more SECONDS')
PYEOF
}

run quiet 0
run busy 1
