"""The feedback canvas `GeriBildirim`: floating points and pickup names with their flashes, the
health loss under the health gauge `Kayıp`, and the four edge strips of the hit flash (see game/hud/feedback.h). Over the HUD and the results,
under the pause panel."""

import common as c
import hud
import layout as L

TEXTS = 6  # floating texts at once (a barrel, a rocket and a pickup in one moment fit)


# The hit flash's strips reach EDGE_BEYOND reference pixels past the safe area's edge (more than a
# phone's insets take at its scale), so the strip's strong part lies on the screen's very edge
# wherever that is; EDGE_LONG in all, the rest fading to nothing inwards.
EDGE_BEYOND = 120
EDGE_LONG = 240


def sprites():
    def fade(w, h, axis, towards_start):
        """Red strong from one edge over the part past the safe area (and a little more), then
        fading to nothing across `axis` in eight steps."""
        side = h if axis == "y" else w
        solid = int(side * (EDGE_BEYOND + 12) / EDGE_LONG)
        n = 8
        step = (side - solid) // n
        bands = [(0, solid, 0.9)] + [(solid + i * step, step if i < n - 1 else side - solid - i * step, 0.9 * (1 - (i + 1) / (n + 1)))
                                     for i in range(n)]
        shapes = []
        for at, length, alpha in bands:
            a = int(round(255 * alpha))
            start = at if towards_start else side - at - length
            rect = [0, start, w, length] if axis == "y" else [start, 0, length, h]
            shapes.append({"rect": rect, "color": "#e01e1e%02x" % a})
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
            {"type": "Image", "sprite": "gb_parlama", "color": "#ffffff",
             **c.ui_rect([0, 0], [0.5, 0.5], [0, 0], [60, 60])}]))
        children.append(c.obj("Yazı%d" % i, id="gb_yazi%d" % i, active=False, components=[
            {"type": "Text", "text": "", "fontSize": 44, "color": "#ffe08a", "align": "center", "backing": hud.BACKING, **rect}]))
        texts.append(c.ref("gb_yazi%d" % i))
        flashes.append(c.ref("gb_parlama%d" % i))
    # The hit flash: a strip along each edge of the whole screen, past the safe area. Neither it nor
    # the points' flashes keep a thumb from the controls they are drawn over.
    edges = []
    b, n = EDGE_BEYOND, EDGE_LONG
    for name, sprite, rect in (
            ("Üst", "gb_üst", c.ui_rect([0.5, 1], [0.5, 1], [0, b], [5000, n])),
            ("Alt", "gb_alt", c.ui_rect([0.5, 0], [0.5, 0], [0, -b], [5000, n])),
            ("Sol", "gb_sol", c.ui_rect([0, 0.5], [0, 0.5], [-b, 0], [n, 5000])),
            ("Sağ", "gb_sağ", c.ui_rect([1, 0.5], [1, 0.5], [b, 0], [n, 5000]))):
        edges.append(c.obj("Kenar" + name, id="gb_kenar_" + name.lower(), components=[
            {"type": "Image", "sprite": sprite, "color": "#ffffff00", **rect}]))
    # What a hit cost of the health, in red on its own solid plate (4.5:1 and more over it).
    loss = c.obj("Kayıp", id="gb_kayip", active=False, components=[
        {"type": "Text", "text": "", "fontSize": 40, "color": "#ff5a4a", "align": "center", "backing": "#000000", **L.LOSS}])
    return [c.obj("GeriBildirim", id="geribildirim", components=[{"type": "Canvas", "order": 4}],
                  scripts=[c.script("GeriBildirim", {
                      "Tank": c.ref(vehicle_id), "HUD": c.ref("hud"), "Yazılar": texts, "Parlamalar": flashes,
                      "Kenarlar": [c.ref("gb_kenar_" + n) for n in ("üst", "alt", "sol", "sağ")],
                      "Kayıp": c.ref("gb_kayip")})],
                  children=edges + children + [loss])]
