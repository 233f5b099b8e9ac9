"""The world around the road: camera and light, the terrain carried with the road, the wrapping
backdrop of mountains, the drifting characters at the road side, and the road-line helpers
(INSYOLYAP, OrjYol, Kenar_Yap) with the road object that Yol_Reset watches."""

import common as c

# Camera: 60 behind the vehicle along +x (x = -1, kept by Kamera_Sürüş), over the middle of the
# road, 28 above the road top and pitched down 14 degrees: the vehicle sits in the lower third
# and the road is in view to its far end (about 400 ahead of the vehicle).
CAMERA_Y = -11.5
CAMERA_Z = -14.5
CAMERA_PITCH = 14.0
# Held upright (9:19.5) the picture is drawn from 70 higher, looking 40 degrees down with a 104
# degree view and a small lens shift: both ends of the steering range stay in sight, the horizon
# sits in the top eighth, the road's far end under a quarter of the height down, and the vehicle
# a little above the middle, clear of the controls at the bottom.
TALL = {"tallLift": 70, "tallPitch": 26, "tallFov": 104, "tallShift": 0.16}

# A ground haze: road pieces laid at the far end (about 480 from the camera) come out of it as they
# near; it thins out upwards, so the mountain peaks stay clear.
FOG_START = 260
FOG_END = 620
FOG_HEIGHT = 160

MOUNTAINS = 12          # backdrop objects over the 5050 wrap of DagYuru
WRAP = 5050.0
WRAP_X = 400.0


def camera(vehicle_id):
    cam = c.obj("Camera", id="camera", position=[c.VEHICLE_X + 60, CAMERA_Y, CAMERA_Z],
                rotation=[CAMERA_PITCH, -90, 0], components=[
                    {"type": "Camera", "fov": 60, "near": 0.5, "far": 2400, "sky": "#9cc3e6",
                     "fogStart": FOG_START, "fogEnd": FOG_END,
                     "fogBase": c.ROAD_TOP, "fogHeight": FOG_HEIGHT, **TALL}],
                scripts=[c.script("Kamera_Sürüş", {"Tank": c.ref(vehicle_id)}), c.script("CameraShake")])
    light = c.obj("Güneş", rotation=[50, -60, 0], components=[
        {"type": "Light", "color": "#fff4e0", "intensity": 1.0, "ambient": "#5a6373"}])
    return [cam, light]


def terrain():
    """A long ground carried at the road speed (Arazi_Hız never wraps, so it reaches far ahead:
    60 000 units, over ten minutes at full speed), with low hills along both verges."""
    parts = [c.part("plane", [-58000, 0, 0], [120000, 1, 8000], "#6e9a48")]
    x = 350.0
    i = 0
    while x > -8000:
        for side, z in ((0, -190), (1, 170)):
            k = (i * 7 + side * 3) % 5
            size = 40 + 14 * k
            col = ("#5a8a3a", "#6b9b45", "#7da552", "#4f7d33", "#86a85c")[k]
            parts.append(c.part("sphere", [x + 37 * k, 2, z + (-1 if side == 0 else 1) * 22 * k],
                                [size * 1.6, size * 0.45, size], col))
        x -= 190
        i += 1
    return c.obj("Arazi", position=[0, c.GROUND_Y, 0], components=[c.mesh(*parts)], scripts=[c.script("Arazi_Hız")])


def mountain_prefab():
    # The snow cap is a steeper cone a little over the peak (0.7 .. 1.03, base radius 0.17 where the
    # mountain's is 0.15): its sides stand clear of the mountain's everywhere, so the two never
    # meet in depth and flicker.
    return {"object": c.obj("Dağ", components=[c.mesh(
        c.part("cone", [0, 0.5, 0], [1, 1, 1], "#6f7c8c"),
        c.part("cone", [0.35, 0.3, 0.25], [0.6, 0.6, 0.6], "#7c8898"),
        c.part("cone", [0, 0.865, 0], [0.34, 0.33, 0.34], "#f2f4f7"),
    )], scripts=[c.script("DagYuru")])}


def mountains():
    out = []
    step = WRAP / MOUNTAINS
    for i in range(MOUNTAINS):
        x = WRAP_X - 20 - i * step
        left = i % 2 == 0
        z = -780 - 60 * (i % 3) if left else 700 + 70 * (i % 4)
        h = 260 + 60 * ((i * 5) % 4)
        w = 420 + 80 * ((i * 3) % 3)
        out.append(c.prefab("prefabs/dag.json", name="Dağ%d" % (i + 1), position=[x, -60, z], scale=[w, h, w * 0.8]))
    return out


def character_parts(col):
    return [
        c.part("capsule", [0, 3.2, 0], [1.8, 3.2, 1.8], col),
        c.part("sphere", [0, 6.9, 0], [1.6, 1.6, 1.6], "#f1c27d"),
        c.part("box", [0, 1.0, 0.55], [0.6, 2.0, 0.6], "#2f3b5c"),
        c.part("box", [0, 1.0, -0.55], [0.6, 2.0, 0.6], "#2f3b5c"),
    ]


def character_prefab():
    return {"object": c.obj("Karakter", scale=[1.6, 1.6, 1.6], components=[c.mesh(*character_parts("#d0643c"))])}


def characters():
    """Spectators on both verges near the start; they drift off (along their own axes) while no
    run goes on and while L is held."""
    spots = [
        ("Karakter1", [-150, 52], 30, ["Karakter_Yokol", "P1"], "#d0643c"),
        ("Karakter2", [-185, 58], -20, ["a1"], "#3c8ad0"),
        ("Karakter3", [-230, -84], 160, ["a2"], "#8a3cd0"),
        ("Karakter4", [-270, -90], 200, ["Karakter_Yokol"], "#d0b83c"),
        ("Karakter5", [-320, 55], 10, ["a2"], "#3cd08a"),
        ("Karakter6", [-360, -86], 170, ["a1"], "#d03c6e"),
    ]
    out = []
    for name, (x, z), yaw, classes, col in spots:
        out.append(c.prefab("prefabs/karakter.json", name=name, position=[x, c.ROAD_TOP - 1, z], rotation=[0, yaw, 0],
                            scripts=[c.script(k) for k in classes],
                            components={"MeshRenderer": {"parts": character_parts(col)}}))
    return out


def road_line():
    """Road-line helpers. The sign "Yol_İşareti" waits behind the camera; the S key (INSYOLYAP)
    moves it far ahead onto the road line, and Yol_Reset puts it back when "RESET" is 1."""
    sign = c.obj("Yol_İşareti", id="yol_isareti", position=[300, c.STD_ROOT_Y, c.STD_ROOT_Z], components=[c.mesh(
        c.part("box", [0, -10.6, -62], [1.5, 22, 1.5], "#9aa0a6"),
        c.part("box", [0, -10.6, 32], [1.5, 22, 1.5], "#9aa0a6"),
        c.part("box", [0, 1.5, -15], [2, 6, 96], "#1f6f3f"),
        c.part("box", [-0.2, 1.5, -15], [2, 4.4, 90], "#f0f0f0"),
    )], scripts=[c.script("Yol_Reset")])
    ins = c.obj("INSYOLYAP", scripts=[c.script("INSYOLYAP", {"g": c.ref("yol_isareti")})])
    template = c.obj("OrjYol_Şablon", id="orjyol_sablon", active=False, position=[-1000, c.STD_ROOT_Y, c.STD_ROOT_Z],
                     rotation=c.STD_ROT, children=[c.prefab("prefabs/yol_duz.json")])
    orj = c.obj("OrjYol", id="orjyol", components=[{"type": "ObjectPool", "prefab": c.ref("orjyol_sablon"), "size": 2}],
                scripts=[c.script("OrjYol", {"pool": c.ref("orjyol")})])
    kenar_t = c.obj("Kenar_Şablon", id="kenar_sablon", active=False, position=[-4000, -106, -273], components=[
        {"type": "SpriteRenderer", "sprite": "kenar", "size": [30, 40]}])
    kenar = c.obj("Kenar_Yap", scripts=[c.script("Kenar_Yap", {"Sr": c.ref("kenar_sablon")})])
    return [sign, ins, template, orj, kenar_t, kenar]


def sprites():
    return {"kenar": {"size": [64, 96], "shapes": [
        {"rect": [28, 40, 8, 56], "color": "#6b4a2b"},
        {"circle": [32, 30, 28], "color": "#3f7f35"},
        {"circle": [22, 22, 14], "color": "#4f9a42"},
    ]}}


def objects(vehicle_id):
    return camera(vehicle_id) + [terrain()] + mountains() + characters() + road_line()
