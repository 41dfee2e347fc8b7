"""The rhyming games: Rhyming_Cat, Rhyming_DogBoat, Rhyming_Monkeystones,
Rhyming_Bubbles and Rhyming_BearUnderwater.

The playfield bg is the root child "bg" (cat, monkey stones) or mainAct.bg (frame 1
of mainAct the backdrop alone, the app sizes by it; frame 2 the backdrop and bg). It
holds
  - the word targets p0 .. p3: frame 1, "idle" and "blast", each with its own inner
    clip inside holding the text field txt; the blast inside is the burst, whose last
    frame ends it. Frame 1 and "idle" look alike, so the frame tells the child nothing;
  - animal: cat, dog and monkey: frame 1 (the monkey's entrance inside), "idle",
    "right" and "wrong" with an inside each; the bubbles' animal: frame 1, "play" (the
    intro inside), "blow" (inside holds the blown bubbles p0 .. p3 with txt, rising to
    where the word bubbles settle), "Right", "wrong" and "idle"; the bear: frame 1,
    "right" with mc, and "idle".
Every clip that ends a step at its last frame has two frames or more."""

from bundlekit import ART_HALF_W, STAGE_H, Bundle, Contract, clip, key, line, placement, rect, shape
from demoart import (BLUE, INK, ORANGE, PINK, PURPLE, SKY, SUN, TEAL, WHITE, YELLOW, bubble, caption, field,
                     landscape, sizing_box, title_bar, tree, walking_animal)

TARGETS = 4
W = 2 * ART_HALF_W
H = STAGE_H
BLAST_FRAMES = 10
REACTION_FRAMES = 14
ENTRANCE_FRAMES = 24
INTRO_FRAMES = 16
BLOW_FRAMES = 36


class RhymeContract(Contract):
    """Also: the clip `name` shown on each of `frames` of the clip at `path` has at least
    `min_frames` frames, since the game waits for its last frame."""

    def __init__(self):
        super().__init__()
        self.long = []
        self.held = []

    def holding(self, path, name, frame, children):
        """The clip `name` shown on `frame` of the clip at `path` has these named children."""
        self.held.append((path, name, frame, tuple(children)))
        return self.child_on_frames(path, name, (frame,))

    def lasting(self, path, name, frames, min_frames=2):
        self.long.append((path, name, tuple(frames), min_frames))
        return self.child_on_frames(path, name, frames)

    def run(self, doc):
        from bundlekit import _definition, active, find
        errors = super().run(doc)
        for path, name, frames, least in self.long:
            found = find(doc, path)
            if found is None:
                continue
            d, _ = found
            n = d.get("frames", 1)
            for f in frames:
                for ch in d.get("children", []):
                    if ch.get("name") == name and active(ch, n, f):
                        got = _definition(doc, ch).get("frames", 1)
                        if got < least:
                            errors.append(f"contract: {path}.{name} on frame {f} needs {least} frames, has {got}")
                        break
        for path, name, frame, children in self.held:
            found = find(doc, path)
            if found is None:
                continue
            d, _ = found
            n = d.get("frames", 1)
            for ch in d.get("children", []):
                if ch.get("name") == name and active(ch, n, frame):
                    inner = _definition(doc, ch)
                    names = {k.get("name") for k in inner.get("children", [])}
                    for want in children:
                        if want not in names:
                            errors.append(f"contract: {path}.{name} on frame {frame} needs a child {want!r}")
                    break
        return errors


# ---------------------------------------------------------------- word targets

def _burst(look, size):
    """The blast inside: the look shrinks and fades while four pieces fly out."""
    pieces = []
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        pieces.append(placement(shape([rect(-12, -12, 24, 24, WHITE)]),
                                keys=[key(1, x=0, y=0, alpha=1), key(BLAST_FRAMES, x=dx * size, y=dy * size, alpha=0)]))
    return clip(BLAST_FRAMES, children=[
        placement(clip(1, children=look), keys=[key(1, scaleX=1, scaleY=1, alpha=1),
                                                key(BLAST_FRAMES, scaleX=1.6, scaleY=1.6, alpha=0)]),
        *pieces,
        field("cat", size * 1.6, int(size * 0.5), INK, keys=[key(1, alpha=1), key(BLAST_FRAMES, alpha=0)]),
    ])


def target(look, size, idle_frames=1, ink=INK):
    """A word target: frame 1 and "idle" the look with txt, "blast" the burst."""
    def still():
        kids = [placement(clip(1, children=look)), field("cat", size * 1.95, int(size * 0.5), ink)]
        if idle_frames > 1:
            kids[0]["keys"] = [key(1, y=0), key(idle_frames // 2, y=-8), key(idle_frames, y=0)]
        return clip(idle_frames, stopped=True, children=kids)

    return clip(3, stopped=True, labels={"idle": 2, "blast": 3}, children=[
        sizing_box(-size, -size * 0.7, 2 * size, 1.4 * size),
        placement(still(), name="inside", from_=1, to=1),
        placement(still(), name="inside", from_=2, to=2),
        placement(_burst(look, size), name="inside", from_=3, to=3),
    ])


def card_look(color, size=90):
    return [placement(shape([rect(-size, -size * 0.6, 2 * size, 1.2 * size, WHITE)],
                            [line(-size, -size * 0.6, size, -size * 0.6, color, 8),
                             line(size, -size * 0.6, size, size * 0.6, color, 8),
                             line(size, size * 0.6, -size, size * 0.6, color, 8),
                             line(-size, size * 0.6, -size, -size * 0.6, color, 8)]))]


def bubble_look(color, size=90):
    r = size
    return [placement(shape([rect(-r * 0.6, -r, r * 1.2, r * 2, color, 0.55),
                             rect(-r * 0.85, -r * 0.75, r * 1.7, r * 1.5, color, 0.55),
                             rect(-r, -r * 0.5, r * 2, r, color, 0.55),
                             rect(-r * 0.5, -r * 0.7, r * 0.3, r * 0.25, WHITE)]))]


def stone_look(size=90):
    return [placement(shape([rect(-size, -size * 0.45, 2 * size, size * 0.9, "#9a9aa8"),
                             rect(-size * 0.8, -size * 0.6, 1.6 * size, size * 1.2, "#a9a9b8"),
                             rect(-size * 0.7, -size * 0.45, 1.4 * size, size * 0.9, "#c8c8d4")]))]


def boat_look(color, size=90):
    return [placement(shape([rect(-size, 0, 2 * size, size * 0.5, color),
                             rect(-size * 0.8, size * 0.5, size * 1.6, size * 0.2, color),
                             rect(-4, -size * 0.9, 8, size * 0.9, INK),
                             rect(-size * 0.7, -size * 0.55, size * 1.4, size * 0.55, WHITE)]))]


# ---------------------------------------------------------------- characters

def reaction(walker, label, scale, frames=REACTION_FRAMES, said=None):
    pose = dict(scaleX=-scale, scaleY=scale)
    if label.lower() == "right":
        keys = [key(1, y=0), key(frames // 2, y=-80), key(frames, y=0)]
    else:
        keys = [key(1, x=0)] + [key(f, x=(-16 if f % 4 == 3 else 16)) for f in range(3, frames - 2, 2)] + \
               [key(frames - 1, x=0), key(frames, x=0)]
    kids = [placement(symbol=walker, stopped=True, keys=keys, **pose)]
    if said:
        # Over the animal's back, to the left of the word row that starts above its head.
        kids.append(bubble(said, 0, -250 * scale, size=30, left=True, from_=2))
    return clip(frames, children=kids)


def animal(b, name, scale=0.8, entrance=False):
    """Cat, dog and monkey: frame 1, "idle", "right" and "wrong"; the monkey's frame 1
    holds its entrance, a walk in from the left."""
    walker = walking_animal(b, name)
    labels = {"idle": 2, "right": 3, "wrong": 4}
    pose = dict(scaleX=-scale, scaleY=scale)
    kids = [placement(symbol=walker, stopped=True, from_=2, to=2, **pose)]
    if entrance:
        kids.append(placement(clip(ENTRANCE_FRAMES, children=[
            placement(symbol=walker, keys=[key(1, x=-500), key(ENTRANCE_FRAMES, x=0)], **pose)]),
            name="inside", from_=1, to=1))
    else:
        kids.append(placement(symbol=walker, stopped=True, from_=1, to=1, **pose))
    kids.append(placement(reaction(walker, "right", scale, said="Yes!"), name="inside", from_=3, to=3))
    kids.append(placement(reaction(walker, "wrong", scale, said="Oops!"), name="inside", from_=4, to=4))
    return clip(4, stopped=True, labels=labels, children=kids)


def title(txt, y=-300):
    return title_bar(txt, y, None, h=70)


def row(n=TARGETS, y=130, step=180, x0=110):
    return [(x0 + (i - (n - 1) / 2) * step, y) for i in range(n)]


def targets_contract(c, bg):
    c.count(bg, r"p\d+", TARGETS)
    for i in range(TARGETS):
        p = f"{bg}.p{i}"
        c.child(p, labels=("idle", "blast")).child_on_frames(p, "inside", frames=(1,), every_label=True)
        c.lasting(p, "inside", (3,))
        c.child(f"{p}.inside.txt", kind="text")
    return c


def main_act(b, backdrop, bg_children):
    """mainAct: frame 1 the backdrop (the app sizes by it), frame 2 the backdrop and bg."""
    b.symbol("Backdrop", clip(1, children=backdrop))
    b.symbol("Field", clip(1, children=bg_children))
    b.symbol("Main", clip(1, children=[placement(clip(2, stopped=True, children=[
        sizing_box(-W / 2, -H / 2, W, H),
        placement(symbol="Backdrop"),
        placement(symbol="Field", name="bg", from_=2, to=2),
    ]), name="mainAct")]))


def root_bg(b, backdrop, bg_children):
    """The root child bg, full-screen itself."""
    b.symbol("Field", clip(1, children=[sizing_box(-W / 2, -H / 2, W, H), *backdrop, *bg_children]))
    b.symbol("Main", clip(1, children=[placement(symbol="Field", name="bg")]))


def water(sky=SKY, sea=BLUE, level=40):
    return [placement(shape([rect(-W / 2, -H / 2, W, H, sky), rect(-W / 2, level, W, H / 2 - level, sea),
                             rect(-W / 2, level, W, 14, "#9fd8ff"), rect(420, -290, 110, 110, SUN)]))]


# ---------------------------------------------------------------- the three games of one round

def cat_game():
    c = targets_contract(RhymeContract(), "bg").child("bg").full_screen("bg")
    c.child("bg.animal", labels=("idle", "right", "wrong")).lasting("bg.animal", "inside", (3, 4))

    def build():
        b = Bundle("Main")
        b.symbol("Target", target(card_look(PINK), 90))
        kids = [*title("Tap the words that rhyme!"),
                # The row above the cat's ears.
                placement(shape([rect(-W / 2, -55, W, 16, "#b07a45"), rect(-W / 2, 105, W, 16, "#b07a45")])),
                *[placement(symbol="Target", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(row(y=35))],
                placement(animal(b, "Cat"), name="animal", x=-300, y=330)]
        root_bg(b, [landscape(horizon=120), tree(760, 330, 0.8)], kids)
        return b.document()

    return c, build


def dog_boat_game():
    c = targets_contract(RhymeContract(), "mainAct.bg")
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.child("mainAct.bg.animal", labels=("idle", "right", "wrong")).lasting("mainAct.bg.animal", "inside", (3, 4))

    def build():
        b = Bundle("Main")
        b.symbol("Target", target(boat_look(ORANGE), 90))
        kids = [*title("Tap the boats that rhyme!"),
                # The boats above the dog's head.
                *[placement(symbol="Target", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(row(y=45))],
                placement(animal(b, "Dog"), name="animal", x=-300, y=330)]
        main_act(b, water(level=0), kids)
        return b.document()

    return c, build


def monkey_stones_game():
    c = targets_contract(RhymeContract(), "bg").child("bg").full_screen("bg")
    c.child("bg.animal", labels=("idle", "right", "wrong")).lasting("bg.animal", "inside", (1, 3, 4))
    for i in range(TARGETS):
        c.lasting(f"bg.p{i}", "inside", (2,))

    def build():
        b = Bundle("Main")
        b.symbol("Target", target(stone_look(), 90, idle_frames=8))
        kids = [*title("Break the stones that rhyme!"),
                # The stones above the monkey's head.
                *[placement(symbol="Target", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(row(y=50))],
                placement(animal(b, "Monkey", entrance=True), name="animal", x=-300, y=330)]
        root_bg(b, [landscape(horizon=60, ground="#c9a25a"), tree(-820, 330, 0.9)], kids)
        return b.document()

    return c, build


# ---------------------------------------------------------------- the two bubble games

BUBBLE_ROW = row(y=-60, step=190, x0=80)
BLOWER_AT = (-295, 320)


def blower(b, name="Fox", scale=0.8):
    """The bubbles' animal: frame 1, "play" (the intro), "blow" (the blown bubbles p0 ..
    rise from its mouth to where the word bubbles settle), "Right", "wrong", "idle"."""
    walker = walking_animal(b, name)
    pose = dict(scaleX=-scale, scaleY=scale)
    mouth = (60, -230)
    blown = []
    for i, (x, y) in enumerate(BUBBLE_ROW):
        ex, ey = x - BLOWER_AT[0], y - BLOWER_AT[1]
        start = 4 + 6 * i
        blown.append(placement(clip(1, children=[*bubble_look(PURPLE, 90), field("cat", 144, 45, INK)]),
                               name=f"p{i}",
                               keys=[key(1, x=mouth[0], y=mouth[1], scaleX=0.1, scaleY=0.1),
                                     key(start, x=mouth[0], y=mouth[1], scaleX=0.1, scaleY=0.1),
                                     key(BLOW_FRAMES, x=ex, y=ey, scaleX=1, scaleY=1)]))
    blow = clip(BLOW_FRAMES, children=[placement(symbol=walker, stopped=True, **pose), *blown])
    intro = clip(INTRO_FRAMES, children=[placement(symbol=walker, keys=[key(1, x=-300), key(INTRO_FRAMES, x=0)],
                                                   **pose)])
    kids = [placement(symbol=walker, stopped=True, from_=1, to=1, **pose),
            placement(intro, name="inside", from_=2, to=2),
            placement(blow, name="inside", from_=3, to=3),
            placement(reaction(walker, "Right", scale, said="Pop!"), name="inside", from_=4, to=4),
            placement(reaction(walker, "wrong", scale, said="Oops!"), name="inside", from_=5, to=5),
            placement(symbol=walker, stopped=True, from_=6, to=6, **pose)]
    return clip(6, stopped=True, labels={"play": 2, "blow": 3, "Right": 4, "wrong": 5, "idle": 6}, children=kids)


def bear(b, scale=0.8):
    """The bear underwater: frame 1, "right" with mc, "idle"."""
    walker = walking_animal(b, "Bear")
    pose = dict(scaleX=-scale, scaleY=scale)
    return clip(3, stopped=True, labels={"right": 2, "idle": 3}, children=[
        placement(symbol=walker, stopped=True, from_=1, to=1, **pose),
        placement(reaction(walker, "right", scale, said="Yay!"), name="mc", from_=2, to=2),
        placement(symbol=walker, stopped=True, from_=3, to=3, rotation=-8, **pose),
    ])


def bubbles_game():
    c = targets_contract(RhymeContract(), "mainAct.bg")
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    a = "mainAct.bg.animal"
    c.child(a, labels=("play", "blow", "Right", "wrong", "idle")).lasting(a, "inside", (2, 3, 4, 5))
    c.holding(a, "inside", 3, [f"p{i}" for i in range(TARGETS)])

    def build():
        b = Bundle("Main")
        b.symbol("Target", target(bubble_look(PURPLE), 90))
        kids = [*title("Pop the bubbles that rhyme!"),
                *[placement(symbol="Target", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(BUBBLE_ROW)],
                placement(blower(b), name="animal", x=BLOWER_AT[0], y=BLOWER_AT[1])]
        main_act(b, [landscape(horizon=150, ground="#7fd36b"), tree(820, 330, 0.8)], kids)
        return b.document()

    return c, build


def bear_underwater_game():
    c = targets_contract(RhymeContract(), "mainAct.bg")
    c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")
    c.child("mainAct.bg.animal", labels=("right", "idle")).lasting("mainAct.bg.animal", "mc", (2,))

    def build():
        b = Bundle("Main")
        b.symbol("Target", target(bubble_look(TEAL), 90))
        weeds = [placement(shape([rect(x, 220, 24, 140, "#2f8f2f"), rect(x + 30, 260, 20, 100, "#3fa334")]))
                 for x in (-900, -300, 380, 860)]
        kids = [*title("Tap the bubbles that rhyme!"),
                *[placement(symbol="Target", name=f"p{i}", x=x, y=y) for i, (x, y) in enumerate(row(y=20))],
                placement(bear(b), name="animal", x=-300, y=330)]
        main_act(b, [placement(shape([rect(-W / 2, -H / 2, W, H, "#1f6fb8"), rect(-W / 2, -H / 2, W, 80, "#4fa3e8"),
                                      rect(-W / 2, 300, W, 60, "#e9c46a")])), *weeds, *[placement(shape(
                                          [rect(x, y, 16, 16, WHITE, 0.6)])) for x, y in ((-500, -100), (200, -200),
                                                                                          (700, 0))]], kids)
        return b.document()

    return c, build


GAMES = {"Rhyming_Cat": cat_game, "Rhyming_DogBoat": dog_boat_game, "Rhyming_Monkeystones": monkey_stones_game,
         "Rhyming_Bubbles": bubbles_game, "Rhyming_BearUnderwater": bear_underwater_game}


def rhyme_game(name):
    return GAMES[name]()
