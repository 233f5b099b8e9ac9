"""Screen layout: where the menus' controls go on a screen held either way.

Every canvas scales by the safe area's short side (0.54 on a phone, 390 / 720; a little less
with a notch), so a layout keeps within a square of 720 reference pixels around its anchors, and
GAP reference pixels keep two controls 16 px apart on a phone.

A place is a rect (see common.ui_rect) for a wide screen with a `tall` rect for an upright one.
Menus are lists of named slots: `menu_slot(menu, name)` gives a slot's place, so a control added
to a menu later (İzle, Titreşim) takes its slot from here and the rest stay put.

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


# The secondary controls of the start screen and the pause panel, shared by both (one sound
# switch serves the two): beside the vehicle at the bottom of a wide screen, a column under it
# upright.
SECONDARY = ["Ses", "Titreşim", "İzle"]
# Wide: beside the vehicle, not under it: the sound and vibration switches at its left and right,
# İzle (the start screen's only) above the sound switch, each clear of the vehicle's 100 reference
# pixels either side of the centre and within the 720 square.
_WIDE_SLOT = [260, SLOT[1]]
_WIDE_X = 100 + _WIDE_SLOT[0] / 2
_WIDE_Y = 60 + SLOT[1] / 2
_WIDE_ROW = [c.ui_rect([0.5, 0], [0.5, 0.5], [x, y], _WIDE_SLOT)
             for x, y in ((-_WIDE_X, _WIDE_Y), (_WIDE_X, _WIDE_Y), (-_WIDE_X, _WIDE_Y + SLOT[1] + GAP))]
# Upright the vibration switch heads the column: where a device cannot vibrate its slot stays
# empty, and the column simply starts lower, the sound switch and İzle still together.
_TALL_ORDER = ["Titreşim", "Ses", "İzle"]
_TALL_COLUMN = column(len(_TALL_ORDER), SLOT, [0.5, 0.5], -190)

# The main controls: the title, the best total and the big control, above the vehicle.
TITLE = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 230], [700, 84]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 440], [700, 100]))
BEST = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 152], [600, 44]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 330], [600, 50]))
MAIN = place(c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 72], [360, 100]), c.ui_rect([0.5, 0.5], [0.5, 0.5], [0, 230], [360, 110]))
# The key hint (only with a keyboard): at the bottom edge, under the secondary row.
HINT = place(c.ui_rect([0.5, 0], [0.5, 0], [0, 8], [860, 44]), c.ui_rect([0.5, 0], [0.5, 0], [0, 12], [700, 84]))


def menu_slot(name):
    return place(_WIDE_ROW[SECONDARY.index(name)], _TALL_COLUMN[_TALL_ORDER.index(name)])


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

# The HUD's feedback
# What a hit cost of the health floats under the health gauge (the HUD's panel holds the gauges
# from 12 to 162 reference pixels under the top), on the left where the panel is, either way up.
LOSS = c.ui_rect([0, 1], [0.5, 1], [150, -170], [240, 56])
