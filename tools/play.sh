#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), builds the game optimised and starts it.
# Extra arguments go to the game (for example --prefs FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native-release -DZY_BUILD_TESTS=OFF >/dev/null
cmake --build --preset native-release -j "$jobs"
bin=build/native-release
if [ -x "$bin/app/desktop/zirhli" ]; then
  exec "$bin/app/desktop/zirhli" "$@"
fi
echo "The desktop game is not part of this build; running the headless simulator instead."
exec "$bin/zirhli-sim" "$@"
