#!/usr/bin/env bash
# The simulator built for node gives the same engine log as the native simulator, bit for bit:
# autopilot runs of 40,000 frames on four seeds, with probes of the vehicle, the camera, the game
# time and the store every 100 frames beside what the game writes on the log.
#   tests/web/same_log_test.sh NATIVE_ZIRHLI_SIM WEB_ZIRHLI_SIM_JS
set -euo pipefail
native=${1:?native zirhli-sim}
web=${2:?zirhli-sim.js}
frames=40000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((f = 0; f < frames; f += 100)); do
  echo "$f print time"
  echo "$f print tankfbx.position"
  echo "$f print Camera.position"
  echo "$f print int:Rekor"
  echo "$f print tankfbx.SürüsYap.Can"
done > "$work/probes.tl"
status=0
for seed in 1 2 3 4; do
  # The two simulators of a seed run side by side.
  "$native" --autopilot --frames "$frames" --seed "$seed" --timeline "$work/probes.tl" > "$work/native-$seed.log" &
  native_run=$!
  (cd "$(dirname "$web")" && node --no-experimental-fetch "$(basename "$web")" --autopilot --frames "$frames" \
    --seed "$seed" --timeline "$work/probes.tl") > "$work/web-$seed.log" &
  web_run=$!
  wait "$native_run" || { echo "FAIL seed $seed: the native simulator failed"; status=1; }
  wait "$web_run" || { echo "FAIL seed $seed: the node simulator failed"; status=1; }
  lines=$(wc -l < "$work/native-$seed.log")
  if cmp -s "$work/native-$seed.log" "$work/web-$seed.log"; then
    echo "ok   seed $seed: the same $lines lines"
  else
    echo "FAIL seed $seed: the logs differ; first difference:"
    diff "$work/native-$seed.log" "$work/web-$seed.log" | head -4
    status=1
  fi
done
exit $status
