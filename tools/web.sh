#!/usr/bin/env bash
# The browser version: sets up the machine (Debian packages, the site's npm tools), builds the web
# preset, writes the site into build/web/site/ and serves it with nginx on http://127.0.0.1:8080
# until stopped (Ctrl+C). The site works from any static server over http; docs/nginx/ has the
# server rules used here, as an example for deploying it.
#   tools/web.sh                      build and serve
#   tools/web.sh --build-only         build only
#   tools/web.sh --port N             serve on port N (1024 to 65535)
#   tools/web.sh --host ADDR          listen on ADDR (an IPv4 or IPv6 address; 0.0.0.0: every one,
#                                     to play on a phone on the same network); default 127.0.0.1
#   tools/web.sh --board HOST:PORT    the leaderboard's server that /api/ goes to (default
#                                     127.0.0.1:8081, tools/board.sh's)
#   tools/web.sh --serve-only         serve the site already built (the tests and the bench do)
#   tools/web.sh --site DIR           serve another folder in its place (a test's second build)
set -euo pipefail
here=$(pwd)
root=$(cd -- "$(dirname -- "$0")/.." && pwd)
build=1
serve=1
site_arg=
port=8080
host=127.0.0.1
board=127.0.0.1:8081
usage="--build-only, --serve-only, --port N, --host ADDR, --board HOST:PORT, --site DIR"
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --serve-only) build=0 ;;
    --site|--port|--host|--board)
      [ $# -ge 2 ] || { echo "web.sh: $1 needs a value ($usage)" >&2; exit 2; }
      case "$1" in
        --site) site_arg=$2 ;;
        --port) port=$2 ;;
        --host) host=$2 ;;
        --board) board=$2 ;;
      esac
      shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' ($usage)" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1024 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: --port takes a number from 1024 to 65535, not '$port'" >&2
  exit 2
fi

# An address nginx listens on: a dotted IPv4 address (four numbers, each from 0 to 255) or an IPv6 one.
ipv4() {
  local IFS=. parts p
  [[ "$1" =~ ^[0-9]{1,3}(\.[0-9]{1,3}){3}$ ]] || return 1
  read -r -a parts <<< "$1"
  for p in "${parts[@]}"; do [ "$((10#$p))" -le 255 ] || return 1; done
}
ipv6() { [[ "$1" =~ ^[0-9A-Fa-f:.]+$ && "$1" == *:*:* ]]; }
if ipv4 "$host"; then
  listen="$host:$port"
elif ipv6 "$host"; then
  listen="[$host]:$port"
else
  echo "web.sh: --host takes an IPv4 or IPv6 address such as 127.0.0.1 or 0.0.0.0, not '$host'" >&2
  exit 2
fi
# The board: an address (IPv6 in brackets) or localhost, and a port; nginx reaches it without
# asking a name server.
board_host=${board%:*}
board_port=${board##*:}
[ "$board_host" = localhost ] && board_host=127.0.0.1
if [ "$board_host" = "$board" ] || ! [[ "$board_port" =~ ^[0-9]{1,5}$ ]] || [ "$board_port" -lt 1 ] ||
   [ "$board_port" -gt 65535 ] ||
   ! { ipv4 "$board_host" || { [[ "$board_host" =~ ^\[(.*)\]$ ]] && ipv6 "${BASH_REMATCH[1]}"; }; }; then
  echo "web.sh: --board takes HOST:PORT (an IPv4 address, [an IPv6 one] or localhost, and a port from 1 to 65535), not '$board'" >&2
  exit 2
fi

# nginx's configuration names the site, the rules and its own folder: each path goes in quotes, so a
# path may hold spaces or ';', but not what a quoted nginx string gives a meaning ('"', '\', '$')
# nor a control character.
nginx_path() {
  if [[ "$1" == *[\"\\\$]* || "$1" =~ [[:cntrl:]] ]]; then
    echo "web.sh: nginx cannot be given the path '$1' (it holds \", \\, \$ or a control character): $2" >&2
    exit 2
  fi
}

site=$root/build/web/site
if [ -n "$site_arg" ]; then
  # From the caller's folder, as every command's paths are.
  case "$site_arg" in /*) ;; *) site_arg=$here/$site_arg ;; esac
  if ! site=$(cd -- "$site_arg" 2>/dev/null && pwd -P); then
    echo "web.sh: --site takes an existing folder; '$site_arg' is none" >&2
    exit 2
  fi
  nginx_path "$site" "serve another folder"
fi
cd "$root"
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
  if [ -n "$site_arg" ]; then
    echo "web.sh: no site in $site (no index.html): give --site a folder tools/web.sh --build-only wrote" >&2
  else
    echo "web.sh: no site in $site: run tools/web.sh --build-only first" >&2
  fi
  exit 2
fi
nginx_path "$root" "move the checkout to a path without them"

# nginx as the current user, everything it writes in a folder of its own.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zirhli-nginx.XXXXXX")
nginx_path "$prefix" "set TMPDIR to another folder"
trap 'rm -rf "$prefix"' EXIT
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root;"
cat > "$prefix/nginx.conf" <<CONF
load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
$user_line
worker_processes 1;
pid "$prefix/nginx.pid";
error_log stderr warn;
events { worker_connections 256; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path "$prefix/body";
    proxy_temp_path "$prefix/proxy";
    fastcgi_temp_path "$prefix/fastcgi";
    uwsgi_temp_path "$prefix/uwsgi";
    scgi_temp_path "$prefix/scgi";
    include "$root/docs/nginx/zirhli-yol-http.conf";
    server {
        listen $listen;
        root "$site";
        set \$zirhli_yol_board $board_host:$board_port;
        include "$root/docs/nginx/zirhli-yol.conf";
    }
}
CONF
# A configuration nginx does not take stops here with nginx's own reason.
if ! reason=$(nginx -q -e stderr -p "$prefix" -c "$prefix/nginx.conf" -t 2>&1); then
  echo "$reason" >&2
  echo "web.sh: nginx does not take its configuration (above)" >&2
  exit 1
fi
# Not exec: the trap removes the prefix once nginx has stopped. SIGTERM or SIGINT to this script
# stops nginx too.
nginx -e stderr -p "$prefix" -c "$prefix/nginx.conf" -g "daemon off;" &
server=$!
stopping=0
trap 'stopping=1; kill -TERM "$server" 2>/dev/null || true' INT TERM
# nginx writes its pid file once it listens; one that stops before (the port taken, an address
# this machine does not have) has said why on stderr.
while [ ! -s "$prefix/nginx.pid" ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    status=0
    wait "$server" || status=$?
    echo "web.sh: nginx did not start (exit status $status; its reason is above)" >&2
    exit 1
  fi
  sleep 0.05
done
if [ "$host" = 0.0.0.0 ] || [ "$host" = :: ]; then
  shown=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -E '^[0-9.]+$' | sed "s|.*|http://&:$port/|" | tr '\n' ' ')
  echo "web.sh: serving on every address of this machine, port $port: ${shown:-http://127.0.0.1:$port/}(Ctrl+C stops)"
else
  echo "web.sh: serving on http://$listen/ (Ctrl+C stops)"
fi
status=0
wait "$server" || status=$?
# A signal to this script ends the first wait early: wait for nginx itself.
if kill -0 "$server" 2>/dev/null; then
  status=0
  wait "$server" || status=$?
fi
# Stopped by a signal to this script: done; nginx stopping by itself is its failure.
[ "$stopping" -eq 1 ] && exit 0
exit "$status"
