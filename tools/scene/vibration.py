"""The vibration switch `Titreşim`, in its slot of the settings panel beside the sound switch `Ses`,
and a child of the sound switch, so it shows exactly when that one does (the settings panel, from
the start screen or the pause panel), where the device can vibrate: the script `TitreşimDüğmesi` turns the vibrations off or
on, and hides the switch on a device without a vibration motor (its slot then stays empty)."""

import common as c
import layout as L

LABEL_SIZE = 30


def beside_sound(canvas):
    """Adds the vibration switch to the `Ses` control found among the canvas's children."""
    ses = next(ch for ch in canvas["children"] if ch["name"] == "Ses")
    rect = L.menu_slot("Titreşim")
    switch = c.obj("Titreşim", id="titresim", components=[
        {"type": "Image", "sprite": "düğme", "color": "#37474f", **rect},
        {"type": "Button", **rect, "class": "TitreşimDüğmesi", "method": "Değiştir"},
    ], scripts=[c.script("TitreşimDüğmesi", {"Yazı": c.ref("titresim_yazi")})], children=[
        c.obj("Yazı", id="titresim_yazi", components=[
            {"type": "Text", "text": "TİTREŞİM: AÇIK", "fontSize": LABEL_SIZE, "color": "#ffffff", "align": "center", **rect}]),
    ])
    ses.setdefault("children", []).append(switch)
