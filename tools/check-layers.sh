#!/usr/bin/env bash
# Fails when a file outside src/platform includes an operating-system or
# device header: everything the console asks of Linux, USB, the network,
# MIDI, archives or cryptography goes through its own platform layer.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|termios\.h|dlfcn\.h|poll\.h|pthread\.h|signal\.h|ifaddrs\.h|sys/|linux/|net/|netinet/|arpa/|alsa/|jack/|rtmidi/|RtMidi|libusb|ftdi|libftdi|archive|sodium|windows\.h|winsock)'
bad=$(grep -rnE "$pattern" src --include='*.h' --include='*.cpp' | grep -v '^src/platform/' || true)
if [ -n "$bad" ]; then
  echo "Operating-system or device headers outside src/platform:"
  echo "$bad"
  exit 1
fi
echo "layers: no operating-system or device header outside src/platform"
