#!/usr/bin/env python3
"""Makes every MP3 of the data folder from the sound name lists (see soundlists.py).

Voices are spoken by espeak-ng, sounds and music made by sox (recipes.py), and
both encoded by lame. Each result is kept in a cache keyed by a hash of what made
it (the list line with its options, and the recipe code for sounds), so an MP3 is
encoded again only when its recipe changes: a clean rebuild of the same build
folder copies every file back from the cache. Encoding runs in a process pool.
Files that a list no longer names are deleted from the data folder.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
# Keep the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import manifest  # noqa: E402
import recipes  # noqa: E402
import soundlists  # noqa: E402

# Bump when the voice pipeline below changes the sound of voices.
VOICE_PIPELINE = 2


def cache_key(entry, recipe_code):
    what = entry.spoken() if entry.make == "voice" else entry.what
    parts = [entry.make, what, sorted(entry.options.items())]
    parts.append(VOICE_PIPELINE if entry.make == "voice" else recipe_code)
    if entry.options.get("bed"):
        parts.append(recipe_code)
    return hashlib.sha256(json.dumps(parts, ensure_ascii=False).encode()).hexdigest()[:32]


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, **kw)
    if r.returncode != 0:
        err = r.stderr.decode(errors="replace") if isinstance(r.stderr, bytes) else r.stderr
        raise RuntimeError(f"{cmd[0]} failed: {err.strip()[-400:]}")
    return r


def seconds(wav):
    return float(run(["soxi", "-D", wav], text=True).stdout.strip())


def make_voice(entry, tmp, wav):
    o = entry.options
    raw = f"{tmp}/raw.wav"
    run(["espeak-ng", "-v", o["voice"], "-s", o["speed"], "-p", o["pitch"], "-w", raw, "--stdin"],
        input=entry.spoken().encode())
    # Trim espeak's silence at both ends, keep a short breath around the voice.
    voice = f"{tmp}/voice.wav" if o.get("bed") else wav
    run(["sox", raw, "-r", recipes.RATE, "-c", "1", voice, "silence", "1", "0.02", "0.3%", "reverse",
         "silence", "1", "0.02", "0.3%", "reverse", "pad", "0.05", "0.12", "norm", "-1"])
    if o.get("bed"):
        # A narration over music: the bed loops under the voice and fades out after it.
        bed = f"{tmp}/bed.wav"
        recipes.render(o["bed"], bed, tmp, lambda cmd: run(cmd))
        lead = 0.8
        length = seconds(voice) + lead + 1.2
        run(["sox", voice, f"{tmp}/late.wav", "pad", str(lead), "0"])
        run(["sox", bed, f"{tmp}/bedfit.wav", "repeat", "9", "trim", "0", f"{length:.3f}", "fade", "0.3",
             f"{length:.3f}", "1.2"])
        run(["sox", "-m", "-v", "1.0", f"{tmp}/late.wav", "-v", "0.28", f"{tmp}/bedfit.wav", wav, "norm", "-1"])


def encode(job):
    """Worker: makes one MP3 into the cache. Returns (where, error or None)."""
    entry, target = job
    try:
        with tempfile.TemporaryDirectory(prefix="bwsnd") as tmp:
            wav = f"{tmp}/out.wav"
            if entry.make == "voice":
                make_voice(entry, tmp, wav)
            else:
                recipes.render(entry.what, wav, tmp, lambda cmd: run(cmd))
            part = target + ".part"
            run(["lame", "--quiet", "-m", "m", "-b", entry.options["bitrate"], wav, part])
            os.replace(part, target)
        return entry.where, None
    except Exception as e:
        return entry.where, f"{type(e).__name__}: {e}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--src", required=True, type=Path, help="demo/sounds")
    ap.add_argument("--extra-list", action="append", default=[], help="further lists, such as derived ones")
    ap.add_argument("--install", required=True, type=Path, help="folder that holds Brimwick_Data")
    ap.add_argument("--cache", required=True, type=Path)
    ap.add_argument("--manifest", required=True, type=Path)
    ap.add_argument("--stamp", type=Path)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--sources-digest", help="ignored; changes when source files come or go")
    args = ap.parse_args()
    started = time.monotonic()

    for tool in ("espeak-ng", "sox", "soxi", "lame"):
        if shutil.which(tool) is None:
            print(f"demo sounds: {tool} is not installed", file=sys.stderr)
            return 1
    try:
        entries = soundlists.collect(soundlists.list_files(args.src, args.extra_list))
    except soundlists.ListError as e:
        print(f"demo sounds: {e}", file=sys.stderr)
        return 1
    problems = []
    for e in entries:
        recipe = e.what if e.make == "sound" else e.options.get("bed")
        if recipe:
            err = recipes.check(recipe)
            if err:
                problems.append(f"{e.where}: recipe {recipe!r}: {err}")
        for k in ("speed", "pitch", "bitrate"):
            if not e.options[k].isdigit():
                problems.append(f"{e.where}: {k} must be a whole number, not {e.options[k]!r}")
    if problems:
        print("demo sounds: bad lists:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1

    recipe_code = hashlib.sha256((TOOLS / "recipes.py").read_bytes()).hexdigest()
    args.cache.mkdir(parents=True, exist_ok=True)
    state_path = args.cache / "outputs.json"
    state = json.loads(state_path.read_text()) if state_path.exists() else {}

    keys = {e.out: cache_key(e, recipe_code) for e in entries}
    todo = {}
    for e in entries:
        k = keys[e.out]
        if not (args.cache / f"{k}.mp3").exists():
            todo.setdefault(k, e)
    failures = []
    if todo:
        jobs = [(e, str(args.cache / f"{k}.mp3")) for k, e in todo.items()]
        with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for where, err in pool.map(encode, jobs, chunksize=4):
                if err:
                    failures.append(f"{where}: {err}")
    if failures:
        print("demo sounds: could not make:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1

    copied = 0
    for e in entries:
        k = keys[e.out]
        out = args.install / e.out
        if state.get(e.out) == k and out.exists():
            continue
        out.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(args.cache / f"{k}.mp3", out)
        state[e.out] = k
        copied += 1
    removed = manifest.replace(args.manifest, args.install, [e.out for e in entries])
    state = {e.out: keys[e.out] for e in entries}
    tmp = state_path.with_name("outputs.json.tmp")
    tmp.write_text(json.dumps(state, indent=0, sort_keys=True))
    tmp.replace(state_path)
    print(f"demo sounds: {len(entries)} files, {len(todo)} encoded, {copied} copied, {removed} stale removed "
          f"({time.monotonic() - started:.1f} s)")
    manifest.write_stamp(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
