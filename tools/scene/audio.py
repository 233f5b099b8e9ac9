"""Sound objects and clip recipes: the engine sound `Sesler` (starter, then the engine loop), the
pickup sounds `İtem_Sesler`, the ambience with `Ambiyans_Kapat`, and the barrier friction clip.

The starter: Sesler counts the real time it plays and switches to the engine loop after 16.469 s,
while the source's pitch runs 1 + (speed / 60) / 2 + (time scale / 1.25) / 2: up to 2 at speed 60
and full time scale, about 2.25 at the vehicle's top lateral speed of 90 (see vehicle.py). Played
that fast the whole time, the starter needs 16.469 x 2.25 = 37.1 s of clip; it lasts 48 s (enough
for a pitch of 2.9 throughout), so the switch always comes before the clip can end."""

import common as c

STARTER_SECONDS = 48.0
LOOP = {"attack": 0, "release": 0}  # looping clips: no ramps, whole numbers of cycles


def clips():
    return {
        "Marş": {"seconds": STARTER_SECONDS, "layers": [
            {"wave": "square", "freq": 18, "freqEnd": 34, "gain": 0.35, "start": 0, "length": 1.6, "attack": 0.05, "release": 0.3},
            {"wave": "noise", "gain": 0.25, "start": 0, "length": 1.6, "attack": 0.02, "release": 0.3, "lowpass": 700},
            {"wave": "saw", "freq": 70, "freqEnd": 44, "gain": 0.4, "start": 1.2, "length": 3.0, "attack": 0.1, "release": 0.8},
            {"wave": "saw", "freq": 44, "freqEnd": 46, "gain": 0.32, "start": 3.5, "length": STARTER_SECONDS - 3.5, "attack": 0.6, "release": 1.0, "vibrato": [7, 1.5]},
            {"wave": "noise", "gain": 0.08, "start": 3.5, "length": STARTER_SECONDS - 3.5, "attack": 0.6, "release": 1.0, "lowpass": 300},
        ]},
        "Motor": {"seconds": 4.0, "layers": [
            {"wave": "saw", "freq": 52, "gain": 0.35, "start": 0, "length": 4.0, "vibrato": [8, 2], **LOOP},
            {"wave": "square", "freq": 26, "gain": 0.12, "start": 0, "length": 4.0, **LOOP},
            {"wave": "noise", "gain": 0.08, "start": 0, "length": 4.0, "lowpass": 400, **LOOP},
        ]},
        "doldur": {"seconds": 0.5, "layers": [
            {"wave": "square", "freq": 440, "freqEnd": 880, "gain": 0.25, "start": 0, "length": 0.25, "release": 0.1},
            {"wave": "sine", "freq": 880, "gain": 0.3, "start": 0.2, "length": 0.3, "release": 0.2},
        ]},
        "tamir": {"seconds": 0.7, "layers": [
            {"wave": "triangle", "freq": 523, "gain": 0.35, "start": 0, "length": 0.2, "release": 0.05},
            {"wave": "triangle", "freq": 659, "gain": 0.35, "start": 0.18, "length": 0.2, "release": 0.05},
            {"wave": "triangle", "freq": 784, "gain": 0.35, "start": 0.36, "length": 0.3, "release": 0.2},
        ]},
        "kalkan": {"seconds": 0.8, "layers": [
            {"wave": "sine", "freq": 300, "freqEnd": 1200, "gain": 0.3, "start": 0, "length": 0.6, "release": 0.3, "vibrato": [18, 30]},
        ]},
        "sürtünme": {"seconds": 2.0, "layers": [
            {"wave": "noise", "gain": 0.35, "start": 0, "length": 2.0, "lowpass": 2500, **LOOP},
            {"wave": "saw", "freq": 180, "gain": 0.08, "start": 0, "length": 2.0, "vibrato": [23, 40], **LOOP},
        ]},
        "ambiyans": {"seconds": 16.0, "layers": [
            {"wave": "noise", "gain": 0.18, "start": 0, "length": 16.0, "lowpass": 350, **LOOP},
            {"wave": "sine", "freq": 2200, "freqEnd": 2600, "gain": 0.03, "start": 3.0, "length": 0.4, "attack": 0.05, "release": 0.2},
            {"wave": "sine", "freq": 2500, "freqEnd": 2100, "gain": 0.03, "start": 9.5, "length": 0.5, "attack": 0.05, "release": 0.2},
        ]},
    }


def objects(vehicle_id):
    sesler = c.obj("Sesler", id="sesler", components=[{"type": "AudioSource", "volume": 0.8}], scripts=[
        c.script("Sesler", {"Marş": "Marş", "Motor": "Motor", "Tank": c.ref(vehicle_id)})])
    items = c.obj("İtem_Sesler", id="item_sesler", components=[{"type": "AudioSource", "volume": 0.9}], scripts=[
        c.script("İtem_Sesler", {"AS": c.ref("item_sesler"), "Kalkan": "kalkan", "Tamir": "tamir", "Doldur": "doldur"})])
    amb = c.obj("Ambiyans", id="ambiyans", components=[
        {"type": "AudioSource", "clip": "ambiyans", "loop": True, "playOnAwake": True, "volume": 0.5}],
        scripts=[c.script("Ambiyans_Kapat", {"As": c.ref("ambiyans")})])
    return [sesler, items, amb]
