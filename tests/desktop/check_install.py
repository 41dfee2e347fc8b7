#!/usr/bin/env python3
"""Checks what an install laid out under <root><prefix>: the programs, every file of the data folder, the
menu entry, the software centre's description and the icons at their sizes."""

import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def png_size(path):
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--data-files", help="the build's list of data files, one install-relative path a line")
    ap.add_argument("--web-view", action="store_true", help="the page program was built")
    args = ap.parse_args()
    top = Path(args.root + args.prefix)
    faults = []

    def executable(rel):
        p = top / rel
        if not (p.is_file() and os.access(p, os.X_OK)):
            faults.append(f"{rel}: no executable")

    executable("bin/brimwick")
    if args.web_view:
        executable("libexec/brimwick/brimwick-web-view")
    data = top / "share/brimwick"
    listed = [line.strip() for line in open(args.data_files, encoding="utf-8")] if args.data_files else []
    missing = [rel for rel in listed if rel and not (data / rel).is_file()]
    if missing:
        faults.append(f"share/brimwick lacks {len(missing)} data files, such as {missing[0]}")
    if not (data / "Brimwick_Data/JSON/PathData.json").is_file():
        faults.append("share/brimwick/Brimwick_Data/JSON/PathData.json: missing")

    entry = top / "share/applications/brimwick.desktop"
    if not entry.is_file():
        faults.append("share/applications/brimwick.desktop: missing")
    elif "Exec=brimwick --fullscreen" not in entry.read_text(encoding="utf-8").splitlines():
        faults.append("brimwick.desktop does not start the game full screen")

    info = top / "share/metainfo/org.example.brimwick.metainfo.xml"
    if not info.is_file():
        faults.append("share/metainfo/org.example.brimwick.metainfo.xml: missing")
    else:
        component = ET.parse(info).getroot()
        for what in ("summary", "description", "content_rating", "screenshots/screenshot/image"):
            if component.find(what) is None:
                faults.append(f"the metainfo has no {what}")
        launchable = component.find("launchable")
        if launchable is None or launchable.text != "brimwick.desktop":
            faults.append("the metainfo does not launch brimwick.desktop")

    icons = top / "share/icons/hicolor"
    for size in (64, 128, 256):
        icon = icons / f"{size}x{size}/apps/brimwick.png"
        got = png_size(icon) if icon.is_file() else None
        if got != (size, size):
            faults.append(f"{icon.relative_to(top)}: {'missing' if not icon.is_file() else got}")
    svg = icons / "scalable/apps/brimwick.svg"
    try:
        if not ET.parse(svg).getroot().tag.endswith("svg"):
            faults.append(f"{svg.relative_to(top)}: not an SVG")
    except (OSError, ET.ParseError) as e:
        faults.append(f"{svg.relative_to(top)}: {e}")

    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print(f"installed: the programs, {len(listed)} data files, the menu entry, the metainfo and 4 icons")


if __name__ == "__main__":
    main()
