#!/usr/bin/env python3
"""Colour vision: how far apart the things a player must tell apart look, with full colour vision
and under deuteranopia, protanopia and tritanopia, measured on the game's own screenshots.

    bench/colour_vision.py [--game build/native-release/app/desktop/zirhli] [--size WxH] [--keep DIR]

Each of the vehicle, the enemy tank, the barrel, the rocket, the barrier and every pickup is put
alone where the vehicle stands in the shipped scene (the menus and the HUD hidden), and the desktop
game takes a screenshot of it under Xvfb (no shadows, so only the object differs from the empty
road). The pixels that differ from the empty road's screenshot are the object's; their mean, in
linear RGB, is what the eye gathers of it. That mean is seen through Machado, Oliveira and
Fernandes's (2009) simulation of each dichromacy (severity 1: their matrices, on linear sRGB),
taken to CIELAB (D65), and every pair's distance is printed as CIE76 ΔE*ab, with the smallest per
vision. The gauges' bars and their loss trails are measured on a screenshot of the HUD (the bar
drawn half full over a full trail) and printed after the objects.

Needs xvfb-run and the desktop game (tools/play.sh or cmake --build --preset native-release builds
it). Writes only into a temporary folder (or --keep DIR)."""

import argparse
import copy
import itertools
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCENE = os.path.join(ROOT, "scene", "main.scene.json")
VEHICLE_AT = [-61, -39.71, -14.5]  # where the vehicle stands: every object is measured there
SHOT = (640, 360)
HUD_SHOT = (1280, 720)  # the canvases' reference size: one reference pixel a pixel

# Machado, Oliveira and Fernandes (2009), severity 1.0, on linear sRGB.
CVD = {
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}
VISIONS = ["full"] + list(CVD)


# --- colour ------------------------------------------------------------------------------------

def to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


LINEAR = [to_linear(float(i)) for i in range(256)]


def to_srgb8(v):
    v = min(1.0, max(0.0, v))
    v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return round(v * 255)


def simulate(rgb, vision):
    if vision == "full":
        return rgb
    m = CVD[vision]
    return tuple(min(1.0, max(0.0, sum(m[i][k] * rgb[k] for k in range(3)))) for i in range(3))


def lab(rgb):
    r, g, b = rgb
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    return sum((p - q) ** 2 for p, q in zip(lab(a), lab(b))) ** 0.5


# --- screenshots -------------------------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG, as the game writes them."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("colour_vision: %s is no PNG" % path)
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit("colour_vision: %s: only 8-bit RGB or RGBA" % path)
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                line[i] = (line[i] + ((line[i - bpp] if i >= bpp else 0) + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return w, h, rows


def mean_where_differs(shot, empty, threshold=24):
    """The mean linear RGB of the pixels of `shot` that differ from `empty`, and their count."""
    _, _, a = shot
    _, _, b = empty
    total, n = [0.0, 0.0, 0.0], 0
    for ra, rb in zip(a, b):
        for i in range(0, len(ra), 3):
            if abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2]) > threshold:
                for k in range(3):
                    total[k] += LINEAR[ra[i + k]]
                n += 1
    return (tuple(t / n for t in total) if n else (0.0, 0.0, 0.0)), n


def mean_in(shot, x0, y0, x1, y1):
    _, _, rows = shot
    total, n = [0.0, 0.0, 0.0], 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            for k in range(3):
                total[k] += LINEAR[rows[y][3 * x + k]]
            n += 1
    return tuple(t / n for t in total)


# --- the scenes of the measurement -------------------------------------------------------------

def objects(o):
    yield o
    if "prefab" not in o:
        for ch in o.get("children", []):
            yield from objects(ch)


def first(scene, test):
    for root in scene["objects"]:
        for o in objects(root):
            if "prefab" not in o and test(o):
                return o
    raise SystemExit("colour_vision: the scene has no object for one of the subjects")


def standalone(o, y_above_road, turn=0):
    """A copy of `o` as a root at the vehicle's place: no ids, scripts, sounds or particles."""
    c = copy.deepcopy(o)
    for p in objects(c):
        p.pop("id", None)
        p.pop("scripts", None)
        if "components" in p:
            p["components"] = [k for k in p["components"]
                               if not isinstance(k, dict) or k.get("type") not in ("AudioSource", "Particles")]
    c["position"] = [VEHICLE_AT[0], VEHICLE_AT[1] + y_above_road, VEHICLE_AT[2]]
    c["rotation"] = [0, turn, 0]
    c["active"] = True
    return c


def has_canvas(o):
    return any(isinstance(k, dict) and k.get("type") == "Canvas" for k in o.get("components", []))


def subjects(scene):
    """(name, the object to add, or None for the vehicle itself), in the table's order."""
    tag = lambda t: (lambda o: o.get("tag") == t)  # noqa: E731
    out = [("vehicle", None)]
    out.append(("enemy tank", standalone(first(scene, tag("Dus Tank")), 0)))
    out.append(("barrel", standalone(first(scene, tag("varil")), 0)))
    out.append(("rocket", standalone(first(scene, tag("Roket")), 4.5)))
    out.append(("barrier", standalone(first(scene, lambda o: o.get("tag") == "bariyer" and o["components"][0]["size"][2] > 5), 0)))
    for t, name in (("Füze", "missile pickup"), ("Tamir", "repair pickup"), ("Kalkan", "armour pickup")):
        out.append((name, standalone(first(scene, tag(t)), 0)))
    out.append(("coin", standalone(first(scene, tag("Altın")), 3.0, turn=90)))  # face on, as it spins
    return out


def view_scene(scene, extra=None, vehicle=False):
    """The shipped scene with its canvases hidden, the vehicle drawn or not, and `extra` added."""
    s = copy.deepcopy(scene)
    for root in s["objects"]:
        if has_canvas(root):
            root["active"] = False
        if root.get("name") == "tankfbx" and not vehicle:
            # Unseen but there: the camera follows it.
            for k in root["components"]:
                if isinstance(k, dict) and k.get("type") == "MeshRenderer":
                    k["enabled"] = False
    if extra:
        s["objects"].append(extra)
    return s


def hud_scene(scene):
    """Only the HUD: every gauge's bar half full over its full loss trail, the scripts left out."""
    s = copy.deepcopy(scene)
    for root in s["objects"]:
        if has_canvas(root) and root.get("name") != "HUD":
            root["active"] = False
        if root.get("name") == "HUD":
            for o in objects(root):
                o.pop("scripts", None)
                for k in o.get("components", []):
                    if isinstance(k, dict) and k.get("type") == "Image" and k.get("filled"):
                        k["fill"] = 0.5 if not o["name"].endswith("İz") else 1
    return s


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "native-release", "app", "desktop", "zirhli"))
    ap.add_argument("--size", default="%dx%d" % SHOT, help="the objects' screenshots, WxH (default %(default)s)")
    ap.add_argument("--keep", help="keep the scenes and screenshots in this folder")
    args = ap.parse_args(argv)
    try:
        shot = tuple(int(v) for v in args.size.split("x"))
        if len(shot) != 2 or min(shot) < 64 or max(shot) > 4096:
            raise ValueError
    except ValueError:
        raise SystemExit("colour_vision: --size needs WxH, each side 64 to 4096, not '%s'" % args.size)
    if not os.access(args.game, os.X_OK):
        raise SystemExit("colour_vision: no desktop game at %s (build it: cmake --build --preset native-release)" % args.game)
    scene = json.load(open(SCENE, encoding="utf-8"))
    work = args.keep or tempfile.mkdtemp(prefix="zy-colour-")
    os.makedirs(work, exist_ok=True)
    if not os.path.exists(os.path.join(work, "prefabs")):
        os.symlink(os.path.join(ROOT, "scene", "prefabs"), os.path.join(work, "prefabs"))

    shots = [("empty road", view_scene(scene), shot)]
    for name, extra in subjects(scene):
        shots.append((name, view_scene(scene, extra, vehicle=extra is None), shot))
    shots.append(("hud", hud_scene(scene), HUD_SHOT))
    script = ["set -e"]
    for i, (name, doc, size) in enumerate(shots):
        path = os.path.join(work, "shot%d.scene.json" % i)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False)
        script.append("%s --scene %s --no-shadows --mute --size %dx%d --frames 2 --prefs %s --screenshot %s >/dev/null" % (
            args.game, path, size[0], size[1], os.path.join(work, "prefs%d.json" % i), os.path.join(work, "shot%d.png" % i)))
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "bash", "-c", "\n".join(script)], check=True)

    pictures = [read_png(os.path.join(work, "shot%d.png" % i)) for i in range(len(shots))]
    empty = pictures[0]
    means = []
    print("Mean colour of each object's pixels on its screenshot (%dx%d):" % shot)
    print("| object | pixels | sRGB | L* |")
    print("|---|---|---|---|")
    for (name, _, _), pic in zip(shots[1:-1], pictures[1:-1]):
        m, n = mean_where_differs(pic, empty)
        if n < 20:
            raise SystemExit("colour_vision: the %s is not on its screenshot (%d pixels)" % (name, n))
        means.append((name, m))
        print("| %s | %d | #%02x%02x%02x | %.0f |" % ((name, n) + tuple(to_srgb8(v) for v in m) + (lab(m)[0],)))

    print("\nΔE*ab (CIE76) between every pair, full colour vision and simulated dichromacy (Machado 2009):")
    print("| pair | " + " | ".join(VISIONS) + " |")
    print("|---|" + "---|" * len(VISIONS))
    least = {v: (1e9, "") for v in VISIONS}
    for (a, ma), (b, mb) in itertools.combinations(means, 2):
        row = []
        for v in VISIONS:
            d = delta_e(simulate(ma, v), simulate(mb, v))
            if d < least[v][0]:
                least[v] = (d, a + " / " + b)
            row.append("%.1f" % d)
        print("| %s / %s | %s |" % (a, b, " | ".join(row)))
    print("| **least** | " + " | ".join("**%.1f** (%s)" % least[v] for v in VISIONS) + " |")

    # The gauges: the bar's rect (anchor top-left, offset 64 across, its top 24 or 66 down,
    # 190 x 30) drawn half full, then the trail; inner parts of each, clear of the rounded ends.
    hud = pictures[-1]
    print("\nThe gauges, each bar (half full) against its loss trail:")
    print("| gauge | bar sRGB | trail sRGB | " + " | ".join(VISIONS) + " |")
    print("|---|---|---|" + "---|" * len(VISIONS))
    for gauge, top in (("health", 24), ("armour", 66)):
        bar = mean_in(hud, 74, top + 8, 150, top + 22)
        trail = mean_in(hud, 168, top + 8, 244, top + 22)
        print("| %s | #%02x%02x%02x | #%02x%02x%02x | %s |" % (
            (gauge,) + tuple(to_srgb8(v) for v in bar) + tuple(to_srgb8(v) for v in trail) +
            (" | ".join("%.1f" % delta_e(simulate(bar, v), simulate(trail, v)) for v in VISIONS),)))
    ok = all(least[v][0] >= 20 for v in VISIONS[1:])
    print("\nevery pair at ΔE 20 or more under each dichromacy: %s" % ("yes" if ok else "NO"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
