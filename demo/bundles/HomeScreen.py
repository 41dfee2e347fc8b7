"""The home screen: mainAct (two frames of the same full-screen picture; the app takes
the size from frame 2 and shows frame 1) whose child bg holds playBtn, which rests at
frame 1 and plays its press from frame 1 to its last frame. The app adds the settings
button (top-right) and the more-apps bar (bottom fifth) itself, so both stay clear."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (ANIMALS, BLUE, GRASS, ORANGE, PINK, PURPLE, RAINBOW, WHITE, bobbing, caption, flower,
                     landscape, sizing_box, walking_animal)

PRESS = 10
LOOP = 48

CONTRACT = (Contract()
            .child("mainAct", min_frames=2).full_screen("mainAct", 1).full_screen("mainAct", 2)
            .child("mainAct.bg")
            .child("mainAct.bg.playBtn", min_frames=2))


def play_button():
    """Squashes when pressed, springs up and settles: the press the app waits for."""
    arrow = shape([rect(-20, -34 + 6 * i, 10 + 6 * i, 68 - 12 * i, PINK) for i in range(6)])
    body = clip(1, children=[
        *label_box(420, 150, PINK, ""),
        caption("Play!", 80, WHITE, 260, -50, 0),
        placement(clip(1, children=[*label_box(90, 90, WHITE, "", border=PINK), placement(arrow, x=-4)]), x=140),
    ])
    return clip(PRESS, stopped=True, children=[
        placement(body, keys=[key(1, scaleX=1, scaleY=1), key(3, scaleX=1.08, scaleY=0.82),
                              key(6, scaleX=0.94, scaleY=1.12), key(PRESS, scaleX=1, scaleY=1)]),
    ])


def title():
    out = []
    word = "BRIMWICK"
    size = 100
    x0 = -len(word) * size / 2 + size / 2
    for i, ch in enumerate(word):
        block = clip(1, children=label_box(size - 10, size - 10, RAINBOW[i % len(RAINBOW)], ch, size=64))
        out.append(placement(block, x=x0 + i * size, keys=bobbing(LOOP, LOOP, 8, i * 0.7, -250)))
    return out


def balloon(ch, color, x, y, phase):
    art = clip(1, children=[placement(shape(lines=[line(0, 50, 0, 150, WHITE, 3)])),
                            *label_box(100, 110, color, ch, size=60)])
    return placement(art, x=x, keys=bobbing(LOOP, LOOP, 14, phase, y))


def build():
    b = Bundle("Main")
    w = 2 * ART_HALF_W
    animals = []
    for i, (name, x) in enumerate(zip(ANIMALS, (-560, -380, 380, 560, 0))):
        if name == "Dog":
            continue  # four friends beside the button; the dog waits for the path
        walker = walking_animal(b, name)
        animals.append(placement(symbol=walker, stopped=True, x=x, y=215,
                                 scaleX=(0.5 if x > 0 else -0.5), scaleY=0.5))
    bg = clip(LOOP, children=[
        landscape(horizon=120),
        *[flower(x, 230, c) for x, c in ((-700, PINK), (-230, PURPLE), (240, ORANGE), (720, BLUE))],
        *title(),
        caption("Let's learn to read!", 48, WHITE, 800, 0, -140),
        *animals,
        balloon("a", ORANGE, -470, -80, 0.0),
        balloon("b", BLUE, 480, -90, 1.5),
        balloon("sh", PURPLE, -760, -120, 3.0),
        balloon("c", GRASS, 760, -60, 4.2),
        placement(play_button(), name="playBtn", x=0, y=50),
    ])
    b.symbol("HomePicture", bg)
    b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
        # Both frames are the stage's size: the app measures frame 2.
        sizing_box(-w / 2, -STAGE_H / 2, w, STAGE_H),
        placement(symbol="HomePicture", name="bg"),
    ]), name="mainAct")]))
    return b.document()
