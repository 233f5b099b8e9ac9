"""The day's road and the board: `GününYolu` on the start screen (beside BAŞLA, in its slot; a
child of the start control, so it goes with it), `Sıralama` in the start screen's menu slot kept
for it, opening the board screen `SıralamaEkranı` (the day's top ten, the player's own place,
yesterday's winners; `Seç` marks the next row, `SıralamaİzleDüğmesi` plays the marked row's run,
`SıralamaKapat` closes it), and `Gönder` beside the restart control on the results, with the words
saying how the sending goes under it. The board's controls have canvases of their own, enabled
only where the front end reaches a board (game/flow/day_road_board.h)."""
import common as c
import hud
import layout as L
import texts as T

PANEL_ORDER = 8  # over the start screen, like the settings

# The board screen: a title, the reading's words, ten rows, the player's place, yesterday's
# winners, and a row of three controls at the bottom.
_ROW = [L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 206 - i * 38], [900, 36]),
                c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 460 - i * 60], [700, 54])) for i in range(10)]
_TITLE = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 312], [900, 60]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 620], [700, 90]))
_STATUS = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 256], [900, 40]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 536], [700, 54]))
_PLACE = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -176], [900, 36]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -150], [700, 54]))
_YESTERDAY = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -216], [1100, 36]),
                     c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -250], [700, 130]))
_BUTTONS_WIDE = L.row(3, [260, 96], [0.5, 0.5], -300)
_BUTTONS_TALL = L.row(3, [210, 96], [0.5, 0.5], -400)
_BUTTONS = [L.place(_BUTTONS_WIDE[i], _BUTTONS_TALL[i]) for i in range(3)]
# Under the restart control and GÖNDER, in the last reference pixels of a wide screen.
_SEND_STATUS = L.place(c.ui_rect([0.5, 0.5], [0.5, 1], [0, -224 - 96 - 4], [1200, 34]),
                       c.ui_rect([0.5, 0.5], [0.5, 1], [0, -224 - 96 - L.GAP - 96 - 8], [700, 44]))


def day_control():
    """GÜNÜN YOLU beside BAŞLA (a child of the start control)."""
    return hud.control("GününYolu", "gunun_yolu", L.GÜNÜN_YOLU, "#b26a00", T.tr("günün.yolu"), 44, "gunun_yolu",
                       "GününYolu", "Bas", scripts=[c.script("GününYolu", {"Başlangıç": c.ref("start")})])


_NAME_TITLE = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 200], [1000, 60]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 300], [700, 60]))
_NAME_TEXT = L.place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 110], [1000, 70]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 200], [700, 70]))
_NAME_BUTTONS = [L.place(w, t) for w, t in zip(L.row(2, [260, 96], [0.5, 0.5], -20), L.row(2, [300, 96], [0.5, 0.5], 60))]


def name_entry():
    """The name entry over the results: typed on a keyboard; SİL, TAMAM (and Enter)."""
    return c.obj("AdGirişi", id="ad_girisi", components=[{"type": "Canvas", "order": PANEL_ORDER, "enabled": False}],
                 scripts=[c.script("AdGirişi", {"Panel": c.ref("ad_girisi"), "Yazı": c.ref("ad_yazi")})],
                 children=[
        c.obj("Perde", components=[hud.image("perde", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000]), "#0d1117f2", blocksPointer=True)]),
        c.obj("AdBaşlık", components=[hud.text(T.tr("ad.başlık"), _NAME_TITLE, 40, "#ffe08a")]),
        c.obj("AdYazı", id="ad_yazi", components=[hud.text(T.tr("ad.gir") + " _", _NAME_TEXT, 48)]),
        hud.control("AdSil", "ad_sil", _NAME_BUTTONS[0], "#37474f", T.tr("ad.sil"), 38, "ad_girisi", "AdGirişi", "Sil"),
        hud.control("AdTamam", "ad_tamam", _NAME_BUTTONS[1], "#2e7d32", T.tr("ad.tamam"), 38, "ad_girisi", "AdGirişi", "Tamam"),
    ])


def send_control():
    """GÖNDER beside the restart control, with its words under it, on a canvas over the results."""
    return c.obj("GönderKanvası", id="gonder_kanvas", components=[{"type": "Canvas", "order": 4, "enabled": False}],
                 children=[
        hud.control("Gönder", "gonder", L.GÖNDER, "#1565c0", T.tr("gönder"), 42, "gonder", "Gönder", "Bas",
                    scripts=[c.script("Gönder", {"Kanvas": c.ref("gonder_kanvas"), "Sonuç": c.ref("results"),
                                                 "Durum": c.ref("gonder_durum"), "AdPaneli": c.ref("ad_girisi")})]),
        c.obj("GönderDurum", id="gonder_durum", components=[hud.text("", _SEND_STATUS, 30, "#ffffff", backing=hud.BACKING)]),
    ])


def board_screen():
    def line(name, oid, rect, size=28, color="#ffffff"):
        return c.obj(name, id=oid, components=[hud.text("", rect, size, color)])

    rows = [line("Sıra%d" % (i + 1), "siralama_sira%d" % (i + 1), _ROW[i], 30) for i in range(10)]
    children = [
        c.obj("Perde", components=[hud.image("perde", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000]), "#0d1117f2", blocksPointer=True)]),
        line("SıralamaBaşlık", "siralama_baslik", _TITLE, 50, "#ffe08a"),
        line("SıralamaDurum", "siralama_durum", _STATUS, 30),
        *rows,
        line("SıralamaYerin", "siralama_yerin", _PLACE, 30, "#ffe08a"),
        line("SıralamaDün", "siralama_dun", _YESTERDAY, 30),
        hud.control("Seç", "siralama_sec", _BUTTONS[0], "#37474f", T.tr("sıralama.seç"), 34, "siralama", "Sıralama", "Seç"),
        hud.control("SıralamaİzleDüğmesi", "siralama_izle", _BUTTONS[1], "#1565c0", T.tr("izle"), 34, "siralama", "Sıralama",
                    "İzle"),
        hud.control("SıralamaKapat", "siralama_kapat", _BUTTONS[2], "#2e7d32", T.tr("kapat"), 34, "siralama", "Sıralama",
                    "Kapat", scripts=[c.script("AnaDüğme")]),
    ]
    screen = c.obj("SıralamaEkranı", id="siralama_ekran", components=[{"type": "Canvas", "order": PANEL_ORDER, "enabled": False}],
                   children=children)
    control = c.obj("SıralamaKanvası", id="siralama", components=[{"type": "Canvas", "order": 3, "enabled": False}],
                    scripts=[c.script("Sıralama", {
                        "Kanvas": c.ref("siralama"), "Başlangıç": c.ref("start"), "Ekran": c.ref("siralama_ekran"),
                        "Başlık": c.ref("siralama_baslik"), "Durum": c.ref("siralama_durum"),
                        "Satırlar": [c.ref("siralama_sira%d" % (i + 1)) for i in range(10)],
                        "Yerin": c.ref("siralama_yerin"), "Dün": c.ref("siralama_dun")})],
                    children=[hud.control("Sıralama", "siralama_ac", L.menu_slot("Sıralama"), "#37474f", T.tr("sıralama"), 32,
                                          "siralama", "Sıralama", "Aç")])
    return [control, screen]


def objects():
    return [send_control(), name_entry(), *board_screen()]


def attach(find):
    """Puts GÜNÜN YOLU on the start control."""
    find("Start").setdefault("children", []).append(day_control())
