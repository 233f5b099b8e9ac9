"""The feedback canvas `GeriBildirim`: floating points and pickup names with their flashes, and the
four edge strips of the hit flash (see game/hud/geri_bildirim.h). Over the HUD and the results,
under the pause panel."""

import common as c
import hud

TEXTS = 6  # floating texts at once (a barrel, a rocket and a pickup in one moment fit)


def sprites():
    def fade(w, h, axis, towards_start):
        """Red strong at one edge, fading to nothing across `axis` in eight steps."""
        shapes = []
        n = 8
        for i in range(n):
            a = int(255 * (1 - i / n) * 0.9)
            if axis == "y":
                y = i * h // n if towards_start else h - (i + 1) * h // n
                shapes.append({"rect": [0, y, w, h // n], "color": "#e01e1e%02x" % a})
            else:
                x = i * w // n if towards_start else w - (i + 1) * w // n
                shapes.append({"rect": [x, 0, w // n, h], "color": "#e01e1e%02x" % a})
        return {"size": [w, h], "shapes": shapes}

    return {
        "gb_üst": fade(8, 64, "y", True),
        "gb_alt": fade(8, 64, "y", False),
        "gb_sol": fade(64, 8, "x", True),
        "gb_sağ": fade(64, 8, "x", False),
        "gb_parlama": {"size": [64, 64], "shapes": [{"circle": [32, 32, 31], "color": "#ffffff40"},
                                                    {"ring": [32, 32, 30, 5], "color": "#ffffffff"}]},
    }


def objects(vehicle_id):
    texts, flashes = [], []
    children = []
    for i in range(TEXTS):
        rect = c.ui_rect([0, 0], [0.5, 0.5], [0, 0], [260, 60])
        children.append(c.obj("Parlama%d" % i, id="gb_parlama%d" % i, active=False, components=[
            {"type": "Image", "sprite": "gb_parlama", "color": "#ffffff", "blocksTouches": False,
             **c.ui_rect([0, 0], [0.5, 0.5], [0, 0], [60, 60])}]))
        children.append(c.obj("Yazı%d" % i, id="gb_yazi%d" % i, active=False, components=[
            {"type": "Text", "text": "", "fontSize": 44, "color": "#ffe08a", "align": "center", "backing": hud.BACKING, **rect}]))
        texts.append(c.ref("gb_yazi%d" % i))
        flashes.append(c.ref("gb_parlama%d" % i))
    # The hit flash: a strip along each edge of the whole screen, past the safe area. Neither it nor
    # the points' flashes keep a thumb from the controls they are drawn over.
    edges = []
    for name, sprite, rect in (
            ("Üst", "gb_üst", c.ui_rect([0.5, 1], [0.5, 1], [0, 400], [5000, 480])),
            ("Alt", "gb_alt", c.ui_rect([0.5, 0], [0.5, 0], [0, -400], [5000, 480])),
            ("Sol", "gb_sol", c.ui_rect([0, 0.5], [0, 0.5], [-400, 0], [480, 5000])),
            ("Sağ", "gb_sağ", c.ui_rect([1, 0.5], [1, 0.5], [400, 0], [480, 5000]))):
        edges.append(c.obj("Kenar" + name, id="gb_kenar_" + name.lower(), components=[
            {"type": "Image", "sprite": sprite, "color": "#ffffff00", "blocksTouches": False, **rect}]))
    return [c.obj("GeriBildirim", id="geribildirim", components=[{"type": "Canvas", "order": 4}],
                  scripts=[c.script("GeriBildirim", {
                      "Tank": c.ref(vehicle_id), "HUD": c.ref("hud"), "Yazılar": texts, "Parlamalar": flashes,
                      "Kenarlar": [c.ref("gb_kenar_" + n) for n in ("üst", "alt", "sol", "sağ")]})],
                  children=edges + children)]
