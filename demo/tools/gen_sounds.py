#!/usr/bin/env python3
"""Makes every MP3 of the data folder from the sound name lists (see soundlists.py).

Voices are spoken by festival (words, praise, instructions) or espeak-ng (the
letter sounds, as phonemes), sounds and music made by sox (recipes.py), and all
encoded by lame. Each result is kept in a cache keyed by a hash of what made
it (the list line with its options, and the recipe code for sounds), so an MP3 is
encoded again only when its recipe changes: a clean rebuild of the same build
folder copies every file back from the cache. Encoding runs in a process pool;
each festival job speaks a batch of lines in one festival process, which spares
the voice's load time per line.
Files that a list no longer names are deleted from the data folder.
"""

import argparse
import hashlib
import json
import math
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
VOICE_PIPELINE = 3
# Lines one festival process speaks; several batches per worker keep the pool busy
# to the end.
FESTIVAL_BATCH = 24
# Silence is trimmed below this level. festival's voice starts and ends softly,
# so its threshold is lower: espeak-ng's would clip the onset of "sh" and "f" and
# the release of a final "p".
TRIM = {"espeak-ng": "0.3%", "festival": "0.03%"}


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


def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_script(items):
    """A festival script speaking each (entry, raw wav path); the voice and pace
    are set again only where they change."""
    lines = []
    voice = None
    pace = None
    for entry, raw in items:
        o = entry.options
        if o["voice"] != voice:
            voice, pace = o["voice"], None
            lines += [f"(voice_{voice})", "(set! bw_params hts_engine_params)"]
        if o["speed"] != pace:
            pace = o["speed"]
            lines.append(f'(set! hts_engine_params (append bw_params (list (list "-r" {int(pace) / 100}))))')
        lines.append(f"(utt.save.wave (SynthText {scheme_string(entry.spoken())}) {scheme_string(raw)} 'riff)")
    return "\n".join(lines) + "\n"


def festival_voices_missing(voices):
    """The festival voices of `voices` that festival cannot load."""
    missing = []
    for v in sorted(voices):
        r = subprocess.run(["festival", "--batch", f"(voice_{v})"], capture_output=True, text=True)
        if r.returncode != 0:
            missing.append(v)
    return missing


def make_voice(entry, tmp, wav, raw):
    """Trims, levels (and sets over its bed) the engine's `raw` recording of the entry.
    espeak-ng speaks here; festival has spoken already, in a batch."""
    o = entry.options
    engine = o["engine"]
    if engine == "espeak-ng":
        run(["espeak-ng", "-v", o["voice"], "-s", o["speed"], "-p", o["pitch"], "-w", raw, "--stdin"],
            input=entry.spoken().encode())
    shift = ["pitch", str(100 * int(o["pitch"]))] if engine == "festival" and int(o["pitch"]) else []
    # Trim the engine's silence at both ends, keep a short breath around the voice.
    voice = f"{tmp}/voice.wav" if o.get("bed") else wav
    t = TRIM[engine]
    # -R: a fixed dither seed, so that a fresh build makes the same voices.
    run(["sox", "-R", raw, "-r", recipes.RATE, "-c", "1", voice, *shift, "silence", "1", "0.02", t, "reverse",
         "silence", "1", "0.02", t, "reverse", "pad", "0.05", "0.12", "norm", "-1"])
    if o.get("bed"):
        # A narration over music: the bed loops under the voice and fades out after it.
        bed = f"{tmp}/bed.wav"
        recipes.render(o["bed"], bed, tmp, lambda cmd: run(cmd))
        lead = 0.8
        length = seconds(voice) + lead + 1.2
        run(["sox", "-R", voice, f"{tmp}/late.wav", "pad", str(lead), "0"])
        run(["sox", "-R", bed, f"{tmp}/bedfit.wav", "repeat", "9", "trim", "0", f"{length:.3f}", "fade", "0.3",
             f"{length:.3f}", "1.2"])
        run(["sox", "-R", "-m", "-v", "1.0", f"{tmp}/late.wav", "-v", "0.28", f"{tmp}/bedfit.wav", wav, "norm", "-1"])


def finish(entry, target, tmp, raw=None):
    """Makes one MP3 into the cache from a recipe or a voice."""
    wav = f"{tmp}/out.wav"
    if entry.make == "voice":
        make_voice(entry, tmp, wav, raw or f"{tmp}/raw.wav")
    else:
        recipes.render(entry.what, wav, tmp, lambda cmd: run(cmd))
    part = target + ".part"
    run(["lame", "--quiet", "-m", "m", "-b", entry.options["bitrate"], wav, part])
    os.replace(part, target)


def encode(job):
    """Worker: makes a batch of MP3s into the cache. A festival batch is spoken by one
    festival process first. Returns [(where, error or None)]."""
    festival, items = job
    out = []
    with tempfile.TemporaryDirectory(prefix="bwsnd") as tmp:
        raws = [f"{tmp}/raw{i}.wav" for i in range(len(items))]
        spoken = None
        if festival:
            script = f"{tmp}/speak.scm"
            Path(script).write_text(festival_script([(e, r) for (e, _), r in zip(items, raws)]), encoding="utf-8")
            try:
                run(["festival", "--batch", script])
            except Exception as e:
                spoken = f"{type(e).__name__}: {e}"
        for i, ((entry, target), raw) in enumerate(zip(items, raws)):
            if spoken:
                out.append((entry.where, spoken))
                continue
            if festival and not (os.path.exists(raw) and os.path.getsize(raw) > 44):
                out.append((entry.where, "festival made no recording"))
                continue
            step = f"{tmp}/{i}"
            os.mkdir(step)
            try:
                finish(entry, target, step, raw if festival else None)
                out.append((entry.where, None))
            except Exception as e:
                out.append((entry.where, f"{type(e).__name__}: {e}"))
    return out


def batches(todo, jobs):
    """Pool jobs: festival voices in batches of like voice and pace, the rest one by one."""
    spoken = [j for j in todo if is_festival(j[0])]
    spoken.sort(key=lambda j: (j[0].options["voice"], j[0].options["speed"]))
    size = max(1, min(FESTIVAL_BATCH, math.ceil(len(spoken) / max(1, jobs))))
    out = [(True, spoken[i:i + size]) for i in range(0, len(spoken), size)]
    out += [(False, [j]) for j in todo if not is_festival(j[0])]
    return out


def is_festival(entry):
    return entry.make == "voice" and entry.options["engine"] == "festival"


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
        if not e.options["bitrate"].isdigit():
            problems.append(f"{e.where}: bitrate must be a whole number, not {e.options['bitrate']!r}")
    if problems:
        print("demo sounds: bad lists:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    # A voice is spoken by the engine its list names, or the build fails.
    engines = {e.options["engine"] for e in entries if e.make == "voice"}
    for tool in ("sox", "soxi", "lame", *sorted(engines)):
        if shutil.which(tool) is None:
            print(f"demo sounds: {tool} is not installed (scripts/deps.sh installs it)", file=sys.stderr)
            return 1
    missing = festival_voices_missing({e.options["voice"] for e in entries if is_festival(e)})
    if missing:
        print(f"demo sounds: festival has no voice {', '.join(missing)} (scripts/deps.sh installs "
              "festvox-us-slt-hts)", file=sys.stderr)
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
        work = batches([(e, str(args.cache / f"{k}.mp3")) for k, e in todo.items()], args.jobs)
        with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for done in pool.map(encode, work):
                failures += [f"{where}: {err}" for where, err in done if err]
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
