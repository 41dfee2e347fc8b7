"""The rate pop-up: popup, with the full-stage cover and CloseBtn (both close), ratingMc (to the
store's rating page) and feedbackMc (a feedback mail). The cover is the tallest part: the app
sizes popup by it."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, label_box, placement, rect, shape
from demoart import BLUE, GRASS, INK, ORANGE, RED, SUN, WHITE, caption, star

CONTRACT = (Contract()
            .child("popup").full_screen("popup")
            .child("popup.cover").child("popup.CloseBtn").child("popup.ratingMc").child("popup.feedbackMc"))


def build():
    b = Bundle("Main")
    w = 2 * ART_HALF_W
    b.symbol("RatePanel", clip(1, stopped=True, children=[
        placement(clip(1, children=[placement(shape([rect(-w / 2, -STAGE_H / 2, w, STAGE_H, INK, alpha=0.6)]))]),
                  name="cover"),
        placement(shape([rect(-380, -240, 760, 480, WHITE), rect(-380, -240, 760, 90, ORANGE)])),
        caption("Do you like Brimwick?", 44, WHITE, 700, 0, -195),
        *[star(70, SUN, x=-160 + i * 80, y=-70) for i in range(5)],
        placement(clip(1, stopped=True, children=label_box(300, 90, GRASS, "Rate us", size=36)), name="ratingMc",
                  x=-170, y=100),
        placement(clip(1, stopped=True, children=label_box(300, 90, BLUE, "Feedback", size=36)),
                  name="feedbackMc", x=170, y=100),
        placement(clip(1, stopped=True, children=label_box(70, 70, RED, "X", size=40)), name="CloseBtn",
                  x=330, y=-195),
    ]))
    b.symbol("Main", clip(1, children=[placement(symbol="RatePanel", name="popup")]))
    return b.document()
