"""Manifests: one file per generator listing what it made, one install-relative path
a line. They drive the removal of files whose source went away and the list of every
generated file (list_files.py)."""

from pathlib import Path


def read(path):
    path = Path(path)
    if not path.exists():
        return []
    return [ln for ln in path.read_text(encoding="utf-8").splitlines() if ln]


def replace(path, install, files):
    """Writes the new manifest and deletes what the old one listed and the new one
    does not; returns how many files were deleted."""
    path = Path(path)
    install = Path(install)
    keep = set(files)
    removed = 0
    for rel in read(path):
        if rel in keep:
            continue
        target = install / rel
        if target.is_file():
            target.unlink()
            removed += 1
            # Tidy folders the stale file leaves empty, but never above the data folder.
            parent = target.parent
            while parent != install and parent.is_dir() and not any(parent.iterdir()):
                parent.rmdir()
                parent = parent.parent
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_text("".join(f + "\n" for f in sorted(keep)), encoding="utf-8")
    tmp.replace(path)
    return removed


def write_stamp(stamp):
    """Marks a generator step as done for the build, when it was given a stamp file."""
    if stamp:
        stamp.parent.mkdir(parents=True, exist_ok=True)
        stamp.write_text("ok\n")
