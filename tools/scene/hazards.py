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
"""


def segment_contents(kind, name, index):
    return []


def road_surface(kind, name, index):
    return None


def vehicle_children():
    return []


def scene_objects():
    return []


def assets():
    return {"sprites": {}, "clips": {}}
