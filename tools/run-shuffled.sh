#!/usr/bin/env bash
# Runs every test program of a build once, whole, with its tests in a random
# order, so that a test that relies on what another left behind shows up.
# The seed is printed; give it again to repeat an order:
#   tools/run-shuffled.sh build-test [seed]
# SHUFFLE_SKIP names test programs (by file name, space-separated) that are
# left out; the run says which.
set -uo pipefail
build=${1:-build-test}
seed=${2:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
echo "Shuffled run, seed $seed"
logs=$(mktemp -d)
pids=()
names=()
for t in "$build"/tests/*/test_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  name=$(basename "$t")
  case " ${SHUFFLE_SKIP:-} " in *" $name "*) echo "Left out of the shuffled run: $name"; continue ;; esac
  (cd "$(dirname "$t")" && timeout 900 "./$name" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
failed=0
passed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "--- ${names[$i]} failed (seed $seed):"
    grep -E '^\[  FAILED  \]|Failure$|^\.\./.*: Failure' "$logs/${names[$i]}.log" | head -40
    tail -5 "$logs/${names[$i]}.log"
  fi
done
rm -rf "$logs"
echo "Shuffled run (seed $seed): $failed of $((passed + failed)) test programs had a failure"
[ "$failed" -eq 0 ]
