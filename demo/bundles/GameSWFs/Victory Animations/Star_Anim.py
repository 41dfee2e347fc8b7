"""The victory animation between rounds: mainAct, two frames, one variant each (the app
draws one at random); on each frame its child clip plays once, and its last frame ends
the victory. Full-screen art with its origin at the centre, sized by its bounds at
frame 1, so everything that enters from outside the stage starts on a later frame."""

import math
import random

from bundlekit import (ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, merge_keys, placement,
                       rect, shape)
from demoart import INK, PINK, PURPLE, RAINBOW, SUN, WHITE, YELLOW, caption, sizing_box, star

FRAMES = 48
W = 2 * ART_HALF_W

CONTRACT = (Contract()
            .child("mainAct", frames=2).full_screen("mainAct")
            .child_on_frames("mainAct", "clip", frames=(1, 2))
            .child("mainAct.clip", min_frames=24))


def veil(color, alpha):
    return placement(shape([rect(-W / 2, -STAGE_H / 2, W, STAGE_H, color)]),
                     keys=[key(1, alpha=0), key(8, alpha=alpha), key(FRAMES - 8, alpha=alpha), key(FRAMES, alpha=0)])


def fade_out(keys_):
    return merge_keys(keys_, [key(FRAMES - 8, alpha=1), key(FRAMES, alpha=0)])


def pop(frame, scale=1.0):
    return [key(1, scaleX=0.01, scaleY=0.01), key(frame, scaleX=0.01, scaleY=0.01),
            key(frame + 7, scaleX=scale * 1.15, scaleY=scale * 1.15), key(frame + 11, scaleX=scale, scaleY=scale)]


def confetti(seed):
    rng = random.Random(seed)
    out = []
    for i in range(36):
        x = rng.uniform(-ART_HALF_W + 40, ART_HALF_W - 40)
        start = rng.randint(3, 14)
        drop = rng.uniform(500, 800)
        out.append(placement(shape([rect(-10, -15, 20, 30, RAINBOW[i % len(RAINBOW)])]), from_=start,
                             keys=[key(start, x=x, y=-STAGE_H / 2 - 20, rotation=0),
                                   key(FRAMES, x=x + rng.uniform(-80, 80), y=-STAGE_H / 2 + drop,
                                       rotation=rng.choice((-360, 360)))]))
    return out


def great_job():
    """Stars drop into a row under a "Great job!" banner, in a shower of confetti."""
    stars = []
    for i in range(5):
        x = -360 + i * 180
        start = 6 + i * 3
        stars.append(star(150, SUN, from_=start, x=x, keys=fade_out([
            key(start, y=-STAGE_H / 2 - 120, rotation=-90), key(start + 8, y=150, rotation=0),
            key(start + 11, y=115), key(start + 14, y=150)])))
    return clip(FRAMES, children=[
        veil(INK, 0.35),
        *confetti(3),
        *stars,
        placement(clip(1, children=[*label_box(780, 160, PINK, "Great job!", size=96)]), y=-120,
                  keys=fade_out(pop(2))),
    ])


def well_done():
    """A big star spins up in a fan of sun rays, and small stars burst from it."""
    rays = shape(lines=[line(0, 0, 900 * math.cos(a), 900 * math.sin(a), YELLOW, 70, 0.55)
                        for a in (2 * math.pi * i / 12 for i in range(12))])
    burst = []
    for i in range(12):
        a = 2 * math.pi * i / 12 + 0.26
        burst.append(star(70, RAINBOW[i % len(RAINBOW)], from_=14, keys=fade_out([
            key(14, x=0, y=0, scaleX=0.3, scaleY=0.3), key(30, x=430 * math.cos(a), y=300 * math.sin(a),
                                                          scaleX=1, scaleY=1, rotation=180)])))
    return clip(FRAMES, children=[
        veil(PURPLE, 0.3),
        placement(rays, from_=2, keys=fade_out([key(2, scaleX=0.05, scaleY=0.05, rotation=0),
                                               key(10, scaleX=1, scaleY=1), key(FRAMES, rotation=60)])),
        *burst,
        placement(clip(1, children=[star(440, SUN, rim=WHITE),
                                    caption("Well done!", 64, INK, 420, 0, 0)]),
                  keys=fade_out(merge_keys(pop(2), [key(2, rotation=-120), key(13, rotation=0)]))),
        caption("You found it!", 54, WHITE, 700, 0, 270, from_=16,
                keys=fade_out([key(16, alpha=0), key(22, alpha=1)])),
    ])


def build():
    b = Bundle("Main")
    b.symbol("GreatJob", great_job())
    b.symbol("WellDone", well_done())
    b.symbol("Victory", clip(2, stopped=True, children=[
        sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
        placement(symbol="GreatJob", name="clip", from_=1, to=1),
        placement(symbol="WellDone", name="clip", from_=2, to=2),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="Victory", name="mainAct")]))
    return b.document()
