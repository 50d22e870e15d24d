#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# this machine lacks. Run as root or as a user with sudo.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The 3D view's OpenGL renderer, and Mesa's software OpenGL (llvmpipe) that
  # draws it under Xvfb where there is no graphics card.
  libqt6opengl6-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libftdi1-dev libarchive-dev libsodium-dev librtmidi-dev libasound2-dev libjack-jackd2-dev
  qt6-multimedia-dev libudev-dev
  xvfb xauth
  # The outside test: a window manager, X input and window queries, screenshots.
  openbox xdotool x11-utils imagemagick python3 python3-xlib
  # Two RandR monitors on one Xvfb screen for the dual-view run.
  x11-xserver-utils
  umockdev libumockdev-dev jackd2 ola ola-python tshark iproute2 curl chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
