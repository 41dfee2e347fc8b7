"""Reads the sound name lists of demo/sounds/.

A list is plain text. Each line names one MP3 and says what to make:

    <file name> | <what> | key=value ...

`what` is the text a voice speaks (empty: the file's base name, less a speaker
suffix such as "_Quorin", underscores read as spaces) or a recipe of recipes.py
for a sound. Options after a second "|" override the directives below for that
line only.

Voices are spoken by festival with its voice cmu_us_slt_arctic_hts unless a list
says otherwise. The letter sounds are espeak-ng phonemes ("[[...]]" with
@engine espeak-ng), the isolated sounds a word synthesiser does not make.

Directives (apply to the lines after them):
    @folder <name>      output folder under Brimwick_Data/MusicFiles/
    @install-root       output beside Brimwick_Data, in the install folder itself
    @make voice|sound   spoken voice or sox recipe
    @engine festival|espeak-ng, @voice <the engine's voice name>
    @speed, @pitch      festival: percent of the voice's own pace (100) and
                        semitones up or down (0); espeak-ng: words a minute (150)
                        and its pitch 0-99 (50)
    @bitrate <kbps>, @bed <recipe>
    @pattern <regex>    every file name that follows must match it
    @fallback           the lines that follow yield to the same file listed elsewhere
Blank lines and lines starting with "#" are ignored.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from pathlib import Path

DATA = "Brimwick_Data"
MUSIC = DATA + "/MusicFiles"
FOLDERS = ("AlphabetSounds", "Instruction Sounds", "Sfx", "Word Sounds", "Bg Music", "Other Sounds")
ENGINES = ("festival", "espeak-ng")
OPTIONS = ("engine", "voice", "speed", "pitch", "bitrate", "bed")
# speed and pitch left empty take the engine's own defaults (ENGINE_DEFAULTS).
DEFAULTS = {"engine": "festival", "voice": "cmu_us_slt_arctic_hts", "speed": "", "pitch": "", "bitrate": "64",
            "bed": ""}
ENGINE_DEFAULTS = {"festival": {"speed": "100", "pitch": "0"}, "espeak-ng": {"speed": "150", "pitch": "50"}}
_SPEAKER = re.compile(r"_[A-Z][A-Za-z]*$")


class ListError(Exception):
    pass


@dataclass
class Entry:
    out: str            # path relative to the install folder
    name: str           # file name
    make: str           # "voice" or "sound"
    what: str           # text to speak or recipe
    options: dict = field(default_factory=dict)
    where: str = ""     # list file and line, for messages
    fallback: bool = False

    def spoken(self):
        if self.what:
            return self.what
        base = self.name[:-4] if self.name.lower().endswith(".mp3") else self.name
        return _SPEAKER.sub("", base).replace("_", " ")


def _voice_options(opts, what, where):
    """Fills in the engine's defaults and rejects what the engine cannot do."""
    engine = opts["engine"]
    if engine not in ENGINES:
        raise ListError(f"{where}: unknown engine {engine!r}; engines are {', '.join(ENGINES)}")
    for k, v in ENGINE_DEFAULTS[engine].items():
        opts[k] = opts[k] or v
    if engine == "festival":
        if not re.fullmatch(r"[a-z0-9_]+", opts["voice"]):
            raise ListError(f"{where}: {opts['voice']!r} is not a festival voice name")
        if what.startswith("[["):
            # festival would read the brackets out as words.
            raise ListError(f"{where}: phoneme input [[...]] needs @engine espeak-ng")
        ok = opts["speed"].isdigit() and 50 <= int(opts["speed"]) <= 200
        ok = ok and re.fullmatch(r"[+-]?\d+", opts["pitch"]) is not None and abs(int(opts["pitch"])) <= 12
        units = "speed a percent 50-200, pitch semitones -12..12"
    else:
        ok = opts["speed"].isdigit() and opts["pitch"].isdigit() and int(opts["pitch"]) <= 99
        units = "speed in words a minute, pitch 0-99"
    if not ok:
        raise ListError(f"{where}: {engine} takes {units}, not speed={opts['speed']} pitch={opts['pitch']}")


def parse(path, display=None):
    path = Path(path)
    display = display or str(path)
    entries = []
    folder = None
    root = False
    make = None
    settings = dict(DEFAULTS)
    pattern = None
    fallback = False
    for no, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{display}:{no}"
        s = raw.strip()
        if not s or s.startswith("#"):
            continue
        if s.startswith("@"):
            word, _, arg = s[1:].partition(" ")
            arg = arg.strip()
            if word == "folder":
                if arg not in FOLDERS:
                    raise ListError(f"{where}: unknown folder {arg!r}; the data folder has {', '.join(FOLDERS)}")
                folder, root = arg, False
            elif word == "install-root":
                folder, root = None, True
            elif word == "make":
                if arg not in ("voice", "sound"):
                    raise ListError(f"{where}: @make takes voice or sound")
                make = arg
            elif word in OPTIONS:
                settings[word] = arg
            elif word == "pattern":
                try:
                    pattern = re.compile(arg)
                except re.error as e:
                    raise ListError(f"{where}: bad pattern: {e}")
            elif word == "fallback":
                fallback = True
            else:
                raise ListError(f"{where}: unknown directive @{word}")
            continue
        parts = [p.strip() for p in s.split("|")]
        if len(parts) > 3:
            raise ListError(f"{where}: at most two '|' separators")
        name = parts[0]
        what = parts[1] if len(parts) > 1 else ""
        opts = dict(settings)
        if len(parts) > 2 and parts[2]:
            for item in parts[2].split():
                k, eq, v = item.partition("=")
                if not eq or k not in OPTIONS:
                    raise ListError(f"{where}: bad option {item!r}; options are {', '.join(OPTIONS)}")
                opts[k] = v
        if folder is None and not root:
            raise ListError(f"{where}: no @folder or @install-root before the first file")
        if make is None:
            raise ListError(f"{where}: no @make before the first file")
        if not name.lower().endswith(".mp3") or "/" in name or "\\" in name or name.startswith("."):
            raise ListError(f"{where}: {name!r} must be a plain file name ending in .mp3")
        if pattern and not pattern.search(name):
            raise ListError(f"{where}: {name!r} does not match the folder's naming rule {pattern.pattern!r}")
        if make == "sound" and not what:
            raise ListError(f"{where}: a sound needs a recipe")
        if make == "voice":
            _voice_options(opts, what, where)
        out = name if root else f"{MUSIC}/{folder}/{name}"
        entries.append(Entry(out, name, make, what, opts, where, fallback))
    return entries


def collect(paths):
    """Entries of all lists, one per output file. The same file listed twice is an
    error, unless all but one of the listings are fallbacks."""
    chosen = {}
    for path, display in paths:
        for e in parse(path, display):
            prev = chosen.get(e.out)
            if prev is None:
                chosen[e.out] = e
            elif e.fallback:
                continue
            elif prev.fallback:
                chosen[e.out] = e
            else:
                raise ListError(f"{e.where}: {e.out!r} is already listed at {prev.where}")
    return [chosen[k] for k in sorted(chosen)]


def list_files(src_dir, extra=()):
    """(path, display name) of every list in demo/sounds/ plus extra lists."""
    src_dir = Path(src_dir)
    out = [(p, f"sounds/{p.name}") for p in sorted(src_dir.glob("*.txt"))]
    out += [(Path(p), Path(p).name) for p in extra if Path(p).exists()]
    return out
