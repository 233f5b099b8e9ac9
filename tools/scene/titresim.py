"""The vibration switch `Titreşim`, set beside the sound switch `Ses` wherever that one stands: the
two share the sound switch's row, side by side around its old centre, and the vibration switch is
a child of the sound switch, so it shows exactly when the sound switch does (the start screen and
the pause panel). The script `TitreşimDüğmesi` turns the vibrations off or on."""

import common as c

GAP = 16  # reference px between the two switches
EXTRA = 40  # the vibration switch is this much wider: its label is longer
LABEL_SIZE = 30


def _rects(o):
    """Every placed rectangle of an object and its children (components with an offset)."""
    for comp in o.get("components", []):
        if "offset" in comp:
            yield comp
    for child in o.get("children", []):
        yield from _rects(child)


def beside_sound(canvas):
    """Adds the vibration switch beside the `Ses` control found among the canvas's children."""
    ses = next(ch for ch in canvas["children"] if ch["name"] == "Ses")
    first = next(_rects(ses))
    (cx, cy), (w, h) = first["offset"], first["size"]
    wide = w + EXTRA
    total = w + GAP + wide
    dx = w / 2 - total / 2  # the sound switch moves left by this much
    for rect in _rects(ses):
        rect["offset"] = c.r([rect["offset"][0] + dx, rect["offset"][1]])
    rect = c.ui_rect(first["anchor"], first["pivot"], [cx + total / 2 - wide / 2, cy], [wide, h])
    switch = c.obj("Titreşim", id="titresim", components=[
        {"type": "Image", "sprite": "düğme", "color": "#37474f", **rect},
        {"type": "Button", **rect, "class": "TitreşimDüğmesi", "method": "Değiştir"},
    ], scripts=[c.script("TitreşimDüğmesi", {"Yazı": c.ref("titresim_yazi")})], children=[
        c.obj("Yazı", id="titresim_yazi", components=[
            {"type": "Text", "text": "TİTREŞİM: AÇIK", "fontSize": LABEL_SIZE, "color": "#ffffff", "align": "center", **rect}]),
    ])
    ses.setdefault("children", []).append(switch)
