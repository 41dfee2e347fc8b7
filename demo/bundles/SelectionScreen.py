"""The set-selection screen: clip (the full-screen backdrop), sets (a strip wider than
the screen, origin top-left, the stage's height) with the 17 set cards Set_1 .. Set_17
along a road, and backButton (origin top-left). The cards are named by the set keys of
the path data, since the app makes the tapped name the current set."""

from bundlekit import STAGE_H, Bundle, Contract, clip, label_box, line, placement, rect, shape
from demoart import (GRASS, INK, ORANGE, PINK, RAINBOW, SUN, TEAL, WHITE, YELLOW, button, caption, curriculum, flower, landscape,
                     sizing_box, star, topic, tree)

SETS = 17
CARD_W, CARD_H = 250, 300
STEP = 310
LEFT = 250  # the first card's centre, clear of the back button
ROAD_Y = 400
STRIP_W = LEFT + (SETS - 1) * STEP + CARD_W // 2 + 180

CONTRACT = (Contract()
            .child("clip").full_screen("clip")
            .child("sets").strip("sets")
            .count("sets", r".*Set_.*", SETS).count("sets", r"Set_([1-9]|1[0-7])", SETS)
            .child("backButton").origin_top_left("backButton"))
for _n in range(1, SETS + 1):
    CONTRACT.child(f"sets.Set_{_n}")


def card_y(i):
    return ROAD_Y + (-45 if i % 2 else 35)


def card(n, games):
    color = RAINBOW[(n - 1) % len(RAINBOW)]
    ink = INK if color in (YELLOW, GRASS, TEAL) else WHITE
    x0, y0 = -CARD_W / 2, -CARD_H / 2
    return clip(1, stopped=True, children=[
        placement(shape([rect(x0 + 10, y0 + 12, CARD_W, CARD_H, "#00000f", 0.25)])),
        *label_box(CARD_W, CARD_H, color, ""),
        placement(shape([rect(x0 + 20, y0 + 20, CARD_W - 40, 84, WHITE)])),
        caption(f"Set {n}", 56, INK, CARD_W - 40, 0, y0 + 62),
        caption(topic(n), 34 if len(topic(n)) < 12 else 28, ink, CARD_W - 16, 0, 0),
        star(54, SUN, x=-60, y=70), star(54, SUN, x=0, y=62), star(54, SUN, x=60, y=70),
        caption(f"{games} games", 26, ink, CARD_W - 20, 0, y0 + CARD_H - 28),
    ])


def strip(sets):
    road_pts = [(36, ROAD_Y)] + [(LEFT + i * STEP, card_y(i) + 60) for i in range(SETS)] + [(STRIP_W - 36, ROAD_Y)]
    road = shape(lines=[line(a[0], a[1], b[0], b[1], "#e8c07a", 70) for a, b in zip(road_pts, road_pts[1:])]
                 + [line(a[0], a[1], b[0], b[1], WHITE, 6) for a, b in zip(road_pts, road_pts[1:])])
    children = [sizing_box(0, 0, STRIP_W, STAGE_H), placement(road, name="road")]
    for i in range(SETS):
        x = LEFT + i * STEP + STEP / 2
        children.append(tree(x, 640, 0.55) if i % 3 == 0 else flower(x, 620, RAINBOW[(i + 3) % len(RAINBOW)]))
    for i in range(SETS):
        n = i + 1
        children.append(placement(card(n, len(sets[f"Set_{n}"])), name=f"Set_{n}", x=LEFT + i * STEP, y=card_y(i)))
    return clip(1, children=children)


def build():
    b = Bundle("Main")
    b.symbol("Backdrop", clip(1, children=[
        landscape(horizon=190),
        placement(clip(1, children=label_box(440, 84, WHITE, "", border=PINK)), y=-300),
        caption("Pick a set!", 56, INK, 420, 0, -300),
    ]))
    b.symbol("Sets", strip(curriculum()))
    b.symbol("BackButton", button("< Back", 230, 110, ORANGE, size=50))
    b.symbol("Main", clip(1, children=[
        placement(symbol="Backdrop", name="clip"),
        placement(symbol="Sets", name="sets"),
        placement(symbol="BackButton", name="backButton"),
    ]))
    return b.document()
