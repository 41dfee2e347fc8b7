#!/usr/bin/env python3
"""Checks that the word voices of a generated data folder can be understood.

A speech recogniser (pocketsphinx with its US English model), limited to the
curriculum's own words by a grammar, listens to each word voice. The script
prints the share it hears as the word it is and every miss with what it heard
instead, and fails when the share is below --min (percent). A homophone of the
word (blue for blew) counts as heard: no ear can tell them apart.

    python3 demo/tools/check_voices.py --data build/Brimwick_Data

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


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", required=True, type=Path, help="the generated Brimwick_Data folder")
    ap.add_argument("--voices", type=Path, help="a folder of <word>.mp3 or .wav to check instead of the data's")
    ap.add_argument("--min", type=float, default=60.0, help="lowest acceptable share heard, in percent")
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
    return 0 if share >= args.min else 1


if __name__ == "__main__":
    sys.exit(main())
