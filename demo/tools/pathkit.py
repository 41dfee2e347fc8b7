"""Helpers for the curriculum source (demo/pathdata/PathData.py) and the rules that
JSON/PathData.json must keep for the app's games to work.

Every helper returns one path entry with all eight keys in the file's order. The
"Type", "SWFName" and "Instruction Sound" follow from the game unless given.
"""

from __future__ import annotations

import itertools
import re

TRANSITIONS = ["Fox_Transition", "Cat_Transition", "Bear_Transition", "Monkey_Transition", "Dog_Transition"]
BUNDLE_EXT = ".bwb"
SETS = 17

GAMES = [
    "Missing_BottlesAndFlowersAndPineapples", "Optional_MemoryGame", "Spell_CupcakeAndWoodlogAndDogbone",
    "Spell_BearcarAndPanda", "Missing_PushTheCrate", "Sightwords_WhackaMole", "CorrectSpelling_BearJump",
    "wordSearch", "Optional_wordConnect", "CatapultFun_add", "DancingMonster_add", "CorrectSpelling_Plane",
    "Sightwords_FoxJump", "Rhyming_Bubbles", "Missing_CaterpillarAndEggs", "Rhyming_Monkeystones",
    "CorrectSpelling_FoxCatapult", "Spelling_Rocket", "Missing_Fishing", "Rhyming_DogBoat", "Rhyming_Cat",
    "Rhyming_BearUnderwater", "Sightword_AppleBasket", "CorrectSpelling_Panda", "CorrectSpelling_CatMotorboat",
    "Sightword_TreasureBox",
]

# The bundles each game class can play; the first is the default "SWFName".
BUNDLES = {
    "Missing_BottlesAndFlowersAndPineapples": ["Missing_Bottles", "Missing_FoxFlowers", "Missing_Pineapples"],
    "Missing_CaterpillarAndEggs": ["Missing_Caterpillar", "Missing_Eggs"],
    "Spell_BearcarAndPanda": ["Spell_Bearcar", "Spell_panda"],
    "Spell_CupcakeAndWoodlogAndDogbone": ["Spell_Cupcake", "Spell_Woodlog", "Spell_DogBone"],
}

# Spoken instructions: file name -> what the instruction voice says. The sound list
# voices-instructions.txt must name every file used here.
INS_BEGIN = "Drag the letter you hear at the beginning of word.mp3"
INS_MIDDLE = "Drag the letter you hear in the middle of word.mp3"
INS_END = "Drag the letter you hear at the end of word.mp3"
INS_CRATE = "Tap the ball with the missing letter.mp3"
INS_FISH = "Catch the fish with the missing letter.mp3"
INS_MISSING = "Find the missing letter.mp3"
INS_SPELL = "Spell the word you hear.mp3"
INS_ROCKET = "Fly the rocket to the letters of the word.mp3"
INS_CORRECT = "Tap the correct spelling of the word.mp3"
INS_RHYME = "Tap the words that rhyme with the word you hear.mp3"
INS_MEMORY = "Find the pairs of rhyming words.mp3"
INS_BASKET = "Drag the fruit with the word you hear into the basket.mp3"
INS_CHEST = "Sort the gems into the chest with the same word.mp3"
INS_WHACK = "Tap the bear that shows the word you hear.mp3"
INS_SEARCH = "Find the hidden words in the puzzle.mp3"
INS_CONNECT = "Connect the letters to spell the word you hear.mp3"
INS_VOWEL = "Tap the letters that make the missing sound.mp3"

PLACE_INS = {"begin": INS_BEGIN, "middle": INS_MIDDLE, "end": INS_END}
MISSING_DRAG = ("Missing_BottlesAndFlowersAndPineapples", "Missing_CaterpillarAndEggs")
MISSING = MISSING_DRAG + ("Missing_PushTheCrate", "Missing_Fishing")
SPELL = ("Spell_CupcakeAndWoodlogAndDogbone", "Spell_BearcarAndPanda", "Spelling_Rocket")
CORRECT = ("CorrectSpelling_Panda", "CorrectSpelling_FoxCatapult", "CorrectSpelling_Plane", "Sightwords_FoxJump",
           "CorrectSpelling_BearJump", "CorrectSpelling_CatMotorboat")
# Word targets p0.. of every rhyming game's bundle (demo/bundles/GameSWFs/Set_1/_rhyme.py).
RHYME_TARGETS = 4
RHYME = ("Rhyming_Cat", "Rhyming_DogBoat", "Rhyming_Monkeystones", "Rhyming_Bubbles", "Rhyming_BearUnderwater")
SIGHT_SORT = ("Sightword_AppleBasket", "Sightword_TreasureBox", "Sightwords_WhackaMole")
VOWEL = ("DancingMonster_add", "CatapultFun_add")
# Decoys the sight-word sorting games show beside the practised word.
SIGHT_DECOYS = {"Sightword_AppleBasket": ["look", "can", "me", "the", "see"],
                "Sightword_TreasureBox": ["up", "can", "me", "the", "see"]}
# Same-sound spellings the vowel-team games offer as choices.
VOWEL_GROUPS = [["ea", "ai", "ay"], ["ie", "igh", "y"], ["o", "ow", "oa", "oe"], ["e", "ee", "ea", "y"],
                ["ue", "ew", "ea"], ["oi", "oy", "aw", "ow", "oo", "ea"], ["u_e", "i_e", "a_e", "e_e", "o_e"]]
# Distractors of a letter-group target in the missing-letter games.
LETTER_PAIRS = ["".join(p) for p in zip("acegikmoqsuwy", "bdfhjlnprtvxz")]


def entry(game, swf, words, alphabet, type_, instruction, transition=None):
    return {"GameName": game, "SWFName": swf if swf.endswith(BUNDLE_EXT) else swf + BUNDLE_EXT,
            "Words": list(words), "Alphabet": alphabet, "Transition": transition, "Transition Sound": "",
            "Instruction Sound": instruction, "Type": type_}


def _swf(game, swf):
    return swf or BUNDLES.get(game, [game])[0]


def missing(game, words, letter, place, swf=None, tr=None, ins=None):
    if ins is None:
        ins = PLACE_INS[place] if game in MISSING_DRAG else {"Missing_PushTheCrate": INS_CRATE,
                                                              "Missing_Fishing": INS_FISH}[game]
    return entry(game, _swf(game, swf), words, letter, place, ins, tr)


def spell(game, words, letter, swf=None, tr=None):
    return entry(game, _swf(game, swf), words, letter, "spell", INS_ROCKET if game == "Spelling_Rocket" else INS_SPELL, tr)


def correct(game, words, letter, tr=None, type_="correct_spell"):
    return entry(game, _swf(game, None), words, letter, type_, INS_CORRECT, tr)


def rhyme(game, groups, endings, tr=None):
    ins = INS_MEMORY if game == "Optional_MemoryGame" else INS_RHYME
    return entry(game, _swf(game, None), groups, endings, "rhyming_words", ins, tr)


def sight(game, words, tr=None):
    ins = {"Sightword_AppleBasket": INS_BASKET, "Sightword_TreasureBox": INS_CHEST,
           "Sightwords_WhackaMole": INS_WHACK}.get(game, INS_CORRECT)
    return entry(game, _swf(game, None), words, words[0][0], "sight", ins, tr)


def vowel(game, words, grapheme, tr=None):
    return entry(game, _swf(game, None), words, grapheme, "middle", INS_VOWEL, tr)


def puzzle(game, words, letter, type_="spell", tr=None):
    return entry(game, _swf(game, None), words, letter, type_, INS_SEARCH if game == "wordSearch" else INS_CONNECT, tr)


def chain(games, words, letter, type_, ins, tr=None):
    """A chain of games on one entry; the app plays the last name first and loads it
    by its own name, so that is the entry's "SWFName"."""
    return entry(",".join(games), games[-1], words, letter, type_, ins, tr)


def curriculum(sets):
    """{"Set_1": [...], ...} from a list of sets; entries without a transition get
    the five character transitions in turn."""
    turn = itertools.cycle(TRANSITIONS)
    out = {}
    for i, entries in enumerate(sets, 1):
        for e in entries:
            if e["Transition"] is None:
                e["Transition"] = next(turn)
        out[f"Set_{i}"] = entries
    return out


# ---------------------------------------------------------------- rules

def letter_cells(target, word, place):
    """The letter cells the missing-letter games cut a word into."""
    if not target:
        return []
    if len(target) == 1:
        return list(word)
    n = len(target)
    if place == "begin":
        return [target] + list(word[n:])
    if place == "end":
        return list(word[:len(word) - n]) + [target]
    if place == "middle":
        i = word.find(target)
        if i < 0:
            return list(word)
        return list(word[:i]) + [target] + list(word[i + n:])
    return []


def rotations(word):
    out, w = [], word
    for _ in range(len(word)):
        w = w[1:] + w[0]
        out.append(w)
    return out


def _target_at_place(cells, target, place):
    if place == "begin":
        return bool(cells) and cells[0] == target
    if place == "end":
        return bool(cells) and cells[-1] == target
    return target in cells


def _has_grapheme(word, g):
    if "_" in g:
        a, _, b = g.partition("_")
        return re.search(re.escape(a) + "." + re.escape(b), word) is not None
    return g in word


def check_entry(e, where):
    """Problems of one entry, as lines."""
    errs = []
    keys = ["GameName", "SWFName", "Words", "Alphabet", "Transition", "Transition Sound", "Instruction Sound", "Type"]
    if list(e) != keys:
        return [f"{where}: keys must be {keys}, are {list(e)}"]
    for k in keys:
        want = list if k == "Words" else str
        if not isinstance(e[k], want):
            errs.append(f"{where}: {k!r} must be a {'list' if want is list else 'string'}")
    if errs:
        return errs
    games = e["GameName"].split(",")
    for g in games:
        if g not in GAMES:
            errs.append(f"{where}: {g!r} is not one of the {len(GAMES)} game names")
    if not e["SWFName"].endswith(BUNDLE_EXT):
        errs.append(f"{where}: SWFName must carry the bundle extension {BUNDLE_EXT}")
    if len(games) == 1 and games[0] in BUNDLES and e["SWFName"][:-len(BUNDLE_EXT)] not in BUNDLES[games[0]]:
        errs.append(f"{where}: {games[0]} plays {BUNDLES[games[0]]}, not {e['SWFName']!r}")
    if e["Transition"] not in TRANSITIONS:
        errs.append(f"{where}: Transition {e['Transition']!r} is not one of {TRANSITIONS}")
    if e["Transition Sound"] != "":
        errs.append(f"{where}: Transition Sound must be empty")
    if not e["Instruction Sound"].endswith(".mp3"):
        errs.append(f"{where}: Instruction Sound must be an .mp3 file name")
    t, words = e["Type"], e["Words"]
    if t not in ("begin", "middle", "end", "spell", "correct_spell", "rhyming_words", "sight"):
        errs.append(f"{where}: unknown Type {t!r}")
    if not words:
        errs.append(f"{where}: Words is empty")
    flat = [w for item in words for w in item.split("-")] if t == "rhyming_words" else list(words)
    for w in flat:
        if not re.fullmatch(r"[a-z]+", w):
            errs.append(f"{where}: word {w!r} must be lower-case letters")
    if errs:
        return errs
    for g in games:
        errs += _check_game(g, e, where)
    return errs


def _check_game(g, e, where):
    errs = []
    t, words, alpha = e["Type"], e["Words"], e["Alphabet"]

    def need(cond, msg):
        if not cond:
            errs.append(f"{where}: {g}: {msg}")

    if g in MISSING:
        need(t in ("begin", "middle", "end"), f"Type must be begin, middle or end, not {t!r}")
        need(re.fullmatch(r"[a-z]+", alpha) is not None, f"Alphabet {alpha!r} must be a letter or letter group")
        for w in words:
            cells = letter_cells(alpha, w, t)
            if g == "Missing_CaterpillarAndEggs":
                ok = alpha in cells or _target_at_place(cells, alpha, t)
            elif g == "Missing_PushTheCrate":
                ok = len(cells) == 3 and cells[{"begin": 0, "middle": 1, "end": 2}.get(t, 0)] == alpha
                need(len(cells) == 3, f"{w!r} must have exactly three cells, has {cells}")
            else:
                ok = _target_at_place(cells, alpha, t)
            # The games cut a group off a word's start or end without looking at it.
            spelled = {"begin": w.startswith(alpha), "end": w.endswith(alpha)}.get(t, alpha in w)
            need(ok and spelled, f"{alpha!r} does not stand at the {t} of {w!r} (cells {cells})")
        if g == "Missing_Fishing":
            need(len(words) >= 3, "needs at least three words")
            need(len(alpha) <= 2, "the target is one letter or two")
    elif g in SPELL:
        need(t == "spell", "Type must be spell")
        limit = {"Spell_CupcakeAndWoodlogAndDogbone": 5, "Spell_BearcarAndPanda": 8, "Spelling_Rocket": 6}[g]
        need(all(2 <= len(w) <= limit for w in words), f"words must have 2 to {limit} letters")
        if g == "Spelling_Rocket":
            need(len(words) >= 3, "needs at least three words")
    elif g in CORRECT:
        need(t in ("correct_spell", "sight"), "Type must be correct_spell (or sight for sight words)")
        need(len(words) >= 3, "needs at least three words")
        for w in words:
            need(len(w) >= 3 and len(set(rotations(w))) == len(w),
                 f"{w!r} must have at least three letters and as many different rotations")
    elif g in RHYME or g == "Optional_MemoryGame":
        need(t == "rhyming_words", "Type must be rhyming_words")
        groups = [x.split("-") for x in words]
        need(all(len(gr) >= 2 for gr in groups), "every group needs two or more rhyming words")
        need(alpha.count(",") == len(words) - 1, "Alphabet lists one ending per group, joined by commas")
        if g == "Optional_MemoryGame":
            flat = [w for gr in groups for w in gr]
            need(len(groups) == 3 and all(len(gr) == 2 for gr in groups) and len(set(flat)) == 6,
                 "needs exactly three pairs of six different words")
        else:
            need(len(groups) >= 3, "needs at least three rhyme groups")
            # The game shuffles the groups, so any of them may be asked; a word of the asked group is
            # never dealt as a wrong one.
            biggest = max(len(gr) for gr in groups)
            fewest_wrong = min(len({w for other in groups if other is not gr for w in other} - set(gr))
                               for gr in groups)
            need(biggest - 1 <= fewest_wrong, "a round would have more right words than wrong ones to show")
            need(biggest - 1 <= RHYME_TARGETS, f"a round would have more right words than the {RHYME_TARGETS} targets")
            need(fewest_wrong >= RHYME_TARGETS, f"a round would have fewer wrong words than the {RHYME_TARGETS} targets")
    elif g in SIGHT_SORT:
        need(t == "sight", "Type must be sight")
        need(len(words) >= 1, "needs a word")
        if g == "Sightwords_WhackaMole" and words:
            need(len(words[0]) >= 2, f"{words[0]!r} needs two letters or more for its wrong spellings")
    elif g in VOWEL:
        need(re.fullmatch(r"[a-z]{1,3}|[a-z]_[a-z]", alpha) is not None,
             f"the grapheme {alpha!r} must be 1 to 3 letters or a split team such as a_e")
        for w in words:
            need(2 <= len(w) <= 8, f"{w!r} must have 2 to 8 letters")
            need(_has_grapheme(w, alpha), f"{w!r} does not contain {alpha!r}")
        if g == "CatapultFun_add":
            need(len(words) <= 8, "plays at most eight words")
    elif g == "wordSearch":
        need(len(set(words)) == len(words), "words must be different")
        longest = max(map(len, words))
        side = 5 if longest <= 3 else 6 if longest <= 5 else 8 if longest <= 8 else longest + 1
        need(len(words) <= min(6, side), "at most six words, and no more than the grid side")
        need(longest <= 14, "words of 14 letters at most")
    elif g == "Optional_wordConnect":
        need(len(words) >= 3, "needs at least three words")
        need(all(len(w) <= 6 for w in words[:3]), "the three words played have 6 letters at most (the slots)")
    return errs


def check(data, first_entries=(), quoted=None):
    """Problems of the whole file, including the curriculum's own promises."""
    errs = []
    if not isinstance(data, dict):
        return ["PathData: must be an object"]
    want = [f"Set_{i}" for i in range(1, SETS + 1)]
    if sorted(data, key=lambda k: int(k[4:]) if k[4:].isdigit() else 0) != want:
        errs.append(f"PathData: keys must be {want[0]} .. {want[-1]}")
    used_games, used_types, chains = set(), set(), 0
    for key_, entries in data.items():
        if not isinstance(entries, list) or not 6 <= len(entries) <= 12:
            errs.append(f"{key_}: needs 6 to 12 entries")
            continue
        for i, e in enumerate(entries):
            errs += check_entry(e, f"{key_}[{i}]")
            if isinstance(e, dict) and isinstance(e.get("GameName"), str):
                names = e["GameName"].split(",")
                used_games.update(names)
                chains += len(names) > 1
                used_types.add(e.get("Type"))
    missing_games = [g for g in GAMES if g not in used_games]
    if missing_games:
        errs.append(f"PathData: games never used: {missing_games}")
    if chains < 2:
        errs.append("PathData: needs at least two chains of games")
    missing_types = {"begin", "middle", "end", "spell", "correct_spell", "rhyming_words", "sight"} - used_types
    if missing_types:
        errs.append(f"PathData: Types never used: {sorted(missing_types)}")
    s1 = data.get("Set_1", [])
    for i, g in enumerate(first_entries):
        if len(s1) <= i or s1[i]["GameName"] != g:
            errs.append(f"Set_1[{i}] must be a {g} game")
    if quoted is not None and (len(s1) < 2 or s1[1] != quoted):
        errs.append(f"Set_1[1] must be exactly {quoted}")
    return errs


def words_of(data):
    """Every word the games can voice: the entries' words (rhyme groups split) and
    the sight-word games' built-in decoys."""
    out = set()
    for entries in data.values():
        for e in entries:
            for item in e["Words"]:
                out.update(w.lower() for w in (item.split("-") if e["Type"] == "rhyming_words" else [item]))
            for g in e["GameName"].split(","):
                out.update(SIGHT_DECOYS.get(g, []))
    return sorted(out)


def letter_targets(data):
    """Every letter pattern a letter-sound game practises (rhyme endings excluded)."""
    out = set()
    for entries in data.values():
        for e in entries:
            if e["Type"] != "rhyming_words":
                out.add(e["Alphabet"].lower())
    return sorted(out)


def bundles_needed(data):
    """Data-folder paths of every game bundle the entries make the app load."""
    out = set()
    for key_, entries in data.items():
        for e in entries:
            names = e["GameName"].split(",")
            if len(names) == 1:
                out.add("Brimwick_Data/GameSWFs/Set_1/" + e["SWFName"])
            else:
                out.add(f"Brimwick_Data/GameSWFs/Set_1/{names[-1]}{BUNDLE_EXT}")
                out.update(f"Brimwick_Data/GameSWFs/{key_}/{n}{BUNDLE_EXT}" for n in names[:-1])
    return sorted(out)
