#!/usr/bin/env python3
"""Checks that the word voices of a generated data folder can be understood.

A speech recogniser (pocketsphinx with its US English model), limited to the
curriculum's own words by a grammar, listens to each word voice. The script
prints the share it hears as the word it is and every miss with what it heard
instead, and fails when the share is below --min (percent). A homophone of the
word (blue for blew) counts as heard: no ear can tell them apart.

With --letters it also asks, for each letter sound and vowel team, whether the
recogniser hears the sound (/b/, the long a of "ai") or the letter's name ("bee",
the short a): a note to listen to, not a verdict; the recogniser is unsure of
isolated sounds.

    python3 demo/tools/check_voices.py --data build/Brimwick_Data [--letters]

Needs the packages pocketsphinx, pocketsphinx-en-us and sox (with MP3 support).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import pathkit  # noqa: E402

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
# The recogniser is tuned for a microphone: speech at a moderate level with quiet
# room noise before and after it. The voices are trimmed close and at full scale,
# and digital silence or a loud voice cost it about a tenth of the words.
LEAD_IN = "0.3"
LEVEL = "-10"
ROOM = "0.0003"

# Letter sound -> (the phones it should be, the phones of what it must not be).
SOUND_OR_NAME = {
    "a": ("AE", "EY"), "b": ("B AH", "B IY"), "c": ("K AH", "S IY"), "d": ("D AH", "D IY"), "e": ("EH", "IY"),
    "f": ("F", "EH F"), "g": ("G AH", "JH IY"), "h": ("HH AH", "EY CH"), "i": ("IH", "AY"), "j": ("JH AH", "JH EY"),
    "k": ("K AH", "K EY"), "l": ("L", "EH L"), "m": ("M", "EH M"), "n": ("N", "EH N"), "o": ("AA", "OW"),
    "p": ("P AH", "P IY"), "q": ("K W AH", "K Y UW"), "r": ("R AH", "AA R"), "s": ("S", "EH S"), "t": ("T AH", "T IY"),
    "u": ("AH", "Y UW"), "v": ("V", "V IY"), "w": ("W AH", "D AH B AH L Y UW"), "x": ("K S", "EH K S"),
    "y": ("Y AH", "W AY"), "z": ("Z", "Z IY"), "sh": ("SH", "EH S EY CH"), "ch": ("CH AH", "S IY EY CH"),
    "th": ("TH", "T IY EY CH"), "u_e": ("Y UW", "AH"),
    **{t: ("EY", "AE") for t in ("ai", "ay", "a_e")}, **{t: ("IY", "EH") for t in ("ee", "ea", "e_e")},
    **{t: ("AY", "IH") for t in ("ie", "igh", "i_e")}, **{t: ("OW", "AA") for t in ("oa", "ow", "oe", "o_e")},
    **{t: ("UW", "AH") for t in ("ue", "ew", "oo")},
}


def seconds(wav):
    return float(subprocess.run(["soxi", "-D", wav], check=True, capture_output=True, text=True).stdout)


def pronunciations(dict_path, words):
    """word -> set of phone strings, for the words asked for."""
    wanted = set(words)
    out = {}
    lines = []
    for line in dict_path.read_text(encoding="utf-8").splitlines():
        head, _, phones = line.partition(" ")
        word = head.split("(")[0]
        if word in wanted:
            out.setdefault(word, set()).add(phones.strip())
            lines.append(line)
    return out, lines


def sox(*args):
    # -R: the same noise and dither every run, so the figure repeats.
    subprocess.run(["sox", "-R", *args], check=True, capture_output=True)


def recognise(job):
    """What the recogniser hears in one voice, played into a quiet room."""
    src, stem, noise, gram, dic = job
    if not os.path.exists(src):
        return "(no voice file)"
    padded, wav = f"{stem}.pad.wav", f"{stem}.wav"
    sox(src, "-r", "16000", "-c", "1", "-b", "16", padded, "pad", LEAD_IN, LEAD_IN, "gain", "-n", LEVEL)
    sox("-m", padded, noise, wav, "trim", "0", str(seconds(padded)))
    r = subprocess.run(["pocketsphinx_continuous", "-hmm", str(MODEL / "en-us"), "-dict", dic, "-jsgf", gram,
                        "-infile", wav, "-logfn", os.devnull], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    return " ".join(r.stdout.split())


def letters_named(data_dir, tmp, noise, jobs):
    """The letter sounds the recogniser hears as the name rather than the sound."""
    gram = f"{tmp}/letters.gram"
    Path(gram).write_text("#JSGF V1.0;\ngrammar letters;\npublic <l> = sound | name;\n")
    work = []
    for letters, (sound, name) in SOUND_OR_NAME.items():
        dic = f"{tmp}/{letters}.dict"
        Path(dic).write_text(f"sound {sound}\nname {name}\n")
        src = data_dir / f"MusicFiles/AlphabetSounds/{letters}_Quorin.mp3"
        work.append((str(src), f"{tmp}/letter_{letters}", noise, gram, dic))
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        heard = list(pool.map(recognise, work))
    return [letters for letters, h in zip(SOUND_OR_NAME, heard) if h != "sound"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", required=True, type=Path, help="the generated Brimwick_Data folder")
    ap.add_argument("--voices", type=Path, help="a folder of <word>.mp3 or .wav to check instead of the data's")
    ap.add_argument("--min", type=float, default=60.0, help="lowest acceptable share heard, in percent")
    ap.add_argument("--letters", action="store_true", help="also ask whether each letter sound is the sound")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = ap.parse_args()

    for tool in ("pocketsphinx_continuous", "sox"):
        if shutil.which(tool) is None:
            print(f"check voices: {tool} is not installed", file=sys.stderr)
            return 2
    if not (MODEL / "en-us").is_dir():
        print(f"check voices: no recogniser model in {MODEL} (package pocketsphinx-en-us)", file=sys.stderr)
        return 2
    data = json.loads((args.data / "JSON/PathData.json").read_text(encoding="utf-8"))
    words = pathkit.words_of(data)
    voices = args.voices or args.data / "MusicFiles/Word Sounds"
    known, dict_lines = pronunciations(MODEL / "cmudict-en-us.dict", words)
    unknown = [w for w in words if w not in known]
    if unknown:
        # The grammar cannot name a word the recogniser has no pronunciation for.
        print(f"check voices: not in the recogniser's dictionary: {', '.join(unknown)}", file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix="bwcheck") as tmp:
        gram = f"{tmp}/words.gram"
        dic = f"{tmp}/words.dict"
        Path(gram).write_text("#JSGF V1.0;\ngrammar words;\npublic <word> = " + " | ".join(words) + ";\n")
        Path(dic).write_text("\n".join(dict_lines) + "\n")
        noise = f"{tmp}/room.wav"
        sox("-n", "-r", "16000", "-c", "1", "-b", "16", noise, "synth", "10", "pinknoise", "vol", ROOM)
        jobs = []
        for w in words:
            src = voices / f"{w}.mp3"
            if not src.exists() and args.voices:
                src = voices / f"{w}.wav"
            jobs.append((str(src), f"{tmp}/{w}", noise, gram, dic))
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            heard = list(pool.map(recognise, jobs))
        named = letters_named(args.data, tmp, noise, args.jobs) if args.letters else []

    misses = []
    for w, h in zip(words, heard):
        if h == w or (h in known and known[h] & known[w]):
            continue
        misses.append((w, h))
    share = 100.0 * (len(words) - len(misses)) / len(words)
    for w, h in misses:
        print(f"  miss: {w:<8} heard {h or '(nothing)'}")
    print(f"check voices: {len(words) - len(misses)} of {len(words)} word voices heard as their word "
          f"({share:.1f} %), {len(misses)} misses")
    if args.letters:
        print(f"check voices: {len(SOUND_OR_NAME) - len(named)} of {len(SOUND_OR_NAME)} letter sounds heard as the "
              f"sound rather than the letter's name" + (f"; listen to {', '.join(named)}" if named else ""))
    return 0 if share >= args.min else 1


if __name__ == "__main__":
    sys.exit(main())
