"""The word puzzles: the bundles of Optional_MemoryGame, Optional_wordConnect and
wordSearch.

Optional_MemoryGame: root child bg (full screen) with six cards o1 .. o6 (the only
children of bg with an "o" in their name), each of two frames: frame 1 holds back,
frame 2 front, both holding txt. back turns the card face up and stops on its last
frame, labelled "end"; front turns it face down, passing "end" before its last frame.
star1 and star2 are the sparkles.

Optional_wordConnect: root child bg (full screen) with the tiles letter0 .. letter7
(frame 1 resting, frame 2 selected, txt), mc with the slots Targetobj0 .. Targetobj5
(txt) and base (the row's centre), box (the finger follower) and char (labels idle,
right, wrong with mc).

wordSearch: root child mainAct (full screen) with char (idle, right, wrong, victory
with mc), bulb, taphand, question_board (six word fields), board.squareBorder (the
square the grid is fitted to), _startPt, _endPt and the line colour as a child named
color0x...; the exported cell symbol grid (square, origin at its centre) with txt,
outline and hitObj."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RED, SKY, SUN, TEAL, WHITE, YELLOW, caption, field,
                     grey, landscape, sizing_box, star, tree, title_bar)
from _missing_drag import REACTIONS, reaction, walking_animal

W = 2 * ART_HALF_W


def character(b, animal, labels, scale=0.9, **bubble):
    """char: frame 1 "idle", then one labelled frame per reaction, each with its own mc;
    `bubble` places its bubble (reaction's bubble_y and left)."""
    walker = walking_animal(b, animal)
    children = [placement(symbol=walker, stopped=True, scaleX=-scale, scaleY=scale, from_=1, to=1)]
    frame_of = {"idle": 1}
    for f, label in enumerate(labels, 2):
        frame_of[label] = f
        b.symbol(f"{animal}_{label}", reaction(walker, label, scale, REACTIONS[label][1], **bubble))
        children.append(placement(symbol=f"{animal}_{label}", name="mc", from_=f, to=f))
    return clip(len(labels) + 1, stopped=True, labels=frame_of, children=children)


def full_screen(children, backdrop):
    return clip(1, children=[sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H), placement(backdrop), *children])


def title(txt, y=-315):
    return title_bar(txt, y, PURPLE, h=64)


def frame_lines(x, y, w, h, color, t):
    return [line(x, y, x + w, y, color, t), line(x + w, y, x + w, y + h, color, t),
            line(x + w, y + h, x, y + h, color, t), line(x, y + h, x, y, color, t)]


# ---------------------------------------------------------------- memory cards

CARD_W, CARD_H = 210, 250
FLIP = 5  # frames of one half of a turn


def card_face(face_up):
    w, h = CARD_W, CARD_H
    if face_up:
        art = shape([rect(-w / 2, -h / 2, w, h, WHITE)], frame_lines(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, TEAL, 8))
    else:
        art = shape([rect(-w / 2, -h / 2, w, h, PURPLE), rect(-w / 2 + 24, -h / 2 + 24, w - 48, h - 48, "#a77dff")],
                    frame_lines(-w / 2 + 4, -h / 2 + 4, w - 8, h - 8, WHITE, 8))
    return clip(1, children=[placement(art), caption("?", 110, WHITE, 120, 0, 0)] if not face_up else
                [placement(art)])


def turning(first_up, frames, end):
    """A card side that turns over: the first half shows one face narrowing, the second
    the other face widening; the word shows only while the face is up."""
    half = FLIP
    narrow = [key(1, scaleX=1), key(half, scaleX=0.05)]
    widen = [key(half + 1, scaleX=0.05), key(2 * half, scaleX=1)]
    up_first = first_up
    word = [key(1, alpha=1 if up_first else 0), key(half, alpha=1 if up_first else 0),
            key(half + 1, alpha=0 if up_first else 1), key(frames, alpha=0 if up_first else 1)]
    return clip(frames, stopped=True, labels={"end": end}, children=[
        sizing_box(-CARD_W / 2, -CARD_H / 2, CARD_W, CARD_H),
        placement(card_face(up_first), from_=1, to=half, keys=narrow),
        placement(card_face(not up_first), from_=half + 1, to=frames, keys=widen),
        field("word", CARD_W - 20, 46, INK, keys=word),
    ])


def sparkle():
    frames = 14
    return clip(frames, stopped=True, children=[
        star(120, YELLOW, keys=[key(1, scaleX=0.2, scaleY=0.2, rotation=0, alpha=1),
                               key(8, scaleX=1.3, scaleY=1.3, rotation=90, alpha=1),
                               key(frames, scaleX=1.6, scaleY=1.6, rotation=180, alpha=0.2)]),
        star(60, WHITE, rim=None, x=50, y=-50, keys=[key(1, alpha=0), key(6, alpha=1), key(frames, alpha=0)]),
    ])


MEMORY_XS = (-300, 0, 300)
MEMORY_YS = (-110, 175)


def memory_game():
    c = Contract().child("bg").full_screen("bg").count("bg", r".*o.*", 6)
    for i in range(1, 7):
        card = f"bg.o{i}"
        c.child(card, frames=2).child_on_frames(card, "back", frames=(1,)).child_on_frames(card, "front", frames=(2,))
        c.child(f"{card}.back", min_frames=2, labels=("end",)).child(f"{card}.back.txt", kind="text")
        c.child(f"{card}.front", min_frames=2, labels=("end",)).child(f"{card}.front.txt", kind="text")
    c.child("bg.star1", min_frames=2).child("bg.star2", min_frames=2)

    def build():
        b = Bundle("Main")
        # back: face down, turns face up, stops on "end" (its last frame).
        b.symbol("CardBack", turning(False, 2 * FLIP, 2 * FLIP))
        # front: face up, turns face down; "end" comes before its last frame.
        b.symbol("CardFront", turning(True, 2 * FLIP + 2, 2 * FLIP))
        b.symbol("Card", clip(2, stopped=True, children=[
            placement(symbol="CardBack", name="back", from_=1, to=1),
            placement(symbol="CardFront", name="front", from_=2, to=2),
        ]))
        b.symbol("Sparkle", sparkle())
        cards = [placement(symbol="Card", name=f"o{r * 3 + k + 1}", x=x, y=y)
                 for r, y in enumerate(MEMORY_YS) for k, x in enumerate(MEMORY_XS)]
        backdrop = clip(1, children=[landscape(horizon=200, ground="#7fd36b"), tree(-760, 300, 0.9),
                                     tree(740, 300, 0.8)])
        bg = full_screen([*title("Find the pairs that rhyme!"), *cards,
                          placement(symbol="Sparkle", name="star1", stopped=True),
                          placement(symbol="Sparkle", name="star2", stopped=True)], backdrop)
        b.symbol("Main", clip(1, children=[placement(bg, name="bg")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- word connect

TILES = 8
CONNECT_SLOTS = 6
TILE = 120
SLOT_W, SLOT_H = 104, 116
RING = (0, 100, 170)  # centre x, y and radius of the tiles


def tile():
    s = TILE / 2
    return clip(2, stopped=True, children=[
        sizing_box(-s, -s, TILE, TILE),
        placement(shape([rect(-s, -s, TILE, TILE, WHITE)], frame_lines(-s + 4, -s + 4, TILE - 8, TILE - 8, BLUE, 8)),
                  from_=1, to=1),
        placement(shape([rect(-s, -s, TILE, TILE, SUN)], frame_lines(-s + 4, -s + 4, TILE - 8, TILE - 8, ORANGE, 8)),
                  from_=2, to=2),
        field("A", TILE - 16, 64, INK),
    ])


def slot():
    return clip(1, stopped=True, children=[
        sizing_box(-SLOT_W / 2, -SLOT_H / 2, SLOT_W, SLOT_H),
        placement(shape([rect(-SLOT_W / 2 + 6, -SLOT_H / 2, SLOT_W - 12, SLOT_H, "#fff8e6")],
                        [line(-SLOT_W / 2 + 12, SLOT_H / 2 - 6, SLOT_W / 2 - 12, SLOT_H / 2 - 6, INK, 6)])),
        field("A", SLOT_W - 16, 64, INK),
    ])


def connect_game():
    import math
    c = Contract().child("bg").full_screen("bg")
    c.count("bg", r"letter\d+", TILES).count("bg.mc", r"Targetobj\d+", CONNECT_SLOTS)
    for i in range(TILES):
        c.child(f"bg.letter{i}", frames=2).child(f"bg.letter{i}.txt", kind="text")
    for i in range(CONNECT_SLOTS):
        c.child(f"bg.mc.Targetobj{i}").child(f"bg.mc.Targetobj{i}.txt", kind="text")
    c.child("bg.mc.base").child("bg.box")
    c.child("bg.char", labels=("idle", "right", "wrong")).child_on_frames("bg.char", "mc", frames=(2, 3))

    def build():
        b = Bundle("Main")
        b.symbol("Tile", tile())
        b.symbol("Slot", slot())
        cx, cy, r = RING
        tiles = [placement(symbol="Tile", name=f"letter{i}",
                           x=round(cx + r * math.sin(2 * math.pi * i / TILES)),
                           y=round(cy - r * math.cos(2 * math.pi * i / TILES)))
                 for i in range(TILES)]
        slots = [placement(symbol="Slot", name=f"Targetobj{i}", x=(i - (CONNECT_SLOTS - 1) / 2) * SLOT_W)
                 for i in range(CONNECT_SLOTS)]
        base = placement(clip(1, children=[placement(shape([rect(-330, 64, 660, 14, "#8b5a2b")]))]), name="base")
        mc = placement(clip(1, children=[base, *slots]), name="mc", y=-210)
        # The finger follower only measures what the finger touches: bounds without ink.
        box = placement(clip(1, children=[placement(shape([rect(-18, -18, 36, 36, PINK, 0.0)]))]), name="box",
                        x=cx, y=cy)
        wheel = placement(shape([rect(cx - r - 70, cy - r - 70, 2 * r + 140, 2 * r + 140, "#ffffff", 0.35)]))
        backdrop = clip(1, children=[landscape(horizon=260, ground="#9be07a"), tree(740, 300, 0.8)])
        # The fox stands behind the wheel's edge, so that it never takes a stroke meant for a tile, clear of
        # the tiles, its bubble over its back.
        fox = placement(character(b, "Fox", ("right", "wrong"), scale=0.6, bubble_y=-240, left=True, bubble_x=40),
                        name="char", x=-332, y=260)
        bg = full_screen([*title("Connect the letters!", y=-320), fox, wheel, mc, *tiles, box], backdrop)
        b.symbol("Main", clip(1, children=[placement(bg, name="bg")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- word search

CELL = 100
PANEL_FIELDS = 6
BORDER = 500
# The grid is fitted to squareBorder with its cells' centres on the border's corner,
# so the frame drawn around it lies half a cell up and left of squareBorder.
BORDER_AT = (-404, -180)
# The fit sets the grid down and right of squareBorder by an amount that grows with the stage's
# width against its height (most at 4:3), so the frame leaves that much more white there.
FRAME_SLACK = (10, 26)  # extra white up and left, down and right
LINE_COLOR = "0xFF8A1F"


def cell():
    """No paint of its own under the letter: a found word's line lies beneath the cells, on the
    board's white."""
    s = CELL / 2
    return clip(1, stopped=True, children=[
        placement(shape([rect(-s, -s, CELL, CELL, WHITE, 0.0)], frame_lines(-s + 1, -s + 1, CELL - 2, CELL - 2,
                                                                            "#c8c0e8", 2))),
        placement(clip(1, children=[placement(shape(lines=frame_lines(-s + 6, -s + 6, CELL - 12, CELL - 12,
                                                                      TEAL, 6)))]), name="outline"),
        field("A", CELL - 10, 56, INK),
        # On top, so that the pointer passing over a cell finds it.
        placement(clip(1, children=[sizing_box(-s * 0.7, -s * 0.7, CELL * 0.7, CELL * 0.7)]), name="hitObj"),
    ])


def hand():
    """The hint hand, pointing with its fingertip at its origin."""
    return clip(1, children=[placement(shape([rect(-12, 0, 24, 60, "#ffd9b3"), rect(-30, 50, 64, 70, "#ffd9b3"),
                                              rect(-30, 112, 64, 24, BLUE)],
                                             [line(-12, 0, 12, 0, INK, 3), line(-30, 50, -30, 112, INK, 3),
                                              line(34, 50, 34, 112, INK, 3)]))])


def bulb():
    return clip(1, children=[
        sizing_box(-55, -70, 110, 150),
        placement(shape([rect(-45, -65, 90, 90, YELLOW), rect(-55, -50, 110, 60, YELLOW),
                         rect(-25, 25, 50, 20, "#c0c0c0"), rect(-20, 45, 40, 14, "#909090")],
                        [line(-10, -30, 0, 0, ORANGE, 5), line(10, -30, 0, 0, ORANGE, 5)])),
        caption("Hint", 26, INK, 100, 0, 68),
    ])


def marker(color):
    return clip(1, children=[placement(shape([rect(-10, -10, 20, 20, color, 0.0)]))])


def search_game():
    c = Contract().child("mainAct").full_screen("mainAct")
    c.child("mainAct.char", labels=("idle", "right", "wrong", "victory"))
    c.child_on_frames("mainAct.char", "mc", frames=(2, 3, 4))
    c.child("mainAct.bulb").child("mainAct.taphand").child("mainAct.question_board")
    for i in range(PANEL_FIELDS):
        c.child(f"mainAct.question_board.word{i}", kind="text")
    c.child("mainAct.board").child("mainAct.board.squareBorder")
    c.child("mainAct._startPt").child("mainAct._endPt").child(f"mainAct.color{LINE_COLOR}")

    def build():
        b = Bundle("Main")
        b.symbol("grid", cell())
        b.export("grid")
        bx, by = BORDER_AT
        pad = CELL * BORDER / 6 / CELL / 2  # about half a cell of a six-cell grid
        near, far = FRAME_SLACK
        left, top, side = bx - pad - near, by - pad - near, BORDER + near + far
        frame = placement(shape([rect(left - 14, top - 14, side + 28, side + 28, PURPLE),
                                 rect(left - 4, top - 4, side + 8, side + 8, WHITE)]))
        border = placement(clip(1, children=[sizing_box(0, 0, BORDER, BORDER)]), name="squareBorder", x=bx, y=by)
        board = placement(clip(1, children=[frame, border]), name="board")
        fields = [placement({"type": "text", "text": "", "size": 36, "color": INK, "width": 280, "height": 46,
                             "align": "center", "bold": True}, name=f"word{i}", x=-140, y=-125 + i * 46)
                  for i in range(PANEL_FIELDS)]
        # The heading sits inside a clip of its own: every text field of the panel takes a word.
        panel = placement(clip(1, children=[
            placement(clip(1, children=[
                placement(shape([rect(-160, -180, 320, 340, WHITE)], frame_lines(-156, -176, 312, 332, TEAL, 8))),
                caption("Words", 32, INK, 280, 0, -150)])),
            *fields,
        ]), name="question_board", x=310, y=-60)
        backdrop = clip(1, children=[landscape(horizon=300, ground="#8fcf5a"), tree(-800, 300, 0.8)])
        children = [
            *title("Find the hidden words!", y=-322),
            board, panel,
            placement(bulb(), name="bulb", x=410, y=-300, scaleX=0.6, scaleY=0.6),  # no hint button here
            # High enough to clear the next button; the bubble stands beside the cat's back, below the
            # word board and clear of the grid's frame.
            placement(character(b, "Cat", ("right", "wrong", "victory"), scale=0.5, bubble_y=-108, left=True,
                                bubble_x=-10), name="char", x=330, y=270),
            placement(marker(RED), name="_startPt", x=bx, y=by),
            placement(marker(RED), name="_endPt", x=bx, y=by),
            placement(clip(1, children=[placement(shape([rect(0, 0, 10, 10, ORANGE)]))]), name=f"color{LINE_COLOR}",
                      x=-900, y=-340),
            placement(hand(), name="taphand", x=bx, y=by),
        ]
        b.symbol("Main", clip(1, children=[placement(full_screen(children, backdrop), name="mainAct")]))
        return b.document()

    return c, build
