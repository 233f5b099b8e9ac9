"""Screen layout: where the menus' controls go on a screen held either way.

Every canvas scales by the safe area's short side (0.54 on a phone, 390 / 720; a little less
with a notch), so a layout keeps within a square of 720 reference pixels around its anchors, and
GAP reference pixels keep two controls 16 px apart on a phone.

A place is a rect (see common.ui_rect) for a wide screen with a `tall` rect for an upright one.
Menus are lists of named slots: `menu_slot(name)` gives a slot's place, so a control added to a
menu later (İzle, Sıralama, GününYolu, Gönder) takes its slot from here and the rest stay put.

Where the vehicle stands (reference pixels from the safe area's centre, y up): on a wide screen
from 10 below the centre down to 180 below it; upright from 40 above to 150 below. Menus leave
that band free on the start screen."""

import common as c

GAP = 32          # between controls: 17 px at the phone's scale
SLOT = [300, 96]  # a secondary control (the sound switch and its neighbours)


def place(wide, tall):
    d = dict(wide)
    d["tall"] = tall
    return d


def row(n, size, anchor, centre_y, gap=GAP):
    """n rects of `size` side by side, centred on the anchor, their centres at centre_y."""
    w = n * size[0] + (n - 1) * gap
    return [c.ui_rect(anchor, [0.5, 0.5], [-w / 2 + size[0] / 2 + i * (size[0] + gap), centre_y], size) for i in range(n)]


def column(n, size, anchor, top_y, gap=GAP):
    """n rects of `size` one under the other, the first one's top edge at top_y."""
    return [c.ui_rect(anchor, [0.5, 1], [0, top_y - i * (size[1] + gap)], size) for i in range(n)]


# The secondary controls of the start screen (the settings control also on the pause panel):
# beside the vehicle at the bottom of a wide screen, two by two under it upright. Sıralama (the
# board) has its slot kept for it.
SECONDARY = ["Ayarlar", "NasılOynanır", "İzle", "Sıralama"]
# Wide: beside the vehicle, not under it, each clear of the vehicle's 100 reference pixels either
# side of the centre and within the 720 square: Ayarlar and İzle over it on the left, NasılOynanır
# and Sıralama on the right.
_WIDE_SLOT = [260, SLOT[1]]
_WIDE_X = 100 + _WIDE_SLOT[0] / 2
_WIDE_Y = 60 + SLOT[1] / 2
_WIDE_ROW = [c.ui_rect([0.5, 0], [0.5, 0.5], [x, y], _WIDE_SLOT)
             for x, y in ((-_WIDE_X, _WIDE_Y), (_WIDE_X, _WIDE_Y), (-_WIDE_X, _WIDE_Y + SLOT[1] + GAP),
                          (_WIDE_X, _WIDE_Y + SLOT[1] + GAP))]
# Upright: two rows of two under the vehicle.
_TALL_X = (SLOT[0] + GAP) / 2
_TALL_GRID = [c.ui_rect([0.5, 0.5], [0.5, 1], [x, -190 - row * (SLOT[1] + GAP)], SLOT)
              for row in range(2) for x in (-_TALL_X, _TALL_X)]

# The main controls: the title, the best total and the big control, above the vehicle; the day's
# road `GününYolu` (a second main control) has its slot at BAŞLA's right (wide; past the 720
# square, which only a window near square lacks) or under it (upright).
TITLE = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 230], [700, 84]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 560], [700, 100]))
BEST = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 152], [600, 44]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 450], [600, 50]))
MAIN = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 72], [360, 100]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 340], [360, 110]))
GÜNÜN_YOLU = place(c.ui_rect([0.5, 0.5], [0, 0.5], [180 + GAP, 72], [340, 100]),
                   c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 340 - 110 - GAP], [360, 110]))
# The key hint (only with a keyboard): at the bottom edge, under the secondary row.
HINT = place(c.ui_rect([0.5, 0], [0.5, 0], [0, 8], [860, 44]), c.ui_rect([0.5, 0], [0.5, 0], [0, 12], [700, 84]))

# The settings panel (over everything, on the start screen and the pause panel): its title and
# its switches, two columns of four on a wide screen, one column upright. The vibration switch's
# slot stays empty where the device cannot vibrate.
SETTING = [540, SLOT[1]]
SETTINGS = ["Ses", "Titreşim", "SesDüzeyi", "Dil", "SarsıntıKapalı", "SolEl", "YarımEkran", "AyarlarKapat"]
_SET_WIDE_ORDER = ["Ses", "Titreşim", "SesDüzeyi", "Dil", "SarsıntıKapalı", "SolEl", "YarımEkran", "AyarlarKapat"]
_SET_X = (SETTING[0] + GAP) / 2
_SET_WIDE = [c.ui_rect([0.5, 0.5], [0.5, 1], [x, 214 - row * (SLOT[1] + GAP)], SETTING)
             for x in (-_SET_X, _SET_X) for row in range(4)]
_SET_TALL = column(len(SETTINGS), SETTING, [0.5, 0.5], 496)
SETTINGS_TITLE = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 290], [700, 80]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 590], [700, 100]))


def menu_slot(name):
    if name in SETTINGS:
        return place(_SET_WIDE[_SET_WIDE_ORDER.index(name)], _SET_TALL[SETTINGS.index(name)])
    return place(_WIDE_ROW[SECONDARY.index(name)], _TALL_GRID[SECONDARY.index(name)])


# How to play: a title, the lines (texts only) and the close control at the bottom.
def howto_line(i, n_lines, height=44):
    """The i-th of the screen's lines, top to bottom."""
    wide = c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 236 - i * 46], [1100, height])
    tall = c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 480 - i * 62], [700, height])
    return place(wide, tall)


HOWTO_TITLE = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 300], [700, 70]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 580], [700, 100]))
HOWTO_CLOSE = place(c.ui_rect([0.5, 0.5], [0.5, 0], [0, -350], [300, SLOT[1]]), c.ui_rect([0.5, 0.5], [0.5, 0], [0, -560], [300, SLOT[1]]))

# The results: the new record's word and the previous best side by side over the panel (whose
# top is 310 above the centre); `Gönder` (send the day's run) has its slot kept beside the restart
# control (wide) or under it (upright).
# (Upright one over the other.)
NEW_RECORD = place(c.ui_rect([0.5, 0.5], [1, 0.5], [-8, 336], [420, 46]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 394], [700, 48]))
PREVIOUS_BEST = place(c.ui_rect([0.5, 0.5], [0, 0.5], [8, 336], [420, 46]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 342], [700, 44]))
GÖNDER = place(c.ui_rect([0.5, 0.5], [0, 1], [170 + GAP, -224], [300, 96]), c.ui_rect([0.5, 0.5], [0.5, 1], [0, -224 - 96 - GAP], [340, 96]))

# The playback's word, at the bottom centre (the steering and fire controls are hidden then).
WATCHING = c.ui_rect([0.5, 0], [0.5, 0], [0, 150], [300, 70])


# The pause panel's own column (over its veil, so it may cover the vehicle): title, resume, quit,
# with the secondary slots where the start screen has them. Upright it stands above the slots.
PAUSE_TITLE = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 250], [700, 90]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 450], [700, 100]))
PAUSE_MAIN = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 120], [360, 110]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 300], [360, 110]))
PAUSE_QUIT = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, -20], [300, 96]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 160], [300, 96]))
# The countdown's figure, where resume was.
COUNTDOWN = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 120], [300, 200]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 300], [300, 200]))
# The exit question: its words and a row of two answers.
QUESTION = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 130], [700, 80]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 130], [660, 80]))
_ANSWERS_WIDE = row(2, [260, 100], [0.5, 0.5], 0)
_ANSWERS_TALL = column(2, [300, 100], [0.5, 0.5], 40)
ANSWERS = [place(_ANSWERS_WIDE[i], _ANSWERS_TALL[i]) for i in range(2)]
