"""The loading wipe: clip.circle_mask closes an iris over the stage in 12 frames
(frame 1 open, the last frame closed); the app opens it by stepping back."""

import math

from bundlekit import (ART_HALF_W, STAGE_H, STAGE_W, Bundle, Contract, clip, key, placement, rect, shape,
                       text)
from demoart import INK, PURPLE, WHITE, YELLOW

FRAMES = 12
STRIPS = 24
REACH = 2 * ART_HALF_W + 200  # each half of a strip alone spans the widest stage

CONTRACT = (Contract()
            .child("clip").full_screen("clip")
            .child("clip.circle_mask", frames=FRAMES)
            .clear_of_stage("clip.circle_mask", 1)
            .covers_stage("clip.circle_mask", FRAMES))


def radius(frame):
    # Frame 1: a hole wider than the widest stage. From frame 2 on the iris starts at
    # the corners of a 16:9 stage and shrinks evenly to nothing at the last frame.
    if frame == 1:
        return math.hypot(ART_HALF_W, STAGE_H / 2) + 10
    corner = math.hypot(STAGE_W / 2, STAGE_H / 2)
    return corner * (FRAMES - frame) / (FRAMES - 2)


def half_chord(r, y):
    return math.sqrt(r * r - y * y) if abs(y) < r else 0.0


def build():
    b = Bundle("Main")
    h = STAGE_H / STRIPS
    children = []
    for i in range(STRIPS):
        y0 = -STAGE_H / 2 + i * h
        yc = y0 + h / 2
        for side in (-1, 1):
            body = rect(-REACH if side < 0 else 0, y0, REACH, h, PURPLE)
            rim = rect(-18 if side < 0 else 0, y0, 18, h, YELLOW)
            children.append(placement(shape([body]), keys=[
                key(f, x=side * half_chord(radius(f), yc)) for f in range(1, FRAMES + 1)]))
            # The rim outlines the hole only on rows that still cross it.
            children.append(placement(shape([rim]), keys=[
                key(f, x=side * half_chord(radius(f), yc), alpha=1 if half_chord(radius(f), yc) > 0 else 0)
                for f in range(1, FRAMES + 1)]))
    children.append(placement(text("Loading...", size=64, color=WHITE, width=600, height=84,
                                   align="center", bold=True), from_=FRAMES - 1, x=-300, y=-42))
    children.append(placement(shape([rect(-40, -130, 80, 80, YELLOW), rect(-24, -114, 48, 48, INK)]),
                              from_=FRAMES - 1, keys=[key(FRAMES - 1, rotation=0), key(FRAMES, rotation=45)]))
    b.symbol("CircleMask", clip(FRAMES, children=children))
    b.symbol("Cover", clip(1, children=[
        # Invisible stage-sized box: fixes the cover's bounds, which the app scales by.
        placement(shape([rect(-ART_HALF_W, -STAGE_H / 2, 2 * ART_HALF_W, STAGE_H, WHITE, 0)])),
        placement(symbol="CircleMask", name="circle_mask"),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="Cover", name="clip")]))
    return b.document()
