#!/usr/bin/env python3
"""Builds every bundle of the data folder from its source in demo/bundles/.

Each source file demo/bundles/<path>.py becomes Brimwick_Data/<path>.bwb (files
whose name starts with "_" are helpers, not bundles; a source imports the helpers of
its own folder by name). A source defines
`build()` returning the bundle document, and may define `CONTRACT`, a
bundlekit.Contract with what the app expects of it. Every document is checked
against the bundle format and its contract before anything is written; one bad
bundle fails the whole run with a message per broken rule.

Files are rewritten only when their content changes; bundles whose source was
removed are deleted again.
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
import bundlekit as bk  # noqa: E402
import manifest  # noqa: E402


def sources(src):
    for path in sorted(src.rglob("*.py")):
        rel = path.relative_to(src)
        if any(part.startswith("_") for part in rel.parts):
            continue
        yield path, rel.with_suffix(bk.EXTENSION)


def load(path):
    """Runs one source. Its own folder is importable while it loads, so that sources can
    share a helper module ("_name.py") that sits beside them; helper names must be unique
    across folders, since a helper is imported once."""
    spec = importlib.util.spec_from_file_location("bundle_" + path.stem.replace(" ", "_"), path)
    module = importlib.util.module_from_spec(spec)
    sys.path.insert(0, str(path.parent))
    try:
        spec.loader.exec_module(module)
    finally:
        sys.path.remove(str(path.parent))
    return module


def outputs(src):
    """Data-folder paths of every bundle the sources make."""
    return ["Brimwick_Data/" + rel.as_posix() for _, rel in sources(src)]


def add_chain_bundles(built):
    """The later games of a chain load from the chain's own set folder, GameSWFs/<set>/<name>: each is
    a copy of the bundle that a single entry of that game uses in GameSWFs/Set_1/. A game whose bundle
    nothing makes yet gets none (the file list reports what the path data needs)."""
    import demoart

    sets = demoart.curriculum()
    own = {}
    for entries in sets.values():
        for e in entries:
            if "," not in e["GameName"]:
                own.setdefault(e["GameName"], "Brimwick_Data/GameSWFs/Set_1/" + e["SWFName"])
    for key, entries in sets.items():
        for e in entries:
            names = e["GameName"].split(",")
            for name in names[:-1]:  # the last name plays first, from Set_1
                source = own.get(name)
                if source in built:
                    built[f"Brimwick_Data/GameSWFs/{key}/{name}{bk.EXTENSION}"] = built[source]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--src", required=True, type=Path, help="demo/bundles")
    ap.add_argument("--install", required=True, type=Path, help="folder that holds Brimwick_Data")
    ap.add_argument("--manifest", required=True, type=Path)
    ap.add_argument("--stamp", type=Path)
    ap.add_argument("--sources-digest", help="ignored; changes when source files come or go")
    args = ap.parse_args()

    built = {}
    failures = []
    for path, rel in sources(args.src):
        where = path.relative_to(args.src.parent)
        try:
            module = load(path)
            doc = module.build()
        except Exception as e:  # a broken source is reported like a broken bundle
            failures.append(f"{where}: cannot build: {type(e).__name__}: {e}")
            continue
        errors = bk.validate(doc)
        contract = getattr(module, "CONTRACT", None)
        if not errors and contract is not None:
            errors = contract.run(doc)
        if errors:
            failures.extend(f"{where}: {e}" for e in errors[:40])
            if len(errors) > 40:
                failures.append(f"{where}: ... and {len(errors) - 40} more")
            continue
        built["Brimwick_Data/" + rel.as_posix()] = json.dumps(doc, ensure_ascii=False, separators=(",", ":")) + "\n"

    if failures:
        print("demo bundles are invalid:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    add_chain_bundles(built)

    written = 0
    for rel, content in built.items():
        out = args.install / rel
        if out.exists() and out.read_text(encoding="utf-8") == content:
            continue
        out.parent.mkdir(parents=True, exist_ok=True)
        tmp = out.with_name(out.name + ".tmp")
        tmp.write_text(content, encoding="utf-8")
        tmp.replace(out)
        written += 1
    removed = manifest.replace(args.manifest, args.install, sorted(built))
    print(f"demo bundles: {len(built)} bundles, {written} written, {removed} stale removed")
    manifest.write_stamp(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
