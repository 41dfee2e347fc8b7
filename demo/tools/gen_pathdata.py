#!/usr/bin/env python3
"""Writes Brimwick_Data/JSON/PathData.json from demo/pathdata/PathData.py.

The source's build() returns the sets; the generator checks every entry against
what the app's games need (pathkit.check) and that every instruction and letter
voice the entries name is in the sound lists, then writes:
  - the JSON file (only when it changes);
  - a derived sound list with a word voice for every word of the curriculum,
    read by gen_sounds.py beside demo/sounds/ (words listed there win);
  - the list of game bundles the entries make the app load (for list_files.py).
"""

import argparse
import importlib.util
import json
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
# Keep the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import manifest  # noqa: E402
import pathkit  # noqa: E402
import soundlists  # noqa: E402

OUT = "Brimwick_Data/JSON/PathData.json"
WORD_LIST = "voices-words.txt"


def write_if_changed(path, content):
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == content:
        return False
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_text(content, encoding="utf-8")
    tmp.replace(path)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--src", required=True, type=Path, help="demo/pathdata/PathData.py")
    ap.add_argument("--sounds", required=True, type=Path, help="demo/sounds")
    ap.add_argument("--install", required=True, type=Path)
    ap.add_argument("--derived-list", required=True, type=Path)
    ap.add_argument("--bundles-needed", required=True, type=Path)
    ap.add_argument("--manifest", required=True, type=Path)
    ap.add_argument("--stamp", type=Path)
    ap.add_argument("--sources-digest", help="ignored; changes when source files come or go")
    args = ap.parse_args()

    spec = importlib.util.spec_from_file_location("pathdata_source", args.src)
    module = importlib.util.module_from_spec(spec)
    try:
        spec.loader.exec_module(module)
        data = module.build()
    except Exception as e:
        print(f"PathData: cannot build {args.src.name}: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    errors = pathkit.check(data, getattr(module, "FIRST_ENTRIES", ()), getattr(module, "QUOTED_SECOND", None))

    try:
        listed = {e.out for e in soundlists.collect(soundlists.list_files(args.sounds))}
    except soundlists.ListError as e:
        errors.append(f"sound lists: {e}")
        listed = set()
    music = soundlists.MUSIC
    if not errors:
        for ins in sorted({e["Instruction Sound"] for s in data.values() for e in s}):
            if f"{music}/Instruction Sounds/{ins}" not in listed:
                errors.append(f"instruction voice {ins!r} is not in sounds/voices-instructions.txt")
        for target in pathkit.letter_targets(data):
            if f"{music}/AlphabetSounds/{target}_Quorin.mp3" not in listed:
                errors.append(f"letter voice '{target}_Quorin.mp3' (a target of the curriculum) is not in "
                              f"sounds/voices-alphabet.txt; add a line such as '{target}_Quorin.mp3 | [[...]]'")
    if errors:
        print("PathData is invalid:\n  " + "\n  ".join(errors), file=sys.stderr)
        return 1

    text = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    json.loads(text)
    changed = write_if_changed(args.install / OUT, text)
    manifest.replace(args.manifest, args.install, [OUT])

    # The derived word list speaks with the directives that open voices-words.txt.
    header = []
    for ln in (args.sounds / WORD_LIST).read_text(encoding="utf-8").splitlines():
        s = ln.strip()
        if s.startswith("@"):
            header.append(s)
        elif s and not s.startswith("#"):
            break
    words = pathkit.words_of(data)
    lines = ["# Derived from the curriculum by gen_pathdata.py; do not edit.", *header, "@fallback"]
    lines += [f"{w}.mp3" for w in words]
    write_if_changed(args.derived_list, "\n".join(lines) + "\n")
    write_if_changed(args.bundles_needed, "".join(p + "\n" for p in pathkit.bundles_needed(data)))

    entries = sum(len(s) for s in data.values())
    print(f"PathData: {len(data)} sets, {entries} entries, {len(words)} words"
          + (", written" if changed else ", unchanged"))
    manifest.write_stamp(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
