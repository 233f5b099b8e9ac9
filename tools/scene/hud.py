"""The menu canvas with the start control, the best total `RekorYazı` and the key hint; the HUD
canvas `HUD` carrying `Göstergeler`: run clock, total score, health and armour gauges, the
ammunition indicator (sprites R1..R5), the pause control `Duraklat` and the steering buttons `Sol`
and `Sag` at the lower corners; the pause panel `Duraklatıldı` (`Devam`, `Çıkış`). The settings
control beside them and the settings (the sound switch among them) are settings.py's.

Every canvas scales by the screen's short side (see build.py), so the layout keeps within a
square of 720 reference pixels around its anchors: it then fits a phone held either way."""

import common as c
import layout as L

# Behind labels over the 3D view: black at 90 %, so light letters (white, and the score's yellow of
# luminance 0.76) keep a contrast of 4.5:1 or more whatever shows behind them, even pure white:
# (0.76 + 0.05) / (0.10 + 0.05) = 5.4.
BACKING = "#000000e6"

BUTTON = 230  # steering buttons: reference pixels (of 1280 x 720), about 2 cm on a phone
GAUGE = 190  # gauge length: leaves the run clock room between the gauges and the score upright


# The run clock at the top's middle. On a wide screen its label and its figure stand in one row,
# so that on the start screen they keep clear of the title under them; upright, where the title
# stands much lower, the label stands over the figure.
CLOCK_LABEL = dict(c.ui_rect([0.5, 1], [1, 1], [-24, -8], [110, 56]), tall=c.ui_rect([0.5, 1], [0.5, 1], [0, -8], [300, 34]))
CLOCK = dict(c.ui_rect([0.5, 1], [0, 1], [0, -8], [170, 56]), tall=c.ui_rect([0.5, 1], [0.5, 1], [0, -44], [300, 56]))


def sprites():
    def missiles(n):
        shapes = [{"rect": [0, 0, 220, 64], "color": "#0000004d", "radius": 14}]
        for i in range(n):
            x = 12 + i * 41
            shapes += [
                {"rect": [x + 10, 14, 14, 38], "color": "#d8d8d0", "radius": 4},
                {"tri": [x + 10, 16, x + 24, 16, x + 17, 4], "color": "#e0482f"},
                {"tri": [x + 4, 52, x + 10, 40, x + 10, 52], "color": "#9aa0a6"},
                {"tri": [x + 30, 52, x + 24, 40, x + 24, 52], "color": "#9aa0a6"},
                {"rect": [x + 13, 52, 8, 6], "color": "#ffb020"},
            ]
        return {"size": [220, 64], "shapes": shapes}

    def arrow(right):
        s = 128
        tri = [40, 24, 40, 104, 100, 64] if right else [88, 24, 88, 104, 28, 64]
        return {"size": [s, s], "shapes": [{"circle": [64, 64, 62], "color": "#00000059"},
                                          {"ring": [64, 64, 60, 4], "color": "#ffffffb3"},
                                          {"tri": tri, "color": "#ffffffe6"}]}

    out = {"R%d" % n: missiles(n) for n in range(1, 6)}
    out.update({
        "bar_can": gauge_bar(CAN_BASE, False),
        "bar_zırh": gauge_bar(ZIRH_BASE, False),
        "iz_can": gauge_bar(CAN_BASE, True),
        "iz_zırh": gauge_bar(ZIRH_BASE, True),
        "çerçeve": {"size": [256, 32], "shapes": [{"rect": [0, 0, 256, 32], "color": "#00000080", "radius": 10}]},
        "panel": {"size": [64, 64], "shapes": [{"rect": [0, 0, 64, 64], "color": "#00000066", "radius": 12}]},
        "ok_sag": arrow(True),
        "ok_sol": arrow(False),
        "kalp": {"size": [32, 32], "shapes": [{"circle": [10, 12, 8], "color": "#ff4d4d"}, {"circle": [22, 12, 8], "color": "#ff4d4d"},
                                              {"tri": [3, 15, 29, 15, 16, 29], "color": "#ff4d4d"}]},
        "kalkan_ikon": {"size": [32, 32], "shapes": [{"rect": [5, 3, 22, 14], "color": "#5ab4ff", "radius": 3},
                                                     {"tri": [5, 15, 27, 15, 16, 30], "color": "#5ab4ff"}]},
        "düğme": {"size": [64, 32], "shapes": [{"rect": [0, 0, 64, 32], "color": "#ffffff", "radius": 12}]},
        "duraklat": {"size": [96, 96], "shapes": [{"circle": [48, 48, 46], "color": "#00000073"},
                                                  {"ring": [48, 48, 45, 3], "color": "#ffffffb3"},
                                                  {"rect": [32, 28, 11, 40], "color": "#ffffffe6", "radius": 3},
                                                  {"rect": [53, 28, 11, 40], "color": "#ffffffe6", "radius": 3}]},
        "perde": {"size": [8, 8], "shapes": [{"rect": [0, 0, 8, 8], "color": "#ffffff"}]},
    })
    return out


def image(sprite, rect, color="#ffffff", **extra):
    """A picture; it takes no touches unless `blocksPointer=True` (curtains and panels)."""
    d = {"type": "Image", "sprite": sprite, "color": color}
    d.update(rect)
    d.update(extra)
    return d


def text(s, rect, size=32, color="#ffffff", align="center", backing=None):
    d = {"type": "Text", "text": s, "fontSize": size, "color": color, "align": align}
    if backing:
        d["backing"] = backing
    d.update(rect)
    return d


# The gauges' fills never go below these at 0 (Göstergeler: Can / 2000 x 0.78 + 0.22, Zırh / 1000
# x 0.68 + 0.32), so each bar's picture is clear over that first part of its width, and the bar
# reaches that far left of its frame, under the icon: what shows inside the frame is empty at 0
# and full at the top.
CAN_BASE = 0.22
ZIRH_BASE = 0.32
GAUGE_X = 64  # the frame's left edge
BAR_W = 300   # a bar's picture: clear for the first base x BAR_W columns


def gauge_bar(base, striped):
    """A gauge's bar, clear over its first `base` of the width. The trailing bar (`striped`) carries
    dark slanted stripes besides its colour, so a loss reads without telling colours apart."""
    x0, h = round(base * BAR_W), 32
    shapes = [{"rect": [x0, 0, BAR_W - x0, h], "color": "#ffffff", "radius": 10}]
    if striped:
        slant, width, pitch = 10, 7, 16
        x = x0 + 12
        while x + width + slant <= BAR_W - 12:
            shapes.append({"tri": [x + slant, 0, x + slant + width, 0, x, h], "color": "#4a4a4a"})
            shapes.append({"tri": [x + slant + width, 0, x + width, h, x, h], "color": "#4a4a4a"})
            x += pitch
    return {"size": [BAR_W, h], "shapes": shapes}


def gauge(name, gid, icon, color, y, trail, base, sprite):
    """The frame, the trailing bar (Gösterge_İzi: it shows what a hit took, then runs down to the
    gauge), the bar and the icon. The bars stand `base` of their width left of the frame."""
    width = GAUGE / (1 - base)
    bar = c.ui_rect([0, 1], [0, 1], [GAUGE_X - base * width, y], [width, 30])
    return [
        c.obj(name + "Çerçeve", components=[image("çerçeve", c.ui_rect([0, 1], [0, 1], [GAUGE_X, y], [GAUGE, 30]))]),
        c.obj(name + "İz", id=gid + "_iz", components=[image("iz_" + sprite, bar, trail,
                                                            filled=True, fillMethod="horizontal", fill=1)],
              scripts=[c.script("Gösterge_İzi", {"Değer": c.ref(gid), "İz": c.ref(gid + "_iz")})]),
        c.obj(name, id=gid, components=[image("bar_" + sprite, bar, color, filled=True, fillMethod="horizontal", fill=1)]),
        c.obj(name + "İkon", components=[image(icon, c.ui_rect([0, 1], [0, 1], [24, y + 1], [32, 32]))]),
    ]


def control(name, id, rect, color, label, size, target, cls, method, scripts=None):
    """A rounded control with its label; a click calls cls.method on the target object."""
    return c.obj(name, id=id, components=[
        image("düğme", rect, color),
        {"type": "Button", **rect, "target": c.ref(target), "class": cls, "method": method},
    ], scripts=scripts, children=[c.obj("Yazı", id=id + "_yazi", components=[text(label, rect, size)])])


def objects(vehicle_id):
    # The start screen lays its menu out around the vehicle (see layout.py): title, best total and
    # BAŞLA above it, the secondary controls (Ayarlar, NasılOynanır, İzle) beside or under it.
    start = c.obj("Start", id="start", components=[
        image("düğme", L.MAIN, "#2e7d32"),
        {"type": "Button", **L.MAIN, "class": "StartButonu", "method": "MarşaBas"},
    ], scripts=[c.script("StartButonu"), c.script("AnaDüğme")], children=[
        c.obj("Yazı", components=[text("BAŞLA", L.MAIN, 54)]),
        c.obj("Başlık", components=[text("ZIRHLI YOL", L.TITLE, 80, "#ffe08a", backing=BACKING)]),
        c.obj("RekorYazı", components=[text("", L.BEST, 36, "#ffe08a", backing=BACKING)],
              scripts=[c.script("RekorYazısı")]),
        c.obj("İpucu", components=[text("Ok tuşları: yön   Boşluk: ateş   Enter: başla   P: duraklat", L.HINT, 30, "#ffffff",
                                        backing=BACKING)],
              scripts=[c.script("Klavyeİpucu")]),
    ])
    menu = c.obj("Menu", id="menu", components=[{"type": "Canvas", "order": 2}], children=[start])

    # The pause panel over the whole view: resume (after a 3-2-1 countdown) and quit (after a
    # question), the settings control in its slot (settings.py).
    pause_panel = c.obj("Duraklatıldı", id="duraklatildi", components=[{"type": "Canvas", "order": 5, "enabled": False}],
                        scripts=[c.script("Duraklatma", {"Düğme": c.ref("duraklat"), "Panel": c.ref("duraklatildi"),
                                                         "Sonuç": c.ref("results"), "Ses": c.ref("ayarlar"), "Çıkış": c.ref("cikis"),
                                                         "DevamDüğmesi": c.ref("devam"), "Sayaç": c.ref("sayac"),
                                                         "Soru": c.ref("cikissor"), "Kontroller": [c.ref("sol"), c.ref("sag"), c.ref("hz_ates")],
                                                         "Üstekiler": [c.ref("ayarlar_paneli"), c.ref("nasil_ekran"), c.ref("siralama_ekran"), c.ref("ad_girisi")]})],
                        children=[
        c.obj("Perde", components=[image("perde", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000]), "#0d1117e6",
                                         blocksPointer=True)]),
        c.obj("Başlık", components=[text("DURAKLATILDI", L.PAUSE_TITLE, 72, "#ffe08a")]),
        control("Devam", "devam", L.PAUSE_MAIN, "#2e7d32", "DEVAM", 54, "duraklatildi", "Duraklatma", "Devam",
                scripts=[c.script("AnaDüğme")]),
        c.obj("Sayaç", id="sayac", active=False, components=[text("3", L.COUNTDOWN, 150, "#ffe08a")]),
        control("Çıkış", "cikis", L.PAUSE_QUIT, "#8e2b24", "ÇIKIŞ", 38, "duraklatildi", "Duraklatma", "Çık"),
    ])
    # The exit question, over the pause panel: Evet quits, Hayır goes back to the panel.
    question = c.obj("ÇıkışSor", id="cikissor", components=[{"type": "Canvas", "order": 7, "enabled": False}], children=[
        c.obj("Perde", components=[image("perde", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000]), "#0d1117f2",
                                         blocksPointer=True)]),
        c.obj("Soru", components=[text("Oyundan çıkılsın mı?", L.QUESTION, 52, "#ffffff")]),
        control("Evet", "evet", L.ANSWERS[0], "#8e2b24", "EVET", 44, "duraklatildi", "Duraklatma", "Evet"),
        control("Hayır", "hayir", L.ANSWERS[1], "#37474f", "HAYIR", 44, "duraklatildi", "Duraklatma", "Hayır",
                scripts=[c.script("AnaDüğme")]),
    ])
    def steer(name, cls, right):
        anchor = [1, 0] if right else [0, 0]
        offset = [-36, 36] if right else [36, 36]
        rect = c.ui_rect(anchor, anchor, offset, [BUTTON, BUTTON])
        return c.obj(name, id=name.lower(), components=[image("ok_sag" if right else "ok_sol", rect), {"type": "Button", **rect}],
                     scripts=[c.script(cls, {"Tank": c.ref(vehicle_id)})])

    children = [
        c.obj("Panel", components=[image("panel", c.ui_rect([0, 1], [0, 1], [12, -12], [270, 150]))]),
        *gauge("CanG", "hud_cang", "kalp", "#4cd964", -24, "#ff5a4a", CAN_BASE, "can"),
        *gauge("ZırhG", "hud_zirhg", "kalkan_ikon", "#4aa8ff", -66, "#e8f4ff", ZIRH_BASE, "zırh"),
        c.obj("FüzeG", id="hud_fuzeg", components=[image("R5", c.ui_rect([0, 1], [0, 1], [60, -104], [176, 51]))]),
        c.obj("SüreEtiket", components=[text("SÜRE", CLOCK_LABEL, 30, "#ffffff", backing=BACKING)]),
        c.obj("Puan", id="hud_puan", components=[text("0", CLOCK, 46, "#ffffff", backing=BACKING)]),
        c.obj("PuanEtiket", components=[text("PUAN", c.ui_rect([1, 1], [1, 1], [-24, -8], [300, 34]), 30, "#ffffff", "right", backing=BACKING)]),
        c.obj("Puan2", id="hud_puan2", components=[text("0", c.ui_rect([1, 1], [1, 1], [-24, -44], [300, 56]), 52, "#ffe08a", "right", backing=BACKING)]),
        c.obj("Duraklat", id="duraklat", active=False, components=[
            image("duraklat", c.ui_rect([1, 1], [1, 1], [-24, -120], [96, 96])),
            {"type": "Button", **c.ui_rect([1, 1], [1, 1], [-24, -120], [96, 96]), "target": c.ref("duraklatildi"),
             "class": "Duraklatma", "method": "Duraklat"}]),
        steer("Sol", "ButonSolBas", False),
        steer("Sag", "ButonSagBas", True),
    ]
    hud = c.obj("HUD", id="hud", components=[{"type": "Canvas", "order": 1}], scripts=[c.script("Göstergeler", {
        "Puan": c.ref("hud_puan"), "Puan2": c.ref("hud_puan2"),
        "CanG": c.ref("hud_cang"), "ZırhG": c.ref("hud_zirhg"), "FüzeG": c.ref("hud_fuzeg"),
        "R1": "R1", "R2": "R2", "R3": "R3", "R4": "R4", "R5": "R5", "Ateş": c.ref("hz_ates")})], children=children)
    return [menu, hud, pause_panel, question]
