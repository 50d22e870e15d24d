#!/usr/bin/env bash
# The house rules of the layers, checked on the tree:
# - nothing outside src/platform includes an operating-system or device
#   header: everything the console asks of Linux, USB, the network, MIDI,
#   archives or cryptography goes through its own platform layer;
# - a widget-free file (cmake/WidgetFree.txt) includes no Qt widget or GUI
#   header and no header of the console's that is not widget-free itself;
# - a widget-free file never calls a dialog directly: it prompts through the
#   host (core/Host.h) that the windows implement.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|termios\.h|dlfcn\.h|poll\.h|pthread\.h|signal\.h|ifaddrs\.h|sys/|linux/|net/|netinet/|arpa/|alsa/|jack/|rtmidi/|RtMidi|libusb|ftdi|libftdi|archive|sodium|windows\.h|winsock)'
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
is_widget_free() {
  local want=$1 f
  for f in "${files[@]}"; do [ "$f" = "$want" ] && return 0; done
  return 1
}

qt_gui='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Qt(Widgets|Gui|PrintSupport|OpenGL|Multimedia)/|Q(Widget|MainWindow|Dialog|MessageBox|FileDialog|InputDialog|ColorDialog|Menu|MenuBar|Action|Label|PushButton|ToolButton|CheckBox|LineEdit|TextEdit|ComboBox|ListWidget|TreeWidget|TableWidget|Slider|ProgressBar|ScrollBar|SpinBox|GroupBox|Frame|MdiArea|MdiSubWindow|Application|GuiApplication|Painter|Pixmap|Image|Icon|Color|Font|FontMetrics|Palette|Screen|Cursor|KeyEvent|MouseEvent|Window|Layout|BoxLayout|GridLayout|StyleOption|Brush|Pen)>)'
dialog_call='platform::(msgBox|notify|inputBox|openFileDialog|saveFileDialog|colorDialog)[[:space:]]*\('
for f in "${files[@]}"; do
  while IFS= read -r line; do
    echo "src/$f: widget header: $line"
    status=1
  done < <(grep -E "$qt_gui" "src/$f" || true)
  while IFS= read -r inc; do
    if ! is_widget_free "$inc"; then
      echo "src/$f: includes \"$inc\", which is not widget-free"
      status=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+\.h)".*/\1/p' "src/$f")
  while IFS= read -r line; do
    echo "src/$f: calls a dialog directly (prompt through core/Host.h): $line"
    status=1
  done < <(grep -nE "$dialog_call" "src/$f" || true)
done

if [ $status -eq 0 ]; then
  echo "layers: no operating-system or device header outside src/platform;" \
       "${#files[@]} widget-free files, none reaching a widget or a dialog"
fi
exit $status
