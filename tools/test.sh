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
# Each fuzz target for 20 s, side by side; a finding fails the run.
bash tools/fuzz.sh 20

# The browser build: its simulator under node must write the native simulator's log, and the page
# must play in headless Chromium (the system's, driven by the pinned Playwright in tests/web).
export NODE_PATH=/usr/share/nodejs
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)  # the site's tools: Workbox, Playwright
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
bash tests/web/same_log_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
bash tests/web/best_run_test.sh "$check"/zirhli-sim build/web/zirhli-sim.js
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser_test.mjs build/web/site
node tests/web/best_run_browser_test.mjs build/web/site "$check"/zirhli-sim
node tests/web/board_browser_test.mjs build/web/site "$check"/zirhli-sim
# The site from tools/web.sh's nginx (started and stopped by the test): headers, install,
# offline play, a lost WebGL context, the pixel-ratio cap, the wake lock.
node tests/web/phone_test.mjs build/web/site
