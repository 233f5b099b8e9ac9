#!/usr/bin/env bash
# Rendering figures of the desktop game: frame time and draw calls of the shipped scene at
# 1280 × 720 in Mesa's software renderer under Xvfb, and the time from start to the first frame.
# Two runs of play: the autopilot (the road, hazards and HUD as a run shows them), drawn at one
# and two render threads, with and without shadows, at render scales 1, 0.75, 0.5 and auto; and a
# drive straight down the road in shield mode firing rockets, so barrels blow up in view
# (explosions and their particles), at one thread. Then both once more at one thread with each
# pass timed. A summary of every run's frame times ends the output.
# Usage: bench/bench_render.sh [BUILD_DIR [OLD_BUILD_DIR]] (default build/native-release; build it
#   first with cmake --preset native-release && cmake --build --preset native-release).
#   OLD_BUILD_DIR: a build of an earlier commit, run beside it with the same settings (it is given
#   no --render-scale, which it may not know).
# Environment: CPUS=6-8 pins every run to those cores (taskset); FRAMES=900 frames a run;
#   ALL_THREADS=1 adds llvmpipe's full thread count to the autopilot runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/native-release}"
old="${2:-}"
game="$build/app/desktop/zirhli"
for g in "$game" ${old:+"$old/app/desktop/zirhli"}; do
  if [ ! -x "$g" ]; then
    echo "bench_render: $g is not built (cmake --preset native-release && cmake --build --preset native-release)" >&2
    exit 2
  fi
done
command -v xvfb-run > /dev/null || { echo "bench_render: xvfb-run is not installed (Debian: xvfb)" >&2; exit 2; }
frames="${FRAMES:-900}"
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Shield mode (the run cannot end), start, a rocket every second: barrels ahead blow up.
{
  echo "0 setint Koruma 1"
  echo "0 click Start"
  for ((f = 120; f < frames; f += 60)); do echo "$f tap Space"; done
} > "$work/explosions.txt"
summary="$work/summary"
: > "$summary"

# run LABEL BINARY THREADS ARGS...
run() {
  local label="$1" bin="$2" threads="$3"
  shift 3
  echo "== $label (LP_NUM_THREADS=$threads $*)"
  local out
  out="$(xvfb-run -a -s "-screen 0 1280x720x24" env LP_NUM_THREADS="$threads" MESA_SHADER_CACHE_DISABLE=true "${pin[@]}" "$bin" --bench \
    --frames "$frames" --prefs "$work/prefs-$RANDOM.json" "$@" | grep -v '^[^ z]' || true)"
  echo "$out"
  echo "$label|$(echo "$out" | sed -n 's/^  frame: mean \([0-9.]*\) ms.*median \([0-9.]*\), 95th percentile \([0-9.]*\),.*/\1|\2|\3/p')|$(echo "$out" | sed -n 's/^  render scale: //p')" >> "$summary"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)${CPUS:+, pinned to cores $CPUS}"
threads=(1 2)
[ -n "${ALL_THREADS:-}" ] && threads=("$(nproc)" 1 2)
scales=(1 0.75 0.5 auto)
# new [and old] at THREADS, shadows on and off, every scale
matrix() {
  local play="$1" t shadows s
  shift
  for t in "${threads[@]}"; do
    for shadows in on off; do
      local shadowArgs=()
      [ "$shadows" = off ] && shadowArgs=(--no-shadows)
      [ -n "$old" ] && run "old, $play, $t threads, shadows $shadows" "$old/app/desktop/zirhli" "$t" "$@" "${shadowArgs[@]}"
      for s in "${scales[@]}"; do
        run "new, $play, $t threads, shadows $shadows, scale $s" "$game" "$t" "$@" "${shadowArgs[@]}" --render-scale "$s"
      done
    done
  done
}
matrix autopilot --autopilot
threads=(1)
matrix explosions --timeline "$work/explosions.txt"
for s in 1 0.5; do
  run "new, autopilot, 1 thread, scale $s, passes timed" "$game" 1 --autopilot --render-scale "$s" --passes
  run "new, explosions, 1 thread, scale $s, passes timed" "$game" 1 --timeline "$work/explosions.txt" \
    --render-scale "$s" --passes
done
echo "== summary: run | frame mean | median | 95th percentile (ms) | render scale"
cat "$summary"
