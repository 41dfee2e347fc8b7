"""The parental gate: mc, one frame, with the full-stage backdrop that takes the taps meant for
what lies beneath, the prompt, the cancel buttons cancelBtn and cancelBtn1, bottombar (hidden by
the app), AnsTxt with the text fields ans1..ans4 (the digits typed, left to right) and the keypad
Numbers, whose ten keys are named "n" followed by the digit each types, and restMc (shown by the
app only while the keypad rests after wrong years): a veil that dims the keys and the text field
restTxt with the time left."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, label_box, placement, rect, shape, text
from demoart import BLUE, INK, ORANGE, PURPLE, RED, WHITE, caption

CONTRACT = (Contract()
            .child("mc").full_screen("mc")
            .child("mc.cancelBtn").child("mc.cancelBtn1").child("mc.bottombar")
            .child("mc.AnsTxt").count("mc.AnsTxt", r"ans[1-4]", 4)
            .child("mc.Numbers").count("mc.Numbers", r"n[0-9]", 10)
            .child("mc.restMc").child("mc.restMc.restTxt", kind="text"))


def keypad():
    keys = []
    for digit in range(10):
        col, row = (digit - 1) % 3, (digit - 1) // 3
        x, y = (-110 + col * 110, -110 + row * 80) if digit else (0, 130)
        keys.append(placement(clip(1, stopped=True, children=label_box(96, 70, PURPLE, str(digit), size=40)),
                              name=f"n{digit}", x=x, y=y))
    return clip(1, children=keys)


def answers():
    fields = []
    for i in range(4):
        x = -165 + i * 110
        fields.append(placement(shape([rect(x - 45, -40, 90, 80, WHITE)])))
        fields.append(placement(text("", size=48, color=INK, width=90, height=62, align="center", bold=True),
                                name=f"ans{i + 1}", x=x - 45, y=-31))
    return clip(1, children=fields)


def rest():
    """Over the keypad, which sits at (330, 10) and reaches 160 px each way from it."""
    return clip(1, children=[
        placement(shape([rect(160, -160, 340, 340, "#3a2f5a", alpha=0.8)])),
        caption("Please wait", 34, WHITE, 300, 330, -30),
        caption("", 56, WHITE, 220, 330, 40, name="restTxt"),
    ])


def build():
    b = Bundle("Main")
    w = 2 * ART_HALF_W
    b.symbol("Gate", clip(1, stopped=True, children=[
        placement(clip(1, children=[placement(shape([rect(-w / 2, -STAGE_H / 2, w, STAGE_H, "#3a2f5a")]))]),
                  name="backdrop"),
        caption("Grown-ups only", 56, WHITE, 700, 0, -300),
        caption("Type your year of birth", 34, WHITE, 700, 0, -240),
        placement(answers(), name="AnsTxt", x=-300, y=-120),
        placement(keypad(), name="Numbers", x=330, y=10),
        placement(rest(), name="restMc"),
        placement(clip(1, stopped=True, children=label_box(70, 70, RED, "X", size=40)), name="cancelBtn",
                  x=560, y=-300),
        placement(clip(1, stopped=True, children=label_box(260, 80, ORANGE, "Cancel", size=36)),
                  name="cancelBtn1", x=-300, y=120),
        placement(clip(1, children=[placement(shape([rect(-w / 2, 300, w, 60, BLUE)]))]), name="bottombar"),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="Gate", name="mc")]))
    return b.document()
