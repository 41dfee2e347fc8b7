"""Sound recipes: a keyword and a few numbers that sox turns into a WAV file.

    tone FREQ [SECONDS] [sine|square|triangle|sawtooth]   a plain beep
    sweep FROM TO [SECONDS]     a gliding tone
    chime [FREQ]                three bell notes rising, overlapping
    sparkle [FREQ]              a quick run of high bell notes
    magic [SECONDS]             a rising shimmer (sweep with tremolo and sparkles)
    whoosh [SECONDS]            a breath of filtered noise
    pop                         a short bubbly pop
    click [FREQ]                a very short tick
    buzz [SECONDS]              a low wrong-answer buzz
    error                       two falling square beeps
    whistle [FREQ]              a warbling whistle
    chew [BITES]                crunchy bites
    gulp                        a falling gulp
    hit                         a soft thump
    fanfare                     a happy rising jingle
    music-home | music-game N | music-intro | music-brain   a little looping tune
"""

from __future__ import annotations

import random
import subprocess

RATE = "22050"
_NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class RecipeError(Exception):
    pass


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def _sox_run(args, run):
    # -R: sox's noise (the hi-hats, the whoosh) and any dither start from a fixed
    # seed, so that two builds make the same bytes.
    run(["sox", "-R", *args])


def _sox(args, run):
    _sox_run(["-n", "-r", RATE, "-c", "1", *args], run)


def _num(args, i, default, lo=None, hi=None):
    if len(args) <= i:
        return default
    try:
        v = float(args[i])
    except ValueError:
        raise RecipeError(f"{args[i]!r} is not a number")
    if (lo is not None and v < lo) or (hi is not None and v > hi):
        raise RecipeError(f"{args[i]} lies outside {lo}..{hi}")
    return v


def _chains(notes):
    """sox effect chains, one per (seconds, instrument, freq or None) note; sox plays
    the chains one after another into a single file."""
    out = []
    for secs, inst, f in notes:
        if out:
            out.append(":")
        if f is None:
            out += ["synth", f"{secs:.4f}", "sine", "1", "vol", "0"]
        elif inst == "kick":
            out += ["synth", f"{secs:.4f}", "sine", "150-45", "fade", "0", f"{secs:.4f}", f"{secs * 0.9:.4f}"]
        elif inst == "hat":
            out += ["synth", f"{secs:.4f}", "whitenoise", "highpass", "6000", "fade", "0", f"{secs:.4f}",
                    f"{secs * 0.95:.4f}", "vol", "0.3"]
        elif inst == "bass":
            out += ["synth", f"{secs:.4f}", "triangle", f"{f:.2f}", "fade", "0.005", f"{secs:.4f}", f"{secs * 0.4:.4f}"]
        else:
            out += ["synth", f"{secs:.4f}", inst, f"{f:.2f}", "fade", "0.005", f"{secs:.4f}", f"{secs * 0.6:.4f}"]
    return out


def _tune(out, run, tmp, seed, bpm, root, bars=4, lead="pluck", drums=True):
    """A seeded little tune: pentatonic melody over I-V-vi-IV, bass, optional beat."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    scale = [0, 2, 4, 7, 9]
    prog = [0, 7, 9, 5]
    melody, bass, kit = [], [], []
    pos = 2
    for bar in range(bars):
        chord = prog[bar % 4]
        for step in range(8):
            if rng.random() < 0.15 and step % 2:
                melody.append((beat / 2, lead, None))
                continue
            pos = max(0, min(9, pos + rng.choice([-2, -1, -1, 0, 1, 1, 2])))
            if step == 0:
                # Land on a chord tone at each bar's start.
                pos = min(range(10), key=lambda p: abs((scale[p % 5] + 12 * (p // 5)) - (chord % 12)))
            note = root + 12 + scale[pos % 5] + 12 * (pos // 5)
            melody.append((beat / 2, lead, hz(note)))
        for b in range(4):
            bass.append((beat, "bass", hz(root - 12 + chord + (7 if b % 2 else 0))))
            kit.append((beat / 2, "kick" if b % 2 == 0 else "hat", 1))
            kit.append((beat / 2, "hat", 1))
    # The last melody note rings on the root, so the loop sounds finished.
    melody[-2:] = [(beat, lead, hz(root + 12))]
    files = []
    for name, notes, vol in (("mel", melody, "0.9"), ("bass", bass, "0.55"), ("kit", kit, "0.45")):
        if name == "kit" and not drums:
            continue
        f = f"{tmp}/{name}.wav"
        _sox([f, *_chains(notes)], run)
        files += ["-v", vol, f]
    _sox_run(["-m", *files, out, "norm", "-2"], run)


def _music(kind, args, out, run, tmp):
    if kind == "music-home":
        _tune(out, run, tmp, seed=11, bpm=112, root=60)
    elif kind == "music-intro":
        _tune(out, run, tmp, seed=3, bpm=100, root=62, bars=4, lead="sine", drums=False)
    elif kind == "music-brain":
        _tune(out, run, tmp, seed=29, bpm=96, root=57, lead="triangle")
    else:
        n = int(_num(args, 0, 1, 1, 9))
        roots = [60, 62, 65, 67, 57, 64, 59, 63, 61]
        leads = ["pluck", "square", "triangle", "pluck", "sine"]
        _tune(out, run, tmp, seed=100 + n, bpm=120 + 6 * (n % 4), root=roots[n - 1], lead=leads[(n - 1) % 5])


def render(recipe, out, tmp, run):
    """Writes the recipe's sound to `out` (a WAV path). `run(cmd)` runs a command
    and raises when it fails."""
    words = recipe.split()
    if not words:
        raise RecipeError("empty recipe")
    kind, args = words[0], words[1:]
    if kind == "tone":
        f, d = _num(args, 0, 880, 20, 12000), _num(args, 1, 0.2, 0.01, 10)
        wave = args[2] if len(args) > 2 else "sine"
        if wave not in ("sine", "square", "triangle", "sawtooth"):
            raise RecipeError(f"unknown wave {wave!r}")
        _sox([out, "synth", str(d), wave, str(f), "fade", "0.01", str(d), str(min(0.05, d / 2)), "gain", "-4"], run)
    elif kind == "sweep":
        a, b, d = _num(args, 0, 400, 20, 12000), _num(args, 1, 1200, 20, 12000), _num(args, 2, 0.4, 0.01, 10)
        _sox([out, "synth", str(d), "sine", f"{a}-{b}", "fade", "0.01", str(d), str(d / 3), "gain", "-4"], run)
    elif kind == "chime":
        f = _num(args, 0, 880, 100, 5000)
        _sox([out, "synth", "1.4", "pluck", str(f), "pluck", str(f * 1.26), "pluck", str(f * 1.5),
              "delay", "0", "0.09", "0.18", "remix", "-", "fade", "0", "1.5", "0.7", "reverb", "30", "norm", "-3"], run)
    elif kind == "sparkle":
        # sox plucks no higher than about 4 kHz at this rate, and the top note is 2.52 f.
        f = _num(args, 0, 1568, 200, 1600)
        notes = [(0.07, "pluck", f * r) for r in (1, 1.26, 1.5, 2, 2.52)]
        _sox([out, *_chains(notes)], run)
    elif kind == "magic":
        d = _num(args, 0, 1.2, 0.2, 6)
        _sox([f"{tmp}/sw.wav", "synth", str(d), "sine", "300-1600", "tremolo", "14", "70", "fade", "0.05", str(d),
              str(d / 3)], run)
        _sox([f"{tmp}/sp.wav", *_chains([(d / 8, "pluck", 1000 * 1.12 ** i) for i in range(8)])], run)
        _sox_run(["-m", "-v", "0.7", f"{tmp}/sw.wav", "-v", "0.6", f"{tmp}/sp.wav", out, "reverb", "40", "norm", "-3"],
                 run)
    elif kind == "whoosh":
        d = _num(args, 0, 0.6, 0.1, 5)
        _sox([out, "synth", str(d), "pinknoise", "band", "1400", "1100", "fade", "h", str(d * 0.45), str(d),
              str(d * 0.5), "norm", "-4"], run)
    elif kind == "pop":
        _sox([out, "synth", "0.09", "sine", "500-1500", "fade", "0", "0.09", "0.07", "norm", "-3"], run)
    elif kind == "click":
        f = _num(args, 0, 2200, 200, 9000)
        _sox([out, "synth", "0.035", "square", str(f), "fade", "0", "0.035", "0.03", "gain", "-8"], run)
    elif kind == "buzz":
        d = _num(args, 0, 0.5, 0.1, 3)
        _sox([out, "synth", str(d), "square", "190-110", "tremolo", "18", "50", "fade", "0", str(d), "0.1",
              "lowpass", "2000", "gain", "-10"], run)
    elif kind == "error":
        _sox([out, *_chains([(0.16, "square", 660), (0.04, "sine", None), (0.3, "square", 440)]), "lowpass", "3000",
              "gain", "-10"], run)
    elif kind == "whistle":
        f = _num(args, 0, 2000, 300, 6000)
        _sox([out, "synth", "0.6", "sine", str(f), "synth", "0.6", "sine", "fmod", "9", "fade", "0.03", "0.6", "0.2",
              "gain", "-4"], run)
    elif kind == "chew":
        n = int(_num(args, 0, 4, 1, 12))
        notes = []
        for _ in range(n):
            notes += [(0.08, "pluck", 180), (0.07, "sine", None)]
        _sox([out, *_chains(notes), "overdrive", "10", "lowpass", "2500", "norm", "-4"], run)
    elif kind == "gulp":
        _sox([out, "synth", "0.35", "sine", "420-90", "fade", "0.02", "0.35", "0.15", "norm", "-3"], run)
    elif kind == "hit":
        _sox([out, "synth", "0.15", "sine", "180-50", "fade", "0", "0.15", "0.12", "norm", "-2"], run)
    elif kind == "fanfare":
        notes = [(0.12, "pluck", hz(m)) for m in (72, 76, 79, 84)] + [(0.5, "pluck", hz(88))]
        _sox([f"{tmp}/a.wav", *_chains(notes)], run)
        _sox([f"{tmp}/b.wav", "synth", "0.98", "pluck", f"{hz(60):.2f}", "pluck", f"{hz(64):.2f}", "pluck",
              f"{hz(67):.2f}", "remix", "-", "fade", "0", "0.98", "0.5"], run)
        _sox_run(["-m", f"{tmp}/a.wav", "-v", "0.6", f"{tmp}/b.wav", out, "reverb", "30", "norm", "-2"], run)
    elif kind in ("music-home", "music-game", "music-intro", "music-brain"):
        _music(kind, args, out, run, tmp)
    else:
        raise RecipeError(f"unknown recipe {kind!r}")


def check(recipe):
    """Rejects an unknown keyword or bad numbers without running anything."""
    calls = []
    try:
        render(recipe, "/dev/null", "/nonexistent", calls.append)
    except RecipeError as e:
        return str(e)
    return None


def default_run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd[:3])} ... failed: {r.stderr.strip()[-400:]}")
