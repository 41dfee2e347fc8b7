"""Shared art of the demo bundles: palette, the five animal characters, buttons, stars,
signs, backdrops and the character transition. Everything is rectangles, lines and text
in bright colours."""

from __future__ import annotations

import functools
import importlib.util
import math
from pathlib import Path

from bundlekit import (ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect,
                       shape, text)

WHITE = "#ffffff"
INK = "#2b2340"
SKY = "#7fd3ff"
GRASS = "#5cc94a"
SUN = "#ffd23f"
PINK = "#ff6fae"
PURPLE = "#8a5cf6"
ORANGE = "#ff8a1f"
TEAL = "#20c4b8"
RED = "#ff4d4d"
BLUE = "#3d8bff"
YELLOW = "#ffe14d"
RAINBOW = [RED, ORANGE, YELLOW, GRASS, TEAL, BLUE, PURPLE, PINK]

# name: body, belly/face, ear style, detail colour, curtain colour
ANIMALS = {
    "Fox": dict(body="#ff7a1a", face="#fff3e6", ears="pointed", detail="#3a2412", curtain="#ffb347"),
    "Cat": dict(body="#9a9ab0", face="#f4f4fa", ears="pointed", detail="#ff7fa8", curtain="#c59bff"),
    "Bear": dict(body="#8b5a2b", face="#d9b38c", ears="round", detail="#3a2412", curtain="#7fd36b"),
    "Monkey": dict(body="#a0522d", face="#f2c89b", ears="side", detail="#3a2412", curtain="#ffd23f"),
    "Dog": dict(body="#d9a066", face="#fff1dc", ears="floppy", detail="#5a3a1a", curtain="#6fc8ff"),
}


def _frame_lines(x, y, w, h, color, t):
    return [line(x, y, x + w, y, color, t), line(x + w, y, x + w, y + h, color, t),
            line(x + w, y + h, x, y + h, color, t), line(x, y + h, x, y, color, t)]


def walking_animal(bundle, name, walk_frames=12):
    """Registers the symbol "<name>Walk": the animal facing left, legs swinging, a
    little bob, looping every `walk_frames` frames. Origin at its feet, centred;
    about 300 high and 300 wide."""
    a = ANIMALS[name]
    sym = f"{name}Walk"
    if sym in bundle.symbols:
        return sym
    half = walk_frames // 2 + 1
    body, face, detail = a["body"], a["face"], a["detail"]

    def leg(x, phase):
        swing = 22 if phase == 0 else -22
        return placement(shape([rect(-11, 0, 22, 70, body), rect(-14, 58, 28, 14, detail)]), x=x, y=-80,
                         keys=[key(1, rotation=swing), key(half, rotation=-swing), key(walk_frames, rotation=swing)])

    ears = []
    if a["ears"] == "pointed":
        for ex in (-92, -32):
            ears.append(placement(shape([rect(ex, -292, 16, 10, body), rect(ex - 6, -282, 28, 12, body),
                                         rect(ex - 12, -270, 40, 14, body), rect(ex - 2, -276, 20, 14, face)])))
    elif a["ears"] == "round":
        for ex in (-104, -34):
            ears.append(placement(shape([rect(ex, -276, 38, 34, body), rect(ex + 9, -268, 20, 18, face)])))
    elif a["ears"] == "side":
        for ex in (-140, -2):
            ears.append(placement(shape([rect(ex, -224, 34, 40, face), rect(ex + 8, -216, 18, 24, body)])))
    elif a["ears"] == "floppy":
        for ex in (-130, -14):
            ears.append(placement(shape([rect(ex, -250, 30, 80, detail)]), keys=[
                key(1, rotation=0), key(half, rotation=4), key(walk_frames, rotation=0)]))

    tail = []
    if name == "Fox":
        tail = [placement(shape([rect(0, -20, 110, 40, body), rect(80, -18, 40, 36, face)]), x=100, y=-150,
                          keys=[key(1, rotation=-20), key(half, rotation=-30), key(walk_frames, rotation=-20)])]
    elif name == "Monkey":
        tail = [placement(shape(lines=[line(0, 0, 60, -40, body, 14), line(60, -40, 70, -100, body, 14),
                                       line(70, -100, 40, -120, body, 14)]), x=100, y=-120)]
    else:
        tail = [placement(shape([rect(0, -8, 70, 16, body)]), x=100, y=-170,
                          keys=[key(1, rotation=-35), key(half, rotation=-50), key(walk_frames, rotation=-35)])]

    head = [
        *ears,
        placement(shape([rect(-130, -270, 140, 120, body), rect(-118, -230, 116, 76, face)])),
        placement(shape([rect(-108, -236, 26, 26, WHITE), rect(-56, -236, 26, 26, WHITE),
                         rect(-100, -228, 12, 14, INK), rect(-48, -228, 12, 14, INK),
                         rect(-150, -196, 36, 26, face), rect(-158, -196, 16, 14, detail),
                         rect(-112, -176, 50, 6, INK)])),
    ]
    if name == "Cat":
        head.append(placement(shape(lines=[line(-150, -184, -190, -192, INK, 3), line(-150, -178, -190, -172, INK, 3)])))

    children = [
        *tail,
        leg(60, 1), leg(-40, 0),
        placement(shape([rect(-90, -190, 200, 120, body), rect(-60, -160, 120, 80, face)])),
        leg(80, 0), leg(-60, 1),
        placement(clip(walk_frames, children=head), keys=[key(1, y=0), key(half, y=-8), key(walk_frames, y=0)]),
    ]
    # No lettering on the body: the animal is shown mirrored as often as not.
    bundle.symbol(sym, clip(walk_frames, children=children))
    return sym


def button(caption, w, h, color, top_left=True, size=None):
    """A stand-in button: coloured rounded-ish box with a white border and caption."""
    return clip(1, stopped=True, children=label_box(w, h, color, caption, centered=not top_left, size=size))


def curtain(color, caption):
    """A panel as tall as the stage and wide enough for wide screens, centred on its
    origin, with polka dots and a caption."""
    w = 2 * ART_HALF_W
    h = STAGE_H
    rects = [rect(-w / 2, -h / 2, w, h, color)]
    for row in range(5):
        for col in range(14):
            x = -w / 2 + 40 + col * 140 + (70 if row % 2 else 0)
            y = -h / 2 + 40 + row * 150
            rects.append(rect(x, y, 36, 36, WHITE))
    return [placement(shape(rects)),
            placement(text(caption, size=72, color=INK, width=900, height=96, align="center", bold=True),
                      x=-450, y=-300)]


def character_transition(bundle, name, frames=48):
    """The cover of a character transition: clip.char, `frames` long. A curtain in the
    animal's colour slides in from the right and covers the stage from a third of the
    way in until two thirds, so that the middle frame (frames // 2 + 1) is covered;
    it then slides out to the left. The animal walks across on top of it."""
    a = ANIMALS[name]
    walker = walking_animal(bundle, name)
    closed_at = frames // 3
    opens_at = frames - frames // 3 + 1
    off = ART_HALF_W * 2 + 10  # a curtain this far from the centre leaves the widest stage clear
    char = clip(frames, children=[
        placement(clip(1, children=curtain(a["curtain"], "Well done!")), name="curtain",
                  keys=[key(1, x=off), key(closed_at, x=0), key(opens_at, x=0), key(frames, x=-off)]),
        placement(symbol=walker, name="walker", y=STAGE_H / 2 - 60,
                  keys=[key(1, x=ART_HALF_W + 200), key(frames // 2 + 1, x=0, scaleX=1, scaleY=1),
                        key(frames // 2 + 4, scaleX=1.1, scaleY=1.1), key(frames // 2 + 8, scaleX=1, scaleY=1),
                        key(frames, x=-ART_HALF_W - 200)]),
    ])
    bundle.symbol("Cover", clip(1, children=[
        # Invisible stage-sized box: fixes the cover's bounds, which the app scales by.
        placement(shape([rect(-ART_HALF_W, -STAGE_H / 2, 2 * ART_HALF_W, STAGE_H, WHITE, 0)])),
        placement(char, name="char"),
    ]))
    bundle.symbol("Main", clip(1, children=[placement(symbol="Cover", name="clip")]))


def transition_source(name, frames=48):
    """CONTRACT and build() of the character transition bundle of the animal `name`: it
    walks across while its curtain covers the stage around the middle frame of clip.char
    (frame frames // 2 + 1), which is where the app builds the next screen."""
    contract = (Contract()
                .child("clip").full_screen("clip")
                .child("clip.char", frames=frames)
                .clear_of_stage("clip.char", 1)
                .covers_stage("clip.char", frames // 2 + 1)
                .clear_of_stage("clip.char", frames))

    def build():
        b = Bundle("Main")
        character_transition(b, name, frames)
        return b.document()

    return contract, build


def bobbing(frames, period, amp, phase=0.0, base_y=0.0):
    """Keys that move y up and down `amp` around base_y, one period every `period` frames."""
    out = []
    f = 1
    while f <= frames:
        out.append(key(f, y=base_y + amp * math.sin(phase + 2 * math.pi * (f - 1) / period)))
        f += max(1, period // 4)
    if out[-1]["frame"] != frames:
        out.append(key(frames, y=base_y + amp * math.sin(phase + 2 * math.pi * (frames - 1) / period)))
    return out


# ---------------------------------------------------------------- parts of the menus and games

def sizing_box(x, y, w, h, **kw):
    """An invisible rect: it takes part in bounds (which the app sizes and lays out by)
    and hit tests, and draws nothing."""
    return placement(shape([rect(x, y, w, h, WHITE, 0)]), **kw)


def caption(txt, size, color=INK, w=None, x=0.0, y=0.0, bold=True, name=None, **kw):
    """A line of text centred on (x, y)."""
    w = w or max(size, len(txt) * size * 0.62)
    h = size * 1.3
    return placement(text(txt, size=size, color=color, width=w, height=h, align="center", bold=bold),
                     name=name, x=x - w / 2, y=y - h / 2, **kw)


# The instruction banner fits between the home and hint buttons at 4:3, where they stand closest.
TITLE_W = 540


def fitted_size(txt, w, size):
    """The type size, at most `size`, at which a bold line of `txt` fits `w` (bold DejaVu takes
    about 0.62 em a character)."""
    return min(size, int(w / (max(1, len(txt)) * 0.62)))


def title_bar(txt, y, border, h=66, size=34):
    """The instruction banner at the top of a playfield, its line sized to fit."""
    return [placement(clip(1, children=label_box(TITLE_W, h, WHITE, "", border=border)), y=y),
            caption(txt, fitted_size(txt, TITLE_W - 24, size), INK, TITLE_W - 16, 0, y)]


def field(txt, w, size, color=INK, x=0.0, y=0.0, **kw):
    """The text field "txt" centred on (x, y), which the app writes into."""
    return caption(txt, size, color, w, x, y, name="txt", **kw)


def star(size, color, rim=WHITE, **kw):
    """An eight-pointed star about `size` across, centred on its origin: two squares, one
    turned by 45 degrees. Inline clip, so that it can be placed, keyed and turned as one."""
    side = size / math.sqrt(2) * 0.92
    t = max(2, int(size * 0.04))
    sq = shape([rect(-side / 2, -side / 2, side, side, color)],
               _frame_lines(-side / 2 + t / 2, -side / 2 + t / 2, side - t, side - t, rim, t) if rim else ())
    return placement(clip(1, children=[placement(sq), placement(sq, rotation=45),
                                       placement(shape([rect(-side * 0.36, -side * 0.36, side * 0.72, side * 0.72,
                                                              color)]))]), **kw)


def bubble(txt, x, y, size=34, color=WHITE, ink=INK, left=False, **kw):
    """A speech bubble with its tail pointing down-left to (x, y), or down-right with `left`
    (the bubble then stands to the left of the point). The text always reads forwards: mirror
    the speaker, never the bubble."""
    w = max(120, len(txt) * size * 0.72 + 40)
    h = size * 1.3 + 24
    bx, by = (x - 20 - w, y - h - 30) if left else (x + 20, y - h - 30)
    tail = ([rect(x - 32, y - 34, 26, 12, color), rect(x - 16, y - 24, 16, 12, color)] if left else
            [rect(x + 6, y - 34, 26, 12, color), rect(x, y - 24, 16, 12, color)])
    body = shape([rect(bx, by, w, h, color), *tail], _frame_lines(bx, by, w, h, ink, 3))
    return placement(clip(1, children=[placement(body), caption(txt, size, ink, w - 20, bx + w / 2, by + h / 2)]),
                     **kw)


def landscape(sky=SKY, ground=GRASS, horizon=140, hill="#4fb83f"):
    """Full-screen backdrop: sky bands, a sun, clouds and grass from `horizon` (y below the
    centre) down; exactly the stage's height, ART_HALF_W to either side."""
    w, h = 2 * ART_HALF_W, STAGE_H
    rects = [rect(-w / 2, -h / 2, w, h, sky)]
    for i in range(4):
        rects.append(rect(-w / 2, -h / 2 + i * 50, w, 50, _mix(sky, WHITE, 0.08 * (4 - i))))
    rects += [rect(-w / 2, horizon, w, h / 2 - horizon, ground), rect(-820, horizon - 50, 520, 60, hill),
              rect(120, horizon - 40, 640, 50, hill), rect(-w / 2, h / 2 - 50, w, 50, _mix(ground, INK, 0.15))]
    for cx, cy in ((-520, -250), (80, -290), (560, -220)):
        rects += [rect(cx - 90, cy - 25, 180, 50, WHITE), rect(cx - 50, cy - 55, 100, 40, WHITE)]
    return placement(shape(rects))


def tree(x, y, scale=1.0):
    return placement(shape([rect(-16, -120, 32, 120, "#8b5a2b"), rect(-70, -230, 140, 120, "#3fa334"),
                            rect(-50, -270, 100, 60, "#4fb83f")]), x=x, y=y, scaleX=scale, scaleY=scale)


def flower(x, y, color=PINK):
    return placement(shape([rect(-3, -40, 6, 40, "#2f8f2f"), rect(-16, -58, 32, 32, color),
                            rect(-7, -49, 14, 14, YELLOW)]), x=x, y=y)


def _mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def grey(color, t=0.6):
    """The colour washed towards grey: the look of what is not reached yet."""
    return _mix(color, "#b8b8c8", t)


@functools.lru_cache(maxsize=None)
def _curriculum_module():
    src = Path(__file__).resolve().parent.parent / "pathdata" / "PathData.py"
    spec = importlib.util.spec_from_file_location("demo_pathdata", src)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def curriculum():
    """The demo curriculum of pathdata/PathData.py: {"Set_1": [entries], ...}, as in PathData.json.
    The menus draw one star per entry from it, so the bundles match the path data."""
    return _curriculum_module().build()


def topic(set_number):
    """What set `set_number` (from 1) practises, such as "short a"."""
    return _curriculum_module().TOPICS[set_number - 1]
