#!/usr/bin/env bash
# Sets up a fresh machine (the Debian packages of tools/install-deps.sh test web), builds
# everything and runs every test, the browser build's too: what CI runs (.ci/run). In order:
#   the source checks (tools/check-sources.sh), every test in the clang ASan + UBSan build,
#   clang-tidy's checks (.clang-tidy) over the engine, the game and the front ends, g++'s
#   optimised build of the game, the simulator and the benchmarks (the player's, warnings as
#   errors), each fuzz target for 20 s, the browser build and its tests; at the end, that the
#   home folder holds what it held at the start (ZY_HOME_CHECK=0 leaves that out, on a machine
#   whose home others write to meanwhile).
#   tools/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "test: takes no arguments (see --help)" >&2; exit 2 ;;
esac

# Tests and tools write only into build/ and temporary folders: the home folder is listed now
# (files with their size and time, folders by name; this tree left out when it lies inside) and
# compared with its list at the end.
home_list() {
  find "$HOME" -xdev \( -path "$PWD" -prune \) -o \( -type d -printf 'd %P\n' \) -o -printf '%y %P %s %T@\n' \
    2>/dev/null | LC_ALL=C sort
}
check_home=${ZY_HOME_CHECK:-1}
mkdir -p build
[ "$check_home" = 1 ] && home_list >build/home-before.txt

bash tools/install-deps.sh test web
bash tools/check-sources.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The tests run once, in the clang build with AddressSanitizer + UndefinedBehaviorSanitizer: every
# test, the desktop game's under Xvfb and the include rules included.
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
ctest --preset native-asan -j "$jobs"
# clang-tidy's checks alone, over that build's compile database, the sources in parallel (the
# tests' files left out: they cost as much again and are checked by running them).
run-clang-tidy -quiet -j "$jobs" -p build/native-asan "$PWD/(platform|game|app)/" >build/clang-tidy.log 2>&1 || {
  grep -E '(warning|error): ' build/clang-tidy.log | sort -u >&2
  echo "test: clang-tidy found the faults above (all of it in build/clang-tidy.log)" >&2
  exit 1
}
echo "test: clang-tidy clean"
# The default compiler (g++) builds what the player builds, optimised as tools/play.sh does, with
# the simulator and the benchmarks (their engine as the build's own), warnings as errors: so the
# player's build stays warning-free. Its simulator is the native side of the browser build's
# checks below. In a folder of its own, so that the native-release preset keeps its tests.
check=build/check-gcc
cmake --preset native-release -B "$check" -DZY_BUILD_TESTS=OFF -DZY_BENCH_O2=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$check" -j "$jobs"
# The reference runs replay in this build too (another compiler) to the ends they record; one that
# moved while the rules version did not fails here, naming the file and what to change.
for run in tests/data/runs/*.tl; do
  end=$(grep '^# end: ' "$run" | tail -1)
  frames=${end#\# end: }
  frames=${frames%% *}
  again=$(mktemp)
  "$check"/zirhli-sim --quiet --timeline "$run" --frames "$frames" --record "$again" >/dev/null
  if [ "$(grep '^# end: ' "$again" | tail -1)" != "$end" ]; then
    echo "$run no longer replays to its end ($end): if the game is meant to play differently, raise" \
      "kRulesVersion in app/session/rules_version.h and run tools/record-reference-runs.sh" >&2
    exit 1
  fi
  rm -f "$again"
done
# The board on PostgreSQL: a throwaway server, two boards on it, 200 runs, one board killed.
bash tests/app/board/postgres_test.sh "$check"/app/board/zirhli-board "$check"/zirhli-sim
# Each fuzz target for 20 s, side by side; a finding fails the run.
bash tools/fuzz.sh 20

# The browser build: its simulator under node must write the native simulator's log, and the page
# must play in headless Chromium (the system's, driven by the pinned Playwright in tests/web).
# npm, node and Chromium run with a home, XDG folders and an npm cache of their own in a
# temporary folder: their caches, logs and profiles never reach the user's.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox"/{home,config,cache,data,state,npm} && mkdir -m 700 "$sandbox/runtime"
web() {
  env HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_CACHE_HOME="$sandbox/cache" \
    XDG_DATA_HOME="$sandbox/data" XDG_STATE_HOME="$sandbox/state" XDG_RUNTIME_DIR="$sandbox/runtime" \
    npm_config_cache="$sandbox/npm" npm_config_logs_dir="$sandbox/npm/_logs" npm_config_update_notifier=false \
    NODE_PATH=/usr/share/nodejs "$@"
}
(cd app/web && web npm ci --no-audit --no-fund --loglevel=error)  # the site's tools: Workbox, Playwright
web cmake --preset web >/dev/null
web cmake --build --preset web -j "$jobs"
# The same sources give the same site, and Debian 12's node 18 builds it too; tools/web.sh's
# options and paths.
web bash tests/web/site_build_test.sh build/web
web bash tests/web/web_sh_test.sh
web bash tests/web/same_log_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
web bash tests/web/best_run_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
(cd tests/web && web npm ci --no-audit --no-fund --loglevel=error)
web node tests/web/browser_test.mjs build/web/site
web node tests/web/best_run_browser_test.mjs build/web/site "$check"/zirhli-sim
# The board through tools/web.sh's nginx to a real zirhli-board: send, rank, the board down, watch.
web node tests/web/board_browser_test.mjs build/web/site "$check"/zirhli-sim "$check"/app/board/zirhli-board
# The site from tools/web.sh's nginx (started and stopped by the test): headers, install,
# offline play, a lost WebGL context, the pixel-ratio cap, the wake lock.
web node tests/web/phone_test.mjs build/web/site

if [ "$check_home" = 1 ]; then
  home_list >build/home-after.txt
  if ! diff build/home-before.txt build/home-after.txt >build/home-changes.txt; then
    echo "test: the run changed the home folder $HOME (type, path, size, time; < before, > after):" >&2
    head -40 build/home-changes.txt >&2
    exit 1
  fi
  echo "test: the home folder is as it was"
fi
