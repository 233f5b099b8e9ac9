"""The player's choices and the screens over the start screen: the settings control `Ayarlar` (on the
start screen and the pause panel, in its slot) and its panel `AyarlarPaneli` holding every choice
(the sound switch `Ses` with the vibration switch `Titreşim` beside it, the volume `SesDüzeyi`, the
language `Dil`, the calm camera `SarsıntıKapalı`, and the switches `SolEl` and `YarımEkran`), how to
play (`NasılOynanır` on the start screen and its screen `NasılOynanırEkranı`), the results' new
record `YeniRekor`, and the playback's word `İzleniyor`.

A switch writes its preferences key (1 = on, 0 = off) and shows its state at once; what a choice
does is the game's (game/flow/settings.h). The panels cover the screens under them (a veil), so
the controls under them take no taps; Escape or P closes them, Enter presses their close control."""

import common as c
import hud
import layout as L
import texts as T
import vibration

LABEL = 30  # the switches' labels: capitals of 9.5 px at a phone's scale
PANEL_ORDER = 8  # over the pause panel, its question and the settings control


def _switch(name, id, label_key, cls, settings=None, color="#37474f", label_ref=True):
    rect = L.menu_slot(name)
    s = {"Yazı": c.ref(id + "_yazi")} if label_ref else {}
    s.update(settings or {})
    o = hud.control(name, id, rect, color, T.tr(label_key), LABEL, id, cls, "Değiştir", scripts=[c.script(cls, s)])
    return o


def _toggle(name, id, key, on_key, off_key):
    """A switch of a preferences key: 1 = on (its label `on_key`), 0 = off."""
    return _switch(name, id, off_key, "AyarAnahtarı", {"Anahtar": key, "Açık": on_key, "Kapalı": off_key})


def _veil(color="#0d1117f2"):
    return c.obj("Perde", components=[hud.image("perde", c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 0], [4000, 4000]), color, blocksPointer=True)])


def settings_panel():
    ses = hud.control("Ses", "ses", L.menu_slot("Ses"), "#37474f", T.tr("ses.açık"), LABEL,
                      "ses", "SesDüğmesi", "Değiştir", scripts=[c.script("SesDüğmesi", {"Yazı": c.ref("ses_yazi")})])
    children = [
        _veil(),
        c.obj("Başlık", components=[hud.text(T.tr("ayarlar"), L.SETTINGS_TITLE, 64, "#ffe08a")]),
        ses,
        _switch("SesDüzeyi", "ses_duzeyi", "ses.düzeyi", "SesDüzeyiDüğmesi"),
        _switch("Dil", "dil", "dil", "DilDüğmesi", color="#1565c0", label_ref=False),
        _toggle("SarsıntıKapalı", "sarsinti", "SarsıntıKapalı", "sarsıntı.kapalı", "sarsıntı.açık"),
        _toggle("SolEl", "solel", "SolEl", "solel.açık", "solel.kapalı"),
        _toggle("YarımEkran", "yarim_ekran", "YarımEkran", "yarım.açık", "yarım.kapalı"),
        hud.control("AyarlarKapat", "ayarlar_kapat", L.menu_slot("AyarlarKapat"), "#2e7d32", T.tr("kapat"), 38,
                    "ayarlar_paneli", "Ayarlar", "Kapat", scripts=[c.script("AnaDüğme")]),
    ]
    # The volume's label holds its level (its script writes it).
    level = next(ch for ch in children if ch["name"] == "SesDüzeyi")
    level["children"][0]["components"][0]["text"] = T.tr("ses.düzeyi").replace("{0}", "100")
    panel = c.obj("AyarlarPaneli", id="ayarlar_paneli", components=[{"type": "Canvas", "order": PANEL_ORDER, "enabled": False}],
                  scripts=[c.script("Ayarlar", {"Panel": c.ref("ayarlar_paneli")}),
                           c.script("SakinKamera", {"Kenarlar": [c.ref("gb_kenar_" + n) for n in ("üst", "alt", "sol", "sağ")]})],
                  children=children)
    vibration.beside_sound(panel)
    return panel


def settings_control():
    """The settings control, on the start screen and the pause panel (the pause panel's script
    shows it where the sound switch used to be)."""
    return c.obj("AyarlarKanvası", components=[{"type": "Canvas", "order": 6}], children=[
        hud.control("Ayarlar", "ayarlar", L.menu_slot("Ayarlar"), "#37474f", T.tr("ayarlar"), 36,
                    "ayarlar_paneli", "Ayarlar", "Aç"),
    ])


def howto_control():
    """How to play, on the start screen only (a child of the start control, which goes with it)."""
    return hud.control("NasılOynanır", "nasil", L.menu_slot("NasılOynanır"), "#37474f", T.tr("nasıl"), 32,
                       "nasil_ekran", "NasılOynanır", "Aç")


def howto_screen():
    lines = []
    ids = {}

    def line(i, key, name, size=30, color="#ffffff"):
        oid = "nasil_" + name.lower()
        ids[name] = oid
        lines.append(c.obj(name, id=oid, components=[hud.text(T.tr(key), L.howto_line(i, 12), size, color)]))

    line(0, "nasıl.yön.dokunma", "Yön")
    line(1, "nasıl.ateş.dokunma", "AteşSatırı")
    line(2, "nasıl.can", "CanSatırı", color="#4cd964")
    line(3, "nasıl.zırh", "ZırhSatırı", color="#7cc0ff")
    line(4, "nasıl.füze", "FüzeSatırı")
    line(5, "nasıl.puan", "PuanBaşlığı", 34, "#ffe08a")
    for i, k in enumerate(("bariyer", "varil", "yol", "roket", "tank")):
        line(6 + i, "nasıl." + k, "Puan_" + k)
    return c.obj("NasılOynanırEkranı", id="nasil_ekran", components=[{"type": "Canvas", "order": PANEL_ORDER, "enabled": False}],
                 scripts=[c.script("NasılOynanır", {"Ekran": c.ref("nasil_ekran"), "Yön": c.ref(ids["Yön"]),
                                                    "Ateş": c.ref(ids["AteşSatırı"])})],
                 children=[_veil(),
                           c.obj("Başlık", components=[hud.text(T.tr("nasıl"), L.HOWTO_TITLE, 56, "#ffe08a")]),
                           *lines,
                           hud.control("NasılKapat", "nasil_kapat", L.HOWTO_CLOSE, "#2e7d32", T.tr("kapat"), 38,
                                       "nasil_ekran", "NasılOynanır", "Kapat", scripts=[c.script("AnaDüğme")])])


def watching_label():
    """"TEKRAR" (REPLAY) at the bottom of the screen throughout a playback; the steering, fire and
    pause controls and the results' TEKRAR are not drawn meanwhile (they still take the recorded
    taps, and nothing the viewer taps reaches them)."""
    return c.obj("İzleniyor", id="izleniyor", components=[{"type": "Canvas", "order": 7, "enabled": False}],
                 scripts=[c.script("İzlemeGörünümü", {"Kanvas": c.ref("izleniyor"),
                                                      "Kontroller": [c.ref("sol"), c.ref("sag"), c.ref("hz_ates"), c.ref("duraklat"),
                                                                     c.ref("hz_restart")]})],
                 children=[c.obj("Yazı", components=[{**hud.text(T.tr("izleniyor"), L.WATCHING, 52, "#ffffff", backing="#b71c1cff"),
                                                      "key": "izleniyor"}])])


def new_record(results):
    """The new record's word and the previous best on the results canvas (found in `results`)."""
    word = c.obj("YeniRekor", id="yeni_rekor", components=[
        {**hud.text(T.tr("yeni.rekor"), L.NEW_RECORD, 40, "#ffe08a", backing=hud.BACKING), "enabled": False}],
        scripts=[c.script("YeniRekor", {"Sonuç": c.ref("results"), "Kupa": c.ref("hz_kupa"), "Önceki": c.ref("yeni_rekor_onceki"),
                                        "As": c.ref("yeni_rekor")})],
        children=[c.obj("Önceki", id="yeni_rekor_onceki", components=[
            {**hud.text("", L.PREVIOUS_BEST, 34, "#ffffff", backing=hud.BACKING), "enabled": False}])])
    word["components"].append({"type": "AudioSource", "clip": "yeni_rekor", "volume": 0.9})
    results.setdefault("children", []).append(word)


def clips():
    # A short rising fanfare of its own: three notes and a held fourth.
    notes = [(523, 0.0), (659, 0.12), (784, 0.24)]
    layers = [{"wave": "square", "freq": f, "gain": 0.22, "start": t, "length": 0.14, "release": 0.05} for f, t in notes]
    layers.append({"wave": "triangle", "freq": 1047, "gain": 0.32, "start": 0.36, "length": 0.5, "release": 0.3,
                   "vibrato": [6, 8]})
    return {"yeni_rekor": {"seconds": 0.9, "layers": layers}}


def objects():
    return [settings_control(), settings_panel(), howto_screen(), watching_label(), T.table_object()]


def find(objs, name):
    """The first object named `name` among `objs` and their children."""
    for o in objs:
        if o.get("name") == name:
            return o
        hit = find(o.get("children", []), name)
        if hit:
            return hit
    return None


def attach(objects):
    """Puts how to play on the start screen and the new record on the results, among `objects`."""
    find(objects, "Start").setdefault("children", []).append(howto_control())
    new_record(find(objects, "Results"))
