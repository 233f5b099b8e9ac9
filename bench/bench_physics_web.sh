#!/usr/bin/env bash
# The browser's physics bench: bench_physics's workloads built with the web preset (our physics
# in WebAssembly, bench_physics.js) and run under node beside Rapier and Jolt from npm (the
# versions pinned in bench/package-lock.json), each process on one core.
#   bench/bench_physics_web.sh [--sittings S] [--runs R] [--cpu C] [--only W1|W1-awake|W2|W3] [--n N]
# Builds into build/web-bench (the web preset with the bench on). Figures: bench/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=/usr/share/nodejs
cd "$root"
if [[ ! -f build/web-bench/build.ninja ]]; then
  cmake --preset web -B build/web-bench -DZY_BUILD_BENCH=ON > /dev/null
fi
cmake --build build/web-bench -j4 --target bench_physics > /dev/null
if [[ ! -d bench/node_modules/jolt-physics ]]; then
  (cd bench && npm ci --no-audit --no-fund > /dev/null)
fi
exec node --no-experimental-fetch bench/bench_physics_web.mjs build/web-bench/bench/bench_physics.js "$@"
