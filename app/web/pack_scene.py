#!/usr/bin/env python3
"""Copies the scene's JSON files (the main scene and its prefabs) for the page, without the
indentation: the same documents, a third of the download. Usage: pack_scene.py SCENE_DIR OUT_DIR"""
import json
import pathlib
import shutil
import sys


def main() -> int:
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    for path in sorted(list(src.glob("*.json")) + list(src.glob("prefabs/*.json"))):
        target = out / path.relative_to(src)
        target.parent.mkdir(parents=True, exist_ok=True)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        with open(target, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
