#!/usr/bin/env bash
# Builds Corvanta and starts the console on the user's data folder
# (~/.local/share/corvanta, or the folder given with --data <folder>).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_TESTS=OFF -DCORVANTA_BENCH=OFF
cmake --build build --target corvanta
exec build/corvanta "$@"
