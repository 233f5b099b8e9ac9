#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan: the `fuzz` preset) and runs each one for
# SECONDS (default 60): the scene loader, the preferences store, the timeline with its probes, the
# board's request and recording handling, the recording reader (a run's recording checked and
# replayed as the board and a watch read it).
# The targets run side by side, one a core. Exits 1 when any finds a fault; the input that caused it
# is left in build/fuzz/findings/<target>/ (replay: build/fuzz/fuzz/fuzz_<target> <file>). The corpora grow in build/fuzz/corpus/<target>/.
#   tools/fuzz.sh [SECONDS [TARGET...]]     (targets: scene_loader prefs timeline board recording; default all)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS must be a whole number above 0, not '$seconds' (see --help)" >&2
  exit 2
fi
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene_loader prefs timeline board recording)
for t in "${targets[@]}"; do
  case "$t" in
    scene_loader|prefs|timeline|board|recording) ;;
    *) echo "fuzz: unknown target '$t' (scene_loader, prefs, timeline, board or recording)" >&2; exit 2 ;;
  esac
done
cores=$(nproc 2>/dev/null || echo 2)
[ "$cores" -gt 4 ] && cores=4
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$cores"
out=$PWD/build/fuzz
rm -rf "$out/seeds"
python3 fuzz/seeds.py "$out/seeds"

declare -A max_len=([scene_loader]=65536 [prefs]=4096 [timeline]=4096 [board]=8192 [recording]=16384)
# One target's run; its exit status says whether it found a fault.
fuzz_one() {
  local t=$1 dict=()
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  [ -f "fuzz/$t.dict" ] && dict=(-dict="$PWD/fuzz/$t.dict")
  # close_fd_mask=3: the targets' own output is dropped; libFuzzer and the sanitizers still report.
  (cd "$out/findings/$t" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=20 \
      -rss_limit_mb=2560 -close_fd_mask=3 -print_final_stats=1 "${dict[@]}" \
      "$out/corpus/$t" "$out/seeds/$t" >"$out/$t.log" 2>&1)
}
# The targets run side by side, as many at a time as there are cores, each for SECONDS.
declare -A run
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n || true; done
  fuzz_one "$t" &
  run[$t]=$!
done
status=0
for t in "${targets[@]}"; do
  log=$out/$t.log
  if ! wait "${run[$t]}"; then
    echo "fuzz: $t FOUND A FAULT (input in $out/findings/$t/, log $log):"
    grep -v '^#[0-9]' "$log" | tail -60
    status=1
    continue
  fi
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  echo "fuzz: $t clean: $runs runs in ${seconds} s, corpus $(ls "$out/corpus/$t" | wc -l) inputs"
done
exit $status
