#!/usr/bin/env bash
# Runs every test program of a build once, whole, with its tests in a random
# order, so that a test that relies on what another left behind shows up.
# The programs are the ones the build registers with CTest, each run with the
# wrapper and environment CTest gives it (the OpenGL view's under xvfb-run).
# The seed is printed; give it again to repeat an order:
#   tools/run-shuffled.sh build-test [seed]
# A seed of "in-order" runs each program whole in its default order instead.
# SHUFFLE_JOBS (default 4) programs run at once; SHUFFLE_SKIP names programs
# (space-separated) to leave out.
set -uo pipefail
build=${1:-build-test}
seed=${2:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
jobs_at_once=${SHUFFLE_JOBS:-4}
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
if [ "$seed" = in-order ]; then
  echo "Whole run in the default order"
  order=()
else
  echo "Shuffled run, seed $seed"
  order=(--gtest_shuffle --gtest_random_seed="$seed")
fi

# One line per test program: its name, working folder, environment and the
# command before the program (a wrapper such as xvfb-run), tab-separated, the
# program's path last. The per-test filters CTest adds are left off.
programs=$(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, os, sys
seen = {}
for t in json.load(sys.stdin).get("tests", []):
    cmd = t.get("command") or []
    at = next((i for i, a in enumerate(cmd)
               if os.path.basename(a).startswith("test_") and os.access(a, os.X_OK)), None)
    if at is None or cmd[at] in seen:
        continue
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    seen[cmd[at]] = "\t".join([os.path.basename(cmd[at]),
                               props.get("WORKING_DIRECTORY", os.path.dirname(cmd[at])),
                               ";".join(props.get("ENVIRONMENT", []))] + cmd[:at + 1])
print("\n".join(seen[k] for k in sorted(seen)))
')
if [ -z "$programs" ]; then
  echo "No test programs are registered in $build"
  exit 1
fi

logs=$(mktemp -d)
names=()
while IFS=$'\t' read -r -a f; do
  name=${f[0]} dir=${f[1]} env=${f[2]}
  case " ${SHUFFLE_SKIP:-} " in
    *" $name "*) echo "left out: $name"; continue ;;
  esac
  command=("${f[@]:3}")
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n; done
  (
    vars=()
    [ -n "$env" ] && IFS=';' read -r -a vars <<<"$env"
    cd "$dir" && timeout 900 env "${vars[@]}" "${command[@]}" "${order[@]}" >"$logs/$name.log" 2>&1
    echo $? >"$logs/$name.rc"
  ) &
done <<<"$programs"
wait

failed=0
passed=0
for name in "${names[@]}"; do
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" = 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "--- $name failed (seed $seed):"
    grep -E '^\[  FAILED  \]|Failure$|^\.\./.*: Failure' "$logs/$name.log" | head -40
    tail -5 "$logs/$name.log"
  fi
done
rm -rf "$logs"
echo "Run (seed $seed): $failed of $((passed + failed)) test programs had a failure"
[ "$failed" -eq 0 ]
