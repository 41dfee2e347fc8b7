"""The bear-jump game (CorrectSpelling_BearJump). The root is the scene itself, shown
unscaled with its origin at the stage's top-left corner; the game places and sizes each
part by the stage size:

bg2, the tall sky, registered at its bottom-left corner (the game puts it at the bottom
left of the stage; its height is the scroll range); ground, the grass, registered at its
bottom centre; player, the bear, registered at its feet: frame 1 standing, frame 2 the
jump whose inner clip clock1 (24 frames, longer than the 0.8 s jump) ends at the landing,
frame 3 the wrong pose with the ticking clock, and "victory"; _star, the landing sparkle
(12 frames); NumChangeStar, kept hidden; level1, level2 and level3, three platforms p0,
p1 and p2 each, registered where the bear stands, each with its txt. The levels wait
above the stage until the game drops them in."""

from bundlekit import Bundle, Contract, clip, key, line, placement, rect, shape
from demoart import BLUE, GRASS, INK, ORANGE, PINK, RED, SUN, WHITE, YELLOW, bubble, field, star, walking_animal

SKY_W, SKY_H = 2000, 3200
PLANK_W, PLANK_H = 300, 90
PLATFORMS = [(-400, 0), (0, -70), (400, 0)]
LEVEL_COLORS = ["#c98b4f", "#b9774a", "#a86a44"]
CLOCK1_FRAMES = 24
CLOCK_FRAMES = 18
STAR_FRAMES = 12


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def sky():
    """From light blue at the bottom to a starry night at the top, with clouds on the way."""
    bands = 16
    band = SKY_H / bands
    # Each band overlaps the next by a pixel; the last one ends on the origin.
    rects = [rect(0, -SKY_H + i * band, SKY_W, band + (1 if i < bands - 1 else 0),
                  _mix("#1b1f5a", "#a8e4ff", i / (bands - 1))) for i in range(bands)]
    for cx, cy in ((300, -700), (1500, -1000), (800, -1500), (200, -1900), (1400, -2200)):
        rects += [rect(cx - 130, cy - 30, 260, 60, WHITE), rect(cx - 70, cy - 70, 140, 50, WHITE)]
    for sx, sy in ((150, -3000), (600, -2850), (1100, -3050), (1700, -2900), (400, -2600), (1300, -2650)):
        rects.append(rect(sx, sy, 14, 14, YELLOW))
    rects += [rect(1600, -2500, 120, 120, SUN)]
    return clip(1, children=[placement(shape(rects))])


def ground():
    return clip(1, children=[placement(shape([rect(-1000, -140, 2000, 140, GRASS),
                                              rect(-1000, -140, 2000, 24, "#4fb83f"),
                                              *[rect(-980 + i * 160, -100, 60, 18, "#3f9a35") for i in range(13)]]))])


def plank(color):
    """A platform: the plank's top edge at the origin, where the bear lands; the word on it."""
    return clip(1, stopped=True, children=[
        placement(shape([rect(-PLANK_W / 2, 0, PLANK_W, PLANK_H, color),
                         rect(-PLANK_W / 2, 0, PLANK_W, 14, GRASS),
                         rect(-PLANK_W / 2 + 20, PLANK_H, 26, 30, "#7a4b25"),
                         rect(PLANK_W / 2 - 46, PLANK_H, 26, 30, "#7a4b25")])),
        field("cat", PLANK_W - 30, 44, WHITE, y=PLANK_H / 2 + 6),
    ])


def level(n):
    return clip(1, children=[placement(symbol=f"Plank{n}", name=f"p{i}", x=x, y=y)
                             for i, (x, y) in enumerate(PLATFORMS)])


def clock_face(frames):
    """A clock above the bear's head whose hand goes once round."""
    rim = [line(-50, -50, 50, -50, INK, 6), line(50, -50, 50, 50, INK, 6), line(50, 50, -50, 50, INK, 6),
           line(-50, 50, -50, -50, INK, 6)]
    ticks = [rect(-4, -44, 8, 12, INK), rect(-4, 32, 8, 12, INK), rect(-44, -4, 12, 8, INK), rect(32, -4, 12, 8, INK)]
    face = shape([rect(-50, -50, 100, 100, WHITE), *ticks, rect(-6, -6, 12, 12, INK),
                  rect(-14, -62, 28, 12, RED)], rim)
    hand = placement(shape([rect(-4, -42, 8, 42, PINK)]), keys=[key(1, rotation=0), key(frames, rotation=350)])
    return clip(frames, children=[placement(face), hand])


def bear(b):
    walker = walking_animal(b, "Bear")

    def pose(**kw):
        return placement(symbol=walker, stopped=True, scaleX=-1, scaleY=1, **kw)

    jump = clip(CLOCK1_FRAMES, children=[
        placement(clip(1, children=[pose()]),
                  keys=[key(1, scaleX=1.1, scaleY=0.85), key(5, scaleX=0.9, scaleY=1.15), key(16, scaleX=0.95, scaleY=1.05),
                        key(CLOCK1_FRAMES - 3, scaleX=1.12, scaleY=0.85), key(CLOCK1_FRAMES, scaleX=1, scaleY=1)]),
    ])
    wrong = clip(CLOCK_FRAMES, children=[
        placement(clip(1, children=[pose()]),
                  keys=[key(1, rotation=0), key(4, rotation=-5), key(8, rotation=5), key(12, rotation=-5),
                        key(CLOCK_FRAMES, rotation=0)]),
        placement(clock_face(CLOCK_FRAMES), x=0, y=-360),
    ])
    b.symbol("BearJump", jump)
    b.symbol("BearClock", wrong)
    return clip(4, stopped=True, labels={"victory": 4}, children=[
        pose(from_=1, to=1),
        placement(symbol="BearJump", name="clock1", from_=2, to=2),
        placement(symbol="BearClock", name="clock", from_=3, to=3),
        # Beside the bear, not over it: on the top platform the bear stands near the top of the stage.
        placement(clip(1, children=[pose(), star(90, YELLOW, x=-110, y=-200), star(70, ORANGE, x=110, y=-220)]),
                  from_=4, to=4),
        bubble("Hooray!", 110, -150, from_=4, to=4),
    ])


def landing_star():
    return clip(STAR_FRAMES, stopped=True, children=[
        star(120, YELLOW, keys=[key(1, scaleX=0.2, scaleY=0.2, alpha=1, rotation=0),
                                key(STAR_FRAMES, scaleX=1.6, scaleY=1.6, alpha=0, rotation=90)]),
        star(70, PINK, x=60, y=-40, keys=[key(1, scaleX=0.3, scaleY=0.3), key(STAR_FRAMES, scaleX=1.2, scaleY=1.2, alpha=0)]),
        star(60, BLUE, x=-60, y=-30, keys=[key(1, scaleX=0.3, scaleY=0.3), key(STAR_FRAMES, scaleX=1.2, scaleY=1.2, alpha=0)]),
    ])


CONTRACT = Contract()
CONTRACT.child("bg2").origin_bottom_left("bg2").child("ground")
CONTRACT.child("player", min_frames=4, labels=("victory",)).child_on_frames("player", "clock1", frames=(2,))
CONTRACT.child_on_frames("player", "clock", frames=(3,))
CONTRACT.child("player.clock1", min_frames=20).child("player.clock", min_frames=2)
CONTRACT.child("_star", min_frames=2).child("NumChangeStar")
for _n in (1, 2, 3):
    CONTRACT.count(f"level{_n}", r"p\d+", len(PLATFORMS))
    for _i in range(len(PLATFORMS)):
        CONTRACT.child(f"level{_n}.p{_i}").child(f"level{_n}.p{_i}.txt", kind="text")


def build():
    b = Bundle("Main")
    b.symbol("Sky", sky())
    b.symbol("Ground", ground())
    b.symbol("Bear", bear(b))
    for n, color in enumerate(LEVEL_COLORS, 1):
        b.symbol(f"Plank{n}", plank(color))
        b.symbol(f"Level{n}", level(n))
    b.symbol("Main", clip(1, children=[
        placement(symbol="Sky", name="bg2", x=0, y=720),
        placement(symbol="Ground", name="ground", x=640, y=720),
        *[placement(symbol=f"Level{n}", name=f"level{n}", x=640, y=-400) for n in (1, 2, 3)],
        placement(clip(1, stopped=True, children=[star(60, YELLOW)]), name="NumChangeStar", visible=False),
        placement(landing_star(), name="_star", visible=False),
        placement(symbol="Bear", name="player", x=640, y=720),
    ]))
    return b.document()
