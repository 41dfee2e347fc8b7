#!/usr/bin/env python3
"""Made sounds come out the same, byte for byte, from one build to the next."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "demo" / "tools"
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import gen_sounds  # noqa: E402
import recipes  # noqa: E402
import soundlists  # noqa: E402


def sound_entry(recipe):
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp, "list.txt")
        path.write_text(f"@folder Bg Music\n@make sound\nout.mp3 | {recipe}\n")
        return soundlists.parse(str(path), "list.txt")[0]


def make_mp3(entry):
    """The MP3 a fresh build makes of the entry, in a folder of its own."""
    with tempfile.TemporaryDirectory() as tmp:
        target = Path(tmp, "out.mp3")
        work = Path(tmp, "work")
        work.mkdir()
        gen_sounds.finish(entry, str(target), str(work))
        return target.read_bytes()


def recipe_keywords():
    """The keywords the recipes' docstring lists, each with its default numbers."""
    words = []
    for line in recipes.__doc__.splitlines()[1:]:
        for part in line.split(" | "):
            if part.split():
                words.append(part.split()[0])
    return words


class RepeatableSoundTest(unittest.TestCase):
    def test_noisy_recipes_make_the_same_mp3_twice(self):
        # The game tracks' hi-hats and the whoosh are sox noise.
        for recipe in ("music-game 1", "whoosh 0.3"):
            with self.subTest(recipe):
                entry = sound_entry(recipe)
                first, second = make_mp3(entry), make_mp3(entry)
                self.assertGreater(len(first), 1000)
                self.assertTrue(first == second, f"{recipe}: two builds made different bytes")

    def test_every_recipe_runs_sox_repeatable(self):
        keywords = recipe_keywords()
        self.assertIn("music-brain", keywords)
        self.assertIn("fanfare", keywords)
        for kind in keywords:
            with self.subTest(kind):
                calls = []
                recipes.render(kind, "/dev/null", "/nonexistent", calls.append)
                sox = [c for c in calls if c[0] == "sox"]
                self.assertTrue(sox)
                unseeded = sum(c[1] != "-R" for c in sox)
                self.assertEqual(unseeded, 0, f"{kind}: {unseeded} of {len(sox)} sox calls without -R")


if __name__ == "__main__":
    unittest.main()
