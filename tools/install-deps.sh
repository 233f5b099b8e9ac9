#!/usr/bin/env bash
# Installs the Debian packages the game, its tests, its benchmarks, its fuzz targets and its browser
# build need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3 clang-format git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libglfw3-dev libgles-dev libgl-dev libgl1-mesa-dri libegl-dev
  libopenal-dev nlohmann-json3-dev libglm-dev libstb-dev
  fonts-dejavu-core xvfb xauth
  libbullet-dev
  # The browser build (tools/web.sh) and its tests: the compiler, the font cutter, headless Chromium.
  emscripten python3-fonttools chromium chromium-driver
  # The site's server (tools/web.sh: nginx with its brotli module beside the built-in gzip one)
  # and the icons' scaling (Pillow).
  nginx libnginx-mod-http-brotli-static python3-pil
)
# emscripten runs on node; the browser test's Playwright comes from npm. Debian's own nodejs
# and npm only where there is no node yet (a newer node already installed is kept).
if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs npm)
elif ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
