#!/usr/bin/env bash
# Sets up a fresh machine for playing (the Debian packages of tools/install-deps.sh play: the
# compiler, CMake, GLFW, GL ES, OpenAL and the header libraries), builds the desktop game alone,
# optimised (no tests, no benchmarks), and starts it. Extra arguments go to the game, for example
#   tools/play.sh --prefs FILE     tools/play.sh --help
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh play
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native-release -DZY_BUILD_TESTS=OFF -DZY_BUILD_BENCH=OFF >/dev/null
cmake --build --preset native-release -j "$jobs" --target zirhli
exec build/native-release/app/desktop/zirhli "$@"
