"""Hazards, pickups, explosions, missiles and the results screen: the scene content that the
hazards, damage and results scripts bring. build.py calls the functions below; this module owns
what they return, and nothing else in tools/scene/ needs to change when it grows.

Contract (called by build.py and road.py):

segment_contents(kind, name, index) -> list of objects
    Called once for every road segment. `kind` is one of "empty", "full", "rocket", "tank",
    "piece", "items"; `name` is the segment's object name (first character by the generator's rule:
    "x" empty, "F" rocket, "T" tank, "P" piece, "İ" items, any other full, e.g. "Dolu_Full23");
    `index` counts segments of that kind from 0 in catalogue order (full: the 58 catalogue members
    0..57, then the five extra "Dolu_Full1".."Dolu_Full5" 58..62). The objects returned become
    direct children of the segment root, after its road surface "Zemin". Frames (see common.py):
      * standard segments: the root is turned by (-90, 0, 90). Give a child
        `rotation=common.STD_UNTURN` and `position=common.std_local(dx, dy, dz)` to place it
        world-aligned at world offset (dx, dy, dz) from the root; the road top is at world y
        common.ROAD_TOP (dy = ROAD_TOP - STD_ROOT_Y = -21.11), the segment spans dx -35..35 and
        the road spans dz -60..60 (world z -75.3..44.7, the vehicle moves within z -62..33).
      * piece segments: the root is unturned at (x, -29, -49.3); the segment spans local x
        -0.3..70.3, the road top is at local y -10.71 and the road spans local z -26..94.
    The "segment root" of a debris piece or barrier is its third ancestor: a barrier returned here
    directly has the segment root as its parent, so put it one level deeper than that rule needs.

road_surface(kind, name, index) -> list of objects, or None
    None keeps road.py's solid surface (prefabs/yol_duz.json, or prefabs/yol_parca.json for piece
    segments). A list replaces it: for the piece segments, the collapsing pieces and their
    detector. Keep the road top at the ride height so the vehicle rests on it.

vehicle_children() -> list of objects
    Extra children of the vehicle `tankfbx` (the launcher with Tank_Ates, say). The vehicle's id
    is "tank"; it faces -x, its origin is the bottom centre of its collider (22 x 8 x 12).

vehicle_scripts() -> list of scripts
    Extra scripts on the vehicle `tankfbx` itself, after its own: those that hear what the
    vehicle runs into (its trigger entries), such as the explosion of a barrel or rocket it hits.

scene_objects() -> list of root objects
    The results canvas (name "Results", id "results", a Canvas that starts disabled, carrying
    RestartKanvası and the `Restart` control), the missile template, explosions and the like.
    When no object with id "results" is returned, build.py adds a placeholder results canvas so
    that the vehicle's `Restart` setting resolves.

assets() -> {"sprites": {...}, "clips": {...}}
    Recipes merged into the main scene's assets (scene/README.md has both formats). Names must
    not clash with those of the other modules.

Ids: every id in the scene shares one namespace; prefix yours with "hz_" (the road, vehicle, HUD,
audio and world modules use none with that prefix). Ids you may reference: "tank" (the vehicle),
"yol_yapim" (the generator), "hud" (the HUD canvas carrying Göstergeler), "camera", "sesler"
(engine sound), "item_sesler", "ambiyans" (the ambience, carrying Ambiyans_Kapat), and the
segments "seg_<setting>" (e.g. "seg_Füze1", "seg_PY2", "seg_İtemler").

What this module lays out, and the rules that keep it fair (the vehicle is 12 wide, its centre
moves within world z -62..33; at full speed the road comes on at 93.75 units per second and a new
segment appears about 360 units ahead, nearly four seconds before it arrives):

* Full segments: one or two rows of barrels and concrete barriers. Every row leaves at least two
  corridors free for the vehicle's centre, each at least CORRIDOR wide; in a two-row segment the
  second row keeps a corridor within reach of one of the first row's. Each of the 63 layouts is
  drawn from its own seed and no two are alike (checked when the scene is built). Some carry a
  pickup inside a corridor, as a reward for taking it.
* Rocket segments: a thin detector across the whole road, far behind the segment's root so that
  the vehicle meets it right after the segment is laid; it sets the ramp (an overhead gantry
  holding the five rockets) moving towards the vehicle at 125 units per second on top of the
  road's speed, from about 370 units ahead: 1.8 s to dodge. The rockets leave two corridors. The
  gantry passes 500 beyond the vehicle (its reset) while its segment is still on the road.
* Tank segments: one to three enemy tanks whose debris pieces are the children of their model,
  leaving free corridors, none ahead of its segment's root (so that a destroyed tank passes x 60
  and re-arms before the segment leaves the road); and a distant explosion ("YTank") the first
  time the segment is laid.
* Piece segments: the road is tiles that give way, except one solid strip (a different strip on
  each of the four segments), marked in the road's safety colours; the detector stands ahead of
  the segment so the tiles drop while the vehicle is still 40 units away.
* The items segment: the three pickups (ammunition, repair, armour), twice each, and coins.

Classes that no object here carries, on purpose: YolCokme (it freezes any body below world y -5,
and the whole road lies near y -40, so every piece would freeze at once and never fall), Yok_Ol
(nothing of ours lies 450 beyond the "Füze" marker: segments leave the road at x 70), Tank_Giriş
(it would hold a tank at the left edge of the lanes, 67 ahead, for good), Tank_Hız, Deymedeneme
(a log line per missile) and Patlama (a debug key with nothing to reset what it drops).
"""

import random

import common as c

# --- geometry ----------------------------------------------------------------------------------
VEH_HALF = 6.0            # half the vehicle's width (z)
VEH_Z0, VEH_Z1 = -62.0, 33.0  # where the vehicle's centre can be
CORRIDOR = 26.0           # the narrowest corridor a row leaves for the vehicle's centre
DY_TOP = c.ROAD_TOP - c.STD_ROOT_Y  # road top as a world offset from a standard root (-21.11)
ROAD_ZA = c.ROAD_Z0 + 2.0  # where obstacles may stand (inside the kerbs)
ROAD_ZB = c.ROAD_Z1 - 2.0

# --- colours -----------------------------------------------------------------------------------
# Told apart by any eye: the vehicle, the enemy tank, the barrel, the rocket, the barrier and each
# pickup differ in lightness and in the blue-yellow and the red-green directions both, so that no
# two come closer than ΔE 20 as a dichromat sees them (bench/colour_vision.py measures it on
# screenshots): the enemy tank dark, with a black rim round its hull and a magenta band on its
# turret; the barrel amber with black bands; the barrier steel blue and white; the rocket pink and
# red; the pickups' rings cream, white and sky blue; the coin gold.
BARREL = "#c9820d"
BARREL_BAND = "#1d1a18"
CONCRETE = "#6b98b8"
CONCRETE_DARK = "#527a99"
BLOCK_STRIPE = "#eef2f6"
ENEMY = "#3a1428"
ENEMY_DARK = "#2a0f1e"
ENEMY_TRACK = "#261418"
ENEMY_RIM = "#08080a"
ENEMY_BAND = "#d8336f"
ENEMY_STEEL = "#3a3c42"
STEEL = "#7d8186"
ROCKET_BODY = "#ffa2b8"
ROCKET_NOSE = "#d0402a"
GANTRY = "#4a4f57"
TILE = "#6b5140"
TILE_CRACK = "#1e1814"
SAFE = "#f2c12e"
MISSILE = "#dcdcd4"


def dz_of(z):
    """World z to a world offset from a standard segment root."""
    return z - c.STD_ROOT_Z


def std(name, dx, dy, z, **kw):
    """A world-aligned direct child of a standard segment root at world offset (dx, dy) and world z."""
    return c.obj(name, rotation=c.STD_UNTURN, position=c.std_local(dx, dy, dz_of(z)), **kw)


def audio(clip, loop=False, volume=1.0, spatial=True, play_on_awake=None):
    a = {"type": "AudioSource", "clip": clip, "volume": volume}
    if loop:
        a["loop"] = True
    if spatial:
        a["spatial"] = True
    if play_on_awake:
        a["playOnAwake"] = True
    return a


def particles(count, speed, size, color, end, duration=1.0, gravity=0.0):
    return {"type": "ParticleSystem", "count": count, "speed": speed, "size": size, "color": color,
            "endColor": end, "duration": duration, "gravity": gravity}


def explosion_scripts(sid, stress=0.6, rng=500):
    settings = {"AS": c.ref(sid)}
    if stress != 0.6:
        settings["MaximumStress"] = stress
    if rng != 500:
        settings["Range"] = rng
    return c.script("TraumaInducer", settings)


# --- obstacles ---------------------------------------------------------------------------------

def barrel(uid, x, z):
    """A barrel: trigger volume tagged "varil" with its mesh on the same object, Varil_Yokol and an
    explosion. Origin at the road top."""
    sid = "hz_%s" % uid
    return c.obj("Varil", id=sid, tag="varil", position=[x, 0, z], components=[
        c.box_collider([6, 8, 6], center=[0, 4, 0], trigger=True),
        c.mesh(c.part("cylinder", [0, 3.6, 0], [5.2, 7.2, 5.2], BARREL),
               c.part("cylinder", [0, 2.2, 0], [5.35, 0.7, 5.35], BARREL_BAND),
               c.part("cylinder", [0, 5.0, 0], [5.35, 0.7, 5.35], BARREL_BAND),
               c.part("cylinder", [0, 7.3, 0], [4.4, 0.2, 4.4], "#86520a")),
        audio("hz_patlama", volume=0.9),
        particles(40, 44, 4.0, "#ffb040", "#40404000", 1.1, -20),
    ], scripts=[c.script("Varil_Yokol"), explosion_scripts(sid, 0.35)])


def block(x, z, length=4.0, width=14.0):
    """A concrete barrier block across the lanes (solid, tagged "bariyer")."""
    return c.obj("Bariyer", tag="bariyer", position=[x, 0, z], components=[
        c.box_collider([length, 5, width], center=[0, 2.5, 0]),
        c.mesh(c.part("box", [0, 1.2, 0], [length, 2.4, width], CONCRETE),
               c.part("box", [0, 3.6, 0], [length * 0.6, 2.4, width], CONCRETE_DARK),
               *[c.part("box", [-length * 0.31, 3.6, zz], [0.1, 2.0, 2.2], BLOCK_STRIPE)
                 for zz in _stripes(width)]),
    ], scripts=[c.script("Bariyer_Reset")])


def wall(x, z, length):
    """A long concrete wall along the road (solid, tagged "bariyer"): a lane divider to rub along."""
    return c.obj("Bariyer", tag="bariyer", position=[x, 0, z], components=[
        c.box_collider([length, 4, 3], center=[0, 2, 0]),
        c.mesh(c.part("box", [0, 1.0, 0], [length, 2.0, 3], CONCRETE),
               c.part("box", [0, 3.0, 0], [length, 2.0, 1.8], CONCRETE_DARK),
               *[c.part("box", [xx, 3.0, 0], [2.2, 1.6, 1.9], BLOCK_STRIPE) for xx in _stripes(length)]),
    ], scripts=[c.script("Bariyer_Reset")])


def _stripes(span):
    n = max(1, int(span // 6))
    return [-span / 2 + (i + 0.5) * span / n for i in range(n)]


PICKUP_LOOK = {
    "Füze": ("Cephane", "#e0482f", "#ffe67c"),
    "Tamir": ("Tamir", "#66fc7e", "#f2fff2"),
    "Kalkan": ("Kalkan", "#2f8cff", "#92d2fe"),
}


def pickup(tag, x, z):
    """A pickup: solid collider tagged "Füze", "Tamir" or "Kalkan" with İtem_Reset; its model spins."""
    name, col, trim = PICKUP_LOOK[tag]
    if tag == "Füze":
        parts = [c.part("cylinder", [0, 0, 0], [1.6, 5.0, 1.6], trim, rotation=[0, 0, 90]),
                 c.part("cone", [-3.3, 0, 0], [1.6, 1.6, 1.6], col, rotation=[0, 0, 90]),
                 c.part("box", [2.2, 0, 0], [1.2, 0.3, 3.2], col)]
    elif tag == "Tamir":
        parts = [c.part("box", [0, 0, 0], [1.2, 4.2, 1.4], col), c.part("box", [0, 0, 0], [1.2, 1.4, 4.2], col)]
    else:
        parts = [c.part("box", [0, 0.6, 0], [0.8, 2.6, 3.8], col), c.part("cone", [0, -1.6, 0], [0.8, 2.0, 3.8], col, rotation=[180, 0, 0])]
    ring = c.part("cylinder", [0, 0, 0], [0.3, 6.2, 6.2], trim, rotation=[0, 0, 90])
    return c.obj(name, tag=tag, position=[x, 0, z], components=[c.box_collider([6, 6, 6], center=[0, 3, 0])],
                 scripts=[c.script("İtem_Reset")], children=[
                     c.obj("Model", position=[0, 3.4, 0], components=[c.mesh(ring, *parts)],
                           scripts=[c.script("Kalkan_Dönme")])])


def coin(x, z):
    return c.obj("Altın", tag="Altın", position=[x, 3.0, z], components=[
        c.box_collider([3, 3, 3], trigger=True),
        c.mesh(c.part("cylinder", [0, 0, 0], [2.6, 0.4, 2.6], "#f6c730", rotation=[90, 0, 0]),
               c.part("cylinder", [0, 0, 0], [1.6, 0.45, 1.6], "#e6a914", rotation=[90, 0, 0])),
    ], scripts=[c.script("Coin_Dönme")])


# --- full segments -----------------------------------------------------------------------------

def _blocked_by(z, half):
    """Vehicle-centre interval an obstacle of half width `half` at z closes (with a little margin)."""
    return (z - half - VEH_HALF - 1.0, z + half + VEH_HALF + 1.0)


def _free_ok(obstacles, corridors):
    for lo, hi in corridors:
        for z, half in obstacles:
            a, b = _blocked_by(z, half)
            if b > lo and a < hi:
                return False
    return True


def _corridors(rng, near=None):
    """Two corridors for the vehicle's centre, CORRIDOR wide, apart from each other. With `near`
    (the corridors of the row before), one of them lies within 14 of one of those."""
    for _ in range(200):
        if near is not None:
            base = rng.choice(near)
            mid = (base[0] + base[1]) / 2 + rng.uniform(-14, 14)
            a = (mid - CORRIDOR / 2, mid + CORRIDOR / 2)
        else:
            mid = rng.uniform(VEH_Z0 + CORRIDOR / 2, VEH_Z1 - CORRIDOR / 2)
            a = (mid - CORRIDOR / 2, mid + CORRIDOR / 2)
        mid2 = rng.uniform(VEH_Z0 + CORRIDOR / 2, VEH_Z1 - CORRIDOR / 2)
        b = (mid2 - CORRIDOR / 2, mid2 + CORRIDOR / 2)
        if a[0] < VEH_Z0 or a[1] > VEH_Z1:
            continue
        if abs(mid - mid2) < CORRIDOR + 12:
            continue
        return sorted([a, b])
    raise SystemExit("hazards.py: no corridors found")


def _row(rng, corridors, style):
    """Obstacles (kind, z, half width) filling part of the road outside the corridors."""
    candidates = []
    z = ROAD_ZA + 3
    while z < ROAD_ZB - 3:
        candidates.append(z)
        z += 7.0
    out = []
    if style in ("barrels", "mixed"):
        runs, cur = [], []
        for z in candidates:
            if _free_ok([(z, 3.0)], corridors):
                cur.append(z)
            elif cur:
                runs.append(cur)
                cur = []
        if cur:
            runs.append(cur)
        for run in runs:
            if rng.random() < 0.25 and len(runs) > 1:
                continue
            n = rng.randint(1, min(3, len(run)))
            start = rng.randint(0, len(run) - n)
            for zz in run[start:start + n]:
                kind = "barrel"
                if style == "mixed" and n == 1 and rng.random() < 0.6:
                    kind = "block"
                out.append((kind, zz, 3.0 if kind == "barrel" else 7.0))
    if style == "blocks":
        z = ROAD_ZA + 7
        while z < ROAD_ZB - 7:
            if _free_ok([(z, 7.0)], corridors) and rng.random() < 0.7:
                out.append(("block", z, 7.0))
                z += 15.0
            else:
                z += 3.0
    # Nothing may close a corridor, block halves included.
    out = [o for o in out if _free_ok([(o[1], o[2])], corridors)]
    if not out:
        for z in candidates:
            if _free_ok([(z, 3.0)], corridors):
                out.append(("barrel", z, 3.0))
                break
    return out


FULL_THEMES = [
    # (name, rows, style, walls, pickup)
    ("barrels", 1, "barrels", False),
    ("blocks", 1, "blocks", False),
    ("two rows", 2, "barrels", False),
    ("walls", 1, "barrels", True),
    ("mixed", 2, "mixed", False),
    ("slalom", 2, "blocks", False),
]


def full_layout(index):
    """The obstacle layout of full segment `index`: rows of (kind, dx, z) plus walls and a pickup."""
    rng = random.Random(9173 * index + 41)
    if index < 6:
        theme = FULL_THEMES[0]
    elif index < 8:
        theme = FULL_THEMES[5]
    else:
        theme = FULL_THEMES[(index - 8) // 10 % len(FULL_THEMES) if index < 58 else index % len(FULL_THEMES)]
    _, rows, style, walls = theme
    if index >= 8 and (index - 8) % 10 >= 7:
        rows = 2 if rows == 1 else 1  # a variation inside each group
    items = []
    xs = [rng.uniform(-8, 8)] if rows == 1 else [rng.uniform(-26, -16), rng.uniform(14, 24)]
    prev = None
    corridors_all = []
    for x in xs:
        cor = _corridors(rng, prev)
        corridors_all.append(cor)
        for kind, z, _half in _row(rng, cor, style):
            items.append((kind, round(x, 2), round(z, 2)))
        prev = cor
    if walls:
        # Lane dividers along the first row's corridor, rubbed when steering in or out late.
        lo, hi = corridors_all[0][rng.randint(0, 1)]
        for zz in (lo - VEH_HALF - 2.5, hi + VEH_HALF + 2.5):
            if ROAD_ZA < zz < ROAD_ZB:
                items.append(("wall", round(rng.uniform(-6, 6), 2), round(zz, 2)))
    if index % 5 == 2:
        lo, hi = corridors_all[-1][rng.randint(0, 1)]
        tag = ("Füze", "Tamir", "Kalkan")[(index // 5) % 3]
        items.append(("pickup:" + tag, round(rng.uniform(-30, 30), 2), round((lo + hi) / 2, 2)))
    return items


def full_contents(name, index):
    rows = {}
    singles = []
    for i, (kind, dx, z) in enumerate(full_layout(index)):
        uid = "%s_%d" % (name, i)
        if kind == "barrel":
            rows.setdefault(dx, []).append(barrel(uid, 0, z))
        elif kind == "block":
            rows.setdefault(dx, []).append(block(0, z))
        elif kind == "wall":
            rows.setdefault(dx, []).append(wall(0, z, 44))
        else:
            singles.append(pickup(kind.split(":")[1], dx, z))
    # Segment root > "Engeller" (world-aligned, at the road top) > a row > its obstacles: the
    # barriers' third ancestor is the root.
    children = [c.obj("Sıra", position=[dx, 0, 0], children=objs) for dx, objs in rows.items()]
    children += singles
    return [std("Engeller", 0, DY_TOP, 0, children=children)]


# --- rocket segments ---------------------------------------------------------------------------

ROCKET_Z = [
    # five rockets each, leaving two corridors for the vehicle's centre
    [-70, -22, -12, 38, 43],
    [-56, -48, -5, 2, 44],
    [-72, -48, 20, 28, 43],
    [-66, -24, -16, 22, 30],
    [-8, 0, 8, 40, 45],
]
DETECTOR_DX = 340.0  # behind the root: the vehicle meets it right after the segment is laid
RAMP_DX = -20.0
GANTRY_H = 24.0


def rocket(uid, z, i):
    sid = "hz_%s" % uid
    return c.obj("R%d" % i, id=sid, tag="Roket", active=False, position=[0, 4.5 - GANTRY_H, z], components=[
        c.box_collider([14, 4, 4], trigger=True),
        c.mesh(c.part("cylinder", [0, 0, 0], [3.4, 11, 3.4], ROCKET_BODY, rotation=[0, 0, 90]),
               c.part("cylinder", [-1.5, 0, 0], [3.5, 2.2, 3.5], ROCKET_NOSE, rotation=[0, 0, 90]),
               c.part("cone", [7.0, 0, 0], [3.4, 3.2, 3.4], ROCKET_NOSE, rotation=[0, 0, -90]),
               c.part("box", [-4.6, 0, 0], [2.0, 0.4, 7.0], ROCKET_NOSE),
               c.part("box", [-4.6, 0, 0], [2.0, 7.0, 0.4], ROCKET_NOSE),
               c.part("sphere", [-6.2, 0, 0], [2.6, 2.6, 2.6], "#ffb040")),
        audio("hz_roket", volume=0.7),
        particles(30, 36, 3.4, "#ffa030", "#50505000", 0.9),
    ], scripts=[c.script("Roket_Yokol"), c.script("Roket_Ses", {"RoketSes": c.ref(sid)}),
                explosion_scripts(sid + "_s", 0.3)],
        children=[c.obj("Patlama Sesi", id=sid + "_s", components=[audio("hz_patlama", volume=0.9)])])


def rocket_contents(name, index):
    zs = ROCKET_Z[index % len(ROCKET_Z)]
    uid = "%s" % name
    rockets = [rocket("%s_r%d" % (uid, i + 1), z, i + 1) for i, z in enumerate(zs)]
    gantry = c.mesh(
        c.part("box", [0, GANTRY_H, -15.3], [3, 2, 126], GANTRY),
        c.part("box", [0, GANTRY_H / 2, c.ROAD_Z0 - 3], [2.5, GANTRY_H, 2.5], GANTRY),
        c.part("box", [0, GANTRY_H / 2, c.ROAD_Z1 + 3], [2.5, GANTRY_H, 2.5], GANTRY),
        *[c.part("box", [0, GANTRY_H - 5, z], [0.6, 8, 0.6], STEEL) for z in zs],
    )
    # The ramp turned so that its own -y is the world's +x (towards the vehicle); its look and the
    # rockets hang under a child turned back to the world's axes.
    ramp = c.obj("Rampa", id="hz_%s_rampa" % uid, position=[RAMP_DX, GANTRY_H, 0], rotation=[0, 0, 90], scripts=[
        c.script("Roket_Hız", enabled=False), c.script("Roket_Reset")], children=[
        c.obj("Görünüm", position=[0, 0, 0], rotation=[0, 0, -90], components=[_gantry_mesh_at(gantry)],
              children=rockets)])
    settings = {"R%d" % (i + 1): c.ref("hz_%s_r%d" % (uid, i + 1)) for i in range(5)}
    settings["Rampa"] = c.ref("hz_%s_rampa" % uid)
    detector = c.obj("Roket Dedektörü", position=[DETECTOR_DX, 0, c.STD_ROOT_Z], components=[
        c.box_collider([4, 30, 140], center=[0, 10, 0], trigger=True)], scripts=[c.script("Roket_Dedektör", settings)])
    warning = c.obj("Uyarı Tabelası", position=[RAMP_DX + 30, 0, c.ROAD_Z1 + 6], components=[c.mesh(
        c.part("box", [0, 6, 0], [0.8, 12, 0.8], STEEL),
        c.part("box", [0, 13, 0], [0.6, 6, 9], "#f2c12e"),
        c.part("cone", [-0.35, 13, 0], [0.1, 4, 4], "#1d1e21"))])
    return [std("Roket Hattı", 0, DY_TOP, 0, children=[ramp, detector, warning])]


def _gantry_mesh_at(m):
    """The gantry's parts are drawn relative to the ramp (which sits GANTRY_H above the road)."""
    out = {"type": "MeshRenderer", "parts": []}
    for p in m["parts"]:
        q = dict(p)
        q["position"] = c.r([p["position"][0], p["position"][1] - GANTRY_H, p["position"][2]])
        out["parts"].append(q)
    return out


# --- tank segments -----------------------------------------------------------------------------

# A destroyed tank re-arms once its own x passes 60, and its segment leaves the road once the root
# passes 70: a tank must stand at least TANK_MIN_DX beyond its root, so that it passes 60 while the
# root still has 10 units of road to go (six frames at full speed, three at 30 frames a second).
TANK_MIN_DX = 0.0

TANKS = [
    # (dx, world z) of each enemy tank
    [(0, -15)],
    [(2, -45), (14, 22)],
    [(6, -52), (0, 10)],
    [(0, -20), (18, 25)],
    [(0, 18), (10, -56), (22, -8)],
]


# The tank's trigger holds every solid piece with TANK_TRIGGER_SPARE to spare along the road: more
# than the road brings a tank closer in one physics step (75 x 0.02 = 1.5), so a vehicle running
# into a tank head-on enters the trigger (and crashes) a step before it can touch a piece. A piece
# met first (the barrel sticks out ahead) would push the vehicle down past its fall height and the
# ram would begin as a fall. Across the road the trigger keeps only TANK_TRIGGER_SIDE past the
# tracks: a tank harms the vehicle only by contact, so a vehicle passing beside one, clear of its
# tracks, must not enter it. The trigger is then 29.5 x 9 x 14.
TANK_TRIGGER_SPARE = 2.0
TANK_TRIGGER_SIDE = 1.0


def debris(name, pos, size, col, parts=None):
    """One piece of an enemy tank: kinematic until the tank breaks; back in place once per pass."""
    return c.obj(name, position=pos, components=[
        {"type": "RigidBody", "mass": 4, "kinematic": True, "drag": 0.4},
        c.box_collider(size),
        c.mesh(*(parts or [c.part("box", [0, 0, 0], size, col)])),
    ], scripts=[c.script("Tank_Reset")])


def enemy_tank(uid, dx, z):
    sid = "hz_%s" % uid
    # Each hull half carries its part of the black rim, just wider than the hull and under its top
    # edge: an outline round the tank seen from the vehicle's camera.
    def hull(x):
        return [c.part("box", [0, 0, 0], [10, 2.6, 10.4], ENEMY), c.part("box", [x, -0.5, 0], [10.6, 1.4, 11.2], ENEMY_RIM)]

    pieces = [
        debris("Ön Gövde", [-5, 3.9, 0], [10, 2.6, 10.4], ENEMY, hull(-0.3)),
        debris("Arka Gövde", [5, 3.9, 0], [10, 2.6, 10.4], ENEMY, hull(0.3)),
        debris("Sol Palet", [0, 1.4, -4.6], [21, 2.8, 2.8], ENEMY_TRACK),
        debris("Sağ Palet", [0, 1.4, 4.6], [21, 2.8, 2.8], ENEMY_TRACK),
        debris("Kule", [-1.5, 6.2, 0], [9, 2.4, 7], ENEMY_DARK,
               [c.part("box", [0, 0, 0], [9, 2.4, 7], ENEMY_DARK), c.part("cylinder", [0.8, 1.4, -2], [1.6, 0.8, 1.6], ENEMY_STEEL),
                c.part("box", [0, 0.3, 0], [1.0, 2.5, 7.2], ENEMY_BAND)]),
        debris("Namlu", [9.0, 6.3, 0], [12, 1.0, 1.0], ENEMY_STEEL,
               [c.part("cylinder", [0, 0, 0], [1.0, 12, 1.0], ENEMY_STEEL, rotation=[0, 0, 90]),
                c.part("box", [6.2, 0, 0], [1.4, 1.4, 1.4], ENEMY_TRACK)]),
    ]
    model = c.obj("Model", children=pieces)
    size, center = tank_trigger(pieces)
    # The trigger object is a direct child of the segment root: its pieces' third ancestor is the root.
    return std("Düşman Tank", dx, DY_TOP, z, id=sid, tag="Dus Tank", components=[
        c.box_collider(size, center=center, trigger=True),
        audio("hz_patlama", volume=1.0),
        particles(70, 60, 5.0, "#ffb040", "#30303000", 1.5, -30),
    ], scripts=[c.script("Tank_Patla", {"Tank": c.ref(sid + "_model")}), explosion_scripts(sid), c.script("DusTankDedek")],
        children=[dict(model, id=sid + "_model")])


def tank_trigger(pieces):
    """The trigger's box (size, centre): the pieces' colliders with TANK_TRIGGER_SPARE around them
    along x, TANK_TRIGGER_SIDE across (z), from the road up to 9 (above the turret)."""
    lo, hi = [1e9, 0.0, 1e9], [-1e9, 9.0, -1e9]
    for p in pieces:
        (box,) = [k for k in p["components"] if k["type"] == "BoxCollider"]
        for a, spare in ((0, TANK_TRIGGER_SPARE), (2, TANK_TRIGGER_SIDE)):
            lo[a] = min(lo[a], p["position"][a] + box["center"][a] - box["size"][a] / 2 - spare)
            hi[a] = max(hi[a], p["position"][a] + box["center"][a] + box["size"][a] / 2 + spare)
        if p["position"][1] + box["size"][1] / 2 > hi[1]:
            raise SystemExit("hazards.py: the tank piece %s stands above its trigger" % p["name"])
    return [h - l for l, h in zip(lo, hi)], [(h + l) / 2 for l, h in zip(lo, hi)]


def tank_contents(name, index):
    out = [enemy_tank("%s_d%d" % (name, i), dx, z) for i, (dx, z) in enumerate(TANKS[index % len(TANKS)])]
    sid = "hz_%s_uzak" % name
    side = -1 if index % 2 == 0 else 1
    out.append(std("Uzak Patlama", -10, DY_TOP, c.STD_ROOT_Z + side * 140, id=sid, tag="YTank", components=[
        audio("hz_uzak", volume=0.8),
        particles(40, 60, 9.0, "#ff9a30", "#20202000", 1.6, -10),
    ], scripts=[explosion_scripts(sid, 0.25)]))
    return out


# --- the items segment -------------------------------------------------------------------------

def items_contents(name):
    objs = []
    # Two rows of the three pickups, each in another lane, and a zigzag of coins between them.
    for dx, row in ((-24, (("Füze", -50), ("Tamir", -15), ("Kalkan", 20))), (20, (("Kalkan", -50), ("Füze", -15), ("Tamir", 20)))):
        for tag, z in row:
            objs.append(pickup(tag, dx, z))
    for k in range(7):
        objs.append(coin(-18 + k * 6, -32 + 17 * (k % 3)))
    banner = c.obj("Pankart", position=[0, 0, c.ROAD_Z0 - 5], components=[c.mesh(
        c.part("box", [0, 8, 0], [1, 16, 1], STEEL),
        c.part("box", [0, 16, 4], [0.6, 5, 12], "#2e7d32"),
        c.part("box", [-0.35, 16, 4], [0.1, 3.4, 10], "#ffe08a"))], scripts=[c.script("Görünmez_Ol")])
    objs.append(banner)
    return [std("Ödüller", 0, DY_TOP, 0, children=objs)]


# --- piece segments ----------------------------------------------------------------------------

PIT_FLOOR = "#060607"
PIT_WALL = "#17181b"
SAFE_STRIP = [  # world z of the middle of the solid strip, one per piece segment
    -48.0, 18.0, -14.0, 4.0,
]
STRIP_W = 30.0
PIECE_TOP = c.ROAD_TOP - c.PIECE_ROOT_Y  # -10.71
PIECE_DETECTOR_X = c.PIECE_LEN - 0.3 + 40.0  # 40 ahead of the segment's near end
# A piece segment is laid with its root near x -455 (70 ahead of the foremost segment) and handed
# back once the root passes 34.7: the K switch passes x 70 about 10 units into the pass.
KEY_SWITCH_DX = 515.0


def piece_surface(name, index):
    safe = SAFE_STRIP[index % len(SAFE_STRIP)]
    lz = lambda z: z - c.PIECE_ROOT_Z  # world z to the root's local z
    t = c.ROAD_THICK
    y = PIECE_TOP - t / 2
    z0, z1 = c.ROAD_Z0, c.ROAD_Z1
    s0, s1 = safe - STRIP_W / 2, safe + STRIP_W / 2
    spans = [(z0, s0), (s1, z1)]
    tiles = []
    n = 0
    for a, b in spans:
        width = b - a
        if width <= 0.5:
            continue
        cols = max(1, int(round(width / 22.0)))
        for k in range(cols):
            # Tiles meet the road's outer edges exactly; between tiles a hairline gap.
            za = a + width * k / cols + (0.05 if k > 0 else 0.0)
            zb = a + width * (k + 1) / cols - (0.05 if k < cols - 1 else 0.0)
            for xi, (xa, xb) in enumerate(((-0.3, 34.95), (35.05, 70.3))):
                n += 1
                w = zb - za
                ln = xb - xa
                tiles.append(c.obj("Zemin Parça%d" % n, position=[(xa + xb) / 2, y, lz((za + zb) / 2)], components=[
                    {"type": "RigidBody", "mass": 20, "kinematic": True},
                    c.box_collider([ln, t, w]),
                    c.mesh(c.part("box", [0, 0, 0], [ln, t, w], TILE if (k + xi) % 2 == 0 else "#5e4636"),
                           c.part("box", [(-1) ** k * 6, t / 2 + 0.02, 0], [0.5, 0.05, w * 0.8], TILE_CRACK),
                           c.part("box", [(-1) ** (k + 1) * 9, t / 2 + 0.02, w * 0.2], [ln * 0.4, 0.05, 0.4], TILE_CRACK)),
                ], scripts=[c.script("sg11dusme")]))
    # Under the tiles a pit (a mesh only, nothing to stand on): where they give way the player looks
    # into a dark hole, not at the grass. The ground runs on under the road 2.29 below its top, so
    # the hole's floor lies just above it (anything deeper would be hidden by the grass), with dark
    # walls from there up to just under the road's top; what falls sinks into the dark.
    floor_y = PIECE_TOP - (c.ROAD_TOP - (c.GROUND_Y + 0.05))  # in the root's frame
    depth = PIECE_TOP - 0.1 - floor_y
    pit_parts = []
    for a, b in spans:
        if b - a <= 0.5:
            continue
        w, mz = b - a, lz((a + b) / 2) - lz(safe)
        pit_parts += [
            c.part("box", [0, 0, mz], [c.PIECE_LEN, 0.04, w], PIT_FLOOR),
            c.part("box", [0, depth / 2, mz - w / 2], [c.PIECE_LEN, depth, 0.4], PIT_WALL),
            c.part("box", [0, depth / 2, mz + w / 2], [c.PIECE_LEN, depth, 0.4], PIT_WALL),
            c.part("box", [-c.PIECE_LEN / 2, depth / 2, mz], [0.4, depth, w], PIT_WALL),
            c.part("box", [c.PIECE_LEN / 2, depth / 2, mz], [0.4, depth, w], PIT_WALL),
        ]
    pit = c.obj("Çukur", position=[c.PIECE_CENTRE_X, floor_y, lz(safe)], components=[c.mesh(*pit_parts)])
    pid = "hz_%s_parcalar" % name
    # Named "Zemin…" like every road surface: the tiles that give way and the strip that holds.
    pieces = c.obj("Zemin Parçaları", id=pid, children=tiles)
    strip = c.obj("Zemin Şerit", position=[c.PIECE_CENTRE_X, y, lz(safe)], components=[
        c.box_collider([c.PIECE_LEN, t, STRIP_W]),
        c.mesh(c.part("box", [0, 0, 0], [c.PIECE_LEN, t, STRIP_W], c.ASPHALT),
               c.part("box", [0, t / 2 + 0.03, -STRIP_W / 2 + 0.8], [c.PIECE_LEN, 0.06, 1.2], SAFE),
               c.part("box", [0, t / 2 + 0.03, STRIP_W / 2 - 0.8], [c.PIECE_LEN, 0.06, 1.2], SAFE),
               *[c.part("box", [xx, t / 2 + 0.03, 0], [6, 0.06, 2.4], SAFE) for xx in (-28, -14, 0, 14, 28)]),
    ])
    detector = c.obj("Çökme Dedektörü", position=[PIECE_DETECTOR_X, PIECE_TOP, lz(c.STD_ROOT_Z)], components=[
        c.box_collider([4, 30, 140], center=[0, 10, 0], trigger=True)], scripts=[c.script("Dedektör", {"yol": c.ref(pid)})])
    # Debug key K swaps the look: the strip's marks and the warning sign give way to a red wreck
    # sign while the switch (Parça_Yol_Reset) is at x 70 or beyond; below 70 the normal look comes
    # back. The switch stands KEY_SWITCH_DX beyond the root, so it passes 70 in the first frames of
    # every pass: K then shows the wreck until the segment is handed back, and each pass begins
    # with the normal look.
    gid, sid, yid = "hz_%s_g" % name, "hz_%s_p" % name, "hz_%s_y" % name
    look = c.obj("Görünüm", id=gid, position=[c.PIECE_CENTRE_X, PIECE_TOP + 0.1, lz(safe)], components=[c.mesh(
        c.part("box", [0, 0, 0], [c.PIECE_LEN, 0.05, 0.6], "#ffffff"))])
    sign = c.obj("Tabela", id=sid, position=[c.PIECE_LEN + 6, PIECE_TOP, lz(c.ROAD_Z1 + 6)], scale=[47, 50, 85],
                 components=[c.mesh(c.part("box", [0, 0.12, 0], [0.017, 0.24, 0.012], STEEL),
                                    c.part("box", [0, 0.26, 0], [0.013, 0.12, 0.12], SAFE))])
    wreck = c.obj("Çöküntü", id=yid, position=[c.PIECE_CENTRE_X, PIECE_TOP, lz(safe)], scale=[20.45771, 12.15156, 10],
                  components=[c.mesh(c.part("box", [0, 0.2, 0], [3.4, 0.4, 3], "#c0392b"))])
    switch = c.obj("Görünüm Anahtarı", position=[KEY_SWITCH_DX, 0, 0], scripts=[c.script("Parça_Yol_Reset", {"g": c.ref(gid), "p": c.ref(sid), "y": c.ref(yid)})])
    return [pieces, strip, pit, detector, look, sign, wreck, switch]


# --- the contract's functions ------------------------------------------------------------------

def segment_contents(kind, name, index):
    if kind == "full":
        return full_contents(name, index)
    if kind == "rocket":
        return rocket_contents(name, index)
    if kind == "tank":
        return tank_contents(name, index)
    if kind == "items":
        return items_contents(name)
    return []


def road_surface(kind, name, index):
    if kind == "piece":
        return piece_surface(name, index)
    return None


def vehicle_children():
    # The launcher at the muzzle, ahead of the vehicle's collider (which ends at local x -11), and
    # the burst and the sound of what the vehicle runs into, at its front.
    return [c.obj("Fırlatıcı", id="hz_firlatici", position=[-16, 6.3, 0],
                  scripts=[c.script("Tank_Ates", {"Füze": c.ref("hz_fuze_sablon"), "Tank": c.ref("tank")})]),
            c.obj("Çarpma Patlaması", id="hz_carpma", position=[-10, 4, 0], components=[
                audio("hz_patlama", volume=0.9),
                particles(30, 40, 3.5, "#ffb040", "#40404000", 0.9, -20),
            ])]


def vehicle_scripts():
    # A barrel or a rocket runs into an explosion that hears its tag: the vehicle's own. The
    # explosions on the barrels and rockets hear only the vehicle ("Tank"), and that branch is
    # silent, so without this one nothing would sound when the vehicle hits them (and a rocket,
    # taken out of play by the same touch, shows no burst of its own). A light shake: the hit
    # object's own explosion shakes too.
    return [explosion_scripts("hz_carpma", 0.2)]


def missile_template():
    """The missile: the root flies ahead with Roket_Hız (its +x is ahead once the copy is turned by
    (0, 180, 0)); its child, turned so that its +z is the root's +x, carries the collider, the look
    and Füze_Uçuş, which adds its own 250 per second along the same line and writes "tags". Kept
    out of play under an inactive container; each copy is made as an active root."""
    body = c.obj("Füze Gövdesi", tag="Rokett", rotation=[0, 90, 0], components=[
        c.box_collider([1.8, 1.8, 7]),
        c.mesh(c.part("cylinder", [0, 0, 0], [1.4, 5.6, 1.4], MISSILE, rotation=[90, 0, 0]),
               c.part("cone", [0, 0, 3.5], [1.4, 1.6, 1.4], ROCKET_NOSE, rotation=[90, 0, 0]),
               c.part("box", [0, 0, -2.4], [3.6, 0.25, 1.2], "#5d6b3a"),
               c.part("box", [0, 0, -2.4], [0.25, 3.6, 1.2], "#5d6b3a"),
               c.part("sphere", [0, 0, -3.3], [1.3, 1.3, 1.3], "#ffb040")),
    ], scripts=[c.script("Füze_Uçuş")])
    root = c.obj("Füze Şablonu", id="hz_fuze_sablon", tag="Rokett", components=[
        {"type": "RigidBody", "mass": 1, "kinematic": True, "useGravity": False},
        audio("hz_firlatma", volume=0.8, spatial=False, play_on_awake=True),
    ], scripts=[c.script("Roket_Hız"), c.script("DostRokYokol"), c.script("Füze_Reset")], children=[body])
    return c.obj("Şablonlar", active=False, position=[0, -300, 0], children=[root])


# --- UI ------------------------------------------------------------------------------------------

def ui_text(s, rect, size=32, color="#ffffff", align="center"):
    d = {"type": "Text", "text": s, "fontSize": size, "color": color, "align": align}
    d.update(rect)
    return d


def ui_image(sprite, rect, color="#ffffff", **extra):
    d = {"type": "Image", "sprite": sprite, "color": color}
    d.update(rect)
    d.update(extra)
    return d


CATEGORIES = [("BARİYER", "BarText", "hz_bartext"), ("VARİL", "VarText", "hz_vartext"), ("YOL", "YolText", "hz_yoltext"),
              ("ROKET", "RokText", "hz_roktext"), ("TANK", "TankText", "hz_tanktext")]


def results_canvas():
    rows = []
    for i, (label, field, tid) in enumerate(CATEGORIES):
        y = 150 - i * 62
        rows.append(c.obj(label + " Etiketi", components=[ui_text(label, c.ui_rect([0.5, 0.5], [0, 0.5], [-300, y], [260, 50]), 36, "#ffffffe6", "left")]))
        rows.append(c.obj(field, id=tid, components=[ui_text("", c.ui_rect([0.5, 0.5], [1, 0.5], [300, y], [340, 50]), 40, "#ffffff", "right")]))
    total = c.obj("GPText", id="hz_gptext", components=[ui_text("", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -175], [600, 70]), 56, "#ffe08a")])
    trophy = c.obj("kupa", id="hz_kupa", components=[ui_image("hz_kupa", c.ui_rect([0.5, 0.5], [0.5, 0.5], [255, -175], [84, 84]), enabled=False)])
    # Right under the panel, wherever the screen's edges are.
    restart_rect = c.ui_rect([0.5, 0.5], [0.5, 1], [0, -224], [340, 96])
    restart = c.obj("Restart", id="hz_restart", components=[
        ui_image("hz_dugme", restart_rect, "#2e7d32"),
        {"type": "Button", **restart_rect, "target": c.ref("hz_reset"), "class": "Reset", "method": "Resetle"},
    ], scripts=[c.script("RestartDüğmesi", {"Resim": c.ref("hz_restart"), "Yazı": c.ref("hz_restart_yazi")}), c.script("AnaDüğme")],
        children=[c.obj("Yazı", id="hz_restart_yazi", components=[ui_text("TEKRAR", restart_rect, 46)])])
    best = c.obj("RekorSonuç", components=[ui_text("", c.ui_rect([0.5, 0.5], [1, 0.5], [330, 250], [300, 50]), 30, "#ffe08a", "right")],
                 scripts=[c.script("RekorYazısı")])
    title = c.obj("Başlık", components=[ui_text("SONUÇ", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 250], [600, 70]), 60, "#ffe08a")])
    # The run's length in game seconds, counted while the run goes on (Tank_Süre), shown here.
    clock = c.obj("Süre", id="hz_sure", components=[ui_text("0.00", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 205], [600, 40]), 30, "#ffffffe6")],
                  scripts=[c.script("Tank_Süre", {"YolTxt": c.ref("hz_sure")})])
    panel = c.obj("Panel", components=[ui_image("hz_panel", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 48], [700, 524]), blocksPointer=True)])
    settings = {"As": c.ref("results"), "Gos": c.ref("hud"), "Btn": c.ref("hz_butonlar"), "GPText": c.ref("hz_gptext"),
                "kupa": c.ref("hz_kupa")}
    for _, field, tid in CATEGORIES:
        settings[field] = c.ref(tid)
    return c.obj("Results", id="results", components=[
        {"type": "Canvas", "order": 3, "enabled": False},
        {"type": "AudioSource", "clip": "hz_tik", "volume": 0.8},
    ], scripts=[c.script("RestartKanvası", settings)], children=[panel, title, clock, best] + rows + [total, trophy, restart])


def control_canvas():
    """The second canvas the results screen hides: the touch fire control (Tank_Ates.Füze_Ateş)."""
    # Between the steering control under it and the pause control over it, 16 px clear of both on
    # a phone on its side.
    rect = c.ui_rect([1, 0], [1, 0], [-60, 300], [170, 170])
    fire = c.obj("Ateş", id="hz_ates", components=[
        ui_image("hz_ates", rect), {"type": "Button", **rect, "target": c.ref("hz_firlatici"), "class": "Tank_Ates", "method": "Füze_Ateş"}])
    return c.obj("Butonlar", id="hz_butonlar", components=[{"type": "Canvas", "order": 1}], children=[fire])


def warning_canvas():
    # On two lines under the gauges (wide) or under the run clock (upright): over the sky, clear of
    # the HUD's rows and controls, of the road's far end and of the start screen's menu.
    rect = dict(c.ui_rect([0, 1], [0, 1], [12, -176], [380, 96]))
    rect["tall"] = c.ui_rect([0.5, 1], [0.5, 1], [0, -172], [380, 96])
    warning = c.obj("Uyarı", id="hz_uyari", components=[
        ui_image("hz_uyari", rect, "#000000e6"), {"type": "Button", **rect},
    ], scripts=[c.script("UyarıKapat", {"Uyarı": c.ref("hz_uyari"), "yazı": c.ref("hz_uyari_yazi")})], children=[
        c.obj("Yazı", id="hz_uyari_yazi", components=[ui_text("Engellerden kaç,\nhızlanınca ateş et!", rect, 30, "#ffe08a")])])
    return c.obj("Uyarılar", components=[{"type": "Canvas", "order": 2}], children=[warning])


def loading_canvas():
    full = c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000])
    return c.obj("Yükleniyor", id="hz_loading", components=[{"type": "Canvas", "order": 9, "enabled": False}], children=[
        c.obj("Perde", components=[ui_image("hz_perde", full, "#101216", blocksPointer=True)]),
        c.obj("Yazı", components=[ui_text("Yükleniyor…", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [600, 80]), 48)])])


def wreck_explosion():
    """The crash's explosion: Enkaz_Patlaması takes it to the vehicle the frame its health is gone
    and sets it off once: a large burst, smoke rising from the wreck for as long as it takes the
    results to come up, the sound, and a strong shake of the camera flying on over the wreck."""
    sid = "hz_enkaz"
    return c.obj("Kaza Patlaması", id=sid, position=[c.VEHICLE_X, c.ROAD_TOP, c.STD_ROOT_Z], components=[
        audio("hz_patlama", volume=1.0),
        particles(80, 42, 7.0, "#ffb040", "#30303000", 1.5, -30),
    ], scripts=[c.script("Enkaz_Patlaması", {"Tank": c.ref("tank")}), explosion_scripts(sid, 0.8)],
        children=[c.obj("Duman", components=[particles(40, 16, 11.0, "#34322ff0", "#26262600", 1.6, 14)])])


def scene_objects():
    return [
        missile_template(),
        # Missiles that reach no tank end here, far ahead in the fog.
        c.obj("Roket Duvar", tag="Roket Duvar", position=[-700, c.ROAD_TOP, c.STD_ROOT_Z],
              components=[c.box_collider([10, 200, 800], trigger=True)]),
        # The reference Yok_Ol measures against: at the vehicle's place on the road.
        c.obj("Füze", position=[c.VEHICLE_X, c.ROAD_TOP, c.STD_ROOT_Z]),
        wreck_explosion(),
        c.obj("Reset", id="hz_reset", scripts=[c.script("Reset", {"g": c.ref("ambiyans"), "load": c.ref("hz_loading"),
                                                               "sonuç": c.ref("results")})]),
        control_canvas(),
        warning_canvas(),
        results_canvas(),
        loading_canvas(),
    ]


def assets():
    sprites = {
        "hz_kupa": {"size": [96, 96], "shapes": [
            {"rect": [28, 8, 40, 44], "color": "#f5c542", "radius": 12},
            {"ring": [24, 26, 12, 5], "color": "#f5c542"},
            {"ring": [72, 26, 12, 5], "color": "#f5c542"},
            {"rect": [42, 50, 12, 18], "color": "#e0a820"},
            {"rect": [26, 68, 44, 12], "color": "#e0a820", "radius": 4},
            {"rect": [20, 80, 56, 10], "color": "#8a6a20", "radius": 3},
            {"circle": [48, 28, 8], "color": "#fff3b0"}]},
        "hz_panel": {"size": [360, 280], "shapes": [{"rect": [0, 0, 360, 280], "color": "#0d1117d9", "radius": 14}]},
        "hz_dugme": {"size": [64, 32], "shapes": [{"rect": [0, 0, 64, 32], "color": "#ffffff", "radius": 12}]},
        "hz_uyari": {"size": [64, 32], "shapes": [{"rect": [0, 0, 64, 32], "color": "#ffffff", "radius": 10}]},
        "hz_perde": {"size": [8, 8], "shapes": [{"rect": [0, 0, 8, 8], "color": "#ffffff"}]},
        "hz_ates": {"size": [128, 128], "shapes": [
            {"circle": [64, 64, 62], "color": "#b8322a99"},
            {"ring": [64, 64, 60, 4], "color": "#ffffffb3"},
            {"rect": [56, 30, 16, 56], "color": "#ffffffe6", "radius": 4},
            {"tri": [56, 32, 72, 32, 64, 16], "color": "#ffffffe6"},
            {"tri": [48, 96, 56, 74, 56, 96], "color": "#ffffffe6"},
            {"tri": [80, 96, 72, 74, 72, 96], "color": "#ffffffe6"}]},
    }
    clips = {
        "hz_patlama": {"seconds": 1.6, "layers": [
            {"wave": "noise", "freq": 0, "gain": 0.9, "start": 0, "length": 1.6, "attack": 0.005, "release": 1.4, "lowpass": 900},
            {"wave": "sine", "freq": 70, "freqEnd": 30, "gain": 0.7, "start": 0, "length": 0.9, "attack": 0.005, "release": 0.7},
            {"wave": "noise", "freq": 0, "gain": 0.4, "start": 0, "length": 0.25, "release": 0.2, "lowpass": 4000}]},
        "hz_uzak": {"seconds": 2.4, "layers": [
            {"wave": "noise", "freq": 0, "gain": 0.5, "start": 0.1, "length": 2.3, "attack": 0.05, "release": 2.0, "lowpass": 260},
            {"wave": "sine", "freq": 45, "freqEnd": 28, "gain": 0.5, "start": 0.1, "length": 1.6, "attack": 0.05, "release": 1.4}]},
        "hz_roket": {"seconds": 1.2, "layers": [
            {"wave": "noise", "freq": 0, "gain": 0.5, "start": 0, "length": 1.2, "attack": 0.1, "release": 0.1, "lowpass": 1800},
            {"wave": "saw", "freq": 180, "freqEnd": 240, "gain": 0.12, "start": 0, "length": 1.2, "attack": 0.1, "release": 0.1, "vibrato": [11, 12]}]},
        "hz_firlatma": {"seconds": 0.7, "layers": [
            {"wave": "noise", "freq": 0, "gain": 0.6, "start": 0, "length": 0.7, "attack": 0.005, "release": 0.6, "lowpass": 2600},
            {"wave": "square", "freq": 220, "freqEnd": 90, "gain": 0.15, "start": 0, "length": 0.35, "release": 0.3}]},
        "hz_tik": {"seconds": 0.18, "layers": [
            {"wave": "square", "freq": 880, "freqEnd": 1320, "gain": 0.3, "start": 0, "length": 0.12, "release": 0.08},
            {"wave": "sine", "freq": 1760, "gain": 0.2, "start": 0.02, "length": 0.16, "release": 0.12}]},
    }
    return {"sprites": sprites, "clips": clips}


def check_full_layouts_differ():
    """No two of the 58 catalogue full segments may be alike (nor the five extras)."""
    seen = {}
    for i in range(63):
        sig = tuple(sorted(full_layout(i)))
        if sig in seen:
            raise SystemExit("hazards.py: full segments %d and %d have the same layout" % (seen[sig], i))
        seen[sig] = i


def check_tanks_rearm():
    """Every enemy tank passes x 60 (and re-arms) while its segment is still on the road."""
    for i, layout in enumerate(TANKS):
        for dx, _z in layout:
            if dx < TANK_MIN_DX:
                raise SystemExit("hazards.py: tank layout %d: the tank at dx %g would leave the road before it re-arms"
                                 " (dx must be at least %g)" % (i, dx, TANK_MIN_DX))


check_full_layouts_differ()
check_tanks_rearm()
