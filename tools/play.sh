#!/usr/bin/env bash
# Sets up a fresh machine for playing (the Debian packages of tools/install-deps.sh play: the
# compiler, CMake, GLFW, GL ES, OpenAL, the header libraries and Xvfb), builds the desktop game
# and the headless simulator, optimised (no tests, no benchmarks), into build/native-release/, and
# starts the game. Extra arguments go to the game, for example
#   tools/play.sh --prefs FILE
#   build/native-release/app/desktop/zirhli --help     the game's options (once built)
#   build/native-release/zirhli-sim --autopilot        the game without a window
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/native-release/app/desktop/zirhli
case "${1:-}" in
  -h|--help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    if [ -x "$game" ]; then
      echo
      "$game" --help
    fi
    exit 0
    ;;
esac
bash tools/install-deps.sh play
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native-release -DZY_BUILD_TESTS=OFF -DZY_BUILD_BENCH=OFF -DZY_BUILD_BOARD=OFF >/dev/null
cmake --build --preset native-release -j "$jobs" --target zirhli zirhli-sim
exec "$game" "$@"
