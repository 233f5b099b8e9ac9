#!/usr/bin/env python3
"""Writes the shipped scene: scene/main.scene.json and scene/prefabs/*.json.

    python3 tools/scene/build.py [--check]

Each module under tools/scene/ contributes its objects and assets; hazards.py is the hazards,
damage and results content (its contract is at its top). With --check nothing is written and the
exit status tells whether the committed files are up to date."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import board  # noqa: E402
import common as c  # noqa: E402
import feedback  # noqa: E402
import hazards  # noqa: E402
import hud  # noqa: E402
import road  # noqa: E402
import settings  # noqa: E402
import texts  # noqa: E402
import vehicle  # noqa: E402
import watch  # noqa: E402
import world  # noqa: E402

SCENE_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "scene"))


def placeholder_results():
    """Stands in for the results canvas until hazards.py brings the real one."""
    return c.obj("Results", id="results", components=[{"type": "Canvas", "order": 3, "enabled": False}])


def merge_assets(*parts):
    out = {"sprites": {}, "clips": {}}
    for where, a in parts:
        for kind in ("sprites", "clips"):
            for name, recipe in (a.get(kind) or {}).items():
                if name in out[kind]:
                    raise SystemExit("build.py: %s: %s '%s' is defined twice" % (where, kind[:-1], name))
                out[kind][name] = recipe
    return out


def collect_ids(objs, seen, where):
    for o in objs:
        i = o.get("id")
        if i is not None:
            if i in seen:
                raise SystemExit("build.py: id '%s' is used twice (%s and %s)" % (i, seen[i], where))
            seen[i] = where
        if "prefab" not in o:
            collect_ids(o.get("children", []), seen, where)


def scale_canvases(objs):
    """Every canvas of the game scales by the screen's short side: controls and texts keep their
    size on a phone held upright or on its side."""
    for o in objs:
        if "prefab" in o:
            continue
        for comp in o.get("components", []):
            if isinstance(comp, dict) and comp.get("type") == "Canvas":
                comp.setdefault("scale", "shortSide")
        scale_canvases(o.get("children", []))


def scene():
    vid = vehicle.VEHICLE_ID
    groups = [
        ("hud.py", hud.objects(vid)),
        ("watch.py", watch.objects()),
        ("vehicle.py", vehicle.objects()),
        ("audio.py", audio.objects(vid)),
        ("world.py", world.objects(vid)),
        ("road.py", road.objects(vid)),
        ("hazards.py", list(hazards.scene_objects())),
        ("feedback.py", feedback.objects(vid)),
        ("settings.py", settings.objects()),
        ("board.py", board.objects()),
    ]
    seen = {}
    for where, objs in groups:
        collect_ids(objs, seen, where)
    objects = [o for _, objs in groups for o in objs]
    if "results" not in seen:
        objects.append(placeholder_results())
    settings.attach(objects)
    board.attach(lambda name: settings.find(objects, name))
    texts.keyed(objects)
    scale_canvases(objects)
    assets = merge_assets(("hud.py", {"sprites": hud.sprites()}), ("feedback.py", {"sprites": feedback.sprites()}), ("world.py", {"sprites": world.sprites()}),
                          ("audio.py", {"clips": audio.clips()}), ("hazards.py", hazards.assets() or {}),
                          ("settings.py", {"clips": settings.clips()}), ("vehicle.py", vehicle.assets()))
    return {"assets": assets, "objects": objects}


def prefabs():
    out = road.surface_prefabs()
    out["dag.json"] = world.mountain_prefab()
    out["karakter.json"] = world.character_prefab()
    extra = getattr(hazards, "prefabs", None)
    if extra:
        for name, doc in extra().items():
            if name in out:
                raise SystemExit("build.py: prefab %s is defined twice" % name)
            out[name] = doc
    return out


def dump(doc):
    return json.dumps(doc, ensure_ascii=False, indent=1, sort_keys=False) + "\n"


def main(argv):
    for a in argv:
        if a in ("-h", "--help"):
            print(__doc__)
            return 0
        if a != "--check":
            print("build.py: unknown argument " + repr(a) + " (see --help)", file=sys.stderr)
            return 2
    check = "--check" in argv
    files = {os.path.join(SCENE_DIR, "main.scene.json"): dump(scene())}
    for name, doc in prefabs().items():
        files[os.path.join(SCENE_DIR, "prefabs", name)] = dump(doc)
    stale = []
    for path, text in files.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    if check:
        for p in stale:
            print("out of date: " + os.path.relpath(p, SCENE_DIR))
        return 1 if stale else 0
    for p in stale:
        print("wrote " + os.path.relpath(p, os.path.dirname(SCENE_DIR)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
