#!/usr/bin/env bash
# Sets up what is missing, builds Plenk and starts it: ./run.sh [FILE...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLENK_BUILD_TESTS=OFF >/dev/null
cmake --build build --target plenk plenk-cli
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found. Start Plenk under Xvfb instead: xvfb-run -a build/plenk $*"
  exit 1
fi
exec build/plenk "$@"
