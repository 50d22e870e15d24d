#!/usr/bin/env bash
# MIDI against a JACK server on its dummy driver: jackd2's jack_midiseq plays
# a control wing's notes into the console's input, and jack_midi_dump, the
# wing's input, must receive the console's echo of the wing notes (note 40)
# and nothing of the note the wing does not light (note 100).
# Exit 77 (skipped) where JACK is missing or cannot start.
set -euo pipefail
TESTBIN=$1
for t in jackd jack_wait jack_midiseq jack_midi_dump jack_lsp; do
  command -v "$t" >/dev/null || { echo "skipped: $t missing (Debian package jackd2)"; exit 77; }
done

# JACK keeps its server registry in /dev/shm, where servers killed elsewhere
# leave entries that fill it ("Too many servers already active"); where we may
# make a mount namespace the server gets a /dev/shm of its own.
if [ -z "${CORVANTA_PRIVATE_SHM:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null &&
  unshare -m true 2>/dev/null; then
  export CORVANTA_PRIVATE_SHM=1
  exec unshare -m bash -c 'mount -t tmpfs tmpfs /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi

export JACK_NO_AUDIO_RESERVATION=1
# A server of its own, so that tests running side by side never meet.
export JACK_DEFAULT_SERVER=corvanta-midi-$$
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[$i]}" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$WORK/jackd.log" 2>&1 &
PIDS+=($!)
if ! timeout 10 jack_wait -w -t 5 >/dev/null 2>&1; then
  echo "skipped: the JACK server did not start"; cat "$WORK/jackd.log"; exit 77
fi

WING="Quillon Control Wing"
# The wing's input side first: the sender's client then becomes "$WING-01".
jack_midi_dump "$WING" >"$WORK/dump.log" 2>&1 &
PIDS+=($!)
waitPort() {
  for _ in $(seq 1 50); do
    jack_lsp 2>/dev/null | grep -qx "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: JACK port $1 did not appear"; exit 1
}
waitPort "$WING:input"
# Half a second loop: note 40 at the start, note 100 a quarter second later.
jack_midiseq "$WING" 24000 0 40 6000 12000 100 6000 >"$WORK/seq.log" 2>&1 &
PIDS+=($!)
waitPort "$WING-01:out"
jack_lsp

CORVANTA_MIDI_JACK_WING="$WING" timeout 60 "$TESTBIN" --gtest_filter='MidiJackPeerTest.*'
# The echoes left the console before it ended, but reach the dump only at
# the JACK server's next cycles and its printing thread after them, which a
# loaded machine may hold back for a while: wait for them, at most 20 s.
echoed() { grep -Eq "^ *[0-9]+: $1" "$WORK/dump.log"; }
for _ in $(seq 1 200); do
  echoed '90 28 40' && echoed '80 28 40' && break
  sleep 0.1
done
echo "--- jack_midi_dump received:"
cat "$WORK/dump.log"
echoed '90 28 40' || { echo "FAIL: no echo of note-on 40"; exit 1; }
echoed '80 28 40' || { echo "FAIL: no echo of note-off 40"; exit 1; }
if echoed '[89]0 64'; then echo "FAIL: note 100 was echoed"; exit 1; fi
echo "ok"
