#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/check-sources.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native-debug >/dev/null
cmake --build --preset native-debug -j "$jobs"
ctest --preset native-debug -j "$jobs"
# The same tests built with AddressSanitizer + UndefinedBehaviorSanitizer (no benchmarks).
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
ctest --preset native-asan -j "$jobs"
# Each fuzz target for 20 s (about a minute in all); a finding fails the run.
bash tools/fuzz.sh 20
