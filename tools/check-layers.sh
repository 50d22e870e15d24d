#!/usr/bin/env bash
# The house rules of the layers, checked on the tree:
# - nothing outside src/platform includes an operating-system or device
#   header: everything the console asks of Linux, USB, the network, MIDI,
#   archives or cryptography goes through its own platform layer;
# - a widget-free file (cmake/WidgetFree.txt) includes no Qt widget or GUI
#   header and no header of the console's that is not widget-free itself;
#   both checks, like the operating-system one, read an include in any form
#   (<x.h>, "x.h", beside the file or relative to it);
# - a widget-free file never calls a dialog directly: it prompts through the
#   host (core/Host.h) that the windows implement;
# - an area includes only its own folder and the areas on the floors below
#   it, as the floor table of docs/ARCHITECTURE.md ("The layers") puts them;
#   an include across on the same floor or up a floor fails, unless
#   tools/layer-exceptions.txt names that very include (a listed include that
#   is gone fails too, so the list only shrinks); an include counts however it
#   is written: "area/x.h", <area/x.h> or relative to its file, "../area/x.h";
# - an area library of src/CMakeLists.txt links only libraries whose folders
#   are its own or on lower floors, unless the exceptions name the link.
#
# check-layers.sh [ROOT]   checks the tree at ROOT (the repository by default)
# check-layers.sh --self-test   runs the floor check on small made-up trees
set -euo pipefail
script=$(readlink -f "$0")

self_test() {
  local tmp fails=0
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  # A tree of two areas whose only include runs down, with the real floor table.
  make_tree() {
    rm -rf "$tmp/t"
    mkdir -p "$tmp/t/src/core" "$tmp/t/src/platform" "$tmp/t/src/patch" "$tmp/t/src/fixtures" \
      "$tmp/t/src/visualizer" "$tmp/t/cmake" "$tmp/t/docs" "$tmp/t/tools"
    cp "$(dirname "$script")/../docs/ARCHITECTURE.md" "$tmp/t/docs/"
    printf 'core/Show\nplatform/Files\n' > "$tmp/t/cmake/WidgetFree.txt"
    : > "$tmp/t/tools/layer-exceptions.txt"
    printf '#pragma once\n' > "$tmp/t/src/platform/Files.h"
    printf '#pragma once\n#include "platform/Files.h"\n' > "$tmp/t/src/core/Show.h"
    printf '#include "core/Show.h"\n' > "$tmp/t/src/core/Show.cpp"
    printf '#pragma once\n' > "$tmp/t/src/fixtures/Profile.h"
    printf '#pragma once\n' > "$tmp/t/src/visualizer/Scene.h"
    printf '#include "core/Show.h"\n' > "$tmp/t/src/patch/Patch.cpp"
    printf '%s\n' 'corvanta_area(corvanta_platform DIRS platform)' \
      'corvanta_area(corvanta_core DIRS core LINKS corvanta_platform Qt6::Widgets)' \
      'corvanta_area(corvanta_patch DIRS patch' '  LINKS corvanta_core)' \
      'corvanta_area(corvanta_visualizer DIRS visualizer LINKS corvanta_core)' > "$tmp/t/src/CMakeLists.txt"
  }
  # expect PASS|FAIL NAME [TEXT]: runs the check on the tree; TEXT must be in a failure's output.
  expect() {
    local want=$1 name=$2 text=${3:-} out rc=0
    out=$(bash "$script" "$tmp/t" 2>&1) || rc=$?
    if [ "$want" = PASS ] && [ $rc -ne 0 ]; then
      echo "self-test '$name': expected a pass, got:"; echo "$out"; fails=$((fails + 1))
    elif [ "$want" = FAIL ] && { [ $rc -eq 0 ] || ! grep -qF -- "$text" <<<"$out"; }; then
      echo "self-test '$name': expected a failure naming '$text', got (exit $rc):"; echo "$out"
      fails=$((fails + 1))
    fi
  }
  make_tree
  expect PASS "includes that run down"
  make_tree
  printf '#include "core/Show.h"\n  #  include "visualizer/Scene.h"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "an include up from core" 'src/core/Show.cpp:2: core (floor 1) includes "visualizer/Scene.h" (floor 4)'
  printf '#include <visualizer/Scene.h>\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "an include up written in angle brackets" 'src/core/Show.cpp:1: core (floor 1) includes <visualizer/Scene.h> (floor 4)'
  printf '#include "core/Show.h"\n#include "../visualizer/Scene.h"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "an include up relative to the file" 'src/core/Show.cpp:2: core (floor 1) includes "../visualizer/Scene.h" (floor 4)'
  printf '#include "./../../src/visualizer/Scene.h"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "an include up through the tree's root" 'src/core/Show.cpp:1: core (floor 1) includes "./../../src/visualizer/Scene.h" (floor 4)'
  make_tree
  printf '#include "../core/Show.h"\n#include <core/Show.h>\n#include <QtCore/QString>\n#include "Patch.h"\n' \
    > "$tmp/t/src/patch/Patch.cpp"
  expect PASS "relative and system includes that run down or stay"
  make_tree
  printf '#include "fixtures/Profile.h"\n' > "$tmp/t/src/patch/Patch.cpp"
  expect FAIL "an include across the same floor" 'src/patch/Patch.cpp:1: patch (floor 2) includes "fixtures/Profile.h" (floor 2)'
  printf 'src/patch/Patch.cpp fixtures/Profile.h  # why it may\n' > "$tmp/t/tools/layer-exceptions.txt"
  expect PASS "a listed include"
  printf '#include "core/Show.h"\n' > "$tmp/t/src/patch/Patch.cpp"
  expect FAIL "a listed include that is gone" 'src/patch/Patch.cpp fixtures/Profile.h'
  make_tree
  printf 'target_link_libraries(corvanta_core PUBLIC "$<LINK_ONLY:corvanta_visualizer>")\n' >> "$tmp/t/src/CMakeLists.txt"
  expect FAIL "a link up from core" 'corvanta_core (floor 1) links corvanta_visualizer, which holds visualizer (floor 4)'
  printf 'link corvanta_core corvanta_visualizer  # why it may\n' > "$tmp/t/tools/layer-exceptions.txt"
  expect PASS "a listed link"
  make_tree
  printf 'link corvanta_core corvanta_visualizer\n' > "$tmp/t/tools/layer-exceptions.txt"
  expect FAIL "a listed link that is gone" 'take "link corvanta_core corvanta_visualizer" out'
  make_tree
  mkdir -p "$tmp/t/src/newarea"
  printf '#include "core/Show.h"\n' > "$tmp/t/src/newarea/New.cpp"
  expect FAIL "a folder on no floor" 'src/newarea'
  # The widget-free and operating-system checks read every form of include.
  make_tree
  printf '#pragma once\n' > "$tmp/t/src/core/Panel.h"
  printf '#include "Show.h"\n#include <platform/Files.h>\n#include "../platform/Files.h"\n#include <QString>\n' \
    > "$tmp/t/src/core/Show.cpp"
  expect PASS "a widget-free file including widget-free headers in every form"
  printf '#include "Panel.h"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "a header beside a widget-free file that is not widget-free" \
    'src/core/Show.cpp: includes "Panel.h", which is not widget-free'
  printf '#include <core/Panel.h>\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "a header that is not widget-free, in angle brackets" \
    'src/core/Show.cpp: includes <core/Panel.h>, which is not widget-free'
  printf '#include "../core/Panel.h"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "a header that is not widget-free, relative to the file" \
    'src/core/Show.cpp: includes "../core/Panel.h", which is not widget-free'
  printf '#include "QWidget"\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "a widget header in quotes" 'src/core/Show.cpp: widget header: #include "QWidget"'
  printf '#include <QtWidgets/QLabel>\n' > "$tmp/t/src/core/Show.cpp"
  expect FAIL "a widget header in angle brackets" 'src/core/Show.cpp: widget header: #include <QtWidgets/QLabel>'
  make_tree
  printf '#include "unistd.h"\n' > "$tmp/t/src/patch/Patch.cpp"
  expect FAIL "an operating-system header in quotes" 'src/patch/Patch.cpp:1:#include "unistd.h"'
  printf '#include <sys/stat.h>\n' > "$tmp/t/src/patch/Patch.cpp"
  expect FAIL "an operating-system header in angle brackets" 'src/patch/Patch.cpp:1:#include <sys/stat.h>'
  make_tree
  printf '#include "sys/stat.h"\n' > "$tmp/t/src/platform/Files.cpp"
  expect PASS "an operating-system header inside the platform layer"
  if [ $fails -eq 0 ]; then echo "check-layers self-test: all cases as expected"; fi
  [ $fails -eq 0 ]
}

if [ "${1:-}" = --self-test ]; then
  self_test
  exit
fi
cd "${1:-$(dirname "$script")/..}"
status=0

# The floors, read from the table of docs/ARCHITECTURE.md: a row with a number
# in the floor column starts a floor; the folders column of the rows under it,
# up to the next numbered row, adds folders to it.
floors=$(awk '
  /^```/ { if (inTable) exit; next }
  /^ *floor +folders under src\// { f = index($0, "folders"); w = index($0, "what lives"); inTable = 1; next }
  !inTable || /^ *-+ +-/ { next }
  /^[[:space:]]*$/ { if (seen) exit; next }
  {
    n = substr($0, 1, f - 1); gsub(/ /, "", n)
    if (n ~ /^[0-9]+$/) { floor = n; seen = 1 }
    k = split(substr($0, f, w - f), dirs, " ")
    for (i = 1; i <= k; i++) print dirs[i], floor
  }' docs/ARCHITECTURE.md)
if [ -z "$floors" ]; then
  echo "docs/ARCHITECTURE.md: no floor table found under \"The layers\""
  exit 1
fi
for d in src/*/; do
  d=${d%/}
  if ! grep -q "^${d#src/} " <<<"$floors"; then
    echo "$d is on no floor of docs/ARCHITECTURE.md's table"
    status=1
  fi
done
exceptions=tools/layer-exceptions.txt
[ -f "$exceptions" ] || exceptions=/dev/null
# Every include that names a file of the tree, however it is written:
# "area/x.h", <area/x.h>, or relative to the including file ("../area/x.h").
# A name with no folder in it stays in its own folder.
upward=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' src --include='*.h' --include='*.cpp' |
  awk -v floors="$floors" -v exfile="$exceptions" '
    # The path of inc as written in file, made relative to src/; empty when
    # it leaves src/.
    function resolved(file, inc,    dir, parts, n, out, k, i) {
      if (inc !~ /^\.\.?\//) return inc
      dir = file; sub(/\/[^\/]*$/, "", dir)
      n = split(dir "/" inc, parts, "/")
      k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == "..") { if (k > 0) k--; continue }
        out[++k] = parts[i]
      }
      if (k < 2 || out[1] != "src") return ""
      inc = out[2]
      for (i = 3; i <= k; i++) inc = inc "/" out[i]
      return inc
    }
    BEGIN {
      n = split(floors, rows, "\n")
      for (i = 1; i <= n; i++) { split(rows[i], r, " "); floorOf[r[1]] = r[2] }
      while ((getline line < exfile) > 0) {
        sub(/#.*/, "", line)
        if (split(line, e, " ") >= 2 && e[1] != "link") { listed[e[1] " " e[2]] = 1; order[++m] = e[1] " " e[2] }
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); ln = rest; sub(/:.*/, "", ln)
      sub(/^[^#]*#[[:space:]]*include[[:space:]]*/, "", rest)
      inc = substr(rest, 2); sub(/[>"].*/, "", inc)
      written = substr(rest, 1, length(inc) + 2)
      if (inc !~ /\//) next
      inc = resolved(file, inc)
      split(file, p, "/"); from = p[2]; split(inc, q, "/"); to = q[1]
      if (inc == "" || from == to || !(from in floorOf) || !(to in floorOf)) next
      if (floorOf[to] + 0 < floorOf[from] + 0) next
      key = file " " inc
      if (key in listed) { found[key] = 1; next }
      printf "%s:%s: %s (floor %s) includes %s (floor %s)\n", file, ln, from, floorOf[from], written, floorOf[to]
    }
    END {
      for (i = 1; i <= m; i++)
        if (!(order[i] in found))
          printf "%s no longer includes what it is listed for: take \"%s\" out of the exceptions\n", exfile, order[i]
    }')
if [ -n "$upward" ]; then
  echo "Includes across or up the floors of docs/ARCHITECTURE.md (an area includes its own folder and lower floors only; a call upwards goes through core/services/):"
  echo "$upward"
  status=1
fi

# The area libraries of src/CMakeLists.txt (corvanta_area NAME ... DIRS ...
# LINKS ...) and their target_link_libraries: a library links only libraries
# whose folders are its own or on lower floors, unless the exceptions name
# the link ("link FROM TO").
links=$(python3 - "$exceptions" "$floors" <<'PY'
import re, sys
exfile, floors = sys.argv[1], sys.argv[2]
floor = {d: int(f) for d, f in (row.split() for row in floors.splitlines() if row.strip())}
text = re.sub(r"#[^\n]*", "", open("src/CMakeLists.txt").read())
areas, links = {}, []
for m in re.finditer(r"corvanta_area\(\s*(\w+)([^)]*)\)", text):
    words = m.group(2).split()
    dirs = words[words.index("DIRS") + 1:words.index("LINKS") if "LINKS" in words else None]
    areas[m.group(1)] = {d.split("/")[0] for d in dirs if d.isidentifier() or "/" in d}
    if "LINKS" in words:
        links += [(m.group(1), w) for w in words[words.index("LINKS") + 1:]]
for m in re.finditer(r"target_link_libraries\(\s*(\w+)([^)]*\)?)", text):
    links += [(m.group(1), w) for w in re.findall(r"\bcorvanta_\w+", m.group(2))]
listed = {}
for line in open(exfile):
    w = line.split("#")[0].split()
    if len(w) == 3 and w[0] == "link":
        listed[(w[1], w[2])] = False
for a, b in links:
    if a not in areas or b not in areas:
        continue
    mine = areas[a]
    low = min(floor.get(d, 99) for d in mine)
    if all(d in mine or floor.get(d, 99) < low for d in areas[b]):
        continue
    if (a, b) in listed:
        listed[(a, b)] = True
        continue
    up = sorted(d for d in areas[b] if d not in mine and floor.get(d, 99) >= low)
    print("src/CMakeLists.txt: %s (floor %d) links %s, which holds %s" %
          (a, low, b, ", ".join("%s (floor %s)" % (d, floor.get(d, "?")) for d in up)))
for (a, b), used in listed.items():
    if not used:
        print("%s: %s no longer links %s: take \"link %s %s\" out of the exceptions" % (exfile, a, b, a, b))
PY
)
if [ -n "$links" ]; then
  echo "Links across or up the floors of docs/ARCHITECTURE.md (an area library links its own folders and lower floors only):"
  echo "$links"
  status=1
fi

# Read in either form, <unistd.h> or "unistd.h": a quoted name the tree does
# not hold is looked up among the system's headers all the same.
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](unistd\.h|fcntl\.h|termios\.h|dlfcn\.h|poll\.h|pthread\.h|signal\.h|ifaddrs\.h|sys/|linux/|net/|netinet/|arpa/|alsa/|jack/|rtmidi/|RtMidi|libusb|ftdi|libftdi|archive|sodium|windows\.h|winsock)'
bad=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' | grep -v '^src/platform/' || true)
if [ -n "$bad" ]; then
  echo "Operating-system or device headers outside src/platform:"
  echo "$bad"
  status=1
fi

# The widget-free files, as paths under src/.
files=()
while read -r stem; do
  stem=${stem%%#*}
  stem=$(echo "$stem" | tr -d '[:space:]')
  [ -z "$stem" ] && continue
  for f in src/$stem.h src/$stem.cpp; do
    [ -f "$f" ] && files+=("${f#src/}")
  done
done < cmake/WidgetFree.txt
if [ ${#files[@]} -eq 0 ]; then
  echo "cmake/WidgetFree.txt names no file"
  exit 1
fi
qt_gui='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Qt(Widgets|Gui|PrintSupport|OpenGL|Multimedia)/|Q(Widget|MainWindow|Dialog|MessageBox|FileDialog|InputDialog|ColorDialog|Menu|MenuBar|Action|Label|PushButton|ToolButton|CheckBox|LineEdit|TextEdit|ComboBox|ListWidget|TreeWidget|TableWidget|Slider|ProgressBar|ScrollBar|SpinBox|GroupBox|Frame|MdiArea|MdiSubWindow|Application|GuiApplication|Painter|Pixmap|Image|Icon|Color|Font|FontMetrics|Palette|Screen|Cursor|KeyEvent|MouseEvent|Window|Layout|BoxLayout|GridLayout|StyleOption|Brush|Pen)[>"])'
dialog_call='platform::(msgBox|notify|inputBox|openFileDialog|saveFileDialog|colorDialog)[[:space:]]*\('
for f in "${files[@]}"; do
  while IFS= read -r line; do
    echo "src/$f: widget header: $line"
    status=1
  done < <(grep -E "$qt_gui" "src/$f" || true)
  while IFS= read -r line; do
    echo "src/$f: calls a dialog directly (prompt through core/Host.h): $line"
    status=1
  done < <(grep -nE "$dialog_call" "src/$f" || true)
done
# Every include of a console header in a widget-free file, however it is
# written: "area/x.h", <area/x.h>, "x.h" beside the file or "../area/x.h"; a
# quoted name is looked for beside the file first, as the compiler does.
while IFS= read -r line; do
  echo "$line"
  status=1
done < <(python3 - "${files[@]}" <<'PY'
import os, re, sys
free = set(sys.argv[1:])
for f in sys.argv[1:]:
    here = os.path.dirname(f)
    for line in open("src/" + f, errors="replace"):
        m = re.match(r'\s*#\s*include\s*([<"])([^>"]+)[>"]', line)
        if not m or not m.group(2).endswith(".h"):
            continue
        quoted, name = m.group(1) == '"', m.group(2)
        beside = os.path.normpath(os.path.join(here, name))
        fromRoot = os.path.normpath(name)
        if quoted and not beside.startswith("..") and os.path.isfile("src/" + beside):
            inc = beside
        elif os.path.isfile("src/" + fromRoot) and not fromRoot.startswith(".."):
            inc = fromRoot
        else:
            # A name the tree does not hold is a system header, which the
            # widget header pattern above reads in either form.
            continue
        if inc not in free:
            print("src/%s: includes %s, which is not widget-free" %
                  (f, '"%s"' % name if quoted else "<%s>" % name))
PY
)

if [ $status -eq 0 ]; then
  echo "layers: no operating-system or device header outside src/platform;" \
       "${#files[@]} widget-free files, none reaching a widget or a dialog;" \
       "no include or link across or up the floors but the listed exceptions"
fi
exit $status
