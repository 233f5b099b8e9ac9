#!/usr/bin/env bash
# A best run kept by the simulator built for node replays in the native simulator to the same
# final state, and the other way round: the recordings of both builds are the same game's.
#   tests/web/best_run_test.sh NATIVE_ZIRHLI_SIM WEB_ZIRHLI_SIM_JS
set -euo pipefail
native=${1:?native zirhli-sim}
web=$(cd "$(dirname "${2:?zirhli-sim.js}")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
websim() { (cd "$(dirname "$web")" && node --no-experimental-fetch "$(basename "$web")" "$@"); }
end() { grep '^# end: ' "$1" | tail -1; }
frames() { end "$1" | sed 's/^# end: \([0-9]*\) frames.*/\1/'; }
printf '10 click Start\n300 set tankfbx.SürüsYap.Can 0\n' > "$work/run.tl"
mkdir -p "$work/web" "$work/native"
websim --frames 700 --quiet --prefs "$work/web/p.json" --timeline "$work/run.tl"
"$native" --frames 700 --quiet --prefs "$work/native/p.json" --timeline "$work/run.tl"
status=0
for from in web native; do
  best="$work/$from/best-run.tl"
  if [ ! -s "$best" ]; then echo "FAIL $from: no best run kept"; status=1; continue; fi
  "$native" --quiet --frames "$(frames "$best")" --timeline "$best" --record "$work/$from-native.tl"
  websim --quiet --frames "$(frames "$best")" --timeline "$best" --record "$work/$from-web.tl"
  for by in native web; do
    if [ "$(end "$work/$from-$by.tl")" = "$(end "$best")" ]; then
      echo "ok   the $from build's best run replays in the $by simulator to $(end "$best")"
    else
      echo "FAIL the $from build's best run ends elsewhere in the $by simulator: $(end "$work/$from-$by.tl")"
      status=1
    fi
  done
done
exit $status
