#!/usr/bin/env bash
# The browser version: sets up the machine (Debian packages), builds the web preset, writes the
# site into build/web/site/ (index.html, zirhli.js, zirhli.wasm, zirhli.data) and serves it on
# http://127.0.0.1:8080 until stopped (Ctrl+C). The site works from any static server over http.
#   tools/web.sh               build and serve
#   tools/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8080
for a in "$@"; do
  case "$a" in
    --build-only) serve=0 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$a' (--build-only)" >&2; exit 2 ;;
  esac
done
bash tools/install-deps.sh web
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target zirhli-web
site=build/web/site
echo "web.sh: the site is in $site ($(du -ch "$site"/zirhli.* | tail -1 | cut -f1) besides index.html)"
[ "$serve" -eq 1 ] || exit 0
echo "web.sh: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
cd "$site"
exec python3 -m http.server "$port" --bind 127.0.0.1
