"""The letter-block spelling games: the bundles of Spell_BearcarAndPanda (Spell_Bearcar,
Spell_panda) and of Spell_CupcakeAndWoodlogAndDogbone (Spell_Cupcake, Spell_Woodlog,
Spell_DogBone).

Every bundle: mainAct, frame 1 the backdrop alone (the app sizes by it), frame 2 the
playfield bg, which holds
  - char, the character: one labelled frame per animation ("walk", "idle", "right",
    "wrong", and "walkingAnimation" (the bear drives off) or "eating"), each holding
    the inner clip mc whose last frame ends the animation; the eating mc holds
    charFruit, the treat in the mouth;
  - the blocks block1 .. block8 (block1 .. block5): frame 1 idle, frame 2 a slot of the
    word, frame 3 filled; mc, a short pop whose frame 1 is still, holds txt. The
    cupcake family shows the guide letter on the block's own txt (frames 1 and 2) and
    has mc on frame 3 only;
  - the pieces optn1 .. optn8 (optn1 .. optn5), each with txt;
  - eatingObject, the treat (cupcake family), frame 1 its look."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RED, SUN, WHITE, YELLOW, bubble, caption, field,
                     grey, landscape, sizing_box, tree, walking_animal, title_bar)

W = 2 * ART_HALF_W
BLOCK_W, BLOCK_H = 108, 118
BLOCK_Y = -175
PIECE = 100
PIECE_Y = 215  # above the next button, which takes the bottom right corner
CHAR_X, CHAR_Y = -330, 130
SAYS_AT = (60, -130)  # the speech bubble beside the head, below the row of blocks

GAMES = {
    # bundle: (animal, board size, drives off, treat, scene colour, title)
    "Spell_Bearcar": ("Bear", 8, True, None, BLUE, "Bear's car: spell the word!"),
    "Spell_panda": ("Cat", 8, False, None, PURPLE, "Panda: spell the word!"),
    "Spell_Cupcake": ("Fox", 5, False, "cupcake", PINK, "Cupcake: spell the word!"),
    "Spell_Woodlog": ("Bear", 5, False, "log", ORANGE, "Wood log: spell the word!"),
    "Spell_DogBone": ("Dog", 5, False, "bone", RED, "Dog bone: spell the word!"),
}


def block_x(n, blocks):
    return (n - (blocks + 1) / 2) * (BLOCK_W + 8)


def pop():
    """mc of a block: frame 1 still, then a hop and a squeeze; txt rides on it."""
    frames = 10
    keys = [key(1, y=0, scaleX=1, scaleY=1), key(4, y=-22, scaleX=1.12, scaleY=1.12), key(8, y=0, scaleX=0.95,
            scaleY=0.95), key(frames, y=0, scaleX=1, scaleY=1)]
    return clip(frames, stopped=True, children=[
        placement(shape([rect(-BLOCK_W / 2 + 8, -BLOCK_H / 2 + 8, BLOCK_W - 16, BLOCK_H - 16, WHITE, 0.001)]),
                  keys=keys),
        field("a", BLOCK_W - 12, 70, INK),
    ])


def block(color, guide_on_block):
    x0, y0 = -BLOCK_W / 2, -BLOCK_H / 2
    idle = [rect(x0, y0, BLOCK_W, BLOCK_H, grey(color, 0.75))]
    slot = [rect(x0, y0, BLOCK_W, BLOCK_H, color), rect(x0 + 6, y0 + 6, BLOCK_W - 12, BLOCK_H - 12, WHITE)]
    filled = [rect(x0, y0, BLOCK_W, BLOCK_H, color), rect(x0 + 6, y0 + 6, BLOCK_W - 12, BLOCK_H - 12, YELLOW)]
    children = [
        sizing_box(x0, y0, BLOCK_W, BLOCK_H),
        placement(shape(idle, [line(x0, y0, x0 + BLOCK_W, y0 + BLOCK_H, WHITE, 2)]), from_=1, to=1),
        placement(shape(slot), from_=2, to=2),
        placement(shape(filled), from_=3, to=3),
    ]
    if guide_on_block:
        children += [field(" ", BLOCK_W - 12, 70, INK, from_=1, to=2),
                     placement(symbol="Pop", name="mc", from_=3, to=3)]
    else:
        children.append(placement(symbol="Pop", name="mc", from_=2, to=3))
    return clip(3, stopped=True, children=children)


def piece(color):
    s = PIECE / 2
    return clip(1, stopped=True, children=[
        placement(shape([rect(-s, -s, PIECE, PIECE, color), rect(-s + 6, -s + 6, PIECE - 12, PIECE - 12, WHITE)])),
        field("a", PIECE - 12, 64, INK),
    ])


def treat_art(kind):
    if kind == "cupcake":
        return shape([rect(-40, -10, 80, 50, PINK), rect(-46, -40, 92, 34, WHITE), rect(-8, -56, 16, 16, RED)])
    if kind == "log":
        return shape([rect(-80, -24, 160, 48, "#8b5a2b"), rect(60, -24, 24, 48, "#d9a066"),
                      rect(66, -12, 12, 24, "#b07a45")])
    return shape([rect(-60, -10, 120, 20, WHITE), rect(-72, -22, 24, 22, WHITE), rect(-72, 0, 24, 22, WHITE),
                  rect(48, -22, 24, 22, WHITE), rect(48, 0, 24, 22, WHITE)],
                 [line(-60, -10, 60, -10, grey(INK, 0.5), 2), line(-60, 10, 60, 10, grey(INK, 0.5), 2)])


def car():
    return shape([rect(-170, -70, 340, 80, RED), rect(-110, -130, 200, 66, "#ff8080"),
                  rect(-150, 0, 60, 60, INK), rect(90, 0, 60, 60, INK),
                  rect(-135, 15, 30, 30, grey(WHITE, 0.3)), rect(105, 15, 30, 30, grey(WHITE, 0.3))])


def character(b, animal, drives, treat):
    """char: one frame per label, each with its own mc (two frames or more)."""
    walker = walking_animal(b, animal)
    scale = 0.55 if drives else 0.75
    body = dict(scaleX=scale, scaleY=scale)

    def look(stopped):
        items = [placement(car(), y=-10, scaleX=0.7, scaleY=0.7)] if drives else []
        items.append(placement(symbol=walker, stopped=stopped, y=-60 if drives else 0, **body))
        return items

    labels = ["walk", "idle", "right", "wrong"]
    labels.append("walkingAnimation" if drives else "eating" if treat else None)
    labels = [label for label in labels if label]
    mcs = {}
    mcs["walk"] = clip(12, children=look(False))
    mcs["idle"] = clip(2, stopped=True, children=look(True))
    jump = [key(1, y=0), key(6, y=-70), key(12, y=0), key(15, y=-14), key(18, y=0)]
    mcs["right"] = clip(18, stopped=True, children=[
        placement(clip(1, children=look(True)), keys=jump),
        bubble("Yes!", *SAYS_AT, from_=2)])
    shake = [key(1, x=0)] + [key(f, x=(-16 if f % 4 == 3 else 16)) for f in range(3, 12, 2)] + [key(14, x=0)]
    mcs["wrong"] = clip(14, stopped=True, children=[
        placement(clip(1, children=look(True)), keys=shake),
        bubble("Oops!", *SAYS_AT, from_=2)])
    if drives:
        off = [key(1, x=0), key(6, x=-20), key(36, x=1700)]
        mcs["walkingAnimation"] = clip(36, stopped=True, children=[
            placement(clip(1, children=look(False)), keys=off),
            bubble("Bye!", *SAYS_AT, from_=1, to=8)])
    if treat:
        chew = [key(1, y=0), key(5, y=-8), key(9, y=0), key(13, y=-8), key(17, y=0), key(24, y=0)]
        fruit = clip(2, stopped=True, children=[placement(treat_art(treat), scaleX=0.5, scaleY=0.5, from_=1, to=1),
                                                 placement(treat_art(treat), scaleX=0.3, scaleY=0.3, from_=2, to=2)])
        mcs["eating"] = clip(24, stopped=True, children=[
            placement(clip(1, children=look(True)), keys=chew),
            placement(fruit, name="charFruit", x=-80, y=-120, keys=chew),
            bubble("Yum!", *SAYS_AT, from_=2)])
    children = []
    frame_of = {}
    for f, label in enumerate(labels, 1):
        frame_of[label] = f
        b.symbol(f"{animal}_{label}", mcs[label])
        children.append(placement(symbol=f"{animal}_{label}", name="mc", from_=f, to=f))
    return clip(len(labels), stopped=True, labels=frame_of, children=children), labels


def letter_block_game(name):
    animal, blocks, drives, treat, color, say = GAMES[name]
    guide_on_block = treat is not None
    labels = ("walk", "idle", "right", "wrong") + (("walkingAnimation",) if drives else ()) + \
             (("eating",) if treat else ())
    c = Contract()
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.child("mainAct.bg.char", labels=labels).child_on_frames("mainAct.bg.char", "mc", every_label=True)
    c.child("mainAct.bg.char.mc", min_frames=2)
    c.count("mainAct.bg", r"block\d+", blocks).count("mainAct.bg", r"optn\d+", blocks)
    for n in range(1, blocks + 1):
        c.child(f"mainAct.bg.block{n}", frames=3)
        c.child_on_frames(f"mainAct.bg.block{n}", "mc", frames=(3,) if guide_on_block else (2, 3))
        c.child_on_frames(f"mainAct.bg.block{n}", "txt", frames=(1, 2), kind="text") if guide_on_block else None
        c.child(f"mainAct.bg.block{n}.mc", min_frames=2)
        c.child(f"mainAct.bg.optn{n}").child(f"mainAct.bg.optn{n}.txt", kind="text")
    if treat:
        c.child("mainAct.bg.eatingObject")

    def build():
        b = Bundle("Main")
        b.symbol("Pop", pop())
        b.symbol("Block", block(color, guide_on_block))
        b.symbol("Piece", piece(color))
        char, _ = character(b, animal, drives, treat)
        pieces_x = [(n - (blocks + 1) / 2) * (PIECE + 14) for n in range(1, blocks + 1)]
        children = [
            *title_bar(say, -305, color, h=70, size=36),
            *[placement(symbol="Block", name=f"block{n}", x=block_x(n, blocks), y=BLOCK_Y)
              for n in range(1, blocks + 1)],
        ]
        if treat:
            children.append(placement(clip(1, children=[placement(treat_art(treat))]), name="eatingObject",
                                      x=250, y=CHAR_Y - 20))
        children.append(placement(char, name="char", x=CHAR_X, y=CHAR_Y))
        children += [placement(symbol="Piece", name=f"optn{n}", x=pieces_x[n - 1], y=PIECE_Y)
                     for n in range(1, blocks + 1)]
        scene = clip(1, children=[landscape(horizon=60), tree(-800, 250, 0.9), tree(780, 250, 0.8),
                                  placement(shape([rect(-W / 2, 170, W, 30, grey(GRASS, 0.2))]))])
        b.symbol("Scene", scene)
        b.symbol("Playfield", clip(1, children=children))
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            placement(symbol="Scene"),
            placement(symbol="Playfield", name="bg", from_=2, to=2),
        ]), name="mainAct")]))
        return b.document()

    return c, build
