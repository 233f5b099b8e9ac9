#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs, by group:
#   play  building and playing the desktop game (tools/play.sh), and its screenshots under Xvfb
#   test  the tests, the sanitizer build, the fuzz targets, the benchmarks and source checks, with
#         play's and board's packages (tools/test.sh, which also asks for web)
#   board the board server zirhli-board: HTTP, SQLite, PostgreSQL (client and, for its test, the
#         server), ICU for names, OpenSSL's digests (tools/board.sh)
#   web   the browser build and its tests: the compiler, the font cutter, node, headless Chromium
#         (tools/web.sh)
#   tools/install-deps.sh [play|test|web|board ...]    (no group: all four)
# Safe to run again: packages already present are skipped.
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(play test web board)

play=(
  cmake ninja-build g++ pkg-config
  libglfw3-dev libgles-dev libgl-dev libgl1-mesa-dri libegl-dev
  libopenal-dev nlohmann-json3-dev libglm-dev libstb-dev
  fonts-dejavu-core
  # The game's board client (the day's road's board, --board URL).
  libcpp-httplib-dev
  # xvfb-run (and the xauth it needs): the game's screenshots on a machine without a display.
  xvfb xauth
)
board=(
  cmake ninja-build g++ pkg-config nlohmann-json3-dev libglm-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql libicu-dev libssl-dev
)
test=(
  "${play[@]}"
  "${board[@]}"
  python3 clang-format clang-tidy git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev
)
web=(
  cmake ninja-build python3
  nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
  emscripten python3-fonttools chromium
  # The site's server (tools/web.sh: nginx with its brotli module beside the built-in gzip one)
  # and the icons' scaling (Pillow).
  nginx libnginx-mod-http-brotli-static python3-pil
  # Debian 12's node 18 reads two of its own modules from these (the site is built with it too:
  # tests/web/site_build_test.sh unpacks it beside a newer node).
  node-cjs-module-lexer node-undici
)

packages=()
for g in "${groups[@]}"; do
  case "$g" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${test[@]}") ;;
    board) packages+=("${board[@]}") ;;
    web)
      packages+=("${web[@]}")
      # emscripten runs on node; the browser test's Playwright comes from npm. Debian's own nodejs
      # and npm only where there is no node yet (a newer node already installed is kept).
      if ! command -v node >/dev/null 2>&1; then
        packages+=(nodejs npm)
      elif ! command -v npm >/dev/null 2>&1; then
        packages+=(npm)
      fi
      ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "install-deps: unknown group '$g' (play, test, web or board)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  case " ${missing[*]} " in *" $p "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything for ${groups[*]} is already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
