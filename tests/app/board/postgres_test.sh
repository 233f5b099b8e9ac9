#!/usr/bin/env bash
# Two board servers on one throwaway PostgreSQL: 200 runs sent by 20 clients at once, one server
# killed (SIGKILL) halfway through; every run must end ranked or refused, once, and the ranked ones
# be exactly one per distinct run (the copies refused as duplicates).
#   tests/app/board/postgres_test.sh BOARD_BINARY SIM_BINARY
# PostgreSQL runs as an unprivileged user (nobody when started as root) in a temporary folder,
# on a Unix socket only; everything is removed at the end.
set -euo pipefail
board=$(realpath "$1")
sim=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pgbin/postgres" ] || { echo "postgres_test: no PostgreSQL server (apt: postgresql)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/zy-board-pg.XXXXXX)
chmod 755 "$tmp"
pids=()
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u nobody --); fi
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/data" "$tmp/sock"
[ ${#as_pg[@]} -gt 0 ] && chown nobody "$tmp/data" "$tmp/sock"
"${as_pg[@]}" "$pgbin/initdb" -D "$tmp/data" -A trust -U board --no-sync >"$tmp/initdb.log" 2>&1 ||
  { cat "$tmp/initdb.log" >&2; exit 1; }
"${as_pg[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -l "$tmp/data/server.log" -w \
  -o "-c listen_addresses='' -k $tmp/sock -p 5432 -c fsync=off -c max_connections=60" start >/dev/null
"$pgbin/createdb" -h "$tmp/sock" -p 5432 -U board board
db="postgresql://board@/board?host=$tmp/sock&port=5432"

# 20 distinct short runs on today's road (each ends at another frame), each sent in 10 copies
# that differ by a comment.
today=$(date -u +%F)
mkdir -p "$tmp/runs"
for s in $(seq 1 20); do
  (cd "$tmp/runs" && printf '5 click GününYolu\n%s set tankfbx.SürüsYap.Can 0\n' $((60 + s)) |
    "$sim" --frames $((900 + s)) --quiet --day "$today" --run-out "base$s.tl" --timeline - >/dev/null)
done
python3 - "$tmp/runs" <<'PY'
import os, sys
folder = sys.argv[1]
for s in range(1, 21):
    with open(os.path.join(folder, f"base{s}.tl"), "rb") as f:
        text = f.read()
    for c in range(10):
        with open(os.path.join(folder, f"run{s}-{c}.tl"), "wb") as f:
            f.write(text + f"# copy {c}\n".encode())
PY

start_board() {  # port -> its pid in $started
  "$board" --listen "127.0.0.1:$1" --db "$db" --workers 2 --threads 16 --rate 100000 --claim-seconds 3 \
    --verify-seconds 30 >"$tmp/board-$1.log" 2>&1 &
  started=$!
  pids+=("$started")
  for _ in $(seq 100); do
    python3 -c "import urllib.request,sys; urllib.request.urlopen('http://127.0.0.1:$1/api/health')" 2>/dev/null && return 0
    sleep 0.1
  done
  cat "$tmp/board-$1.log" >&2
  return 1
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
pa=$(free_port); start_board "$pa"; a=$started
pb=$(free_port); start_board "$pb"

python3 "$here/postgres_clients.py" "$tmp/runs" "$pa" "$pb" "$a"

# A run whose three claims all ran out (its replays took their servers down) is refused, not
# replayed a fourth time.
id=$("$pgbin/psql" -h "$tmp/sock" -p 5432 -U board -d board -qtAX -c "INSERT INTO runs (digest, name, key_hash,
  claimed_total, sent_ms, recording, status, attempts) VALUES ('crashes', 'Çökertir', 'k', 0,
  $(date +%s%3N), convert_to('a replay of it would be refused', 'UTF8'), 'pending', 3) RETURNING id")
python3 - "$pb" "$id" <<'PY'
import json, sys, time, urllib.request
port, rid = sys.argv[1], sys.argv[2]
for _ in range(100):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/runs/{rid}") as r:
        j = json.loads(r.read())
    if j["status"] != "pending":
        break
    time.sleep(0.1)
if (j["status"], j["reason"]) != ("refused", "could not be verified"):
    sys.exit(f"postgres_test: a run claimed three times before: {j}")
PY
echo "postgres_test: passed"
