"""The intro: introMc, a 13 s animation at 24 fps (the app shows the skip button
from frame 181 on), and skipBtn, a button with its origin at its top-left corner."""

from bundlekit import (ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, merge_keys, placement,
                       rect, shape, text)
from demoart import (ANIMALS, BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RAINBOW, SKY, SUN, WHITE, bobbing,
                     button, walking_animal)

FRAMES = 312
SKIP_FROM = 181

CONTRACT = (Contract()
            .child("introMc", min_frames=SKIP_FROM + 1).full_screen("introMc")
            .child("skipBtn").origin_top_left("skipBtn"))


def backdrop():
    w, h = 2 * ART_HALF_W, STAGE_H
    bands = [rect(-w / 2, -h / 2 + i * 60, w, 60, c)
             for i, c in enumerate(["#5ec4ff", "#6ccaff", "#7fd3ff", "#92dbff", "#a6e3ff"])]
    hills = [rect(-w / 2, 120, w, 240, GRASS), rect(-700, 60, 500, 80, "#4fb83f"),
             rect(150, 80, 600, 60, "#4fb83f"), rect(-w / 2, 300, w, 60, "#3fa334")]
    return placement(shape([rect(-w / 2, -h / 2, w, h, SKY), *bands, *hills]))


def sun():
    rays = shape(lines=[{"x1": 0, "y1": -95, "x2": 0, "y2": -130, "color": SUN, "thickness": 10},
                        {"x1": 0, "y1": 95, "x2": 0, "y2": 130, "color": SUN, "thickness": 10},
                        {"x1": -95, "y1": 0, "x2": -130, "y2": 0, "color": SUN, "thickness": 10},
                        {"x1": 95, "y1": 0, "x2": 130, "y2": 0, "color": SUN, "thickness": 10}])
    # The rays repeat every 90 degrees, so a quarter turn loops seamlessly.
    return placement(clip(48, children=[
        placement(rays, keys=[key(1, rotation=0), key(48, rotation=90)]),
        placement(rays, rotation=45, keys=[key(1, rotation=45), key(48, rotation=135)]),
        placement(shape([rect(-80, -80, 160, 160, SUN), rect(-40, -20, 16, 20, INK), rect(24, -20, 16, 20, INK),
                         rect(-36, 30, 72, 10, ORANGE)])),
    ]), name="sun", x=480, y=-220, keys=[key(1, scaleX=0.2, scaleY=0.2), key(24, scaleX=1, scaleY=1)])


def cloud(x, y, drift):
    return placement(shape([rect(-90, -30, 180, 60, WHITE), rect(-50, -60, 100, 40, WHITE)]),
                     x=x, y=y, keys=[key(1, x=x), key(FRAMES, x=x + drift)])


def title():
    """"Brimwick" as letter blocks that drop in one after the other and bounce."""
    out = []
    word = "BRIMWICK"
    size = 120
    x0 = -len(word) * size / 2
    for i, ch in enumerate(word):
        start = 12 + i * 6
        block = clip(1, children=label_box(size - 10, size - 10, RAINBOW[i % len(RAINBOW)], ch, size=76))
        out.append(placement(block, from_=start, x=x0 + i * size + size / 2, keys=[
            key(start, y=-520, rotation=-20), key(start + 10, y=-180, rotation=0), key(start + 14, y=-215),
            key(start + 18, y=-180), *[key(f, y=-180 + (8 if (f // 12 + i) % 2 else -8)) for f in range(96, FRAMES, 24)]]))
    return out


def subtitle():
    return placement(text("Let's learn to read!", size=56, color=INK, width=900, height=72, align="center",
                          bold=True), from_=66, x=-450, y=-90,
                     keys=[key(66, alpha=0, scaleX=0.6, scaleY=0.6, x=-270, y=-80),
                           key(82, alpha=1, scaleX=1, scaleY=1, x=-450, y=-90)])


def parade(b):
    """The five characters walk in from the left, one behind the other."""
    out = []
    for i, name in enumerate(ANIMALS):
        walker = walking_animal(b, name)
        start = 90 + i * 10
        stop_x = -480 + i * 240
        out.append(placement(symbol=walker, name=name.lower(), from_=start, y=330,
                             keys=[key(start, x=-ART_HALF_W - 200, scaleX=-0.55, scaleY=0.55),
                                   key(start + 70, x=stop_x), key(FRAMES, x=stop_x)]))
    return out


def floating_letters():
    out = []
    for i, (ch, c, x) in enumerate([("a", PINK, -560), ("b", BLUE, 560), ("c", PURPLE, -360), ("sh", ORANGE, 380)]):
        start = 170 + i * 8
        bob = [key(k["frame"] + start - 1, y=k["y"]) for k in bobbing(FRAMES - start + 1, 40, 18, i, 30)]
        out.append(placement(clip(1, children=label_box(110, 110, c, ch, size=64)), from_=start, x=x,
                             keys=merge_keys(bob, [key(start, alpha=0), key(start + 8, alpha=1)])))
    return out


def build():
    b = Bundle("Main")
    intro = clip(FRAMES, children=[
        backdrop(),
        cloud(-600, -260, 160), cloud(-100, -300, 120), cloud(300, -200, 90),
        sun(),
        *title(),
        subtitle(),
        *parade(b),
        *floating_letters(),
        placement(text("Tap Skip to start", size=34, color=WHITE, width=600, height=44, align="center", bold=True),
                  from_=SKIP_FROM, x=-300, y=-330, keys=[key(SKIP_FROM, alpha=0), key(SKIP_FROM + 12, alpha=1)]),
    ])
    b.symbol("IntroAnimation", intro)
    b.symbol("SkipButton", button("Skip >>", 220, 96, PINK, top_left=True, size=44))
    b.symbol("Main", clip(1, children=[
        placement(symbol="IntroAnimation", name="introMc"),
        placement(symbol="SkipButton", name="skipBtn"),
    ]))
    return b.document()
