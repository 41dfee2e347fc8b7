"""The settings pop-up: mc, two frames (1 for the "IOS" build, whose rate button and links stand
behind the parental gate, 2 for the others), each with the full-stage cover (a tap closes), the
panel, CloseBtn, the music switch SoundBtn (frame 1 music on, frame 2 off), RateBtn and the links
privacypolicy and termsofservice. The cover is the tallest part: the app sizes mc by it."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, label_box, placement, rect, shape
from demoart import BLUE, GRASS, INK, ORANGE, RED, WHITE, caption, grey

PARTS = ("cover", "CloseBtn", "SoundBtn", "RateBtn", "privacypolicy", "termsofservice")

CONTRACT = Contract().child("mc", frames=2).full_screen("mc", 1).full_screen("mc", 2)
for _part in PARTS:
    CONTRACT.child_on_frames("mc", _part, frames=(1, 2))
CONTRACT.child("mc.SoundBtn", frames=2)


def box(w, h, color, text, size=None):
    return clip(1, stopped=True, children=label_box(w, h, color, text, size=size))


def sound_button():
    return clip(2, stopped=True, children=[
        placement(clip(1, children=label_box(300, 90, GRASS, "Music: on", size=36)), from_=1, to=1),
        placement(clip(1, children=label_box(300, 90, grey(GRASS), "Music: off", size=36)), from_=2, to=2),
    ])


def build():
    b = Bundle("Main")
    w = 2 * ART_HALF_W
    cover = clip(1, stopped=True, children=[placement(shape([rect(-w / 2, -STAGE_H / 2, w, STAGE_H, INK, alpha=0.6)]))])
    panel = shape([rect(-400, -270, 800, 540, WHITE), rect(-400, -270, 800, 90, BLUE)])
    b.symbol("SoundButton", sound_button())
    b.symbol("SettingsPanel", clip(2, stopped=True, children=[
        placement(cover, name="cover"),
        placement(panel),
        caption("Settings", 52, WHITE, 600, 0, -225, from_=2, to=2),
        caption("Grown-ups: settings", 52, WHITE, 700, 0, -225, from_=1, to=1),
        placement(box(70, 70, RED, "X", size=40), name="CloseBtn", x=350, y=-225),
        placement(symbol="SoundButton", name="SoundBtn", x=-175, y=-70),
        placement(box(300, 90, ORANGE, "Rate us", size=36), name="RateBtn", x=175, y=-70),
        placement(box(300, 80, BLUE, "Privacy", size=32), name="privacypolicy", x=-175, y=110),
        placement(box(300, 80, BLUE, "Terms", size=32), name="termsofservice", x=175, y=110),
        caption("A grown-up's check comes first", 26, INK, 700, 0, 215, from_=1, to=1),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="SettingsPanel", name="mc")]))
    return b.document()
