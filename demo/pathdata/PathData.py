"""The curriculum: JSON/PathData.json, 17 sets on one phonics road.

 1 short a    2 short i    3 short o    4 short u    5 short e
 6 sh ch th   7 ck ng wh qu   8 l-blends   9 r-blends   10 s-blends and end blends
11 a_e i_e   12 o_e u_e e_e   13 ai ay ee ea   14 oa ow ie igh y   15 oo oi oy aw ew ue
16 rhyming word families   17 sight words

Each set opens with letter-sound games on its sound and moves on to spelling,
correct spelling, rhymes and a sight word. Every word gets a word voice and every
letter pattern a letter voice by the generator; an instruction file named here
must be listed in sounds/voices-instructions.txt.
"""

from pathkit import (INS_BEGIN, INS_MISSING, INS_CORRECT, INS_RHYME, INS_SPELL, chain, correct,
                     curriculum, entry, missing, puzzle, rhyme, sight, spell, vowel)

MB = "Missing_BottlesAndFlowersAndPineapples"
MC = "Missing_CaterpillarAndEggs"
CRATE = "Missing_PushTheCrate"
FISH = "Missing_Fishing"
CUP = "Spell_CupcakeAndWoodlogAndDogbone"
CAR = "Spell_BearcarAndPanda"
ROCKET = "Spelling_Rocket"

# What each set practises, as the menus show it (the set-selection cards, the path screens).
TOPICS = ["short a", "short i", "short o", "short u", "short e", "sh ch th", "ck ng wh qu", "l-blends",
          "r-blends", "s-blends", "a_e i_e", "o_e u_e e_e", "ai ay ee ea", "oa ow ie igh", "oo oi oy aw",
          "rhymes", "sight words"]

# The first set's second game, exactly as the app's documents quote it.
SET1_SECOND = entry(MB, "Missing_FoxFlowers", ["cap", "cab", "cub"], "c", "begin", INS_BEGIN, "Bear_Transition")

# What the generator insists on: the road opens with the missing-letter drag games.
FIRST_ENTRIES = (MB, MB, MC)
QUOTED_SECOND = SET1_SECOND


def build():
    sets = [
        # 1: short a, with c, m, t
        [missing(MB, ["cat", "cap", "can"], "c", "begin", swf="Missing_Bottles"),
         SET1_SECOND,
         missing(MC, ["mat", "map", "man"], "m", "begin", swf="Missing_Caterpillar"),
         missing(MB, ["bat", "hat", "sat"], "t", "end", swf="Missing_Pineapples"),
         spell(CUP, ["cat", "map", "sat"], "a", swf="Spell_DogBone"),
         correct("CorrectSpelling_Panda", ["cat", "map", "bag"], "a"),
         rhyme("Rhyming_Cat", ["cat-hat", "map-cap", "pan-fan"], "_at ,_ap , _an"),
         sight("Sightword_AppleBasket", ["and"])],
        # 2: short i
        [missing(MB, ["pig", "pin", "sit"], "i", "middle", swf="Missing_Bottles"),
         missing(MC, ["big", "dig", "wig"], "g", "end", swf="Missing_Eggs"),
         missing(CRATE, ["fin", "fig", "fit"], "f", "begin"),
         missing(FISH, ["hip", "hit", "him"], "h", "begin"),
         spell(CAR, ["pig", "sit", "lid"], "i", swf="Spell_Bearcar"),
         correct("CorrectSpelling_FoxCatapult", ["pin", "win", "lip"], "i"),
         rhyme("Rhyming_DogBoat", ["pig-wig", "sit-hit", "pin-win"], "_ig ,_it , _in"),
         sight("Sightwords_WhackaMole", ["his"])],
        # 3: short o
        [missing(MB, ["hot", "pot", "dot"], "o", "middle", swf="Missing_FoxFlowers"),
         missing(MC, ["top", "mop", "hop"], "p", "end", swf="Missing_Caterpillar"),
         missing(FISH, ["box", "fox", "six"], "x", "end"),
         spell(ROCKET, ["dog", "pot", "sock"], "o"),
         correct("CorrectSpelling_Plane", ["frog", "pond", "log"], "o"),
         rhyme("Rhyming_Monkeystones", ["dog-log", "hot-pot", "top-mop"], "_og ,_ot , _op"),
         rhyme("Optional_MemoryGame", ["dog-frog", "pot-dot", "hop-top"], "_og ,_ot , _op"),
         sight("Sightword_TreasureBox", ["you"])],
        # 4: short u
        [missing(MB, ["bus", "cup", "sun"], "u", "middle", swf="Missing_Pineapples"),
         missing(CRATE, ["bug", "rug", "mug"], "g", "end"),
         missing(MC, ["nut", "nest", "net"], "n", "begin", swf="Missing_Eggs"),
         spell(CUP, ["cup", "duck", "bun"], "u", swf="Spell_Cupcake"),
         correct("CorrectSpelling_CatMotorboat", ["sun", "bus", "drum"], "u"),
         rhyme("Rhyming_Bubbles", ["bug-rug", "sun-run", "cup-pup"], "_ug ,_un , _up"),
         puzzle("wordSearch", ["sun", "bus", "cup", "mud"], "u"),
         correct("Sightwords_FoxJump", ["was", "put", "the"], "w", type_="sight")],
        # 5: short e
        [missing(MB, ["bed", "red", "ten"], "e", "middle", swf="Missing_Bottles"),
         missing(FISH, ["hen", "pen", "ten"], "e", "middle"),
         missing(MC, ["jet", "jam", "jug"], "j", "begin", swf="Missing_Caterpillar"),
         chain([CRATE, FISH], ["web", "wet", "wed"], "w", "begin", INS_MISSING),
         spell(CAR, ["bed", "web", "nest"], "e", swf="Spell_panda"),
         correct("CorrectSpelling_BearJump", ["leg", "tent", "desk"], "e"),
         rhyme("Rhyming_BearUnderwater", ["bed-red", "pet-net", "hen-ten"], "_ed ,_et , _en"),
         puzzle("Optional_wordConnect", ["pen", "leg", "nest"], "e"),
         sight("Sightword_AppleBasket", ["said"])],
        # 6: sh, ch, th
        [missing(MB, ["ship", "shop", "shed"], "sh", "begin", swf="Missing_FoxFlowers"),
         missing(MC, ["fish", "dish", "wish"], "sh", "end", swf="Missing_Eggs"),
         missing(CRATE, ["chip", "chin", "chop"], "ch", "begin"),
         missing(FISH, ["thin", "thud", "them"], "th", "begin"),
         spell(ROCKET, ["shell", "chick", "bath"], "sh"),
         correct("CorrectSpelling_FoxCatapult", ["fish", "chin", "moth"], "ch"),
         rhyme("Rhyming_Cat", ["ship-chip", "dash-cash", "moth-cloth"], "_ip ,_ash , _oth"),
         sight("Sightwords_WhackaMole", ["they"])],
        # 7: ck, ng, wh, qu
        [missing(MB, ["duck", "sock", "back"], "ck", "end", swf="Missing_Pineapples"),
         missing(MC, ["ring", "king", "sing"], "ng", "end", swf="Missing_Caterpillar"),
         missing(CRATE, ["whip", "when", "whim"], "wh", "begin"),
         missing(FISH, ["quit", "quiz", "quack"], "qu", "begin"),
         spell(CUP, ["duck", "ring", "quiz"], "ck", swf="Spell_Woodlog"),
         correct("CorrectSpelling_Panda", ["sock", "king", "whip"], "ng"),
         rhyme("Rhyming_DogBoat", ["duck-truck", "sing-king", "sock-rock"], "_uck ,_ing , _ock"),
         puzzle("wordSearch", ["duck", "ring", "whip", "sock"], "ck"),
         sight("Sightword_TreasureBox", ["what"])],
        # 8: l-blends
        [missing(MB, ["flag", "flip", "flat"], "fl", "begin", swf="Missing_Bottles"),
         missing(MC, ["clap", "clip", "clock"], "cl", "begin", swf="Missing_Eggs"),
         missing(CRATE, ["plum", "plan", "plot"], "pl", "begin"),
         missing(FISH, ["sled", "slip", "slug"], "sl", "begin"),
         chain([CAR, ROCKET], ["black", "block", "blimp"], "bl", "spell", INS_SPELL),
         correct("CorrectSpelling_Plane", ["glass", "plant", "cloud"], "gl"),
         rhyme("Rhyming_Monkeystones", ["clap-flap", "clock-block", "slip-flip"], "_ap ,_ock , _ip"),
         sight("Sightword_AppleBasket", ["come"])],
        # 9: r-blends
        [missing(MB, ["frog", "from", "fret"], "fr", "begin", swf="Missing_FoxFlowers"),
         missing(MC, ["drum", "drip", "dress"], "dr", "begin", swf="Missing_Caterpillar"),
         missing(CRATE, ["crab", "crib", "crop"], "cr", "begin"),
         missing(FISH, ["grin", "grab", "grass"], "gr", "begin"),
         spell(CUP, ["brick", "trap", "grin"], "br", swf="Spell_DogBone"),
         correct("CorrectSpelling_CatMotorboat", ["train", "truck", "brush"], "tr"),
         rhyme("Rhyming_Bubbles", ["trip-drip", "crab-grab", "brick-trick"], "_ip ,_ab , _ick"),
         correct("Sightwords_FoxJump", ["some", "were", "from"], "s", type_="sight")],
        # 10: s-blends and end blends
        [missing(MB, ["stop", "step", "stamp"], "st", "begin", swf="Missing_Pineapples"),
         missing(MC, ["hand", "sand", "band"], "nd", "end", swf="Missing_Eggs"),
         missing(CRATE, ["spin", "spot", "spit"], "sp", "begin"),
         missing(FISH, ["lamp", "jump", "camp"], "mp", "end"),
         missing(MB, ["nest", "best", "fast"], "st", "end", swf="Missing_Bottles"),
         spell(CAR, ["snack", "swim", "skunk"], "sn", swf="Spell_Bearcar"),
         correct("CorrectSpelling_BearJump", ["stamp", "skunk", "spend"], "sk"),
         rhyme("Rhyming_BearUnderwater", ["hand-sand", "lamp-camp", "nest-vest"], "_and ,_amp , _est"),
         sight("Sightwords_WhackaMole", ["have"])],
        # 11: a_e, i_e
        [missing(MB, ["cake", "bike", "note"], "e", "end", swf="Missing_FoxFlowers"),
         vowel("DancingMonster_add", ["cake", "game", "gate", "lake"], "a_e"),
         vowel("CatapultFun_add", ["bike", "kite", "five", "line"], "i_e"),
         missing(MC, ["time", "tide", "tile"], "t", "begin", swf="Missing_Caterpillar"),
         spell(ROCKET, ["cake", "bike", "lime"], "a_e"),
         correct("CorrectSpelling_FoxCatapult", ["plane", "smile", "grape"], "a_e"),
         rhyme("Rhyming_Cat", ["cake-lake", "bike-hike", "game-name"], "_ake ,_ike , _ame"),
         sight("Sightword_TreasureBox", ["there"])],
        # 12: o_e, u_e, e_e
        [missing(MB, ["hope", "home", "hole"], "h", "begin", swf="Missing_Pineapples"),
         vowel("DancingMonster_add", ["rope", "bone", "home", "nose"], "o_e"),
         vowel("CatapultFun_add", ["cube", "tube", "mule", "cute"], "u_e"),
         vowel("DancingMonster_add", ["these", "theme", "scene"], "e_e"),
         spell(CUP, ["bone", "cube", "rose"], "o_e", swf="Spell_Cupcake"),
         correct("CorrectSpelling_Panda", ["stone", "flute", "globe"], "o_e"),
         rhyme("Optional_MemoryGame", ["bone-cone", "cube-tube", "rose-nose"], "_one ,_ube , _ose"),
         correct("Sightwords_FoxJump", ["where", "once", "done"], "w", type_="sight")],
        # 13: ai, ay, ee, ea
        [missing(MB, ["rain", "tail", "paint"], "ai", "middle", swf="Missing_Bottles"),
         missing(MC, ["play", "day", "tray"], "ay", "end", swf="Missing_Eggs"),
         vowel("DancingMonster_add", ["rain", "train", "snail", "chain"], "ai"),
         vowel("CatapultFun_add", ["tree", "feet", "sheep", "queen", "green"], "ee"),
         missing(FISH, ["seat", "beak", "leaf"], "ea", "middle"),
         missing(CRATE, ["feet", "seed", "jeep"], "ee", "middle"),
         spell(CAR, ["train", "sheep", "peach"], "ai", swf="Spell_panda"),
         correct("CorrectSpelling_Plane", ["snail", "queen", "beach"], "ea"),
         rhyme("Rhyming_DogBoat", ["rain-train", "day-play", "tree-bee"], "_ain ,_ay , _ee"),
         sight("Sightwords_WhackaMole", ["could"])],
        # 14: oa, ow, ie, igh, y
        [missing(MB, ["boat", "coat", "goat"], "oa", "middle", swf="Missing_FoxFlowers"),
         missing(MC, ["snow", "bow", "grow"], "ow", "end", swf="Missing_Caterpillar"),
         vowel("DancingMonster_add", ["boat", "road", "soap", "toad"], "oa"),
         vowel("CatapultFun_add", ["light", "night", "right", "high"], "igh"),
         vowel("DancingMonster_add", ["pie", "tie", "lie", "cried"], "ie"),
         vowel("CatapultFun_add", ["fly", "sky", "cry", "my"], "y"),
         missing(FISH, ["tie", "pie", "lie"], "ie", "end"),
         chain(["CorrectSpelling_BearJump", "CorrectSpelling_Panda", "CorrectSpelling_Plane"],
               ["light", "boat", "snow"], "igh", "correct_spell", INS_CORRECT),
         rhyme("Rhyming_Monkeystones", ["boat-coat", "night-light", "snow-grow"], "_oat ,_ight , _ow"),
         sight("Sightword_AppleBasket", ["your"])],
        # 15: oo, oi, oy, aw, ew, ue
        [missing(MB, ["moon", "food", "pool"], "oo", "middle", swf="Missing_Pineapples"),
         missing(MC, ["boy", "toy", "joy"], "oy", "end", swf="Missing_Eggs"),
         missing(CRATE, ["coin", "soil", "boil"], "oi", "middle"),
         vowel("DancingMonster_add", ["moon", "spoon", "zoo", "boot"], "oo"),
         vowel("CatapultFun_add", ["coin", "oil", "soil", "point"], "oi"),
         vowel("DancingMonster_add", ["saw", "claw", "paw", "straw"], "aw"),
         vowel("CatapultFun_add", ["new", "grew", "chew", "blew"], "ew"),
         vowel("DancingMonster_add", ["blue", "glue", "clue", "true"], "ue"),
         spell(ROCKET, ["moon", "coin", "claw"], "oo"),
         rhyme("Rhyming_BearUnderwater", ["moon-spoon", "boy-toy", "saw-paw"], "_oon ,_oy , _aw"),
         puzzle("wordSearch", ["moon", "coin", "toy", "saw"], "oo")],
        # 16: rhyming word families
        [rhyme("Rhyming_Cat", ["cat-bat-hat", "dog-log", "sun-fun-run"], "_at ,_og , _un"),
         rhyme("Rhyming_DogBoat", ["bell-shell", "king-ring", "cake-snake"], "_ell ,_ing , _ake"),
         rhyme("Rhyming_Monkeystones", ["star-car", "fish-dish", "bee-tree"], "_ar ,_ish , _ee"),
         rhyme("Rhyming_Bubbles", ["goat-boat", "pig-wig", "mouse-house"], "_oat ,_ig , _ouse"),
         rhyme("Rhyming_BearUnderwater", ["bug-mug", "hen-pen", "night-light"], "_ug ,_en , _ight"),
         rhyme("Optional_MemoryGame", ["cat-hat", "sun-bun", "king-wing"], "_at ,_un , _ing"),
         chain(["Rhyming_Cat", "Rhyming_Bubbles"], ["frog-log", "cake-lake", "moon-spoon"], "_og ,_ake , _oon",
               "rhyming_words", INS_RHYME),
         puzzle("Optional_wordConnect", ["star", "fish", "bell"], "ar")],
        # 17: sight words
        [sight("Sightword_AppleBasket", ["they"]),
         sight("Sightword_TreasureBox", ["said"]),
         sight("Sightwords_WhackaMole", ["were"]),
         correct("Sightwords_FoxJump", ["what", "there", "come"], "w", type_="sight"),
         puzzle("wordSearch", ["the", "and", "was", "you"], "t", type_="sight"),
         puzzle("Optional_wordConnect", ["said", "they", "have"], "s", type_="sight"),
         sight("Sightword_AppleBasket", ["where"]),
         sight("Sightword_TreasureBox", ["could"]),
         correct("CorrectSpelling_CatMotorboat", ["said", "were", "have"], "s", type_="sight")],
    ]
    return curriculum(sets)
