"""The star burst shown on a rightly answered clip: mainAct, one frame per burst,
labelled multicolorstars, multicolorcircular, yellowcircularstars and yellowstars; on
each, starAnimation plays the burst once (its last frame ends it).

The app sizes mainAct to a fortieth of the stage height by its bounds at load, before
it goes to a label, so every burst starts inside the same small box and flies out to
about seven times its size."""

import math
import random

from bundlekit import Bundle, Contract, clip, key, line, placement, shape
from demoart import BLUE, GRASS, ORANGE, PINK, PURPLE, RAINBOW, RED, SUN, WHITE, sizing_box, star

LABELS = ["multicolorstars", "multicolorcircular", "yellowcircularstars", "yellowstars"]
FRAMES = 20
BOX = 40  # the size the app scales by
GOLD = ["#ffd23f", "#ffe14d", "#ffc21a", "#fff07a"]

CONTRACT = (Contract()
            .child("mainAct", frames=len(LABELS), labels=LABELS)
            .child_on_frames("mainAct", "starAnimation", every_label=True))


def flying_star(color, dx, dy, size=60, spin=180, lift=0.0, delay=0):
    """Starts at the centre, small, and flies to (dx, dy), turning and fading; with lift
    it rises first and falls, like a fountain."""
    start = 1 + delay
    at_centre = dict(x=dx * 0.02, y=dy * 0.02, scaleX=0.3, scaleY=0.3, rotation=0, alpha=1)
    keys = {1: at_centre, start: at_centre}
    if lift:
        keys[(start + FRAMES) // 2] = dict(x=dx * 0.6, y=dy * 0.6 - lift, scaleX=1, scaleY=1)
    keys[FRAMES - 6] = {**keys.get(FRAMES - 6, {}), "alpha": 1}
    keys[FRAMES] = dict(x=dx, y=dy, scaleX=0.9, scaleY=0.9, rotation=spin, alpha=0)
    return star(size, color, keys=[key(f, **keys[f]) for f in sorted(keys)])


def ring(color, radius, frames=FRAMES):
    """A circle of short strokes that widens from the centre and fades."""
    n = 20
    pts = [(radius * math.cos(2 * math.pi * i / n), radius * math.sin(2 * math.pi * i / n)) for i in range(n + 1)]
    strokes = shape(lines=[line(a[0], a[1], b[0], b[1], color, 10) for a, b in zip(pts, pts[1:])])
    return placement(clip(1, children=[placement(strokes)]),
                     keys=[key(1, scaleX=0.05, scaleY=0.05, alpha=1), key(frames, scaleX=1, scaleY=1, alpha=0)])


def multicolor_stars():
    rng = random.Random(7)
    out = []
    for i in range(11):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(170, 300)
        out.append(flying_star(RAINBOW[i % len(RAINBOW)], d * math.cos(a), d * math.sin(a),
                               size=rng.uniform(48, 72), spin=rng.choice((-240, 200)), delay=rng.randint(0, 3)))
    return out


def circle_of(colors, n, radius, size, spin):
    return [flying_star(colors[i % len(colors)], radius * math.cos(2 * math.pi * i / n),
                        radius * math.sin(2 * math.pi * i / n), size=size, spin=spin) for i in range(n)]


def multicolor_circular():
    return [ring(WHITE, 230), *circle_of(RAINBOW, 12, 270, 60, 180),
            *circle_of([PINK, BLUE, GRASS, ORANGE, PURPLE, RED], 6, 150, 44, -180)]


def yellow_circular():
    return [ring(SUN, 230), *circle_of(GOLD, 12, 270, 60, 180), *circle_of(GOLD, 6, 150, 44, -180)]


def yellow_stars():
    rng = random.Random(21)
    out = []
    for i in range(10):
        dx = rng.uniform(-280, 280)
        dy = rng.uniform(40, 220)
        out.append(flying_star(GOLD[i % len(GOLD)], dx, dy, size=rng.uniform(46, 70), spin=rng.choice((-200, 220)),
                               lift=rng.uniform(220, 320), delay=rng.randint(0, 2)))
    return out


def build():
    b = Bundle("Main")
    bursts = [multicolor_stars(), multicolor_circular(), yellow_circular(), yellow_stars()]
    children = [sizing_box(-BOX / 2, -BOX / 2, BOX, BOX)]
    for frame, (label, art) in enumerate(zip(LABELS, bursts), 1):
        b.symbol(f"Burst_{label}", clip(FRAMES, children=art))
        children.append(placement(symbol=f"Burst_{label}", name="starAnimation", from_=frame, to=frame))
    b.symbol("Stars", clip(len(LABELS), stopped=True, labels={lab: i for i, lab in enumerate(LABELS, 1)},
                           children=children))
    b.symbol("Main", clip(1, children=[placement(symbol="Stars", name="mainAct")]))
    return b.document()
