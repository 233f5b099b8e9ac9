#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into OUTDIR/<target>/: from the shipped scene, its
prefabs and the timelines the tests use."""
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(outdir, target, name, data):
    d = os.path.join(outdir, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def scene_seeds(outdir):
    scene = json.load(open(os.path.join(ROOT, "scene/main.scene.json"), encoding="utf-8"))
    prefabs = {os.path.basename(p): open(p, encoding="utf-8").read()
               for p in sorted(glob.glob(os.path.join(ROOT, "scene/prefabs/*.json")))}

    def with_prefabs(doc):
        text = json.dumps(doc, ensure_ascii=False)
        for name, body in prefabs.items():
            if "prefabs/" + name in text:
                text += "\n#@ " + name + "\n" + body
        return text

    write(outdir, "scene_loader", "shipped", with_prefabs(scene))
    # Each top-level object on its own, with the assets it may name: small seeds load fast.
    for i, obj in enumerate(scene["objects"]):
        write(outdir, "scene_loader", "object-%03d" % i, with_prefabs({"assets": scene["assets"], "objects": [obj]}))
    for name in prefabs:
        use = {"prefab": "prefabs/" + name, "id": "u", "name": "Use", "position": [1, 2, 3],
               "overrides": {"": {"active": False}}}
        write(outdir, "scene_loader", "prefab-" + name,
              json.dumps({"assets": scene["assets"], "objects": [use, {"prefab": "prefabs/" + name}]},
                         ensure_ascii=False) + "\n#@ " + name + "\n" + prefabs[name])
    nested = {"object": {"name": "P", "scripts": [], "components": [{"type": "BoxCollider"}],
                         "children": [{"name": "A", "id": "a", "components": [{"type": "MeshRenderer", "color": "#ff0000"}]},
                                      {"prefab": "q.json", "id": "inner"}]}}
    leaf = {"object": {"name": "Q", "components": [{"type": "Camera", "fov": 50}]}}
    uses = {"objects": [{"prefab": "prefabs/p.json", "id": "one",
                         "overrides": {"A": {"active": False, "components": {"MeshRenderer": {"color": "#00ff00"}}},
                                       "": {"components": {"BoxCollider": {"size": [2, 2, 2]}}}}},
                        {"name": "W", "components": [{"type": "Button", "target": "@one/inner"}]}]}
    write(outdir, "scene_loader", "overrides",
          json.dumps(uses) + "\n#@ p.json\n" + json.dumps(nested) + "\n#@ q.json\n" + json.dumps(leaf))
    for p in glob.glob(os.path.join(ROOT, "tests/data/*.json")):
        write(outdir, "scene_loader", "test-" + os.path.basename(p), open(p, "rb").read())


def prefs_seeds(outdir):
    write(outdir, "prefs", "empty", "")
    write(outdir, "prefs", "store", json.dumps({"ints": {"Rekor": 1234, "Yürü": 0, "SesKapalı": 1},
                                                "strings": {"tags": "Dus Tank"}}, ensure_ascii=False, indent=2))
    write(outdir, "prefs", "write", b'{"ints": {"Rekor": 5}}\0tags\0Roket \xc3\x87arpma')
    write(outdir, "prefs", "bad-utf8", b'{"strings": {}}\0tags\0\xff\xfe')
    write(outdir, "prefs", "range", '{"ints": {"Rekor": 18446744073709551615}}')


def recording_seeds(outdir):
    # The reference runs, and what the hostile ones do to them: frames lines that claim 65536
    # frames each, a best run cut off inside a line, a watched line that names nothing.
    runs = sorted(glob.glob(os.path.join(ROOT, "tests", "data", "runs", "*.tl")))
    for p in runs:
        write(outdir, "recording", "run-" + os.path.basename(p), open(p, "rb").read())
    text = open(runs[0], encoding="utf-8").read()
    head = text[:text.index("\n0 frames ") + 1]
    write(outdir, "recording", "bomb", head + "".join("%d frames 0.016666668 ___H\n" % (i * 65536) for i in range(300)))
    write(outdir, "recording", "truncated", text[:len(text) // 2])
    write(outdir, "recording", "names-nothing", head + "10 click Start\n200 print nosuch.thing\n# end: 300 frames, game time 0, state 0\n")
    write(outdir, "recording", "cut-click", head + "320 click St")


def timeline_seeds(outdir):
    lines = set()
    for p in glob.glob(os.path.join(ROOT, "tests/**/*.cpp"), recursive=True):
        text = open(p, encoding="utf-8").read()
        for m in re.finditer(r'"(\d+ (?:[a-z]+) [^"\\]*(?:\\n\d+ [a-z]+ [^"\\]*)*)\\n', text):
            for line in m.group(1).split("\\n"):
                frame, rest = line.split(" ", 1)
                lines.add("%d %s" % (int(frame) % 90, rest))
    lines = sorted(lines)
    for i in range(0, len(lines), 6):
        write(outdir, "timeline", "tests-%03d" % (i // 6), "\n".join(lines[i:i + 6]) + "\n")
    write(outdir, "timeline", "run", "0 click Start\n1 keydown Left\n20 keyup Left\n21 tap Space\n"
                                     "30 dt 0.05\n40 print tankfbx.SürüsYap.Can\n41 print HUD.Göstergeler.CanG.fill\n"
                                     "42 move tankfbx -61 -39.71 3\n43 print tankfbx.position\n"
                                     "44 setstr tags \"Dus Tank\"\n45 print str:tags\n")
    write(outdir, "timeline", "edges", "0 dt 1000\n1 dt 0\n2 dt 1e-6\n3 move Start -1000000 0 1e6\n"
                                       "4 dt inf\n5 move Start nan 0 0\n6 set HUD.Göstergeler.yols nan\n"
                                       "7 print Nobody.position\n8 setint Rekor -2147483648\n")


def board_seeds(outdir):
    run = ("# zirhli-yol recording 3 rules RULES\n0 day 2026-01-03\n0 seed 3\n0 device keyboard quit vibrate\n"
           "5 click Start\n0 frames 0.016666668 3D\n# end: 30 frames, game time 0.012500001, state a4f88b0354497fab\n")
    key = "key=0123456789abcdef"
    write(outdir, "board", "health", "GET /api/health")
    write(outdir, "board", "board", "GET /api/board?day=2026-01-03&limit=5")
    write(outdir, "board", "run", "GET /api/runs/1")
    write(outdir, "board", "recording", "GET /api/runs/1/recording")
    write(outdir, "board", "submit", "POST /api/runs?name=Ay%C5%9Fe&total=0&" + key + "\n" + run)
    write(outdir, "board", "submit-other-day", "POST /api/runs?name=A+B&total=0&" + key + "\n" +
          run.replace("2026-01-03", "2025-12-01"))
    write(outdir, "board", "submit-bomb", "POST /api/runs?name=x&total=1&" + key + "\n" +
          run.replace("0 frames 0.016666668 3D", "\n".join("%d frames 0.016666668 ___H" % (i * 65536) for i in range(50))))
    write(outdir, "board", "submit-bad-name", "POST /api/runs?name=%E2%80%AEx&total=0&" + key + "\nx")


if __name__ == "__main__":
    out = sys.argv[1]
    scene_seeds(out)
    prefs_seeds(out)
    timeline_seeds(out)
    board_seeds(out)
    recording_seeds(out)
