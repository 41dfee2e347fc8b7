#!/usr/bin/env python3
"""Lists every file the demo generators made, one install-relative path a line
(such as "Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3" or "buttonSound.mp3").

Reads the generators' manifests, fails if a listed file is missing, and writes
the list to --out (for tests that check that every sound the app can ask for
exists). --print also prints it; --missing-bundles prints the game bundles the
path data makes the app load that no source generates yet.
"""

import argparse
import sys
from pathlib import Path

# Keep the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import manifest  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--install", required=True, type=Path)
    ap.add_argument("--manifests", required=True, type=Path, help="folder of the generators' manifests")
    ap.add_argument("--bundles-needed", type=Path)
    ap.add_argument("--out", type=Path)
    ap.add_argument("--print", action="store_true")
    ap.add_argument("--missing-bundles", action="store_true")
    args = ap.parse_args()

    files = sorted({f for m in sorted(args.manifests.glob("*.txt")) for f in manifest.read(m)})
    if not files:
        print("demo data: no manifests yet; build the demo_data target first", file=sys.stderr)
        return 1
    absent = [f for f in files if not (args.install / f).is_file()]
    if absent:
        print("demo data: generated files are missing:\n  " + "\n  ".join(absent), file=sys.stderr)
        return 1
    text = "".join(f + "\n" for f in files)
    if args.out:
        args.out.write_text(text, encoding="utf-8")
    if args.print:
        sys.stdout.write(text)
    if args.missing_bundles and args.bundles_needed:
        have = set(files)
        for b in manifest.read(args.bundles_needed):
            if b not in have:
                print(b)
    return 0


if __name__ == "__main__":
    sys.exit(main())
