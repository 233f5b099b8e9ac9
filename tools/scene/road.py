"""The road: 109 segments (the catalogue of the generator), the generator `Yol_yapım` with its
settings, the list-driven twin, the reset watchers and the road-line helpers."""

import common as c
import hazards

STD_SURFACE = "prefabs/yol_duz.json"
PIECE_SURFACE = "prefabs/yol_parca.json"
PARK_X = -1000.0  # where segments wait while inactive (beyond the fog, ahead of the road)


def catalogue():
    """(setting, object name, kind, index within kind) for every segment, in the generator's
    declaration order. Object names follow the first-character rule: x empty, F rocket, T tank,
    P piece, İ items, anything else full."""
    out = []
    empties = ["yolbos"] + ["yolbos%d" % i for i in range(1, 31)]
    for i, s in enumerate(empties):
        out.append((s, "x" + s, "empty", i))
    for i in range(1, 5):
        out.append(("PY%d" % i, "PY%d" % i, "piece", i - 1))
    full_listed = ["YOL%d" % i for i in range(1, 7)] + ["Çpz1", "Çpz2"]
    for g in range(1, 6):
        full_listed += ["Full%d%d" % (g, i) for i in range(1, 11)]
    extras = ["Full%d" % g for g in range(1, 6)]  # only the second appending path uses them
    full_index = {s: i for i, s in enumerate(full_listed + extras)}
    decl_full = ["YOL%d" % i for i in range(1, 7)] + ["Çpz1", "Çpz2"]
    for g in range(1, 6):
        decl_full += ["Full%d" % g] + ["Full%d%d" % (g, i) for i in range(1, 11)]
    for s in decl_full:
        out.append((s, "Dolu_" + s, "full", full_index[s]))
    for i in range(1, 6):
        out.append(("Füze%d" % i, "F_Füze%d" % i, "rocket", i - 1))
    for i, s in enumerate(["Tank", "Tank1", "Tank2", "Tank3", "Tank4"]):
        out.append((s, "T_" + s, "tank", i))
    out.append(("İtemler", "İtemler", "items", 0))
    assert len(out) == 109
    return out


def seg_id(setting):
    return "seg_" + setting


START = ["yolbos"] + ["yolbos%d" % i for i in range(1, 7)]  # laid at x = 0 .. -420


def surface_prefabs():
    """The road surfaces as prefab files: world-aligned boxes whose top is the vehicle's ride
    height."""
    t = c.ROAD_THICK
    hw = c.ROAD_HALF_W

    def parts(length, crack):
        ps = [c.part("box", [0, 0, 0], [length, t, 2 * hw], c.ASPHALT_DARK if crack else c.ASPHALT)]
        top = t / 2
        for lz in (-30, 0, 30):  # lane dashes
            for dx in (-length / 4, length / 4):
                ps.append(c.part("box", [dx, top + 0.03, lz], [12, 0.06, 1.2], c.STRIPE))
        for ez in (-hw + 3, hw - 3):  # edge lines
            ps.append(c.part("box", [0, top + 0.03, ez], [length, 0.06, 0.8], c.STRIPE))
        for kz, col in ((-hw - 0.5, c.KERB_RED), (hw + 0.5, c.KERB_WHITE)):  # kerbs
            ps.append(c.part("box", [0, top - 0.2, kz], [length, 1.0, 1.0], col))
        for gz, col in ((-hw - 61, c.GRASS), (hw + 61, c.GRASS_DARK)):  # verges
            ps.append(c.part("box", [0, top - 1.0, gz], [length, 0.5, 120], col))
        if crack:
            for dx, dz, w in ((-20, -12, 18), (5, 20, 22), (22, -35, 16)):
                ps.append(c.part("box", [dx, top + 0.02, dz], [0.5, 0.05, w], "#1d1e21"))
        return ps

    std = c.obj("Zemin", rotation=c.STD_UNTURN,
                position=c.std_local(0, c.ROAD_TOP - t / 2 - c.STD_ROOT_Y, 0),
                components=[c.box_collider([c.SEG_LEN, t, 2 * hw]), c.mesh(*parts(c.SEG_LEN, False))])
    piece = c.obj("Zemin",
                  position=c.piece_local(c.PIECE_CENTRE_X, c.ROAD_TOP - t / 2 - c.PIECE_ROOT_Y,
                                         c.STD_ROOT_Z - c.PIECE_ROOT_Z),
                  components=[c.box_collider([c.PIECE_LEN, t, 2 * hw]), c.mesh(*parts(c.PIECE_LEN, True))])
    return {"yol_duz.json": {"object": std}, "yol_parca.json": {"object": piece}}


def segment(setting, name, kind, index):
    start = setting in START
    piece = kind == "piece"
    if start:
        pos = [-70.0 * START.index(setting), c.STD_ROOT_Y, c.STD_ROOT_Z]
    elif piece:
        pos = [PARK_X, c.PIECE_ROOT_Y, c.PIECE_ROOT_Z]
    else:
        pos = [PARK_X, c.STD_ROOT_Y, c.STD_ROOT_Z]
    surface = hazards.road_surface(kind, name, index)
    if surface is None:
        surface = [c.prefab(PIECE_SURFACE if piece else STD_SURFACE)]
    scripts = [c.script("YolHız"), c.script("Yol_Yokol")]
    if setting == "yolbos":
        scripts.append(c.script("Y0_Reset"))
    return c.obj(name, id=seg_id(setting), active=start, position=pos,
                 rotation=[0, 0, 0] if piece else c.STD_ROT, scripts=scripts,
                 children=surface + list(hazards.segment_contents(kind, name, index)))


def objects(vehicle_id):
    cat = catalogue()
    segs = [segment(*e) for e in cat]
    gen = c.obj("Yol_yapım", id="yol_yapim",
                scripts=[c.script("Yol_Yapım", {s: c.ref(seg_id(s)) for s, _, _, _ in cat})])
    twin = c.obj("Yol_Yapım_List", scripts=[c.script("Yol_Yapım_List", dict(
        {"tank": c.ref(vehicle_id)}, **{s: c.ref(seg_id(s)) for s in START}))])
    start = c.obj("Yol_Reset_Baslangıc", scripts=[c.script("Yol_Reset_Baslangıc", {
        "y%d" % i: c.ref(seg_id(s)) for i, s in enumerate(START)})])
    return [gen, twin, start] + segs
