#!/usr/bin/env bash
# Lists the console's own functions that the program never reaches: every
# area library linked whole into the program with each function in a
# section of its own, and the linker's garbage collection from main() naming
# the sections it drops. Only functions defined out of line in src/ count
# (inline and template code is dropped wherever a file does not use it).
# What is left is code that only the tests call, or none.
#
#   tools/unreferenced.sh [build folder (build-gc)]
#
# The build folder is configured here without tests, sanitizers or debug
# information; one line per function: library | object | function.
# tools/unreferenced-known.txt lists the functions known to stay unreached,
# each under a comment that says why; only the others are printed, and a
# listed function that is reached now (or gone) is named to take out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-gc}
known=$PWD/tools/unreferenced-known.txt
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections -g0" >/dev/null
cmake --build "$build" --target corvanta -j"${JOBS:-6}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
libs=(src/libcorvanta_*.a)
others=$(sed -n '/^build corvanta:/,/^$/s/^ *LINK_LIBRARIES = //p' build.ninja | tr ' ' '\n' |
  grep -v 'libcorvanta_' | tr '\n' ' ')
objects=$(sed -n 's/^build corvanta: [^ ]* \([^|]*\).*/\1/p' build.ninja)
# shellcheck disable=SC2086
g++ -o "$work/corvanta" $objects -Wl,--whole-archive "${libs[@]}" -Wl,--no-whole-archive $others \
  -Wl,--gc-sections -Wl,--print-gc-sections 2>"$work/gc.txt"
for a in "${libs[@]}"; do nm -A --defined-only "$a"; done >"$work/nm.txt" 2>/dev/null
python3 - "$work/gc.txt" "$work/nm.txt" "$known" <<'PY'
import os, re, subprocess, sys
kinds = {}
for line in open(sys.argv[2]):
    p = line.split()
    if len(p) >= 3:
        kinds[(p[0].split(":")[1], p[2])] = p[1]
found = []
for line in open(sys.argv[1]):
    m = re.search(r"removing unused section '\.text\.([^'\[]+)(?:\[[^\]]*\])?' in file "
                  r"'src/(libcorvanta_\w+)\.a\(([^)]+)\)'", line)
    if m and "mocs_compilation" not in m.group(3) and kinds.get((m.group(3), m.group(1))) == "T":
        found.append((m.group(2), m.group(3).replace(".cpp.o", ".cpp"), m.group(1)))
names = subprocess.run(["c++filt"], input="\n".join(f[2] for f in found), capture_output=True,
                       text=True).stdout.split("\n")
rows = sorted({(lib, obj, name) for (lib, obj, _), name in zip(found, names)
               if "lambda" not in name and "::~" not in name})
known = []
if os.path.exists(sys.argv[3]):
    for line in open(sys.argv[3]):
        line = line.strip()
        if line and not line.startswith("#"):
            known.append(line)
unreached = {name for _, _, name in rows}
new = [row for row in rows if row[2] not in set(known)]
for row in new:
    print(" | ".join(row))
gone = [name for name in known if name not in unreached]
for name in gone:
    print("reached now or gone, take it out of tools/unreferenced-known.txt: %s" % name, file=sys.stderr)
print("%d functions the program never reaches: %d listed as known, %d new" %
      (len(rows), len(rows) - len(new), len(new)), file=sys.stderr)
PY
