#!/usr/bin/env bash
# Whether the console ends cleanly with the 3D view open: runs
# bench_artnet_jitter_console with the view's rig of heads (--heads) on the
# largest show (63 universes) for a few seconds, RUNS times, each under its
# own Xvfb, and counts the runs that did not end with status 0 (a crash at
# the exit shows as a signal or the sanitizer's report). Art-Net goes to
# 127.0.0.1 only; as root each run has a network namespace of its own, so
# that no other program's Art-Net port or web port is in its way.
#
#   bench/exit_with_3d_view.sh BUILD_DIR [RUNS (default 50)] [SECONDS (default 2)]
#
# Needs xvfb-run. Prints one line per failed run and "exits: N of RUNS clean".
set -uo pipefail
BUILD=${1:?usage: exit_with_3d_view.sh BUILD_DIR [RUNS] [SECONDS]}
RUNS=${2:-50}
SECONDS_RUN=${3:-2}
CONSOLE=$BUILD/bench/bench_artnet_jitter_console
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 77; }
[ -x "$CONSOLE" ] || { echo "build bench_artnet_jitter_console first ($CONSOLE)"; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
clean=0
for run in $(seq 1 "$RUNS"); do
  rm -rf "$WORK/data"
  # A port of its own each run: nothing else on the machine is asked to give one up.
  port=$((20000 + (RANDOM % 20000)))
  run_console=(xvfb-run -a -s "-screen 0 1920x1080x24" "$CONSOLE" --data "$WORK/data" --card 127.0.0.1
    --universes 63 --interval 50 --seconds "$SECONDS_RUN" --heads --web-port "$port")
  if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && command -v ip >/dev/null; then
    unshare --net bash -c 'ip link set lo up && exec "$@"' console "${run_console[@]}" >"$WORK/run.log" 2>&1
  else
    "${run_console[@]}" >"$WORK/run.log" 2>&1
  fi
  status=$?
  if [ "$status" -eq 0 ] && ! grep -q "ERROR: AddressSanitizer\|runtime error:" "$WORK/run.log"; then
    clean=$((clean + 1))
  else
    echo "run $run: status $status"
    grep -v "^QStandardPaths" "$WORK/run.log" | grep -m 8 "ERROR\|SEGV\|signal\|runtime error\|did not\|error" |
      sed 's/^/    /'
  fi
done
echo "exits: $clean of $RUNS clean"
[ "$clean" -eq "$RUNS" ]
