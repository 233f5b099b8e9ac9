#!/usr/bin/env bash
# tools/web.sh's options and paths, without a browser: a folder is taken from the caller's folder
# and checked, a path nginx could misread is quoted or refused with a reason, a server that does
# not start says nginx's reason and exits non-zero, and one that starts serves the folder. Every
# server listens on a free loopback port and is stopped here.
#   bash tests/web/web_sh_test.sh
set -uo pipefail
repo=$(cd -- "$(dirname -- "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zirhli-web-sh.XXXXXX")
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() {  # check OK WHAT
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'; }

# A checkout whose path holds a space and ';' (the script and the rules copied there), and sites.
checkout="$work/a checkout; with space"
mkdir -p "$checkout/tools" "$checkout/docs/nginx"
cp "$repo/tools/web.sh" "$checkout/tools/"
cp "$repo"/docs/nginx/zirhli-yol*.conf "$checkout/docs/nginx/"
for d in "site" "odd site; here" 'dollar$site'; do mkdir -p "$work/$d" && echo "<p>$d</p>" > "$work/$d/index.html"; done
web=("bash" "$checkout/tools/web.sh" "--serve-only")

# Refused before anything starts: exit status 2 and a message naming what is wrong.
while IFS='|' read -r args says; do
  out=$(cd "$work" && eval "\"\${web[@]}\" $args" 2>&1 </dev/null)
  status=$?
  [ "$status" = 2 ] && [[ "$out" == *"$says"* ]]
  check $? "web.sh $args: exit $status, \"$(echo "$out" | head -1)\""
done <<'CASES'
--site -P|--site takes an existing folder
--site /etc|no site in /etc
--site 'dollar$site'|nginx cannot be given the path
--port 80|--port takes a number from 1024 to 65535
--host 999.1.1.1|--host takes an IPv4 or IPv6 address
--host example.org|--host takes an IPv4 or IPv6 address
--board 127.0.0.1|--board takes HOST:PORT
--board 127.0.0.1:0|--board takes HOST:PORT
--board board.example:8081|--board takes HOST:PORT
--frobnicate|unknown option '--frobnicate'
CASES

# Served: a folder relative to the caller's, and one whose path holds a space and ';'.
serve() {  # serve FOLDER_ARG PORT: 0 once the page answers, 1 if the server stopped first
  (cd "$work" && exec "${web[@]}" --site "$1" --port "$2" >"$work/out" 2>&1) &
  pids+=($!)
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$2/" -o "$work/page" && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
for d in "site" "odd site; here"; do
  port=$(free_port)
  serve "$d" "$port"
  ok=$?
  [ "$ok" = 0 ] && grep -q "<p>$d</p>" "$work/page"
  check $? "web.sh --site '$d' from the caller's folder, in a checkout at '$checkout': serves it"
  kill "${pids[-1]}" 2>/dev/null
  wait "${pids[-1]}" 2>/dev/null
  check $? "and stops with exit status 0 on SIGTERM"
done

# A server that cannot start (its port taken): nginx's reason, a non-zero exit, no "serving on".
port=$(free_port)
serve site "$port"
out=$(cd "$work" && "${web[@]}" --site site --port "$port" 2>&1)
status=$?
[ "$status" != 0 ] && [[ "$out" == *"Address already in use"* ]] && [[ "$out" != *"serving on"* ]]
check $? "a port already taken: exit $status, \"$(echo "$out" | grep -m1 -o 'bind() .*')\""

if [ "$failures" -ne 0 ]; then
  echo "web.sh test: $failures failure(s)" >&2
  exit 1
fi
echo "web.sh test: all passed"
