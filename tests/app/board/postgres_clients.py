# The clients of postgres_test.sh: 20 threads send 10 runs each, alternating between the two
# servers; after half the runs the first server is killed and its clients go on with the second.
# Then every run must settle, ranked or refused, once: per distinct run one copy ranked.
import json, os, signal, sys, threading, time, urllib.error, urllib.request

folder, port_a, port_b, pid_a = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
KEY = "pgtest-0123456789abcdef"
lock = threading.Lock()
sent = 0
killed = threading.Event()
ids = {}  # (seed, copy) -> id
errors = []


def call(port, method, path, body=None):
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=body, method=method)
    with urllib.request.urlopen(req, timeout=30) as r:
        return r.status, json.loads(r.read())


def client(seed):
    global sent
    for copy in range(10):
        with open(os.path.join(folder, f"run{seed}-{copy}.tl"), "rb") as f:
            body = f.read()
        ports = [port_a, port_b] if (seed + copy) % 2 == 0 else [port_b, port_a]
        for attempt in range(20):
            port = ports[0] if attempt == 0 and not killed.is_set() else port_b
            try:
                status, j = call(port, "POST", f"/api/runs?name=Seed{seed}&total=0&key={KEY}", body)
                if status != 202:
                    raise RuntimeError(f"status {status}")
                ids[(seed, copy)] = j["id"]
                break
            except (urllib.error.URLError, ConnectionError, RuntimeError, OSError) as e:
                time.sleep(0.1)
        else:
            errors.append(f"run {seed}-{copy} was never taken in")
        with lock:
            sent += 1
            if sent == 100 and not killed.is_set():
                os.kill(pid_a, signal.SIGKILL)  # mid-verification: its claims must come back
                killed.set()


threads = [threading.Thread(target=client, args=(s,)) for s in range(1, 21)]
for t in threads:
    t.start()
for t in threads:
    t.join()
if errors:
    sys.exit("postgres_test: " + "; ".join(errors))
assert killed.is_set()

deadline = time.time() + 120
final = {}
while time.time() < deadline and len(final) < len(ids):
    for key, rid in ids.items():
        if key in final:
            continue
        _, j = call(port_b, "GET", f"/api/runs/{rid}")
        if j["status"] != "pending":
            final[key] = j
    time.sleep(0.2)
pending = [k for k in ids if k not in final]
if pending:
    sys.exit(f"postgres_test: {len(pending)} runs still pending, e.g. {pending[:3]}")
if len(set(ids.values())) != 200:
    sys.exit(f"postgres_test: 200 distinct recordings got {len(set(ids.values()))} ids")
for seed in range(1, 21):
    verdicts = [final[(seed, c)] for c in range(10)]
    ranked = [v for v in verdicts if v["status"] == "ranked"]
    refused = [v for v in verdicts if v["status"] == "refused"]
    if len(ranked) != 1 or len(refused) != 9 or any(v["reason"] != "already on the board" for v in refused):
        sys.exit(f"postgres_test: seed {seed}: {[(v['status'], v['reason']) for v in verdicts]}")
_, board = call(port_b, "GET", f"/api/board?day={final[(1, 0)]['day']}&limit=100")
if len(board["runs"]) != 20:
    sys.exit(f"postgres_test: the board has {len(board['runs'])} runs, not 20")
print(f"postgres_test: 200 runs from 20 clients, one server killed after 100: 20 ranked, 180 refused as copies")
