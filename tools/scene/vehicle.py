"""The player's vehicle `tankfbx`: body, collider, a tank built from primitives, the shield
visual "Koruma Kalkanı" and the barrier friction sound; and the fall's moment "Düşüş Tozu"."""

import common as c
import hazards

VEHICLE_ID = "tank"
START_Z = -14.5  # the middle of the lateral bounds
LENGTH, HEIGHT, WIDTH = 22.0, 8.0, 12.0  # the collider; its bottom is the object's origin

# Steering: force 13500 continuous, drag 5, mass 30 -> top lateral speed 13500 / (30 x 5) = 90
# units per second of game time, reached with a time constant of 1 / 5 s; across the bounds
# (95 units) in about 1.3 s. After a barrier the drag is 10 for good: 45 per second.
MASS = 30.0
DRAG = 5.0

OLIVE = "#5d6b3a"
OLIVE_DARK = "#46522b"
TRACK = "#26272a"
STEEL = "#7d8186"


def model():
    ps = []
    for z in (-4.6, 4.6):  # tracks and wheels
        ps.append(c.part("box", [0, 1.4, z], [21, 2.8, 2.8], TRACK))
        for x in (-7.5, -2.5, 2.5, 7.5):
            ps.append(c.part("cylinder", [x, 1.3, z + (1.5 if z > 0 else -1.5)], [2.4, 0.4, 2.4], STEEL, rotation=[90, 0, 0]))
    ps += [
        c.part("box", [0, 3.9, 0], [20, 2.6, 10.4], OLIVE),           # hull
        c.part("box", [-9.2, 3.6, 0], [2.4, 1.8, 9.6], OLIVE_DARK),   # glacis
        c.part("box", [1.5, 6.2, 0], [9, 2.4, 7], OLIVE_DARK),        # turret
        c.part("cylinder", [-0.8, 7.6, 2.0], [1.6, 0.8, 1.6], STEEL),  # hatch
        c.part("cylinder", [-9.0, 6.3, 0], [1.0, 12, 1.0], STEEL, rotation=[0, 0, 90]),  # barrel along -x
        c.part("box", [-15.2, 6.3, 0], [1.4, 1.4, 1.4], TRACK),       # muzzle
    ]
    return c.mesh(*ps)


def objects():
    shield = c.obj("Koruma Kalkanı", id="kalkan_gorsel", position=[0, 0, 0], scale=[0, 0, 0], components=[
        c.mesh(c.part("sphere", [0, 4, 0], [40, 16, 20], "#58c8ff55"))])
    friction = c.obj("Sürtünme", id="surtunme", components=[
        {"type": "AudioSource", "clip": "sürtünme", "loop": True, "volume": 0.7}],
        scripts=[c.script("Bariyer_Ses")])
    tank = c.obj("tankfbx", id=VEHICLE_ID, tag="Tank", position=[c.VEHICLE_X, c.ROAD_TOP, START_Z], components=[
        {"type": "RigidBody", "mass": MASS, "drag": DRAG, "freezeRotation": [True, True, True]},
        c.box_collider([LENGTH, HEIGHT, WIDTH], center=[0, HEIGHT / 2, 0], friction=0),
        model(),
    ], scripts=[
        c.script("SürüsYap", {
            "İtem_sesler": c.ref("item_sesler"),
            "Sesler": c.ref("sesler"),
            "Gösterge": c.ref("hud"),
            "Restart": c.ref("results"),
            "Sürtünme": c.ref("surtunme"),
        }),
        c.script("Takip"),
    ] + list(hazards.vehicle_scripts()), children=[shield, friction] + list(hazards.vehicle_children()))
    return [tank, fall_moment(), controls_layout()]


def fall_moment():
    """Düşüş_Anı takes it to where the vehicle went over the road's edge the frame it is seen
    falling, and sets it off once: dark dust thrown up and settling, a heavy thud, a short shake of
    the camera (which holds where it is) and the crash's vibration."""
    fid = "dusus_tozu"
    return c.obj("Düşüş Tozu", id=fid, position=[c.VEHICLE_X, c.ROAD_TOP, START_Z], components=[
        hazards.audio("düşüş", volume=1.0),
        hazards.particles(60, 26, 6.0, "#4a4036f0", "#2a262200", 1.3, -12),
    ], scripts=[c.script("Düşüş_Anı", {"Tank": c.ref(VEHICLE_ID)}), hazards.explosion_scripts(fid, 0.45)])


def assets():
    return {"clips": {
        # A heavy thud as the vehicle goes over the edge, and the rumble of it going down.
        "düşüş": {"seconds": 1.2, "layers": [
            {"wave": "sine", "freq": 62, "freqEnd": 26, "gain": 0.9, "start": 0, "length": 0.7, "attack": 0.004, "release": 0.6},
            {"wave": "noise", "freq": 0, "gain": 0.7, "start": 0, "length": 1.2, "attack": 0.01, "release": 1.0, "lowpass": 420},
            {"wave": "noise", "freq": 0, "gain": 0.3, "start": 0, "length": 0.15, "release": 0.12, "lowpass": 2200}]},
    }}


def controls_layout():
    """`KontrolDüzeni` with the half-screen steering controls `SolYarı` and `SağYarı`: each covers
    its half of the safe area (stretched to it, whatever the screen), on a canvas under every
    other, shown only with "YarımEkran" = 1. "SolEl" = 1 mirrors the HUD, the fire control, the
    warning and, on the start screen, GÜNÜN YOLU beside BAŞLA (the warning takes its side); the
    steering arrows `Sol` and `Sag` keep their sides."""
    def half(name, cls, right):
        side = [1, 0] if right else [0, 0]
        rect = dict(c.ui_rect(side, side, [0, 0], [0, 0]), stretch=[0.5, 1])
        return c.obj(name, components=[{"type": "Button", **rect}], scripts=[c.script(cls, {"Tank": c.ref(VEHICLE_ID)})])

    halves = c.obj("Yarılar", id="yarilar", components=[{"type": "Canvas", "order": 0, "enabled": False}],
                   children=[half("SolYarı", "ButonSolBas", False), half("SağYarı", "ButonSagBas", True)])
    return c.obj("KontrolDüzeni", scripts=[c.script("KontrolDüzeni", {
        "Yansıyanlar": [c.ref("hud"), c.ref("hz_butonlar"), c.ref("hz_uyari"), c.ref("gunun_yolu")],
        "Sabitler": [c.ref("sol"), c.ref("sag")],
        "Yarılar": c.ref("yarilar"),
        "Sol": c.ref("sol"),
    })], children=[halves])
