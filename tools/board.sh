#!/usr/bin/env bash
# Starts the board server zirhli-board on SQLite with one command: installs the Debian packages
# of tools/install-deps.sh board, builds the server alone, optimised (build/board-release/), and serves the board on
# 127.0.0.1:PORT (default 8081, where tools/web.sh sends the page's /api) from one database file
# in the data folder (default build/board/). Extra arguments after -- go to the server.
#   tools/board.sh [--port N] [--data DIR] [--build-only] [-- SERVER OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8081
data=build/board
build_only=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --data) data=${2:?--data needs a folder}; shift 2 ;;
    --build-only) build_only=1; shift ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "board.sh: unknown argument '$1' (--port N, --data DIR, --build-only, -- SERVER OPTIONS)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "board.sh: --port takes a number, not '$port'" >&2; exit 2 ;; esac
bash tools/install-deps.sh board
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
# A build folder of its own: a machine that only serves the board has no window libraries.
build=build/board-release
cmake --preset native-release -B "$build" -DZY_BUILD_TESTS=OFF -DZY_BUILD_BENCH=OFF -DZY_BUILD_DESKTOP=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target zirhli-board
[ "$build_only" -eq 1 ] && exit 0
mkdir -p "$data"
exec "$build"/app/board/zirhli-board --listen "127.0.0.1:$port" --db "sqlite:$data/board.db" "${extra[@]}"
