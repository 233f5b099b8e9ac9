#!/usr/bin/env bash
# Records the reference runs under tests/data/runs/ again, with the simulator of a build (default
# build/native-asan). Run it after raising kRulesVersion in app/session/rules_version.h, when the
# game is meant to play differently: CI replays every reference run to its recorded end.
#   tools/record-reference-runs.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
sim=${1:-build/native-asan}/zirhli-sim
out=tests/data/runs
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The autopilot's first run (ended by emptying its health), and a later one of a session of three
# (what carries into a restart).
echo "3000 set tankfbx.SürüsYap.Can 0" | "$sim" --quiet --autopilot --seed 3 --frames 3400 --timeline - \
  --run-out "$out/autopilot-seed3.tl"
printf '2000 set tankfbx.SürüsYap.Can 0\n4000 set tankfbx.SürüsYap.Can 0\n7000 set tankfbx.SürüsYap.Can 0\n' |
  "$sim" --quiet --autopilot --seed 5 --frames 7400 --timeline - --run-out "$out/autopilot-seed5-third.tl"
# A run with the player's comforts: steering, a shot, a pause and its countdown, the focus lost
# and back, the sound switch, then the crash that ends it.
cat >"$tmp/comforts.tl" <<'TL'
0 ads ready
20 click Start
200 keydown Left
230 keyup Left
400 keydown Right
420 keyup Right
500 tap Space
600 click Duraklat
640 click Devam
900 blur
960 focus
961 click Devam
1300 click Sag
1400 set tankfbx.SürüsYap.Can 0
TL
"$sim" --quiet --seed 9 --frames 1900 --timeline "$tmp/comforts.tl" --run-out "$out/comforts-seed9.tl"
echo "recorded: $(ls "$out")"
