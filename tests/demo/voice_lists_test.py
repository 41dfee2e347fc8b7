#!/usr/bin/env python3
"""The sound lists' voice options and the festival script made from them."""

import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "demo" / "tools"
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import gen_sounds  # noqa: E402
import soundlists  # noqa: E402

HEAD = "@folder Word Sounds\n@make voice\n"


def parse(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(HEAD + text)
    try:
        return soundlists.parse(f.name, "list.txt")
    finally:
        Path(f.name).unlink()


class VoiceOptionsTest(unittest.TestCase):
    def test_engine_defaults(self):
        cases = [
            ("cat.mp3\n", {"engine": "festival", "voice": "cmu_us_slt_arctic_hts", "speed": "100", "pitch": "0"}),
            ("@engine espeak-ng\n@voice en-us\nb.mp3 | [[b@]]\n",
             {"engine": "espeak-ng", "voice": "en-us", "speed": "150", "pitch": "50"}),
            ("cat.mp3 | | speed=90 pitch=-3\n", {"engine": "festival", "speed": "90", "pitch": "-3"}),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                opts = parse(text)[0].options
                self.assertEqual({k: opts[k] for k in want}, want)

    def test_rejected_lines_name_their_line(self):
        cases = [
            ("phonemes to festival", "b.mp3 | [[b@]]\n", "needs @engine espeak-ng"),
            ("unknown engine", "@engine say\ncat.mp3\n", "unknown engine"),
            ("espeak pitch to festival", "@pitch 65\ncat.mp3\n", "festival takes"),
            ("festival pace too fast", "cat.mp3 | | speed=300\n", "festival takes"),
            ("espeak pitch above 99", "@engine espeak-ng\n@voice en-us\ncat.mp3 | | pitch=120\n", "espeak-ng takes"),
            ("scheme in a voice name", "cat.mp3 | | voice=x)(system\n", "not a festival voice"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                with self.assertRaises(soundlists.ListError) as caught:
                    parse(text)
                self.assertIn("list.txt:", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class FestivalScriptTest(unittest.TestCase):
    def test_quotes_and_backslashes_reach_festival_as_text(self):
        entries = parse('a.mp3 | Say "hi" \\ now\nb.mp3 | that\'s all | speed=80\nc.mp3 | again | speed=80\n')
        script = gen_sounds.festival_script([(e, f"/tmp/{e.name}.wav") for e in entries])
        # festival itself reads the strings back: the text is spoken as written.
        probe = re.sub(r"^\(utt\.save\.wave \(SynthText (.*)\) (\"[^\"]*\") 'riff\)$", r'(format t "%s|%s\\n" \1 \2)',
                       script, flags=re.M)
        with tempfile.TemporaryDirectory() as tmp:
            Path(tmp, "probe.scm").write_text(probe)
            r = subprocess.run(["festival", "--batch", f"{tmp}/probe.scm"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), ['Say "hi" \\ now|/tmp/a.mp3.wav', "that's all|/tmp/b.mp3.wav",
                                                 "again|/tmp/c.mp3.wav"])
        # The pace is set once for the two lines that share it.
        self.assertEqual(script.count('"-r" 0.8'), 1)
        self.assertEqual(script.count("(voice_"), 1)


if __name__ == "__main__":
    unittest.main()
