"""Watching the best run: the start screen's `İzle` control (in its slot of the start screen's
menu, beside the sound switch), shown while a best run can be watched, and the playback's panel with `Geç` (end the
playback) and `Hızlı` (its speed), shown only while the game is a playback. Each has a canvas of
its own, so nothing else on the screen changes."""
import common as c
import hud
import layout as L


def objects():
    rect = L.menu_slot("İzle")  # the start screen's slot for it, beside the sound switch
    watch = c.obj("İzleKanvası", id="izle_kanvas", components=[{"type": "Canvas", "order": 3, "enabled": False}],
                  children=[
        hud.control("İzle", "izle", rect, "#1565c0", "İZLE", 38, "izle", "İzle", "İzleBas",
                    scripts=[c.script("İzle", {"Başlangıç": c.ref("start"), "Kanvas": c.ref("izle_kanvas")})]),
    ])
    # Side by side on the left, under the gauges and under the warning shown at a run's start
    # (wide and upright): they cover no control a recorded run may press (the steering buttons,
    # the start, pause and exit panels' controls), nor the warning, nor the results; 96 reference
    # pixels tall, 52 CSS px on a 390 px wide phone.
    skip = c.ui_rect([0, 1], [0, 1], [12, -284], [160, 96])
    fast = c.ui_rect([0, 1], [0, 1], [184, -284], [160, 96])
    panel = c.obj("İzleme", id="izleme", components=[{"type": "Canvas", "order": 7, "enabled": False}],
                  scripts=[c.script("İzlemePaneli", {"Kanvas": c.ref("izleme"), "HızYazı": c.ref("hizli_yazi")})],
                  children=[
        hud.control("Geç", "gec", skip, "#8e2b24", "GEÇ", 30, "izleme", "İzlemePaneli", "Geç"),
        hud.control("Hızlı", "hizli", fast, "#37474f", "HIZLI ×1", 30, "izleme", "İzlemePaneli", "Hızlı"),
    ])
    return [watch, panel]
