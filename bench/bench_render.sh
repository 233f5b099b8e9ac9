#!/usr/bin/env bash
# Rendering figures of the desktop game: frame time and draw calls of the shipped scene at
# 1280 × 720 in Mesa's software renderer under Xvfb, and the time from start to the first frame.
# The autopilot plays, so the road, hazards and HUD are what a run shows.
# Usage: bench/bench_render.sh [BUILD_DIR] (default build/native-release; build it first with
#   cmake --preset native-release && cmake --build --preset native-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/native-release}"
game="$build/app/desktop/zirhli"
if [ ! -x "$game" ]; then
  echo "bench_render: $game is not built (cmake --preset native-release && cmake --build --preset native-release)" >&2
  exit 2
fi
command -v xvfb-run > /dev/null || { echo "bench_render: xvfb-run is not installed (Debian: xvfb)" >&2; exit 2; }
prefs="$(mktemp -d)/prefs.json"
run() {
  echo "== $*"
  xvfb-run -a -s "-screen 0 1280x720x24" env "$@" "$game" --bench --autopilot --frames 900 --prefs "$prefs" \
    ${EXTRA:-} | grep -v '^[^ z]' || true
}
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run LP_NUM_THREADS="$(nproc)"
EXTRA=--no-shadows run LP_NUM_THREADS="$(nproc)"
run LP_NUM_THREADS=1
EXTRA=--no-shadows run LP_NUM_THREADS=1
EXTRA=--passes run LP_NUM_THREADS=1
rm -rf "$(dirname "$prefs")"
