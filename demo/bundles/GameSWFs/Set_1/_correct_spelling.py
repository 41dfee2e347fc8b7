"""The correct-spelling games: the cannon (CorrectSpelling_Panda), the catapult
(CorrectSpelling_FoxCatapult) and the motorboat (CorrectSpelling_CatMotorboat).

Cannon: the root child bg, frame 2 the full-screen box the app sizes by, frame 1 the
playfield: bg.boxes with the boxes p0 (left of the cannon), p1 (above it) and p2 (right),
each frame 1 at rest and frame 2 its hit, with inside.txt on both (the hit's inside ends
at its last frame); bg.char, the panda, "idle" on frame 1 and "right" and "wrong" with an
inner clip inside; bg.canon with "idle", "shoot", "left" and "right", each shot an inside
holding the bomb, which leaves at frame 17 (shoot) or 27 (left, right) and lands 12
frames later, before inside ends.

Catapult: mainAct (frame 1 the sizing box, frame 2 the playfield bg): bg.bubbles with
p0, p1, p2, frame 1 at rest and frame 2 the burst, each with inside.txtBox (frame 1 short,
frame 2 long) and its txt; bg.char, the fox, whose frame 1 holds the idle clip idle
(frames 1-18 once, 19 on looping), "shoot" with inside holding the rock, "right" and
"wrong" with inside.

Motorboat: mainAct, frame 2 holding bg: the flags p0, p1, p2, one a lane at its own y,
each with inside.txt; char, the cat in the boat, at lane 1, frame 1 at rest and "idle",
"right", "wrong" and "up", each with inside, which holds water; the scenery bg (a dock
that leaves once), the tiles bg1 and bg2 and the bank tiles path1/path11 and
path2/path21, each pair side by side."""

import math

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RED, SKY, SUN, TEAL, WHITE, YELLOW, bubble, caption,
                     field, landscape, sizing_box, star, walking_animal, title_bar)

W = 2 * ART_HALF_W

# ---------------------------------------------------------------- shared parts


def reaction(walker, frames, kind, scale, said, bubble_at=None):
    """An inner clip `inside` of `frames` frames: the animal jumps (right), shakes (wrong),
    bobs (idle), pops up (up) or leans back (shoot); `bubble_at`, where the tail of a
    smaller bubble points."""
    if kind == "right":
        keys = [key(1, y=0), key(frames // 3, y=-90), key(2 * frames // 3, y=0), key(frames, y=0)]
    elif kind == "wrong":
        keys = [key(1, x=0)] + [key(f, x=(-16 if f % 4 == 3 else 16)) for f in range(3, frames - 2, 2)] + \
               [key(frames - 1, x=0), key(frames, x=0)]
    elif kind == "up":
        keys = [key(1, y=0), key(frames // 2, y=-40), key(frames, y=0)]
    elif kind == "shoot":
        keys = [key(1, rotation=0), key(4, rotation=8), key(8, rotation=-6), key(frames, rotation=0)]
    else:
        keys = [key(1, y=0), key(frames // 2, y=-8), key(frames, y=0)]
    children = [placement(symbol=walker, stopped=kind != "idle", keys=keys, scaleX=-scale, scaleY=scale)]
    if said:
        children.append(bubble(said, 40, -300 * scale / 0.9, from_=2) if bubble_at is None else
                        bubble(said, *bubble_at, size=30, from_=2))
    return children


def character(b, animal, reactions, scale=0.8, rest=None, extra=None, rest_label=None, bubble_at=None):
    """char: frame 1 at rest (`rest`: its children there; `rest_label` its label), then one labelled frame per
    reaction (label, frames, kind, said), each holding the inner clip inside."""
    walker = walking_animal(b, animal)
    children = rest if rest is not None else [
        placement(symbol=walker, stopped=True, scaleX=-scale, scaleY=scale, from_=1, to=1)]
    labels = {rest_label: 1} if rest_label else {}
    for f, (label, frames, kind, said) in enumerate(reactions, 2):
        labels[label] = f
        inner = reaction(walker, frames, kind, scale, said, bubble_at) + list((extra or {}).get(label, []))
        b.symbol(f"{animal}_{label}", clip(frames, children=inner))
        children.append(placement(symbol=f"{animal}_{label}", name="inside", from_=f, to=f))
    return clip(len(reactions) + 1, stopped=True, labels=labels, children=children)


def title(txt, y=-310):
    return title_bar(txt, y, PINK)


def ball(r, color, name=None, **kw):
    return placement(shape([rect(-r * 0.7, -r, r * 1.4, r * 2, color), rect(-r, -r * 0.7, r * 2, r * 1.4, color)]),
                     name=name, **kw)


# ---------------------------------------------------------------- the cannon

BOX_W, BOX_H = 240, 110
BOXES = {"p0": (-310, -40), "p1": (0, -190), "p2": (310, -40)}
CANNON = (40, 250)
BARREL = {"shoot": 0, "left": -40, "right": 40}
SHOT_FRAMES = {"shoot": 30, "left": 40, "right": 40}
LAUNCH = {"shoot": 17, "left": 27, "right": 27}


def text_panel(w, h, color, frames=1):
    return clip(frames, children=[*label_box(w, h, color, "", border=INK), field("cat", w - 20, int(h * 0.5), INK)])


def box():
    """Frame 1 a wooden box; frame 2 its hit: the box jumps, flashes and rests again."""
    hit = clip(12, children=[
        placement(clip(1, children=[*label_box(BOX_W, BOX_H, YELLOW, "", border=ORANGE)]),
                  keys=[key(1, scaleX=1, scaleY=1), key(4, scaleX=1.25, scaleY=1.25), key(12, scaleX=1, scaleY=1)]),
        star(90, ORANGE, x=-BOX_W / 2, y=-BOX_H / 2, keys=[key(1, alpha=1), key(12, alpha=0)]),
        star(70, PINK, x=BOX_W / 2, y=BOX_H / 2, keys=[key(1, alpha=1), key(12, alpha=0)]),
        field("cat", BOX_W - 20, 54, INK),
    ])
    return clip(2, stopped=True, children=[
        placement(text_panel(BOX_W, BOX_H, "#e7c08a"), name="inside", from_=1, to=1),
        placement(hit, name="inside", from_=2, to=2),
    ])


def cannon_shot(label):
    frames, launch = SHOT_FRAMES[label], LAUNCH[label]
    turn = BARREL[label]
    barrel = placement(shape([rect(-26, -150, 52, 150, INK), rect(-34, -160, 68, 22, "#555577")]),
                       keys=[key(1, rotation=0), key(launch - 8, rotation=turn), key(launch, rotation=turn),
                             key(launch + 2, rotation=turn, y=12), key(launch + 6, rotation=turn, y=0),
                             key(frames, rotation=turn)])
    flash = star(80, ORANGE, from_=launch, to=launch + 4,
                 x=150 * math.sin(math.radians(turn)), y=-150 * math.cos(math.radians(turn)))
    return clip(frames, children=[barrel, flash, ball(24, INK, name="bomb", y=-40)])


def cannon(b):
    base = placement(shape([rect(-90, -20, 180, 70, "#6b6b88"), rect(-70, 40, 40, 40, INK), rect(30, 40, 40, 40, INK)]))
    idle_barrel = placement(shape([rect(-26, -150, 52, 150, INK), rect(-34, -160, 68, 22, "#555577")]), from_=1, to=1)
    children = [idle_barrel]
    labels = {"idle": 1}
    for f, label in enumerate(("shoot", "left", "right"), 2):
        labels[label] = f
        b.symbol(f"Cannon_{label}", cannon_shot(label))
        children.append(placement(symbol=f"Cannon_{label}", name="inside", from_=f, to=f))
    return clip(4, stopped=True, labels=labels, children=children + [base])


def panda_game():
    c = Contract()
    c.child("bg", min_frames=2).full_screen("bg", frame=2)
    c.child("bg.boxes")
    c.count("bg.boxes", r"p\d+", 3)
    for name in BOXES:
        c.child(f"bg.boxes.{name}", frames=2).child_on_frames(f"bg.boxes.{name}", "inside", frames=(1, 2))
        c.child(f"bg.boxes.{name}.inside").child(f"bg.boxes.{name}.inside.txt", kind="text")
    c.child("bg.char", labels=("idle", "right", "wrong")).child_on_frames("bg.char", "inside", frames=(2, 3))
    c.child("bg.canon", labels=("idle", "shoot", "left", "right"))
    c.child_on_frames("bg.canon", "inside", frames=(2, 3, 4))
    # The first inside is the shoot one: at least 29 frames; the side shots 39.
    c.child("bg.canon.inside", min_frames=29).child("bg.canon.inside.bomb", kind="shape")

    def build():
        b = Bundle("Main")
        b.symbol("Box", box())
        # The bubble over the panda's head, below the box beside it.
        b.symbol("Panda", character(b, "Bear", [("right", 20, "right", "Yes!"), ("wrong", 16, "wrong", "Oops!")],
                                        rest_label="idle", bubble_at=(60, -200)))
        b.symbol("Cannon", cannon(b))
        boxes = clip(1, children=[placement(symbol="Box", name=n, x=x, y=y) for n, (x, y) in BOXES.items()])
        on_one = [
            landscape(horizon=170),
            *title("Tap the right spelling!"),
            placement(boxes, name="boxes"),
            placement(symbol="Panda", name="char", x=-340, y=320),
            placement(symbol="Cannon", name="canon", x=CANNON[0], y=CANNON[1]),
        ]
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            *[{**p, "from": 1, "to": 1} for p in on_one],
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H, from_=2, to=2),
        ]), name="bg")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- the catapult

BUBBLES = [(0, -40), (170, -195), (340, -30)]
BUBBLE_SCALE = 0.8  # three side by side between the fox and the 4:3 edge


def text_box():
    """txtBox: frame 1 the short box (one or two letters), frame 2 the long one."""
    return clip(2, stopped=True, children=[
        placement(clip(1, children=label_box(110, 70, WHITE, "", border=TEAL)), from_=1, to=1),
        placement(clip(1, children=label_box(200, 70, WHITE, "", border=TEAL)), from_=2, to=2),
        field("cat", 190, 44, INK),
    ])


def word_bubble(b):
    b.symbol("TextBox", text_box())
    rest = clip(1, children=[placement(symbol="TextBox", name="txtBox")])
    burst = clip(10, children=[
        placement(symbol="TextBox", name="txtBox", keys=[key(1, alpha=1), key(10, alpha=0)]),
        *[star(60, c, x=dx, y=dy, keys=[key(1, scaleX=0.3, scaleY=0.3), key(10, scaleX=1.4, scaleY=1.4, alpha=0)])
          for c, dx, dy in ((PINK, -110, -60), (YELLOW, 110, -60), (SKY, -90, 70), (ORANGE, 100, 70))],
    ])
    ring = shape([rect(-130, -95, 260, 190, "#bfefff", 0.6)],
                 [line(-130, -95, 130, -95, BLUE, 5), line(130, -95, 130, 95, BLUE, 5), line(130, 95, -130, 95, BLUE, 5),
                  line(-130, 95, -130, -95, BLUE, 5)])
    return clip(2, stopped=True, children=[
        placement(ring, from_=1, to=1),
        placement(rest, name="inside", from_=1, to=1),
        placement(burst, name="inside", from_=2, to=2),
    ])


def fox_character(b):
    walker = walking_animal(b, "Fox")
    catapult = placement(shape([rect(60, -40, 20, 120, "#8b5a2b"), rect(40, -60, 60, 20, "#8b5a2b")]))
    # 18 frames of winding the catapult up, then a breathing loop from frame 19 to 30.
    idle = clip(30, children=[
        placement(symbol=walker, stopped=True, scaleX=-0.8, scaleY=0.8,
                  keys=[key(1, rotation=0), key(9, rotation=-6), key(18, rotation=0), key(19, y=0), key(24, y=-6),
                        key(30, y=0)]),
        catapult,
    ])
    rock = {"shoot": [catapult, ball(20, "#7a7a8a", name="rock", x=70, y=-70)],
            "right": [catapult], "wrong": [catapult]}
    return character(b, "Fox", [("shoot", 18, "shoot", None), ("right", 20, "right", "Pop!"),
                                ("wrong", 16, "wrong", "Oops!")],
                     rest=[placement(idle, name="idle", from_=1, to=1)], extra=rock)


def fox_catapult_game():
    c = Contract()
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg").child("mainAct.bg.bubbles")
    c.count("mainAct.bg.bubbles", r"p\d+", len(BUBBLES))
    for i in range(len(BUBBLES)):
        p = f"mainAct.bg.bubbles.p{i}"
        c.child(p, frames=2).child_on_frames(p, "inside", frames=(1, 2))
        c.child(f"{p}.inside").child(f"{p}.inside.txtBox", frames=2).child(f"{p}.inside.txtBox.txt", kind="text")
    c.child("mainAct.bg.char", labels=("shoot", "right", "wrong"))
    c.child_on_frames("mainAct.bg.char", "inside", every_label=True).child_on_frames("mainAct.bg.char", "idle", frames=(1,))
    c.child("mainAct.bg.char.idle", min_frames=20)
    c.child("mainAct.bg.char.inside", min_frames=13).child("mainAct.bg.char.inside.rock", kind="shape")

    def build():
        b = Bundle("Main")
        b.symbol("Bubble", word_bubble(b))
        b.symbol("FoxChar", fox_character(b))
        bubbles = clip(1, children=[placement(symbol="Bubble", name=f"p{i}", x=x, y=y, scaleX=BUBBLE_SCALE,
                                                      scaleY=BUBBLE_SCALE) for i, (x, y) in enumerate(BUBBLES)])
        play = clip(1, children=[
            *title("Pop the right spelling!"),
            placement(bubbles, name="bubbles"),
            placement(symbol="FoxChar", name="char", x=-295, y=270),
        ])
        b.symbol("Playfield", play)
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            landscape(sky="#a8e4ff", horizon=150),
            placement(symbol="Playfield", name="bg", from_=2, to=2),
        ]), name="mainAct")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- the motorboat

# y of lanes 0, 1, 2, at the flags' banners; the boat starts in lane 1. A flag's origin is its banner's
# centre, where the tutorial hand points; the boat below it shares the lane's y, so its art hangs lower.
LANES = [-140, 10, 160]
BANNER_UP = 100           # the pole's foot and the boat's waterline lie this far below the lane
FLAG_W = 228  # the second lane stops a flag width further right: inside the 4:3 width
TILE_W = W                # the tiles are as wide as the art


def flag(color):
    banner = clip(1, children=[*label_box(FLAG_W - 40, 80, color, "", border=WHITE), field("cat", FLAG_W - 60, 44, WHITE)])
    d = BANNER_UP
    return clip(1, stopped=True, children=[
        sizing_box(-FLAG_W / 2, -150 + d, FLAG_W, 190),
        placement(shape([rect(-FLAG_W / 2 + 6, -150 + d, 10, 190, INK),
                         rect(-FLAG_W / 2 - 10, 30 + d, 42, 12, "#8b5a2b")])),
        placement(banner, name="inside", x=10, y=-100 + d),
    ])


def boat_character(b):
    walker = walking_animal(b, "Cat")
    hull = shape([rect(-170, -40, 340, 60, RED), rect(-140, 20, 280, 26, "#b83a3a"), rect(120, -80, 20, 50, INK)])

    def boat(frames, kind):
        water = clip(6, children=[placement(shape([rect(-200, 30, 80, 16, WHITE, 0.8), rect(-240, 40, 50, 10, WHITE, 0.6)]),
                                            keys=[key(1, x=0), key(6, x=-30)])])
        keys = {"right": [key(1, y=0), key(frames // 2, y=-50), key(frames, y=0)],
                "wrong": [key(1, rotation=0), key(4, rotation=-8), key(8, rotation=8), key(frames, rotation=0)],
                "up": [key(1, y=0), key(frames // 2, y=-30), key(frames, y=0)]}.get(kind, [key(1, y=0), key(frames, y=0)])
        return clip(frames, children=[
            placement(clip(1, children=[placement(symbol=walker, stopped=True, scaleX=-0.55, scaleY=0.55, y=-30),
                                        placement(hull)]), keys=keys),
            placement(water, name="water"),
        ])

    children = [placement(clip(1, children=[placement(symbol=walker, stopped=True, scaleX=-0.55, scaleY=0.55, y=-30),
                                            placement(hull)]), from_=1, to=1, y=BANNER_UP)]
    labels = {}
    for f, (label, frames) in enumerate((("idle", 12), ("right", 20), ("wrong", 14), ("up", 12)), 2):
        labels[label] = f
        b.symbol(f"Boat_{label}", boat(frames, label))
        children.append(placement(symbol=f"Boat_{label}", name="inside", from_=f, to=f, y=BANNER_UP))
    return clip(5, stopped=True, labels=labels, children=children)


def hills(color, dark):
    return clip(1, children=[placement(shape([rect(-TILE_W / 2, -360, TILE_W, 300, SKY),
                                              rect(-TILE_W / 2, -120, TILE_W, 80, color),
                                              rect(-700, -200, 500, 90, color), rect(100, -180, 600, 70, dark),
                                              rect(-200, -300, 160, 60, WHITE), rect(400, -320, 200, 60, WHITE)]))])


def bank(color, top):
    stones = [rect(-TILE_W / 2 + i * 250, 6 if top else 0, 120, 20, "#8a8a99") for i in range(8)]
    return clip(1, children=[placement(shape([rect(-TILE_W / 2, 0, TILE_W, 60, color)] + stones))])


def motorboat_game():
    c = Contract()
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.count("mainAct.bg", r"p\d+", len(LANES))
    for i in range(len(LANES)):
        c.child(f"mainAct.bg.p{i}").child(f"mainAct.bg.p{i}.inside").child(f"mainAct.bg.p{i}.inside.txt", kind="text")
    c.child("mainAct.bg.char", labels=("idle", "right", "wrong", "up"))
    c.child_on_frames("mainAct.bg.char", "inside", every_label=True).child("mainAct.bg.char.inside.water")
    for name in ("bg", "bg1", "bg2", "path1", "path11", "path2", "path21"):
        c.child(f"mainAct.bg.{name}")

    def build():
        b = Bundle("Main")
        b.symbol("Hills", hills(GRASS, "#3f9a35"))
        b.symbol("HillsB", hills("#6fd35a", "#4fb83f"))
        b.symbol("BankTop", bank("#d9b36c", True))
        b.symbol("BankBottom", bank("#c9a25a", False))
        b.symbol("Boat", boat_character(b))
        for i, color in enumerate((PINK, PURPLE, ORANGE)):
            b.symbol(f"Flag{i}", flag(color))
        dock = clip(1, children=[placement(shape([rect(-300, -100, 260, 40, "#8b5a2b"), rect(-290, -60, 20, 160, "#6b4420"),
                                                  rect(-90, -60, 20, 160, "#6b4420")])),
                                 caption("Start!", 40, WHITE, 200, -170, -130)])
        children = [
            placement(shape([rect(-W / 2, -STAGE_H / 2, W, STAGE_H, "#3d8bff")])),  # the river under everything
            placement(symbol="Hills", name="bg1", x=0, y=0),
            placement(symbol="HillsB", name="bg2", x=TILE_W, y=0),
            placement(symbol="BankTop", name="path1", x=0, y=-110),
            placement(symbol="BankTop", name="path11", x=TILE_W, y=-110),
            placement(symbol="BankBottom", name="path2", x=0, y=STAGE_H / 2 - 60),
            placement(symbol="BankBottom", name="path21", x=TILE_W, y=STAGE_H / 2 - 60),
            placement(dock, name="bg", x=-350, y=60),
            *[placement(symbol=f"Flag{i}", name=f"p{i}", x=900, y=y) for i, y in enumerate(LANES)],
            placement(symbol="Boat", name="char", x=-300, y=LANES[1]),
            *title("Steer to the right spelling!"),
        ]
        b.symbol("Playfield", clip(1, children=children))
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            placement(symbol="Playfield", name="bg", from_=2, to=2),
        ]), name="mainAct")]))
        return b.document()

    return c, build
