"""The in-game next button: nextButton, whose art lies left of and above its origin,
since the app puts the origin at the stage's bottom-right corner."""

from bundlekit import Bundle, Contract, clip, label_box, placement, rect, shape
from demoart import GRASS, WHITE, caption

W, H = 250, 120

CONTRACT = Contract().child("nextButton").origin_bottom_right("nextButton")


def build():
    b = Bundle("Main")
    arrow = shape([rect(-6, -24 + 4 * i, 8 + 5 * i, 48 - 8 * i, GRASS) for i in range(6)]
                  + [rect(-24, -8, 20, 16, GRASS)])
    b.symbol("NextButton", clip(1, stopped=True, children=[
        # A margin to the screen's edges, inside the bounds the app sizes by.
        placement(shape([rect(-W, -H, W, H, WHITE, 0)])),
        placement(clip(1, children=[
            *label_box(W - 20, H - 20, GRASS, ""),
            caption("Next", 50, WHITE, 140, -40, 0),
            placement(clip(1, children=label_box(64, 64, WHITE, "", border=GRASS)), x=65),
            placement(arrow, x=64),
        ]), x=-W / 2, y=-H / 2),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="NextButton", name="nextButton")]))
    return b.document()
