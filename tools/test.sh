#!/usr/bin/env bash
# Sets up a fresh machine (the Debian packages of tools/install-deps.sh test web), builds
# everything and runs every test, the browser build's too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test web
bash tools/check-sources.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The tests run once, in the clang build with AddressSanitizer + UndefinedBehaviorSanitizer: every
# test, the desktop game's under Xvfb and the include rules included.
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
ctest --preset native-asan -j "$jobs"
# The default compiler (g++, what tools/play.sh builds with) builds the game, the simulator and the
# benchmarks (against the debug layers: that they build is what is checked); its simulator is the
# native side of the browser build's checks below. In a folder of its own, so that the
# native-debug preset keeps its tests.
check=build/check-gcc
cmake --preset native-debug -B "$check" -DZY_BUILD_TESTS=OFF -DZY_BENCH_O2=OFF >/dev/null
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
export NODE_PATH=/usr/share/nodejs
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)  # the site's tools: Workbox, Playwright
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# The same sources give the same site, and Debian 12's node 18 builds it too; tools/web.sh's
# options and paths.
bash tests/web/site_build_test.sh build/web
bash tests/web/web_sh_test.sh
bash tests/web/same_log_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
bash tests/web/best_run_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs build/web/site
node tests/web/best_run_browser_test.mjs build/web/site "$check"/zirhli-sim
# The site from tools/web.sh's nginx (started and stopped by the test): headers, install,
# offline play, a lost WebGL context, the pixel-ratio cap, the wake lock.
node tests/web/phone_test.mjs build/web/site
