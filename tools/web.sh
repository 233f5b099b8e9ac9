#!/usr/bin/env bash
# The browser version: sets up the machine (Debian packages, the site's npm tools), builds the web
# preset, writes the site into build/web/site/ and serves it with nginx on http://127.0.0.1:8080
# until stopped (Ctrl+C). The site works from any static server over http; docs/nginx/ has the
# server rules used here, as an example for deploying it.
#   tools/web.sh                      build and serve
#   tools/web.sh --build-only         build only
#   tools/web.sh --port N             serve on port N (1024 to 65535)
#   tools/web.sh --serve-only         serve the site already built (the tests and the bench do)
#   tools/web.sh --site DIR           serve another folder in its place (a test's second build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=1
serve=1
site_arg=
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --serve-only) build=0 ;;
    --site)
      [ $# -ge 2 ] || { echo "web.sh: --site needs a folder" >&2; exit 2; }
      site_arg=$2
      shift ;;
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (--build-only, --serve-only, --port N, --site DIR)" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1024 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: --port takes a number from 1024 to 65535, not '$port'" >&2
  exit 2
fi

site=$root/build/web/site
if [ -n "${site_arg:-}" ]; then
  # The folder's path goes into nginx's configuration: plain path characters only.
  if ! site=$(cd "$site_arg" 2>/dev/null && pwd) || ! [[ "$site" =~ ^[A-Za-z0-9._/-]+$ ]]; then
    echo "web.sh: --site takes an existing folder whose path has only letters, digits and . _ - /, not '$site_arg'" >&2
    exit 2
  fi
fi
if [ "$build" -eq 1 ]; then
  bash tools/install-deps.sh web
  # The site's tools (Workbox, Playwright for the icons' picture), as package-lock.json pins them.
  if [ ! -f app/web/node_modules/.package-lock.json ] || [ app/web/package-lock.json -nt app/web/node_modules/.package-lock.json ]; then
    (cd app/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
  export NODE_PATH=/usr/share/nodejs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" --target zy_site
  echo "web.sh: the site is in build/web/site ($(du -ch "$site"/*.wasm "$site"/*.js "$site"/*.data | tail -1 | cut -f1) of game files, .br and .gz beside each)"
fi
[ "$serve" -eq 1 ] || exit 0
if [ ! -f "$site/index.html" ]; then
  echo "web.sh: no site in build/web/site: run tools/web.sh --build-only first" >&2
  exit 2
fi

# nginx as the current user, everything it writes in a folder of its own.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zirhli-nginx.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$prefix/nginx.conf" <<EOF
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
$user_line
worker_processes 1;
pid $prefix/nginx.pid;
error_log stderr warn;
events { worker_connections 256; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path $prefix/body;
    proxy_temp_path $prefix/proxy;
    fastcgi_temp_path $prefix/fastcgi;
    uwsgi_temp_path $prefix/uwsgi;
    scgi_temp_path $prefix/scgi;
    server {
        listen 127.0.0.1:$port;
        root $site;
        include $root/docs/nginx/zirhli-yol.conf;
    }
}
EOF
echo "web.sh: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
# Not exec: the trap removes the prefix once nginx has stopped. SIGTERM or SIGINT to this script
# stops nginx too.
nginx -e stderr -p "$prefix" -c "$prefix/nginx.conf" -g "daemon off;" &
server=$!
trap 'kill -TERM "$server" 2>/dev/null || true' INT TERM
wait "$server" || true
wait "$server" 2>/dev/null || true
