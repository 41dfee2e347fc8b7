"""The tapping and fishing missing-letter games and the vowel-team games: the bundles
Missing_PushTheCrate, Missing_Fishing, DancingMonster_add and CatapultFun_add.

Every bundle: mainAct, frame 1 the backdrop alone (the app sizes by it), frame 2 the
playfield bg.
  - Missing_PushTheCrate: the crates left1, left2, right1, right2 and boxAns (frame 1
    empty, frame 2 filled), each with txt; the balls ball1 and ball2 (frame 1 resting,
    labels "right" and "wrong"), each with game (frame 1 still, played to its last
    frame) holding _inner with txt and the point ball; the characters ball1_char (idle
    on frame 1) and ball2_char (idle on frame 2), labels "right" and "wrong1" with mc.
  - Missing_Fishing: bg.bg with the slots txt0 .. txt5; boat with pnt1 (the line's
    start) and pnt2, the hook (frame 1 empty, frame k + 1 holding a fish of kind k)
    with its inner hook; aniBoat (frame 1 resting, frame 2 the pull with
    aan.aniMonster, whose frames 7 on pull in pullFish, frame 4 the spell-out look,
    label "Wrong Ans" with inside); fish1 .. fish6, each with fish (seven kinds) and txt.
  - DancingMonster_add: the slots txt1 .. txt8; answers (frame 1 Ans1 .. Ans4, frame
    2 Ans1 .. Ans3); char with "right", "finish" and "no1", each with mc.
  - CatapultFun_add: the slots txt1 .. txt8; answers with Ans1 .. Ans3 (frames = fruit
    kinds 1 .. 9); catapult (a throw) with fruits; char with "right", "wrong" and
    "dance", each with mc (36 frames) holding fruits and fruits1."""

from _missing_drag import playfield, title
from bundlekit import Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RAINBOW, RED, SKY, SUN, TEAL, WHITE, YELLOW,
                     bubble, caption, field, grey, sizing_box, walking_animal)

WOOD = "#b07a45"
FISH_KINDS = [RED, ORANGE, YELLOW, GRASS, TEAL, PINK, PURPLE]  # none the water's own blue
FRUIT_KINDS = [RED, ORANGE, YELLOW, GRASS, "#999999", PINK, PURPLE, "#8b5a2b", TEAL]  # kind 5 never shown
SLOT_W = 104


def _common(c):
    return c.child("mainAct", min_frames=2).full_screen("mainAct").child("mainAct.bg")


def reaction_mc(walker, frames, kind, said, scale=0.8, extra=(), mirrored=False, back_bubble=None):
    """An inner clip mc: the animal jumps (right), shakes (wrong) or dances, saying so. A
    mirrored animal faces the other way and speaks to its left, its words unmirrored.
    `back_bubble` (x, y): a smaller bubble over the animal's back, its tail there."""
    if kind == "wrong":
        keys = [key(1, x=0)] + [key(f, x=(-16 if f % 4 == 3 else 16)) for f in range(3, frames - 2, 2)] + \
               [key(frames - 1, x=0), key(frames, x=0)]
    elif kind == "dance":
        keys = [key(1, rotation=0, y=0), key(frames // 4, rotation=-10, y=-30), key(frames // 2, rotation=0, y=0),
                key(3 * frames // 4, rotation=10, y=-30), key(frames, rotation=0, y=0)]
    else:
        keys = [key(1, y=0), key(frames // 3, y=-90), key(2 * frames // 3, y=0), key(frames, y=0)]
    return clip(frames, children=[
        placement(symbol=walker, stopped=kind != "dance", keys=keys, scaleX=scale if mirrored else -scale,
                  scaleY=scale),
        *extra,  # what the animal holds, under its words
        bubble(said, -40 if mirrored else 40, -260 * scale / 0.8, left=mirrored, from_=2) if back_bubble is None else
        bubble(said, *back_bubble, size=30, left=not mirrored, from_=2),
    ])


def character(b, animal, idle_frames, reactions, scale=0.8, mirrored=False, back_bubble=None):
    """A character: its idle pose on the first `idle_frames` frames, then one frame a
    reaction (label, mc frames, kind, words, extra children of mc)."""
    walker = walking_animal(b, animal)
    children = [placement(symbol=walker, stopped=True, scaleX=scale if mirrored else -scale, scaleY=scale,
                          from_=1, to=idle_frames)]
    labels = {}
    for f, (label, frames, kind, said, extra) in enumerate(reactions, idle_frames + 1):
        labels[label] = f
        sym = f"{animal}_{label}"
        b.symbol(sym, reaction_mc(walker, frames, kind, said, scale, extra, mirrored, back_bubble))
        children.append(placement(symbol=sym, name="mc", from_=f, to=f))
    return clip(idle_frames + len(reactions), stopped=True, labels=labels, children=children)


def letter_slot(w, h, color, name_field=True):
    return clip(1, stopped=True, children=[*label_box(w, h, WHITE, "", border=color), field("a", w - 8, 60, INK)])


# ---------------------------------------------------------------- Missing_PushTheCrate

CRATE_X = {"left1": -340, "left2": -170, "boxAns": 0, "right1": 170, "right2": 340}
CRATE_Y = -60
BALL_X = (-130, 130)
BALL_Y = 110  # just below the plank


def crate(filled_only=True):
    boards = shape([rect(-75, -75, 150, 150, WOOD)],
                   [line(-75, -75, 75, 75, "#8b5a2b", 8), line(-75, 75, 75, -75, "#8b5a2b", 8),
                    line(-71, -71, 71, -71, "#8b5a2b", 8), line(-71, 71, 71, 71, "#8b5a2b", 8)])
    face = shape([rect(-48, -48, 96, 96, "#f7e7c8")])
    return boards, face


def crate_game():
    c = _common(Contract())
    for n in CRATE_X:
        c.child(f"mainAct.bg.{n}").child(f"mainAct.bg.{n}.txt", kind="text")
    c.child("mainAct.bg.boxAns", frames=2)
    for i in (1, 2):
        b_ = f"mainAct.bg.ball{i}"
        c.child(b_, labels=("right", "wrong")).child_on_frames(b_, "game", frames=(1, 2, 3))
        c.child(f"{b_}.game", min_frames=2).child(f"{b_}.game._inner").child(f"{b_}.game._inner.txt", kind="text")
        c.child(f"{b_}.game.ball")
        ch = f"mainAct.bg.ball{i}_char"
        c.child(ch, labels=("right", "wrong1")).child_on_frames(ch, "mc", every_label=True)

    def build():
        b = Bundle("Main")
        boards, face = crate()
        b.symbol("Crate", clip(1, stopped=True, children=[placement(boards), placement(face),
                                                           field("a", 90, 64, INK)]))
        b.symbol("CrateAns", clip(2, stopped=True, children=[
            placement(boards), placement(shape([rect(-48, -48, 96, 96, "#e9e4f7")]), from_=1, to=1),
            caption("?", 64, grey(INK, 0.4), 60, 0, 0, from_=1, to=1),
            placement(face, from_=2, to=2), field("a", 90, 64, INK)]))
        # The ball rolls up towards the crates and back to its resting place, its origin (the point the
        # tutorial hand taps), over its game animation.
        roll = [key(1, x=0, y=0, rotation=0), key(8, x=0, y=-120, rotation=180), key(16, x=0, y=0, rotation=360),
                key(18, x=0, y=0, rotation=360)]
        inner = clip(1, children=[placement(shape([rect(-50, -50, 100, 100, SUN), rect(-40, -60, 80, 120, SUN),
                                                   rect(-60, -40, 120, 80, SUN)])), field("a", 90, 54, INK)])
        game = clip(18, children=[placement(inner, name="_inner", keys=roll),
                                  placement(clip(1, children=[sizing_box(-10, -10, 20, 20)]), name="ball")])
        b.symbol("BallGame", game)
        ball = clip(3, stopped=True, labels={"right": 2, "wrong": 3}, children=[
            placement(symbol="BallGame", name="game", stopped=True, from_=1, to=3),
            placement(shape([rect(-70, 70, 140, 12, GRASS)]), from_=2, to=2),
            placement(shape([rect(-70, 70, 140, 12, RED)]), from_=3, to=3),
        ])
        b.symbol("Ball", ball)
        chars = []
        for i, (animal, x) in enumerate((("Bear", -340), ("Dog", 340)), 1):
            reactions = [("right", 18, "right", "Yes!", ()), ("wrong1", 26, "wrong", "Oops!", ())]
            chars.append(placement(character(b, animal, 2, reactions, mirrored=i == 2), name=f"ball{i}_char",
                                   x=x, y=250))
        children = [
            *title("Tap the missing letter!"),
            placement(shape([rect(-480, 20, 960, 26, WOOD)])),
            *[placement(symbol="CrateAns" if n == "boxAns" else "Crate", name=n, x=x, y=CRATE_Y)
              for n, x in CRATE_X.items()],
            *chars,
            *[placement(symbol="Ball", name=f"ball{i}", x=x, y=BALL_Y) for i, x in enumerate(BALL_X, 1)],
        ]
        playfield(b, "Crate", "garden", children)
        return b.document()

    return c, build


# ---------------------------------------------------------------- Missing_Fishing

FISH_AT = [(-400, 170), (-240, 245), (-80, 170), (80, 245), (240, 170), (400, 235)]
BOAT_AT = (-60, -20)  # on the water, its monster clear of the letter slots above
HOOK_Y = -10  # the hook hangs beside the hull, just above the water
# The monster's bubbles stand beside it, below the letter slots (which end at y -256).


def fish_body(color):
    return shape([rect(-60, -30, 100, 60, color), rect(-70, -20, 120, 40, color),
                  rect(40, -26, 30, 52, grey(color, 0.2)), rect(-48, -12, 12, 12, INK)])


def fishing_game():
    c = _common(Contract())
    c.child("mainAct.bg.bg")
    for i in range(6):
        c.child(f"mainAct.bg.bg.txt{i}").child(f"mainAct.bg.bg.txt{i}.txt", kind="text")
    c.child("mainAct.bg.boat").child("mainAct.bg.boat.pnt1").child("mainAct.bg.boat.pnt2", frames=8)
    c.child("mainAct.bg.boat.pnt2.hook", min_frames=2)
    c.child("mainAct.bg.aniBoat", min_frames=5, labels=("Wrong Ans",))
    c.child("mainAct.bg.aniBoat.aan").child("mainAct.bg.aniBoat.aan.aniMonster", min_frames=8)
    c.child("mainAct.bg.aniBoat.aan.aniMonster.pullFish", frames=7)
    c.child_on_frames("mainAct.bg.aniBoat", "inside", frames=(5,)).child("mainAct.bg.aniBoat.inside", min_frames=2)
    c.count("mainAct.bg", r".*fish.*", 6)
    for i in range(1, 7):
        c.child(f"mainAct.bg.fish{i}").child(f"mainAct.bg.fish{i}.fish", frames=7)
        c.child(f"mainAct.bg.fish{i}.fish.txt", kind="text")

    def build():
        b = Bundle("Main")
        kinds = [placement(fish_body(col), from_=k, to=k) for k, col in enumerate(FISH_KINDS, 1)]
        b.symbol("FishKinds", clip(7, stopped=True, children=kinds))
        b.symbol("Fish", clip(1, children=[
            placement(clip(7, stopped=True, children=[*kinds, field("a", 92, 44, WHITE, -10, 0)]), name="fish")]))
        hook_shape = shape([rect(-4, -30, 8, 40, "#555555"), rect(-20, 6, 24, 8, "#555555"),
                            rect(-20, -6, 8, 16, "#555555")])
        hook = clip(6, stopped=True, children=[placement(hook_shape, keys=[key(1, rotation=0), key(3, rotation=-20),
                                                                             key(5, rotation=20), key(6, rotation=0)])])
        pnt2 = clip(8, stopped=True, children=[
            placement(hook, name="hook", from_=1, to=8),
            *[placement(fish_body(col), from_=k + 1, to=k + 1, y=40, rotation=90, scaleX=0.7, scaleY=0.7)
              for k, col in enumerate(FISH_KINDS, 1)],
        ])
        boat_body = shape([rect(-180, -20, 360, 60, WOOD), rect(-150, 40, 300, 24, "#8b5a2b")])
        monster = shape([rect(-60, -130, 120, 110, PURPLE), rect(-40, -110, 24, 24, WHITE),
                         rect(16, -110, 24, 24, WHITE), rect(-30, -104, 10, 12, INK), rect(24, -104, 10, 12, INK)])
        rod = [line(40, -80, 200, -230, "#5a3a1a", 8)]
        boat = clip(1, children=[placement(boat_body), placement(monster), placement(shape(lines=rod)),
                                 placement(clip(1, children=[sizing_box(-4, -4, 8, 8)]), name="pnt1", x=200, y=-230),
                                 placement(pnt2, name="pnt2", x=200, y=HOOK_Y)])
        pulled = clip(7, stopped=True, children=[placement(fish_body(col), from_=k, to=k, rotation=-60)
                                                 for k, col in enumerate(FISH_KINDS, 1)])
        pull = [key(1, y=0), key(7, y=0), key(12, y=-60), key(20, y=-40)]
        aniMonster = clip(20, stopped=True, children=[
            placement(monster, keys=pull),
            placement(pulled, name="pullFish", x=160, keys=[key(1, y=40), key(7, y=40), key(20, y=-140)]),
        ])
        inside = clip(14, children=[placement(monster, keys=[key(1, x=0)] +
                                              [key(f, x=(-14 if f % 4 == 3 else 14)) for f in range(3, 12, 2)] +
                                              [key(14, x=0)]),
                                    bubble("Not that one!", 40, -120, from_=2)])
        aniBoat = clip(5, stopped=True, labels={"Wrong Ans": 5}, children=[
            placement(boat_body),
            placement(monster, from_=1, to=1),
            placement(clip(1, children=[placement(aniMonster, name="aniMonster")]), name="aan", from_=2, to=3),
            placement(monster, from_=4, to=4, scaleX=1.1, scaleY=1.1),
            bubble("Yum!", 40, -120, from_=4, to=4),
            placement(inside, name="inside", from_=5, to=5),
        ])
        b.symbol("Slot", letter_slot(SLOT_W, 110, BLUE))
        slots = [placement(symbol="Slot", name=f"txt{i}", x=-300 + i * (SLOT_W + 16), y=-300, scaleX=0.8, scaleY=0.8)
                 for i in range(6)]
        water = shape([rect(-1000, 60, 2000, 300, "#3d8bff"), rect(-1000, 60, 2000, 14, "#7fc0ff")])
        children = [
            placement(clip(1, children=[placement(water), *slots]), name="bg"),
            placement(boat, name="boat", x=BOAT_AT[0], y=BOAT_AT[1]),
            placement(aniBoat, name="aniBoat", x=BOAT_AT[0], y=BOAT_AT[1]),
            *[placement(symbol="Fish", name=f"fish{i}", x=x, y=y) for i, (x, y) in enumerate(FISH_AT, 1)],
        ]
        playfield(b, "Fishing", "beach", children)
        return b.document()

    return c, build


# ---------------------------------------------------------------- the vowel-team games

ROW_X = [None] + [(k - 4.5) * (SLOT_W + 14) for k in range(1, 9)]


def slots(b, color):
    b.symbol("Slot", letter_slot(SLOT_W, 120, color))
    return [placement(symbol="Slot", name=f"txt{k}", x=ROW_X[k], y=-170) for k in range(1, 9)]


def monster_game():
    c = _common(Contract())
    for k in range(1, 9):
        c.child(f"mainAct.bg.txt{k}").child(f"mainAct.bg.txt{k}.txt", kind="text")
    c.child("mainAct.bg.answers", frames=2)
    c.child_on_frames("mainAct.bg.answers", "Ans1", frames=(1, 2)).child_on_frames("mainAct.bg.answers", "Ans3",
                                                                                   frames=(1, 2))
    c.child_on_frames("mainAct.bg.answers", "Ans4", frames=(1,))
    c.child("mainAct.bg.answers.Ans1.txt", kind="text")
    c.child("mainAct.bg.char", labels=("right", "finish", "no1")).child_on_frames("mainAct.bg.char", "mc",
                                                                                  every_label=True)

    def build():
        b = Bundle("Main")
        row = slots(b, PURPLE)
        b.symbol("Answer", clip(1, children=[*label_box(150, 110, PINK, ""), field("a", 140, 56, WHITE)]))
        four, three = [-270, -90, 90, 270], [-180, 0, 180]
        answers = clip(2, stopped=True, children=[
            *[placement(symbol="Answer", name=f"Ans{i}", y=0, keys=[key(1, x=four[i - 1]), key(2, x=three[i - 1])])
              for i in (1, 2, 3)],
            placement(symbol="Answer", name="Ans4", x=four[3], from_=1, to=1),
        ])
        reactions = [("right", 18, "right", "Yes!", ()), ("finish", 24, "dance", "I love dancing!", ()),
                     ("no1", 14, "wrong", "No, no!", ())]
        children = [
            *title("Tap the missing sound!"),
            *row,
            placement(answers, name="answers", x=120, y=150),
            placement(character(b, "Monkey", 1, reactions), name="char", x=-340, y=330),
        ]
        playfield(b, "Monster", "meadow", children)
        return b.document()

    return c, build


def fruit(kind, size=1.0):
    col = FRUIT_KINDS[kind - 1]
    return shape([rect(-40 * size, -40 * size, 80 * size, 80 * size, col),
                  rect(-30 * size, -50 * size, 60 * size, 100 * size, col),
                  rect(-4 * size, -66 * size, 8 * size, 18 * size, "#2f8f2f")])


def fruits_clip():
    return clip(9, stopped=True, children=[placement(fruit(k), from_=k, to=k) for k in range(1, 10)])


def catapult_game():
    c = _common(Contract())
    for k in range(1, 9):
        c.child(f"mainAct.bg.txt{k}").child(f"mainAct.bg.txt{k}.txt", kind="text")
    c.child("mainAct.bg.answers")
    for i in (1, 2, 3):
        c.child(f"mainAct.bg.answers.Ans{i}", frames=9).child(f"mainAct.bg.answers.Ans{i}.txt", kind="text")
    c.child("mainAct.bg.catapult", min_frames=2).child("mainAct.bg.catapult.fruits", frames=9)
    c.child("mainAct.bg.char", labels=("right", "wrong", "dance")).child_on_frames("mainAct.bg.char", "mc",
                                                                                   every_label=True)
    c.child("mainAct.bg.char.mc", min_frames=30)
    c.child("mainAct.bg.char.mc.fruits", frames=9).child("mainAct.bg.char.mc.fruits1", frames=9)

    def build():
        b = Bundle("Main")
        row = slots(b, ORANGE)
        b.symbol("Fruits", fruits_clip())
        b.symbol("Answer", clip(9, stopped=True, children=[
            *[placement(fruit(k, 1.3), from_=k, to=k) for k in range(1, 10)], field("a", 100, 48, WHITE)]))
        answers = clip(1, children=[placement(symbol="Answer", name=f"Ans{i}", x=x) for i, x in
                                    ((1, -200), (2, 0), (3, 200))])
        arm = [key(1, rotation=0), key(5, rotation=-70), key(10, rotation=0), key(14, rotation=0)]
        # The fruit reaches the fox's hands and is gone: the fox holds it in its reaction.
        fly = [key(1, x=0, y=-100), key(5, x=90, y=-380), key(10, x=265, y=-200), key(13, x=400, y=-100),
               key(14, x=400, y=-100, alpha=0)]
        catapult = clip(14, stopped=True, children=[
            placement(shape([rect(-90, 0, 180, 40, WOOD), rect(-70, 40, 30, 30, INK), rect(40, 40, 30, 30, INK)])),
            placement(shape([rect(-8, -110, 16, 110, "#8b5a2b"), rect(-40, -130, 80, 24, "#8b5a2b")]), keys=arm),
            placement(symbol="Fruits", name="fruits", keys=fly),
        ])
        held = [placement(symbol="Fruits", name="fruits", x=60, y=-200),
                placement(symbol="Fruits", name="fruits1", x=-60, y=-200, scaleX=0.7, scaleY=0.7)]
        reactions = [("right", 36, "right", "Yummy!", held), ("wrong", 36, "wrong", "Not this one!", held),
                     ("dance", 30, "dance", "Hooray!", held)]
        children = [
            *title("Tap the missing sound!"),
            *row,
            placement(answers, name="answers", x=0, y=-15),  # above the fox and the fruits it holds
            placement(catapult, name="catapult", x=-360, y=230),
            placement(character(b, "Fox", 1, reactions, back_bubble=(0, -180)), name="char", x=40, y=330),
        ]
        playfield(b, "Catapult", "garden", children)
        return b.document()

    return c, build
