"""The missing-letter drag games: the bundles of Missing_BottlesAndFlowersAndPineapples
(Missing_Bottles, Missing_FoxFlowers, Missing_Pineapples) and of
Missing_CaterpillarAndEggs (Missing_Caterpillar, Missing_Eggs).

Every bundle: mainAct, frame 1 the backdrop alone (the app sizes by it), frame 2 the
playfield bg, which holds
  - char, the character: frame 1 idle, one labelled frame per reaction ("right",
    "wrong", "victory", and "happy" where a choice has an extra part), each holding the
    inner clip mc whose last frame ends the reaction;
  - the choice clips obj0, obj1, ... with the text field txt, a hitArea (the part the
    drop test uses) and a water or extra part where the game has one;
  - mc, with the slots: frame 1 filled, frame 2 empty, each with txt.
Bottles family: three choices; the slots Targetobj0 .. are children of mc beside base,
the point the app centres the row on and raises it from. Caterpillar family: four
choices of two frames; the slots Targetobj1 .. stay where they are drawn in mc.body,
beside body.base with base0, base1, ... (base0 always shows, base<i> with slot i), and
the caterpillar's mc.head."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RED, SKY, SUN, WHITE, YELLOW, bubble,
                     caption, field, flower, grey, landscape, sizing_box, tree, walking_animal, title_bar)

SLOTS = 6
W = 2 * ART_HALF_W
WOOD = "#b07a45"

# ---------------------------------------------------------------- the character


REACTIONS = {
    # label: (frames, what the animal says)
    "right": (18, "Yes!"),
    "happy": (16, "Lovely!"),
    "wrong": (14, "Oops!"),
    "victory": (30, "Hooray!"),
}


def reaction(walker, label, scale, said, bubble_y=None, left=False, bubble_x=0):
    """The inner clip mc of one reaction: the animal jumps (right), dances and can loop
    (happy), shakes (wrong) or jumps and spins (victory), saying so in a bubble over its
    head (with bubble_y, its tail that far above the feet, bubble_x right of them, and the
    bubble smaller, clear of a letter row above it and the choices beside it; with `left`,
    standing to the left of the tail, over the animal's back)."""
    frames, _ = REACTIONS[label]
    pose = dict(scaleX=-scale, scaleY=scale)
    if label == "right":
        keys = [key(1, y=0), key(7, y=-90), key(13, y=0), key(16, y=-20), key(frames, y=0)]
    elif label == "happy":
        keys = [key(1, rotation=0, y=0), key(5, rotation=-9, y=-25), key(9, rotation=0, y=0),
                key(13, rotation=9, y=-25), key(frames, rotation=0, y=0)]
    elif label == "wrong":
        keys = [key(1, x=0)] + [key(f, x=(-18 if f % 4 == 3 else 18)) for f in range(3, frames - 2, 2)] + \
               [key(frames - 1, x=0), key(frames, x=0)]
    else:
        keys = [key(1, y=0, rotation=0), key(8, y=-150, rotation=-180), key(15, y=0, rotation=-360),
                key(20, y=-40, rotation=-360), key(25, y=0), key(frames, y=0)]
    playing = label in ("happy", "victory")
    return clip(frames, children=[
        placement(symbol=walker, stopped=not playing, keys=keys, **pose),
        bubble(said, 40, -300 * scale / 0.9, from_=2) if bubble_y is None else
        bubble(said, bubble_x, bubble_y * scale / 0.9, size=30, left=left, from_=2),
    ])


def character(b, animal, labels, scale=0.9, said=None, bubble_y=-243):
    """char: frame 1 idle, then one frame per label, each with its own mc; the bubble's
    tail points at bubble_y above the animal's feet."""
    walker = walking_animal(b, animal)
    said = said or {}
    children = [placement(symbol=walker, stopped=True, scaleX=-scale, scaleY=scale, from_=1, to=1)]
    frame_of = {}
    for f, label in enumerate(labels, 2):
        frame_of[label] = f
        b.symbol(f"{animal}_{label}", reaction(walker, label, scale, said.get(label, REACTIONS[label][1]),
                                                     bubble_y))
        children.append(placement(symbol=f"{animal}_{label}", name="mc", from_=f, to=f))
    return clip(len(labels) + 1, stopped=True, labels=frame_of, children=children)


# ---------------------------------------------------------------- slots

def card_slot(w, h, color, size=72):
    """A letter card: frame 1 filled (the letter on white), frame 2 empty (a dashed gap
    with a question mark); the field txt over both."""
    x0, y0 = -w / 2, -h / 2
    dash = []
    for i in range(6):
        t = i / 6
        dash += [line(x0 + w * t + 6, y0 + 3, x0 + w * (t + 1 / 12) + 6, y0 + 3, color, 6),
                 line(x0 + w * t + 6, y0 + h - 3, x0 + w * (t + 1 / 12) + 6, y0 + h - 3, color, 6)]
    for i in range(7):
        t = i / 7
        dash += [line(x0 + 3, y0 + h * t + 6, x0 + 3, y0 + h * (t + 1 / 14) + 6, color, 6),
                 line(x0 + w - 3, y0 + h * t + 6, x0 + w - 3, y0 + h * (t + 1 / 14) + 6, color, 6)]
    return clip(2, stopped=True, children=[
        sizing_box(x0 - 6, y0, w + 12, h),  # the row is laid out by widths: this is the gap between cards
        *[{**p, "from": 1, "to": 1} for p in label_box(w, h, WHITE, "", border=color)],
        placement(shape([rect(x0, y0, w, h, "#f3f0ff")], dash), from_=2, to=2),
        caption("?", 64, grey(color, 0.3), 60, 0, 0, from_=2, to=2),
        field("a", w - 8, size, INK),
    ])


def segment_slot(size, color, empty, ink=WHITE):
    """A round-ish body segment (the caterpillar) or an egg: frame 1 filled, frame 2 empty."""
    s = size / 2

    def blob(c, inset=0):
        r = s - inset
        return shape([rect(-r * 0.55, -r, r * 1.1, r * 2, c), rect(-r * 0.85, -r * 0.8, r * 1.7, r * 1.6, c),
                      rect(-r, -r * 0.55, r * 2, r * 1.1, c)])

    return clip(2, stopped=True, children=[
        sizing_box(-s, -s, size, size),
        placement(blob(_darker(color)), from_=1, to=1),
        placement(blob(color, 5), from_=1, to=1),
        placement(blob(grey(empty, 0.3)), from_=2, to=2),
        placement(blob(empty, 5), from_=2, to=2),
        caption("?", 56, grey(INK, 0.5), 50, 0, 0, from_=2, to=2),
        field("a", size - 10, int(size * 0.55), ink),
    ])


def egg_slot(w, h, color, empty):
    def egg(c, inset=0):
        ww, hh = w - 2 * inset, h - 2 * inset
        rows = [0.55, 0.8, 0.95, 1.0, 0.95, 0.8, 0.6]
        band = hh / len(rows)
        return shape([rect(-ww * r / 2, -hh / 2 + i * band, ww * r, band + 1, c) for i, r in enumerate(rows)])

    return clip(2, stopped=True, children=[
        sizing_box(-w / 2 - 5, -h / 2, w + 10, h),
        placement(egg("#d9c8a0"), from_=1, to=1),
        placement(egg(color, 5), from_=1, to=1),
        placement(egg("#c9c9d6"), from_=2, to=2),
        placement(egg("#eeeef6", 5), from_=2, to=2),
        caption("?", 56, grey(INK, 0.5), 50, 0, 4, from_=2, to=2),
        field("a", w, int(w * 0.45), INK, 0, 6),
    ])


def _darker(c, t=0.25):
    pa = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(x * (1 - t)):02x}" for x in pa)


# ---------------------------------------------------------------- choices

def hit_area(x, y, w, h):
    return placement(clip(1, children=[sizing_box(x, y, w, h)]), name="hitArea")


def bottle():
    body_lines = [line(-50, -40, 50, -40, "#9bd4ea", 4), line(50, -40, 50, 100, "#9bd4ea", 4),
                  line(50, 100, -50, 100, "#9bd4ea", 4), line(-50, 100, -50, -40, "#9bd4ea", 4)]
    return clip(1, stopped=True, children=[
        placement(shape([rect(-18, -88, 36, 50, "#e6f8ff"), rect(-22, -104, 44, 18, RED),
                         rect(-50, -40, 100, 140, "#e6f8ff")], body_lines)),
        placement(clip(1, children=[placement(shape([rect(-44, -14, 88, 110, BLUE, 0.85),
                                                     rect(-44, -14, 88, 8, SKY)]))]), name="water"),
        placement(shape([rect(-38, 4, 76, 64, WHITE)], [line(-38, 4, 38, 4, INK, 2), line(-38, 68, 38, 68, INK, 2)])),
        field("a", 76, 52, INK, 0, 36),
        hit_area(-50, -40, 100, 140),
    ])


def flower_pot(petal):
    petals = [rect(-16 + dx, -86 + dy, 32, 32, petal) for dx, dy in ((-26, 0), (26, 0), (0, -26), (0, 26))]
    butterfly = clip(1, children=[
        placement(shape([rect(-28, -20, 26, 22, PURPLE), rect(2, -20, 26, 22, PURPLE),
                         rect(-22, 2, 20, 16, PINK), rect(2, 2, 20, 16, PINK), rect(-3, -22, 6, 42, INK)],
                        [line(-2, -22, -10, -36, INK, 3), line(2, -22, 10, -36, INK, 3)])),
    ])
    return clip(1, stopped=True, children=[
        placement(shape([rect(-4, -70, 8, 92, "#2f8f2f"), rect(-30, -20, 26, 12, "#3fa334"),
                         rect(4, -36, 26, 12, "#3fa334")])),
        placement(shape(petals + [rect(-16, -86, 32, 32, YELLOW)])),
        placement(shape([rect(-56, 20, 112, 20, "#c4622d"), rect(-48, 40, 96, 70, "#e07a3a")])),
        field("a", 90, 52, WHITE, 0, 72),
        placement(butterfly, name="extra", x=46, y=-110),
        hit_area(-56, -110, 112, 220),
    ])


def pineapple():
    crown = shape([rect(-8, -130, 16, 70, "#2f8f2f"), rect(-30, -110, 16, 55, "#3fa334"),
                   rect(14, -110, 16, 55, "#3fa334")])
    eyes = [rect(-40 + 20 * c + (10 if r % 2 else 0), -50 + 22 * r, 8, 8, "#c98a00")
            for r in range(7) for c in range(4 if r % 2 else 5)]
    return clip(1, stopped=True, children=[
        placement(crown),
        placement(shape([rect(-48, -60, 96, 150, "#f4b400"), rect(-56, -40, 112, 110, "#f4b400")] + eyes)),
        placement(shape([rect(-36, -10, 72, 64, WHITE, 0.9)])),
        field("a", 72, 52, INK, 0, 22),
        hit_area(-56, -60, 112, 150),
    ])


def leaf():
    """A leaf with a dew drop (water); frame 2 is the leaf nibbled."""
    blade = shape([rect(-58, -58, 116, 116, "#2fa04a")], [line(-58, 58, 58, -58, "#1f7a35", 6)])
    return clip(2, stopped=True, children=[
        placement(blade, rotation=45, scaleY=0.75),
        placement(shape([rect(-70, -26, 30, 30, WHITE)]), from_=2, to=2),  # the nibble
        placement(shape([rect(-34, -28, 68, 56, WHITE, 0.9)])),
        field("a", 66, 48, INK, 0, 0),
        placement(clip(1, children=[placement(shape([rect(-9, -12, 18, 24, SKY), rect(-5, -8, 6, 8, WHITE)]))]),
                  name="water", x=40, y=-44),
        hit_area(-40, -40, 80, 80),
    ])


def loose_egg(color):
    """An egg to drag; frame 2 is the same egg, cracked."""
    rows = [0.55, 0.8, 0.95, 1.0, 0.95, 0.8, 0.6]
    w, h = 100, 128
    band = h / len(rows)
    body = shape([rect(-w * r / 2, -h / 2 + i * band, w * r, band + 1, color) for i, r in enumerate(rows)])
    crack = shape(lines=[line(-40, -10, -20, 6, INK, 3), line(-20, 6, 0, -10, INK, 3), line(0, -10, 20, 6, INK, 3),
                         line(20, 6, 40, -10, INK, 3)])
    return clip(2, stopped=True, children=[
        placement(body),
        placement(crack, from_=2, to=2),
        field("a", 96, 46, INK, 0, 8),
        hit_area(-40, -44, 80, 96),
    ])


# ---------------------------------------------------------------- scenes

def title(txt):
    return title_bar(txt, -305, PINK, h=70, size=36)


def backdrop(kind):
    if kind == "beach":
        rects = [rect(-W / 2, -STAGE_H / 2, W, STAGE_H, SKY), rect(-W / 2, 60, W, 80, "#3d8bff"),
                 rect(-W / 2, 100, W, 20, "#7fc0ff"), rect(-W / 2, 140, W, STAGE_H / 2 - 140, "#f6dca4"),
                 rect(380, -260, 120, 120, SUN)]
        palm = placement(shape([rect(-620, -120, 24, 300, "#8b5a2b"), rect(-720, -150, 220, 30, "#2f8f2f"),
                                rect(-680, -190, 140, 40, "#3fa334")]))
        return clip(1, children=[placement(shape(rects)), palm])
    if kind == "farm":
        barn = shape([rect(520, -170, 300, 260, RED), rect(560, -220, 220, 60, "#c43a3a"),
                      rect(620, -60, 100, 150, WHITE), rect(630, -50, 80, 140, "#aa3333")])
        return clip(1, children=[landscape(horizon=90, ground="#8fcf5a"), placement(barn),
                                 placement(shape([rect(-W / 2, 250, W, 110, "#e9c46a")]))])
    if kind == "meadow":
        return clip(1, children=[landscape(horizon=110, ground="#6fd35a"),
                                 *[flower(x, 320, c) for x, c in ((-760, PINK), (-620, YELLOW), (620, PURPLE),
                                                                  (760, ORANGE))]])
    return clip(1, children=[landscape(horizon=110), tree(-760, 300, 0.9), tree(720, 300, 0.8)])


def playfield(b, name, scene, children):
    """mainAct: frame 1 the backdrop (the app sizes by it), frame 2 the backdrop and bg."""
    b.symbol(f"{name}_scene", backdrop(scene))
    b.symbol(f"{name}_bg", clip(1, children=children))
    b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
        sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
        placement(symbol=f"{name}_scene"),
        placement(symbol=f"{name}_bg", name="bg", from_=2, to=2),
    ]), name="mainAct")]))


def _common(c, labels, choices):
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.child("mainAct.bg.char", labels=labels).child_on_frames("mainAct.bg.char", "mc", every_label=True)
    c.count("mainAct.bg", r"obj\d+", choices)
    for i in range(choices):
        c.child(f"mainAct.bg.obj{i}").child(f"mainAct.bg.obj{i}.txt", kind="text")
        c.child(f"mainAct.bg.obj{i}.hitArea")
    return c


# ---------------------------------------------------------------- Missing_BottlesAndFlowersAndPineapples

BOTTLE_GAMES = {
    # bundle: (animal, scene, choice maker, part, labels, card colour, title)
    "Missing_Bottles": ("Bear", "garden", bottle, "water", ("right", "wrong", "victory"), BLUE,
                        "Bottles: the missing letter!"),
    "Missing_FoxFlowers": ("Fox", "meadow", lambda: flower_pot(PINK), "extra",
                           ("right", "happy", "wrong", "victory"), PINK,
                           "Flowers: the missing letter!"),
    "Missing_Pineapples": ("Monkey", "beach", pineapple, None, ("right", "wrong", "victory"), ORANGE,
                           "Pineapples: the missing letter!"),
}
CHAR_X = {"Fox": -275}  # the fox is the widest
CHOICE_X = (-60, 130, 320)
CHOICE_Y = 160  # the next button takes the bottom right corner
ROW = (60, -110)       # mc in bg
BASE_Y = 95            # the rise starts on the shelf
CARD_W, CARD_H = 124, 140


def bottles_game(name):
    animal, scene, make, part, labels, color, say = BOTTLE_GAMES[name]
    c = _common(Contract(), labels, 3)
    c.child("mainAct.bg.mc").child("mainAct.bg.mc.base")
    for i in range(SLOTS):
        c.child(f"mainAct.bg.mc.Targetobj{i}", frames=2).child(f"mainAct.bg.mc.Targetobj{i}.txt", kind="text")
    if part:
        for i in range(3):
            c.child(f"mainAct.bg.obj{i}.{part}")

    def build():
        b = Bundle("Main")
        b.symbol("Card", card_slot(CARD_W, CARD_H, color))
        b.symbol("Choice", make())
        shelf = clip(1, children=[placement(shape([rect(-430, -10, 860, 24, WOOD), rect(-430, 14, 860, 8, "#8b5a2b"),
                                                   rect(-400, 22, 20, 40, "#8b5a2b"), rect(380, 22, 20, 40, "#8b5a2b")]))])
        slots = [placement(symbol="Card", name=f"Targetobj{i}", x=(i - (SLOTS - 1) / 2) * (CARD_W + 12), y=0)
                 for i in range(SLOTS)]
        said = {"happy": "Lovely!"} if name == "Missing_FoxFlowers" else {"right": "Yes!"}
        children = [
            *title(say),
            placement(clip(1, children=[placement(shelf, name="base", y=BASE_Y), *slots]), name="mc",
                      x=ROW[0], y=ROW[1]),
            placement(character(b, animal, labels, said=said), name="char", x=CHAR_X.get(animal, -320), y=300),
            *[placement(symbol="Choice", name=f"obj{i}", x=x, y=CHOICE_Y) for i, x in enumerate(CHOICE_X)],
        ]
        playfield(b, name, scene, children)
        return b.document()

    return c, build


# ---------------------------------------------------------------- Missing_CaterpillarAndEggs

CATERPILLAR_GAMES = {
    "Missing_Caterpillar": ("Cat", "garden", "Caterpillar: the missing letter!"),
    "Missing_Eggs": ("Dog", "farm", "Eggs: the missing letter!"),
}
CHOICES = 4
SEG = 112
SEG_X0 = -215          # Targetobj1; the head sits one step left of it


def caterpillar_game(name):
    animal, scene, say = CATERPILLAR_GAMES[name]
    caterpillar = name == "Missing_Caterpillar"
    c = _common(Contract(), ("right", "wrong"), CHOICES)
    c.child("mainAct.bg.mc").child("mainAct.bg.mc.body").child("mainAct.bg.mc.body.base")
    for i in range(1, SLOTS + 1):
        c.child(f"mainAct.bg.mc.body.Targetobj{i}", frames=2).child(f"mainAct.bg.mc.body.Targetobj{i}.txt",
                                                                    kind="text")
    for i in range(SLOTS + 1):
        c.child(f"mainAct.bg.mc.body.base.base{i}")
    for i in range(CHOICES):
        c.child(f"mainAct.bg.obj{i}", frames=2)
        if caterpillar:
            c.child(f"mainAct.bg.obj{i}.water")
    if caterpillar:
        c.child("mainAct.bg.mc.head")

    def build():
        b = Bundle("Main")
        step = SEG + 4
        xs = [SEG_X0 + (i - 1) * step for i in range(1, SLOTS + 1)]
        if caterpillar:
            b.symbol("Segment", segment_slot(SEG, GRASS, "#d8f5cf"))
            ys = [(-10 if i % 2 else 6) for i in range(1, SLOTS + 1)]
            legs = lambda: shape(lines=[line(-22, 40, -28, 78, "#3a2412", 8), line(22, 40, 28, 78, "#3a2412", 8)])
            bases = [placement(clip(1, children=[placement(legs())]), name="base0", x=SEG_X0 - step, y=0)]
            bases += [placement(clip(1, children=[placement(legs())]), name=f"base{i}", x=xs[i - 1], y=ys[i - 1])
                      for i in range(1, SLOTS + 1)]
            slots = [placement(symbol="Segment", name=f"Targetobj{i}", x=xs[i - 1], y=ys[i - 1])
                     for i in range(1, SLOTS + 1)]
            head = clip(1, children=[
                placement(shape([rect(-70, -70, 140, 140, PURPLE), rect(-58, -80, 116, 160, PURPLE),
                                 rect(-80, -58, 160, 116, PURPLE)],
                                [line(-30, -74, -50, -130, INK, 6), line(30, -74, 50, -130, INK, 6)])),
                placement(shape([rect(-58, -138, 16, 16, PINK), rect(42, -138, 16, 16, PINK),
                                 rect(-44, -30, 30, 30, WHITE), rect(14, -30, 30, 30, WHITE),
                                 rect(-36, -20, 14, 16, INK), rect(22, -20, 14, 16, INK),
                                 rect(-30, 30, 60, 10, INK)])),
            ])
            b.symbol("Choice", leaf())
            mc_children = [placement(clip(1, children=[placement(clip(1, children=bases), name="base"), *slots]),
                                     name="body"),
                           placement(head, name="head", x=SEG_X0 - step, y=-8)]
        else:
            b.symbol("Segment", egg_slot(96, 124, "#fff4dc", "#eeeef6"))
            nest = lambda: shape([rect(-62, 40, 124, 30, "#c9a25a"), rect(-52, 66, 104, 16, "#a8843f")],
                                 [line(-60, 48, 60, 60, "#8b6a2f", 3), line(-60, 62, 60, 48, "#8b6a2f", 3)])
            bases = [placement(clip(1, children=label_box(150, 60, WOOD, "Nests", size=32)), name="base0",
                               x=SEG_X0 - step - 20, y=20)]
            bases += [placement(clip(1, children=[placement(nest())]), name=f"base{i}", x=xs[i - 1], y=0)
                      for i in range(1, SLOTS + 1)]
            slots = [placement(symbol="Segment", name=f"Targetobj{i}", x=xs[i - 1], y=-4) for i in range(1, SLOTS + 1)]
            b.symbol("Choice", loose_egg("#ffe9f2"))
            mc_children = [placement(clip(1, children=[placement(clip(1, children=bases), name="base"), *slots]),
                                     name="body")]
        basket = [] if caterpillar else [placement(shape([rect(-230, 250, 740, 90, WOOD), rect(-240, 240, 760, 16,
                                                                                              "#8b5a2b")]))]
        children = [
            *title(say),
            *basket,
            placement(clip(1, children=mc_children), name="mc", x=60, y=-90),
            # The bubble below the caterpillar's head and the nests, above the choices.
            placement(character(b, animal, ("right", "wrong"), said={"right": "Yummy!" if caterpillar else "Yes!"},
                                bubble_y=-221),
                      name="char", x=-330, y=310),
            # Clear of the character to their left.
            *[placement(symbol="Choice", name=f"obj{i}", x=-80 + i * 150, y=190) for i in range(CHOICES)],
        ]
        playfield(b, name, scene, children)
        return b.document()

    return c, build
