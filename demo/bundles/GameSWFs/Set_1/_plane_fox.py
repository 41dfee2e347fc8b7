"""The plane (CorrectSpelling_Plane) and the jumping fox (Sightwords_FoxJump).

Plane: the root child bg, the full-screen playfield: the word bubbles p0, p1, p2, each
with inside.txt, and the plane `plane` with the labels "flyIn", "idle", "wrong", "pick",
"flyOut" and one per bubble name, each holding its own inner clip inside, ended by its
last frame. Every inside carries answer.txt (shown at the bubble labels and at "pick",
hidden elsewhere). The plane sits at the origin of bg, so its insides draw in bg's
coordinates: a bubble label flies from the resting place to that bubble and up to the
middle, where "pick" shows the word hanging below; "flyOut" leaves on the right.

Fox: mainAct (frame 1 the sizing box, frame 2 the playfield bg): the boxes p0, p1, p2,
frame 1 the answered look and frame 2 the look while played, each with inside holding
txtBox (frame 1 short, 2 middle, 3 long, each with txt) and pipe; the fox `animal` with
"walkIn" and "walkOut" (holding walk), "idle", "right" (holding right) and "wrong"
(holding wrong), also at the origin of bg."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import BLUE, INK, ORANGE, TEAL, WHITE, YELLOW, field, landscape, sizing_box, walking_animal
from _correct_spelling import title

W = 2 * ART_HALF_W

# ---------------------------------------------------------------- the plane

BUBBLES = [(-330, -20), (0, -75), (330, -20)]  # low enough that a sunk bubble leaves the stage
PLANE_REST = (-330, 230)
PICK_AT = (0, 40)
PLANE_LABELS = ("flyIn", "idle", "wrong", "pick", "flyOut")


def bubble_clip():
    ring = shape([rect(-120, -80, 240, 160, "#d8f4ff", 0.7)],
                 [line(-120, -80, 120, -80, BLUE, 5), line(120, -80, 120, 80, BLUE, 5),
                  line(120, 80, -120, 80, BLUE, 5), line(-120, 80, -120, -80, BLUE, 5)])
    inside = clip(1, children=[field("cat", 220, 46, INK)])
    return clip(1, stopped=True, children=[placement(ring), placement(inside, name="inside")])


def plane_body():
    return clip(1, children=[placement(shape([
        rect(-110, -22, 200, 44, "#e84a5f"), rect(90, -14, 30, 28, "#c23a4d"),       # fuselage, nose
        rect(-40, -70, 60, 140, "#ff8a5c"),                                           # wings
        rect(-120, -50, 30, 40, "#ff8a5c"),                                           # tail
        rect(-20, -16, 40, 18, "#bfefff"),                                            # window
        rect(120, -40, 8, 80, INK),                                                   # propeller
    ]))])


def answer_banner():
    return clip(1, children=[*label_box(220, 70, WHITE, "", border=ORANGE), field("cat", 200, 40, INK)])


def flight(b, name, frames, path, answer=(), wobble=False):
    """An inside of `frames` frames: the plane along `path` [(frame, x, y), ...]; the answer
    banner hangs below it, its alpha keyed by `answer` [(frame, alpha), ...] on frames of the
    path, hidden without."""
    body_keys = [key(f, x=x, y=y) for f, x, y in path]
    if wobble:
        body_keys = [{**k, "rotation": (10 if i % 2 else -10) if 0 < i < len(body_keys) - 1 else 0}
                     for i, k in enumerate(body_keys)]
    alpha = dict(answer)
    banner_keys = [key(f, x=x, y=y + 110, **({"alpha": alpha[f]} if f in alpha else {})) for f, x, y in path]
    b.symbol(name, clip(frames, children=[
        placement(symbol="PlaneBody", keys=body_keys),
        placement(symbol="Answer", name="answer", keys=banner_keys, visible=bool(answer)),
    ]))


def plane_clip(b):
    rx, ry = PLANE_REST
    px, py = PICK_AT
    b.symbol("PlaneBody", plane_body())
    b.symbol("Answer", answer_banner())
    flight(b, "Plane_flyIn", 24, [(1, -1250, 120), (24, rx, ry)])
    flight(b, "Plane_idle", 24, [(1, rx, ry), (12, rx, ry - 14), (24, rx, ry)])
    flight(b, "Plane_wrong", 16, [(1, rx, ry), (4, rx, ry), (8, rx, ry), (12, rx, ry), (16, rx, ry)], wobble=True)
    flight(b, "Plane_pick", 16, [(1, px, py), (8, px, py - 20), (16, px, py)], answer=[(1, 1)])
    flight(b, "Plane_flyOut", 20, [(1, px, py), (20, 1300, py - 60)], answer=[(1, 1)])
    labels = {}
    children = []
    frame = 1
    for label in PLANE_LABELS:
        labels[label] = frame
        children.append(placement(symbol=f"Plane_{label}", name="inside", from_=frame, to=frame))
        frame += 1
    for i, (bx, by) in enumerate(BUBBLES):
        name = f"p{i}"
        # To the bubble (the word shows as it is reached), then up to where it is picked.
        flight(b, f"Plane_{name}", 30, [(1, rx, ry), (16, bx - 60, by), (30, px, py)], answer=[(1, 0), (16, 1)])
        labels[name] = frame
        children.append(placement(symbol=f"Plane_{name}", name="inside", from_=frame, to=frame))
        frame += 1
    return clip(frame - 1, stopped=True, labels=labels, children=children)


def plane_game():
    c = Contract()
    c.child("bg").full_screen("bg")
    c.count("bg", r"p\d+", len(BUBBLES))
    for i in range(len(BUBBLES)):
        c.child(f"bg.p{i}").child(f"bg.p{i}.inside").child(f"bg.p{i}.inside.txt", kind="text")
    c.child("bg.plane", labels=PLANE_LABELS + tuple(f"p{i}" for i in range(len(BUBBLES))))
    c.child_on_frames("bg.plane", "inside", every_label=True)
    c.child("bg.plane.inside", min_frames=2).child("bg.plane.inside.answer").child("bg.plane.inside.answer.txt",
                                                                                   kind="text")

    def build():
        b = Bundle("Main")
        b.symbol("Bubble", bubble_clip())
        b.symbol("Plane", plane_clip(b))
        b.symbol("Main", clip(1, children=[placement(clip(1, children=[
            landscape(sky="#9fdcff", horizon=230),
            *title("Fly to the right spelling!"),
            *[placement(symbol="Bubble", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(BUBBLES)],
            placement(symbol="Plane", name="plane"),
        ]), name="bg")]))
        return b.document()

    return c, build


# ---------------------------------------------------------------- the jumping fox

BOXES = [(-310, 0), (0, 0), (310, 0)]
TEXT_WIDTHS = (130, 200, 290)
FOX_REST = (-318, 330)
WALK_FRAMES = 36


def text_box():
    frames = []
    for f, w in enumerate(TEXT_WIDTHS, 1):
        frames += [placement(clip(1, children=label_box(w, 80, WHITE, "", border=TEAL)), from_=f, to=f),
                   field("cat", w - 16, 44, INK, from_=f, to=f)]
    return clip(3, stopped=True, children=frames)


def box_inside(color):
    # Short: the game lowers it by its own height, and it must stay above the next button then.
    pipe = shape([rect(-70, 60, 140, 100, "#2e9e4f"), rect(-84, 50, 168, 30, "#38b85c")])
    return clip(1, children=[
        placement(shape([rect(-150, -55, 300, 110, color)])),
        placement(symbol="TextBox", name="txtBox"),
        placement(pipe, name="pipe"),
    ])


def box_clip(b):
    b.symbol("TextBox", text_box())
    b.symbol("BoxDone", box_inside("#8fe08a"))
    b.symbol("BoxPlay", box_inside(YELLOW))
    return clip(2, stopped=True, children=[
        placement(symbol="BoxDone", name="inside", from_=1, to=1),
        placement(symbol="BoxPlay", name="inside", from_=2, to=2),
    ])


def fox_clip(b):
    walker = walking_animal(b, "Fox")
    rx, ry = FOX_REST
    s = 0.7

    def walking(x0, x1, face):
        return clip(WALK_FRAMES, children=[placement(symbol=walker, scaleX=face * s, scaleY=s,
                                                     keys=[key(1, x=x0, y=ry), key(WALK_FRAMES, x=x1, y=ry)])])

    standing = clip(1, children=[placement(symbol=walker, stopped=True, x=rx, y=ry, scaleX=-s, scaleY=s)])
    jump = clip(20, children=[placement(symbol=walker, stopped=True, scaleX=-s, scaleY=s,
                                        keys=[key(1, x=rx, y=ry), key(7, x=rx, y=ry - 120), key(14, x=rx, y=ry),
                                              key(20, x=rx, y=ry)])])
    shake_keys = [key(1, x=rx, y=ry)] + [key(f, x=rx + (-14 if f % 4 == 3 else 14), y=ry) for f in range(3, 14, 2)] + \
                 [key(16, x=rx, y=ry)]
    shake = clip(16, children=[placement(symbol=walker, stopped=True, scaleX=-s, scaleY=s, keys=shake_keys)])
    b.symbol("Fox_walkIn", walking(-1250, rx, -1))
    b.symbol("Fox_walkOut", walking(rx, -1250, 1))
    b.symbol("Fox_idle", standing)
    b.symbol("Fox_right", jump)
    b.symbol("Fox_wrong", shake)
    parts = [("walkIn", "walk"), ("walkOut", "walk"), ("idle", None), ("right", "right"), ("wrong", "wrong")]
    labels, children = {}, []
    for f, (label, inner) in enumerate(parts, 1):
        labels[label] = f
        children.append(placement(symbol=f"Fox_{label}", name=inner, from_=f, to=f))
    return clip(len(parts), stopped=True, labels=labels, children=children)


def fox_jump_game():
    c = Contract()
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.count("mainAct.bg", r"p\d+", len(BOXES))
    for i in range(len(BOXES)):
        p = f"mainAct.bg.p{i}"
        c.child(p, frames=2).child_on_frames(p, "inside", frames=(1, 2))
        c.child(f"{p}.inside.txtBox", frames=3).child_on_frames(f"{p}.inside.txtBox", "txt", frames=(1, 2, 3),
                                                                kind="text")
        c.child(f"{p}.inside.pipe", kind="shape")
    c.child("mainAct.bg.animal", labels=("walkIn", "walkOut", "idle", "right", "wrong"))
    c.child_on_frames("mainAct.bg.animal", "walk", frames=(1, 2))
    c.child_on_frames("mainAct.bg.animal", "right", frames=(4,)).child_on_frames("mainAct.bg.animal", "wrong",
                                                                                 frames=(5,))
    c.child("mainAct.bg.animal.walk", min_frames=2).child("mainAct.bg.animal.right", min_frames=2)
    c.child("mainAct.bg.animal.wrong", min_frames=2)

    def build():
        b = Bundle("Main")
        b.symbol("Box", box_clip(b))
        b.symbol("FoxJumper", fox_clip(b))
        play = clip(1, children=[
            *title("Jump to the right spelling!"),
            *[placement(symbol="Box", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(BOXES)],
            placement(symbol="FoxJumper", name="animal"),
        ])
        b.symbol("Playfield", play)
        b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
            sizing_box(-W / 2, -STAGE_H / 2, W, STAGE_H),
            landscape(sky="#b8e8ff", horizon=170),
            placement(symbol="Playfield", name="bg", from_=2, to=2),
        ]), name="mainAct")]))
        return b.document()

    return c, build
