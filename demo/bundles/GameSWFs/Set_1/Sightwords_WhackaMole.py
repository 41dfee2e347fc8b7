"""Sightwords_WhackaMole: mainAct, frame 1 the backdrop alone (the app sizes by it),
frame 2 the playfield bg with exactly five bears bear_1 .. bear_5 in their holes. A bear:
  - frame 1 holds `up`, the pop: on its frame 1 the bear waits down in its hole; played
    from frame 1 it comes up with its sign (the field txt), stays a moment and goes
    down again; its last frame ends the pop;
  - frame 2 holds `whack`, the hit: a mallet comes down and the bear is dizzy; its
    last frame ends it; txt on its sign;
  - frame 3 holds `correctAnim`, a hit bear beaming with its sign (txt)."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import GRASS, INK, PINK, SUN, WHITE, YELLOW, caption, field, landscape, sizing_box, title_bar

W = 2 * ART_HALF_W
BEARS = 5
UP_FRAMES = 36
WHACK_FRAMES = 16
BODY = "#8b5a2b"
FACE = "#d9b38c"
# Back row and front row far enough apart that a front bear's sign stays clear of the mounds behind it.
HOLES = [(-330, -50), (-165, 225), (0, -50), (165, 225), (330, -50)]
BEAR_SCALE = 0.75


def bear_body(dizzy=False, happy=False):
    eyes = ([line(-40, -70, -20, -50, INK, 5), line(-40, -50, -20, -70, INK, 5),
             line(20, -70, 40, -50, INK, 5), line(20, -50, 40, -70, INK, 5)] if dizzy else [])
    rects = [rect(-70, -150, 40, 40, BODY), rect(30, -150, 40, 40, BODY), rect(-80, -130, 160, 170, BODY),
             rect(-50, -40, 100, 60, FACE), rect(-12, -40, 24, 16, INK)]
    if not dizzy:
        rects += [rect(-40, -75, 18, 18, INK), rect(22, -75, 18, 18, INK)]
    if happy:
        rects += [rect(-30, 0, 60, 10, INK), rect(-38, -8, 10, 10, INK), rect(28, -8, 10, 10, INK)]
    return shape(rects, eyes)


def sign(word, y=-185):
    return [placement(shape([rect(-95, y - 32, 190, 64, WHITE)], [line(-95, y + 32, 95, y + 32, INK, 4)])),
            field(word, 180, 40, INK, 0, y)]


def hole(front):
    if front:
        return placement(shape([rect(-130, 40, 260, 90, GRASS), rect(-110, 30, 220, 24, "#3a2412")]))
    return placement(shape([rect(-120, 10, 240, 50, "#2a1a0c")]))


def up_clip():
    """The pop: down, up with the sign, a moment up, down again. The sign's txt is a child
    of up itself, keyed to rise with the bear."""
    mid = UP_FRAMES // 2
    # (frame, drop, alpha): down in the hole the bear and its sign are not drawn at all, so a waiting
    # bear gives nothing away and hangs below no mound.
    # It shows once its feet are behind the mound.
    rise = [(1, 150, 0), (4, 90, 0), (5, 75, 1), (8, 0, 1), (mid + 6, 0, 1), (UP_FRAMES - 5, 75, 1),
            (UP_FRAMES - 4, 90, 0), (UP_FRAMES, 150, 0)]

    def riding(p):
        base = p.get("y", 0)
        p = dict(p)
        p.pop("y", None)
        p["keys"] = [key(f, y=base + dy, alpha=a) for f, dy, a in rise]
        return p

    return clip(UP_FRAMES, stopped=True, children=[
        hole(False),
        riding(placement(bear_body())),
        *[riding(p) for p in sign("his")],
        hole(True),
    ])


def whack_clip():
    # Short enough to stay on the stage over the outer holes.
    mallet = clip(1, children=[placement(shape([rect(-60, -30, 110, 60, "#b07a45"), rect(45, -12, 80, 24, "#6b4a2b")]))])
    # It lands on the bear's head and stays there, below the sign, so the word stays readable.
    keys = [key(1, rotation=-60, x=60, y=-260), key(5, rotation=0, x=20, y=-100), key(WHACK_FRAMES, rotation=0,
                                                                                     x=20, y=-100)]
    stars = [placement(shape([rect(-6, -6, 12, 12, YELLOW)]), keys=[key(5, x=-60, y=-110), key(WHACK_FRAMES, x=-120,
                                                                                               y=-120)]),
             placement(shape([rect(-6, -6, 12, 12, YELLOW)]), keys=[key(5, x=60, y=-110), key(WHACK_FRAMES, x=120,
                                                                                              y=-120)])]
    return clip(WHACK_FRAMES, stopped=True, children=[
        hole(False),
        placement(bear_body(dizzy=True), keys=[key(1, y=0), key(6, y=30), key(WHACK_FRAMES, y=20)]),
        *sign("his", -170),
        *stars,
        placement(mallet, keys=keys),
        hole(True),
    ])


def correct_clip():
    return clip(1, stopped=True, children=[hole(False), placement(bear_body(happy=True)), *sign("his"),
                                           placement(shape([rect(-60, -262, 120, 26, SUN)])), hole(True)])


def bear():
    return clip(3, stopped=True, children=[
        placement(symbol="Up", name="up", from_=1, to=1),
        placement(symbol="Whack", name="whack", from_=2, to=2),
        placement(symbol="Correct", name="correctAnim", from_=3, to=3),
    ])


c = Contract()
c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
c.count("mainAct.bg", r".*bear_.*", BEARS)
for i in range(1, BEARS + 1):
    p = f"mainAct.bg.bear_{i}"
    c.child(p, min_frames=3).child_on_frames(p, "up", frames=(1,)).child_on_frames(p, "whack", frames=(2,))
    c.child_on_frames(p, "correctAnim", frames=(3,))
    c.child(p + ".up", min_frames=2).child(p + ".up.txt", kind="text")
CONTRACT = c


def build():
    b = Bundle("Main")
    b.symbol("Up", up_clip())
    b.symbol("Whack", whack_clip())
    b.symbol("Correct", correct_clip())
    b.symbol("Bear", bear())
    scene = clip(1, children=[landscape(horizon=-60, ground="#6fcf4f")])
    bg = clip(1, children=[
        *title_bar("Whack the bear with the word!", -305, PINK, h=70, size=36),
        *[placement(symbol="Bear", name=f"bear_{i + 1}", x=x, y=y, scaleX=BEAR_SCALE, scaleY=BEAR_SCALE) for i, (x, y) in enumerate(HOLES)],
    ])
    b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
        sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
        placement(scene),
        placement(bg, name="bg", from_=2, to=2),
    ]), name="mainAct")]))
    return b.document()
