"""The rocket spelling game Spelling_Rocket. The root child bg (no mainAct), as tall as
the stage, holds
  - head, the rocket, drawn pointing down (toward growing y) at rotation 0, with
    hitObject, the nose that collects stars;
  - the tail parts part0 .. part5;
  - stars, whose star0 .. star7 carry the letters: each has txt and the inner clip star
    with five looks (frames 1 to 5);
  - txtBox, the word bar: frame n holds the boxes box0 .. box<n-1>, each with txt."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, placement, rect, shape
from demoart import BLUE, INK, ORANGE, PINK, PURPLE, RED, SUN, TEAL, WHITE, YELLOW, field, sizing_box, star

W = 2 * ART_HALF_W
STARS = 8
BAR = 8
PARTS = 6
BOX = 86
LOOKS = [YELLOW, PINK, TEAL, ORANGE, PURPLE]
ROCKET_X = -380  # its rest place, clear of the stage edge at 4:3
STAR_AT = [(-260, -120), (40, -170), (330, -110), (400, 40), (-120, 60), (140, 150), (250, 210), (-330, 230)]

CONTRACT = Contract().child("bg").full_screen("bg").child("bg.head").child("bg.head.hitObject")
CONTRACT.child("bg.stars").count("bg.stars", r"star\d+", STARS).child("bg.txtBox", frames=BAR)
for _i in range(STARS):
    CONTRACT.child(f"bg.stars.star{_i}").child(f"bg.stars.star{_i}.txt", kind="text")
    CONTRACT.child(f"bg.stars.star{_i}.star", min_frames=5)
for _i in range(PARTS):
    CONTRACT.child(f"bg.part{_i}")
for _n in range(1, BAR + 1):
    for _i in range(_n):
        CONTRACT.child_on_frames("bg.txtBox", f"box{_i}", frames=(_n,))


def rocket():
    """Nose down: the body along +y, fins up at the back, the window in the middle."""
    body = shape([rect(-34, -70, 68, 120, WHITE), rect(-24, 50, 48, 22, RED), rect(-12, 72, 24, 16, RED),
                  rect(-58, -70, 24, 46, RED), rect(34, -70, 24, 46, RED), rect(-14, -92, 28, 22, ORANGE),
                  rect(-16, -10, 32, 32, BLUE), rect(-10, -4, 20, 20, "#bfe6ff")])
    return clip(1, stopped=True, children=[
        placement(body),
        placement(clip(1, children=[sizing_box(-26, 40, 52, 52)]), name="hitObject"),
    ])


def tail_part(i):
    s = 30 - 3 * i
    return clip(1, stopped=True, children=[placement(shape([rect(-s / 2, -s / 2, s, s, ORANGE if i % 2 else SUN)]))])


def letter_star():
    looks = clip(5, stopped=True, children=[star(120, c, from_=f, to=f) for f, c in enumerate(LOOKS, 1)])
    return clip(1, stopped=True, children=[placement(looks, name="star"), field("a", 70, 54, INK)])


def box():
    return clip(1, stopped=True, children=[
        placement(shape([rect(-BOX / 2, -BOX / 2, BOX, BOX, PURPLE), rect(-BOX / 2 + 5, -BOX / 2 + 5, BOX - 10,
                                                                          BOX - 10, WHITE)])),
        field(" ", BOX - 10, 58, INK),
    ])


def build():
    b = Bundle("Main")
    b.symbol("LetterStar", letter_star())
    b.symbol("Box", box())
    sky = shape([rect(-W / 2, -STAGE_H / 2, W, STAGE_H, "#1b1f4a")] +
                [rect(x, y, 4, 4, WHITE) for x, y in ((-700, -300), (-420, 200), (90, 280), (650, -260),
                                                      (820, 120), (-880, 60), (300, -30), (-40, -300))])
    bar = []
    for n in range(1, BAR + 1):
        for i in range(n):
            bar.append(placement(symbol="Box", name=f"box{i}", x=(i - (n - 1) / 2) * (BOX + 8), from_=n, to=n))
    children = [
        sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
        placement(sky),
        placement(clip(BAR, stopped=True, children=bar), name="txtBox", y=-300),
        placement(clip(1, children=[placement(symbol="LetterStar", name=f"star{i}", x=x, y=y)
                                    for i, (x, y) in enumerate(STAR_AT)]), name="stars"),
        *[placement(tail_part(i), name=f"part{i}", x=ROCKET_X - 36 * (i + 1), y=0) for i in range(PARTS)],
        placement(rocket(), name="head", x=ROCKET_X, y=0),
    ]
    b.symbol("Main", clip(1, children=[placement(clip(1, children=children), name="bg")]))
    return b.document()
