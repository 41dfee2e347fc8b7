"""The path screens Set_<n>_SubSelection, one per set, drawn from the demo curriculum so
that each has a star per entry of its set.

Root children: clip (full-screen sky, with the set's name), backButton (origin top-left)
and path, a strip the stage's height with its origin at its top-left corner, holding:
  - star_<i> per entry: frame 1 done, 2 current, 3 not reached yet; children lockBtn,
    words and gameType (which the app keeps hidden), textBox (frame 1 letters, 2 sight
    word, 3 rhyme, with the text field txt) and, on frame 2, anim (the glow the app
    plays when the star becomes current);
  - alphabetMc_<i>, a signboard under star i wherever the practised letters change:
    frame 1 reached, 3 not yet; textBox with the same three frames and txt;
  - entry_0 and entry_1, where the character starts and where its first walk ends;
  - character: frame 1 idle, frame 2 walking, each with an inner clip mc.
The app puts the character's origin at a star's x minus half its width and y minus a
quarter of its height, so the animal is drawn that far right and up of its origin to
stand on top of the star."""

from bundlekit import STAGE_H, Bundle, Contract, clip, key, label_box, line, placement, rect, shape
from demoart import (ANIMALS, BLUE, GRASS, INK, ORANGE, PINK, PURPLE, RAINBOW, RED, SUN, WHITE, YELLOW,
                     bobbing, button, caption, curriculum, field, flower, grey, landscape, sizing_box, star, topic,
                     tree, walking_animal)

BOX = 170              # every star's bounds, whatever its frame: the character stands by them
FIRST_X, STEP = 560, 290
LOW_Y, HIGH_Y = 440, 360
ENTRY_Y = 470
ENTRY_X = (90, 260)
GROUND_Y = 330
BOARD_Y = 640
CHAR_SCALE = 0.6
ANIM_FRAMES = 24


def star_xy(i):
    return FIRST_X + i * STEP, LOW_Y if i % 2 == 0 else HIGH_Y


def kind(entry):
    """1 letters, 2 sight word, 3 rhyme: the frame of a textBox for the entry's Type."""
    t = entry["Type"].lower()
    return 3 if t == "rhyming_words" else 2 if t == "sight" else 1


def board_text(entry):
    if kind(entry) == 3:
        return " ".join(x.strip().upper().replace("_", "-") for x in entry["Alphabet"].split(","))
    if kind(entry) == 2:
        return " ".join(w.upper() for w in entry["Words"][:2])
    return entry["Alphabet"].upper().replace("_", "-")


def short_game(entry):
    """"Missing_BottlesAndFlowersAndPineapples" -> "Bottles And Flowers And Pineapples"."""
    name = entry["GameName"].split(",")[-1].split("_", 1)[-1]
    out = ""
    for ch in name:
        out += (" " + ch) if ch.isupper() and out else ch
    return out


def contract(n, boards):
    c = (Contract()
         .child("clip").full_screen("clip")
         .child("backButton").origin_top_left("backButton")
         .child("path").strip("path")
         .child("path.character", frames=2).child_on_frames("path.character", "mc", frames=(1, 2))
         .child("path.entry_0").child("path.entry_1"))
    for i in range(n):
        s = f"path.star_{i}"
        c.child(s, frames=3).child_on_frames(s, "anim", frames=(2,))
        for part in ("lockBtn", "words", "gameType"):
            c.child_on_frames(s, part, frames=(1, 2, 3))
        c.child(f"{s}.textBox", frames=3).child(f"{s}.textBox.txt", kind="text")
    for i in boards:
        c.child(f"path.alphabetMc_{i}", frames=3).child(f"path.alphabetMc_{i}.textBox", frames=3)
        c.child(f"path.alphabetMc_{i}.textBox.txt", kind="text")
    return c


def kind_box(w, h, txt, size, heads, head_size, head_y, txt_y):
    """textBox: one coloured plate per kind (frame 1 letters, 2 sight word, 3 rhyme) with
    the kind written on it, and the field txt across all three frames."""
    children = []
    for f, (color, head) in enumerate(zip((ORANGE, BLUE, PURPLE), heads), 1):
        children += [{**c, "from": f, "to": f} for c in label_box(w, h, color, "", border=WHITE)]
        children.append(caption(head, head_size, WHITE, w - 10, 0, head_y, from_=f, to=f))
    children.append(field(txt, w - 10, size, WHITE, 0, txt_y))
    return clip(3, stopped=True, children=children)


def star_clip(i, entry):
    num = str(i + 1)
    done = [star(150, SUN, rim=WHITE), caption(num, 64, INK, 90, 0, -12),
            placement(shape(lines=[line(38, -52, 52, -38, GRASS, 10), line(52, -38, 76, -70, GRASS, 10)]))]
    current = [star(164, ORANGE, rim=YELLOW), caption(num, 70, WHITE, 90, 0, -12)]
    locked = [star(140, grey(SUN, 0.75), rim=WHITE), caption(num, 60, grey(INK, 0.4), 90, 0, -12)]
    glow = clip(ANIM_FRAMES, stopped=True, children=[
        # It pulses without turning: the app reads the star's width while it plays, and must find BOX.
        star(124, YELLOW, rim=None, keys=[key(1, scaleX=1.2, scaleY=1.2, alpha=0.9),
                                          key(ANIM_FRAMES // 2, scaleX=1.45, scaleY=1.45, alpha=0.45),
                                          key(ANIM_FRAMES, scaleX=1.2, scaleY=1.2, alpha=0.9)])])
    padlock = clip(1, children=[placement(shape([rect(-18, -8, 36, 30, grey(INK, 0.2))],
                                                [line(-11, -8, -11, -22, grey(INK, 0.2), 6),
                                                 line(11, -8, 11, -22, grey(INK, 0.2), 6),
                                                 line(-11, -22, 11, -22, grey(INK, 0.2), 6)]))])
    words = ", ".join(entry["Words"])
    return clip(3, stopped=True, children=[
        sizing_box(-BOX / 2, -BOX / 2, BOX, BOX),
        placement(glow, name="anim", from_=2, to=2),
        *[{**p, "from": 1, "to": 1} for p in done],
        *[{**p, "from": 2, "to": 2} for p in current],
        *[{**p, "from": 3, "to": 3} for p in locked],
        placement(clip(1, children=[caption(words, 18, INK, 160, 0, 0)]), name="words", y=20, visible=False),
        placement(clip(1, children=[caption(short_game(entry), 16, INK, 160, 0, 0)]), name="gameType", y=-40,
                  visible=False),
        placement(padlock, name="lockBtn", x=58, y=-58, visible=False),
        # The app writes a blank into txt; the plate says what kind of game the star opens.
        placement(kind_box(150, 34, " ", 22, ("letters", "sight word", "rhyme"), 20, 0, 0), name="textBox",
                  y=BOX / 2 - 22),
    ])


def board_clip(entry):
    """Origin at the foot of the plank, on top of its post."""
    plank_w, plank_h = 200, 84
    txt = board_text(entry)
    tb = kind_box(plank_w, plank_h, txt, 38 if len(txt) <= 6 else 24, ("letters", "sight word", "rhyme"), 18,
                  -plank_h / 2 + 15, 10)
    return clip(3, stopped=True, children=[
        placement(shape([rect(-8, 0, 16, 56, "#8b5a2b"), rect(-30, 52, 60, 8, "#6b4220")])),
        placement(tb, name="textBox", y=-plank_h / 2),
        # Opaque: a board not reached yet shows its "?" and nothing of the word behind it.
        placement(shape([rect(-plank_w / 2, -plank_h, plank_w, plank_h, WHITE)]), from_=3, to=3),
        caption("?", 56, INK, 60, 0, -plank_h / 2, from_=3, to=3),
    ])


def character(b, animal):
    walker = walking_animal(b, animal)
    # The walker faces left: turned round, it walks along the path to the right.
    x, y, sx, sy = BOX / 2, -BOX / 4, -CHAR_SCALE, CHAR_SCALE
    idle = clip(ANIM_FRAMES, children=[placement(symbol=walker, stopped=True, x=x, scaleX=sx, scaleY=sy,
                                                 keys=bobbing(ANIM_FRAMES, ANIM_FRAMES, 4, 0, y))])
    walk = clip(12, children=[placement(symbol=walker, x=x, scaleX=sx, scaleY=sy, keys=bobbing(12, 6, 5, 0, y))])
    return clip(2, stopped=True, children=[placement(idle, name="mc", from_=1, to=1),
                                           placement(walk, name="mc", from_=2, to=2)])


def road(points):
    segs = list(zip(points, points[1:]))
    return placement(shape(lines=[line(a[0], a[1], b[0], b[1], "#e8c07a", 74) for a, b in segs]
                           + [line(a[0], a[1], b[0], b[1], "#f6dca4", 50) for a, b in segs]))


def path_screen(set_number):
    """CONTRACT and build() of the path screen of set `set_number`."""
    entries = curriculum()[f"Set_{set_number}"]
    n = len(entries)
    boards = [i for i, e in enumerate(entries) if i == 0 or board_text(e) != board_text(entries[i - 1])]
    animal = list(ANIMALS)[(set_number - 1) % len(ANIMALS)]
    last_x = star_xy(n - 1)[0]
    width = last_x + 520

    def build():
        b = Bundle("Main")
        b.symbol("Sky", clip(1, children=[
            landscape(horizon=-20, ground="#8fdc7a", hill="#7fd36b"),
            placement(clip(1, children=label_box(560, 84, WHITE, "", border=PINK)), y=-300),
            caption(f"Set {set_number}: {topic(set_number)}", 50, INK, 540, 0, -300),
        ]))
        pts = [(ENTRY_X[0] - 50, ENTRY_Y), (ENTRY_X[1], ENTRY_Y)] + [star_xy(i) for i in range(n)] + \
              [(last_x + 300, LOW_Y)]
        ground = [rect(0, GROUND_Y, width, STAGE_H - GROUND_Y, GRASS),
                  rect(0, STAGE_H - 40, width, 40, "#3fa334")]
        for x in range(0, width - 300, 700):
            ground.append(rect(x + 120, GROUND_Y - 40, 320, 50, GRASS))
        deco = []
        for i in range(n + 1):
            x = FIRST_X + i * STEP - STEP / 2
            deco.append(tree(x, GROUND_Y + 40, 0.6) if i % 2 else flower(x, 690, RAINBOW[i % len(RAINBOW)]))
        start_sign = [placement(shape([rect(176, 560, 8, 90, "#8b5a2b")])),
                      placement(clip(1, children=label_box(140, 60, RED, "Start", size=32)), x=180, y=560)]
        finish = [placement(shape([rect(last_x + 300, 200, 10, 240, INK)] +
                                  [rect(last_x + 310 + 30 * c, 200 + 30 * r, 30, 30, INK if (r + c) % 2 else WHITE)
                                   for r in range(3) for c in range(4)])),
                  caption("Finish!", 44, INK, 220, last_x + 350, 470)]
        children = [sizing_box(0, 0, width, STAGE_H), placement(shape(ground)), *deco, road(pts), *start_sign,
                    *finish]
        for i in boards:
            x, _ = star_xy(i)
            b.symbol(f"Board_{i}", board_clip(entries[i]))
            children.append(placement(symbol=f"Board_{i}", name=f"alphabetMc_{i}", x=x, y=BOARD_Y))
        for i, e in enumerate(entries):
            x, y = star_xy(i)
            b.symbol(f"Star_{i}", star_clip(i, e))
            children.append(placement(symbol=f"Star_{i}", name=f"star_{i}", x=x, y=y))
        for i, x in enumerate(ENTRY_X):
            children.append(placement(clip(1, children=[sizing_box(-6, -6, 12, 12)]), name=f"entry_{i}",
                                      x=x, y=ENTRY_Y))
        b.symbol("Character", character(b, animal))
        children.append(placement(symbol="Character", name="character", x=ENTRY_X[0], y=ENTRY_Y))
        b.symbol("Path", clip(1, children=children))
        b.symbol("BackButton", button("< Back", 230, 110, ORANGE, size=50))
        b.symbol("Main", clip(1, children=[
            placement(symbol="Sky", name="clip"),
            placement(symbol="Path", name="path"),
            placement(symbol="BackButton", name="backButton"),
        ]))
        return b.document()

    return contract(n, boards), build
