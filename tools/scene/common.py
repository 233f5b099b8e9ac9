"""Helpers shared by the scene modules: objects, components, mesh parts, colours and the segment
frames.

Segment frames (the numbers the road generator and the scrolling scripts place segments by):

* A standard segment's root stands at (x, -18.6, -15.306) turned by Euler (-90, 0, 90) (z, then x,
  then y, about the world axes). That turn maps the root's local axes to the world as
  local x -> world -z, local y -> world -x, local z -> world +y. A child given the local rotation
  STD_UNTURN = (0, -90, -90) is world-aligned again, and `std_local(dx, dy, dz)` gives the local
  position of a child whose world offset from the root is (dx, dy, dz). The segment is 70 long in x
  and centred on its root: it spans [x - 35, x + 35].
* A piece segment's root stands at (x, -29, -49.3) unturned during a run; it is 70.6 long and spans
  [x - 0.3, x + 70.3] (centre at local x 35).
* On both, the road top is at world y ROAD_TOP (-39.71), the vehicle's ride height, and the road
  spans world z ROAD_Z0 .. ROAD_Z1 (centre -15.306).
"""

import math

# --- road geometry -----------------------------------------------------------------------------
ROAD_TOP = -39.71
GROUND_Y = -42.0  # the terrain's flat ground, 2.29 under the road top
STD_ROOT_Y = -18.6
STD_ROOT_Z = -15.306
STD_ROT = [-90, 0, 90]
STD_UNTURN = [0, -90, -90]
PIECE_ROOT_Y = -29.0  # during a run (the generator lays it at -33; the first scroll frame lifts it)
PIECE_ROOT_Z = -49.3
SEG_LEN = 70.0
PIECE_LEN = 70.6
PIECE_CENTRE_X = 35.0
ROAD_HALF_W = 60.0
ROAD_Z0 = STD_ROOT_Z - ROAD_HALF_W
ROAD_Z1 = STD_ROOT_Z + ROAD_HALF_W
ROAD_THICK = 4.0
VEHICLE_X = -61.0


def r(v, nd=5):
    """Rounds a number (or each number of a list) for tidy JSON."""
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    f = round(float(v), nd)
    if f == int(f) and abs(f) < 1e9:
        return int(f)
    return f


def std_local(dx, dy, dz):
    """Local position in a standard segment root of a world offset (dx, dy, dz) from the root."""
    return r([-dz, -dx, dy])


def piece_local(dx, dy, dz):
    """Local position in a piece segment root (unturned): the world offset itself."""
    return r([dx, dy, dz])


# --- objects and components --------------------------------------------------------------------

def obj(name, *, id=None, tag=None, active=None, position=None, rotation=None, scale=None,
        components=None, scripts=None, children=None):
    o = {"name": name}
    if id is not None:
        o["id"] = id
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r(position)
    if rotation is not None:
        o["rotation"] = r(rotation)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if scripts:
        o["scripts"] = scripts
    if children:
        o["children"] = children
    return o


def script(cls, settings=None, enabled=None):
    s = {"class": cls}
    if enabled is not None:
        s["enabled"] = enabled
    if settings:
        s["settings"] = settings
    return s


def ref(id):
    return "@" + id


def part(shape, position, scale, color, rotation=None):
    p = {"shape": shape, "position": r(position), "scale": r(scale), "color": color}
    if rotation is not None:
        p["rotation"] = r(rotation)
    return p


def mesh(*parts, enabled=None):
    c = {"type": "MeshRenderer", "parts": list(parts)}
    if enabled is not None:
        c["enabled"] = enabled
    return c


def box_collider(size, center=(0, 0, 0), trigger=False, friction=None):
    c = {"type": "BoxCollider", "center": r(list(center)), "size": r(list(size))}
    if trigger:
        c["trigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def prefab(file, **root):
    """A prefab use: `root` keys (name, id, position, ...) patch the prefab's root; `overrides`
    patches children by path."""
    u = {"prefab": file}
    for k, v in root.items():
        if v is not None:
            u[k] = r(v) if k in ("position", "rotation", "scale") else v
    return u


def ui_rect(anchor, pivot, offset, size):
    return {"anchor": r(list(anchor)), "pivot": r(list(pivot)), "offset": r(list(offset)), "size": r(list(size))}


# --- colours -----------------------------------------------------------------------------------
ASPHALT = "#3b3d42"
ASPHALT_DARK = "#303236"
STRIPE = "#e8e4d8"
KERB_RED = "#b8322a"
KERB_WHITE = "#e6e6e6"
SHOULDER = "#8a7a5c"
GRASS = "#5f8f3e"
GRASS_DARK = "#4d7733"


def deg(rad):
    return rad * 180.0 / math.pi
