"""The sight-word sorting games: Sightword_AppleBasket (two fruits and a basket) and
Sightword_TreasureBox (gems and two chests).

Sightword_AppleBasket: mainAct, frame 1 the backdrop alone (the app sizes by it),
frame 2 the playfield bg, which holds
  - answer, the basket, with the field txt;
  - the fruits p0 and p1: frame 1 held (a shadow under it), frame 2 resting; inside
    them `inside` with textBox (frame 1 for words of up to five letters, frame 2 a
    wider box; txt on both) and fruit (one labelled frame per fruit kind).
Sightword_TreasureBox: the root child bg is the playfield. It holds
  - gems, whose children p0 .. p5 are the gems: frame 1, and an `inside` with the
    gem kinds on frames 2, 3 and 4 and the field txt;
  - the chests box0 and box1: `inside` with frame 2 (open, while the round is played)
    and frame 3 (full, lid up); on both, inside.mc holds the label txt and the slots
    p0 .. p5, small gems drawn like a gem."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RED, SKY, SUN, TEAL, WHITE, YELLOW, caption,
                     field, grey, landscape, sizing_box, tree, title_bar)

W = 2 * ART_HALF_W
FRUITS = ("strawberry", "apple", "watermelon", "plum", "mango")
FRUIT_LOOK = {
    # kind: (body colour, leaf colour, width, height)
    "strawberry": (RED, GRASS, 170, 190),
    "apple": ("#e8392f", "#3fa334", 190, 180),
    "watermelon": ("#2f9e44", "#1f7a35", 240, 170),
    "plum": (PURPLE, "#3fa334", 170, 170),
    "mango": (ORANGE, "#3fa334", 210, 170),
}
GEMS = 6
SLOTS = 6


def title(txt):
    return title_bar(txt, -305, PINK, h=70, size=36)


# ---------------------------------------------------------------- apple basket

def fruit_kind(kind):
    body, leaf, w, h = FRUIT_LOOK[kind]
    rows = [0.7, 0.92, 1.0, 1.0, 0.95, 0.8, 0.55]
    band = h / len(rows)
    blob = [rect(-w * r / 2, -h / 2 + i * band, w * r, band + 1, body) for i, r in enumerate(rows)]
    extra = []
    if kind == "watermelon":
        extra = [rect(-w * 0.45, -h / 2 + band * 2 + 4, w * 0.9, 6, "#a8e063")]
    if kind == "strawberry":
        extra = [rect(-w * 0.3 + dx, -h * 0.2 + dy, 8, 10, YELLOW) for dx, dy in ((0, 0), (50, 30), (90, -10))]
    stem = [rect(-5, -h / 2 - 26, 10, 30, "#6b4a2b"), rect(6, -h / 2 - 24, 44, 18, leaf)]
    return shape(blob + extra + stem)


def fruit_clip():
    """inside.fruit: one labelled frame per kind."""
    return clip(len(FRUITS), stopped=True, labels={k: i + 1 for i, k in enumerate(FRUITS)},
                children=[placement(fruit_kind(k), from_=i + 1, to=i + 1) for i, k in enumerate(FRUITS)])


def text_box():
    """inside.textBox: frame 1 for short words, frame 2 wider; txt on both."""
    return clip(2, stopped=True, children=[
        *[{**p, "from": 1, "to": 1} for p in label_box(150, 64, WHITE, "", border=INK)],
        *[{**p, "from": 2, "to": 2} for p in label_box(210, 64, WHITE, "", border=INK)],
        field("look", 140, 40, INK, from_=1, to=1),
        field("little", 200, 40, INK, from_=2, to=2),
    ])


def fruit():
    inside = clip(1, children=[placement(fruit_clip(), name="fruit"),
                               placement(text_box(), name="textBox", y=10)])
    return clip(2, stopped=True, children=[
        placement(shape([rect(-100, 92, 200, 22, "#000000", 0.25)]), from_=1, to=1),  # held: its shadow
        placement(inside, name="inside"),
    ])


# The basket's origin lies low in it: a fruit snapped in, two thirds of its height above the origin,
# then sits in the basket and clear of the title.
BASKET_DROP = 60


def basket():
    d = -BASKET_DROP
    weave = [line(-190 + 38 * i, -40 + d, -190 + 38 * i, 110 + d, "#8b5a2b", 4) for i in range(11)]
    return clip(1, stopped=True, children=[
        placement(shape([rect(-220, -60 + d, 440, 30, "#c98a4b"), rect(-200, -30 + d, 400, 140, "#e0a96d"),
                         rect(-170, 110 + d, 340, 20, "#b07a45")], weave)),
        placement(shape([rect(-120, 20 + d, 240, 64, WHITE, 0.95)])),
        field("and", 230, 44, INK, 0, 52 + d),
    ])


def apple_basket():
    c = Contract()
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.child("mainAct.bg.answer").child("mainAct.bg.answer.txt", kind="text")
    c.count("mainAct.bg", r"p\d+", 2)
    for i in range(2):
        f = f"mainAct.bg.p{i}"
        c.child(f, frames=2).child(f + ".inside").child(f + ".inside.fruit", labels=FRUITS)
        c.child(f + ".inside.textBox", frames=2).child_on_frames(f + ".inside.textBox", "txt", frames=(1, 2),
                                                                  kind="text")

    def build():
        b = Bundle("Main")
        b.symbol("Fruit", fruit())
        b.symbol("Basket", basket())
        scene = clip(1, children=[landscape(horizon=120, ground="#7fd36b"), tree(-760, 300, 1.0),
                                  tree(760, 280, 0.9)])
        bg = clip(1, children=[
            *title("Put the word in the basket!"),
            placement(symbol="Basket", name="answer", x=0, y=-40 + BASKET_DROP),
            placement(symbol="Fruit", name="p0", x=-380, y=200),
            placement(symbol="Fruit", name="p1", x=380, y=200),
        ])
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            placement(scene),
            placement(bg, name="bg", from_=2, to=2),
        ]), name="mainAct")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- treasure box

GEM_COLOURS = {2: TEAL, 3: PINK, 4: BLUE}


def gem_inside(size, with_field=True):
    """A gem's inside: frame 1 plain, frames 2, 3 and 4 the three kinds; txt over all."""
    s = size / 2

    def cut(colour):
        return shape([rect(-s * 0.6, -s, s * 1.2, s * 2, colour), rect(-s, -s * 0.6, s * 2, s * 1.2, colour),
                      rect(-s * 0.85, -s * 0.85, s * 1.7, s * 1.7, colour)],
                     [line(-s * 0.6, -s, s * 0.6, -s, WHITE, 3)])

    kids = [placement(cut(grey(BLUE, 0.5)), from_=1, to=1)]
    kids += [placement(cut(c), from_=f, to=f) for f, c in GEM_COLOURS.items()]
    kids += [placement(shape([rect(-s * 0.8, -s * 0.3, s * 1.6, s * 0.6, WHITE, 0.85)]))]
    if with_field:
        kids.append(field("up", size * 0.95, int(size * 0.3), INK))
    return clip(4, stopped=True, children=kids)


def gem(size):
    return clip(1, stopped=True, children=[placement(gem_inside(size), name="inside")])


def chest_mc(full):
    """inside.mc: the label and the slots, three by two."""
    slots = [placement(symbol="Slot", name=f"p{k}", x=-110 + 110 * (k % 3), y=-20 + 90 * (k // 3))
             for k in range(SLOTS)]
    label = [placement(shape([rect(-110, 110, 220, 60, WHITE)], [line(-110, 110, 110, 110, INK, 3)])),
             field("can", 210, 40, INK, 0, 140)]
    lid = [placement(shape([rect(-190, -150, 380, 50, "#d4a017"), rect(-30, -130, 60, 30, YELLOW)]))] if full else []
    return clip(1, children=[*lid, *slots, *label])


def chest():
    box = shape([rect(-190, -90, 380, 280, "#8b5a2b"), rect(-190, -100, 380, 20, "#d4a017"),
                 rect(-190, 80, 380, 14, "#d4a017")], [line(-190, -90, -190, 190, "#5a3a1a", 6),
                                                        line(190, -90, 190, 190, "#5a3a1a", 6)])
    inside = clip(3, stopped=True, children=[
        placement(shape([rect(-170, -70, 340, 180, "#3a2412")]), from_=1, to=3),
        placement(symbol="ChestOpen", name="mc", from_=2, to=2),
        placement(symbol="ChestFull", name="mc", from_=3, to=3),
    ])
    return clip(1, stopped=True, children=[placement(box), placement(inside, name="inside")])


def treasure_box():
    c = Contract()
    c.child("bg").full_screen("bg").child("bg.gems")
    c.count("bg.gems", r"p\d+", GEMS)
    for i in range(GEMS):
        g = f"bg.gems.p{i}"
        c.child(g).child(g + ".inside", frames=4).child(g + ".inside.txt", kind="text")
    c.count("bg", r"box\d+", 2)
    for i in range(2):
        bx = f"bg.box{i}"
        c.child(bx).child(bx + ".inside", frames=3).child_on_frames(bx + ".inside", "mc", frames=(2, 3))

    def build():
        b = Bundle("Main")
        b.symbol("Slot", clip(1, children=[placement(gem_inside(80), name="inside")]))
        b.symbol("ChestOpen", chest_mc(False))
        b.symbol("ChestFull", chest_mc(True))
        b.symbol("Chest", chest())
        b.symbol("Gem", gem(120))
        scene = [placement(shape([rect(-W / 2, -STAGE_H / 2, W, STAGE_H, "#1d3557"),
                                  rect(-W / 2, 180, W, STAGE_H / 2 - 180, "#e9c46a")])),
                 placement(shape([rect(x, -250 + (x % 7) * 9, 8, 8, YELLOW) for x in range(-900, 900, 130)]))]
        gems = clip(1, children=[placement(symbol="Gem", name=f"p{i}", x=-375 + 150 * i, y=0) for i in range(GEMS)])
        root_bg = clip(1, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            *scene,
            *title("Put each gem in its chest!"),
            placement(symbol="Chest", name="box0", x=-285, y=-60),
            placement(symbol="Chest", name="box1", x=285, y=-60),
            placement(gems, name="gems", y=210),  # above the next button
        ])
        b.symbol("Main", clip(1, children=[placement(root_bg, name="bg")]))
        return b.document()

    return c, build
