#!/usr/bin/env python3
"""Renders frames of a bundle to a PNG contact sheet, to eyeball the art without the app.

    preview.py Brimwick_Data/GameSWFs/Transitions/Fox_Transition.bwb out.png --frames 1 13 25 37 48
    preview.py Brimwick_Data/SelectionScreen.bwb strip.png --child sets --top-left --scroll 1800

Rects and lines are drawn; text boxes show as tinted boxes with a bar per line of
text. Every frame is drawn as the root clip at that frame, placed at the stage
centre (as the app places full-screen art), or at the top-left with --top-left.
--child draws one child of the root instead (a dotted path of instance names, such
as "mainAct.bg"), and --scroll moves the view that far to the right along it.
"""

import argparse
import json
import math
import struct
import sys
import zlib
from pathlib import Path

# Keep the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import bundlekit as bk  # noqa: E402


def _rgb(c):
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


class Canvas:
    def __init__(self, w, h, bg=(40, 40, 40)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))
        self.clip = (0, 0, w, h)

    def fill(self, x0, y0, x1, y1, rgb, a):
        cx0, cy0, cx1, cy1 = self.clip
        x0, y0 = max(cx0, int(round(x0))), max(cy0, int(round(y0)))
        x1, y1 = min(cx1, int(round(x1))), min(cy1, int(round(y1)))
        if x0 >= x1 or y0 >= y1 or a <= 0:
            return
        if a >= 0.999:
            row = bytes(rgb) * (x1 - x0)
            for y in range(y0, y1):
                i = (y * self.w + x0) * 3
                self.px[i:i + len(row)] = row
            return
        for y in range(y0, y1):
            for x in range(x0, x1):
                i = (y * self.w + x) * 3
                for c in range(3):
                    self.px[i + c] = int(self.px[i + c] * (1 - a) + rgb[c] * a)

    def quad(self, corners, rgb, a):
        """A convex quad, row by row: turned rects draw as they are, not as their box."""
        xs, ys = [q[0] for q in corners], [q[1] for q in corners]
        if all(abs(corners[i][0] - corners[i - 1][0]) < 0.01 or abs(corners[i][1] - corners[i - 1][1]) < 0.01
               for i in range(4)):
            self.fill(min(xs), min(ys), max(xs), max(ys), rgb, a)
            return
        for y in range(max(self.clip[1], int(min(ys))), min(self.clip[3], int(max(ys)) + 1)):
            yc = y + 0.5
            hits = []
            for i in range(4):
                (x1, y1), (x2, y2) = corners[i - 1], corners[i]
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    hits.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            if len(hits) >= 2:
                self.fill(min(hits), y, max(hits), y + 1, rgb, a)

    def line(self, p, q, thick, rgb, a):
        n = int(max(abs(q[0] - p[0]), abs(q[1] - p[1]))) + 1
        r = max(0.5, thick / 2)
        for i in range(0, n + 1, max(1, int(r))):
            t = i / n
            x, y = p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t
            self.fill(x - r, y - r, x + r, y + r, rgb, a)

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def draw(canvas, doc, frame, ox, oy, scale, definition=None):
    m = (scale, 0, 0, scale, ox, oy)
    root = definition or doc["symbols"][doc["root"]]
    for prim in bk.primitives(doc, root, frame, m):
        if prim[0] == "rect":
            canvas.quad(prim[1], _rgb(prim[2]), prim[3])
        elif prim[0] == "line":
            canvas.line(prim[1], prim[2], prim[3], _rgb(prim[4]), prim[5])
        elif prim[0] == "text":
            xs, ys = [q[0] for q in prim[1]], [q[1] for q in prim[1]]
            x0, y0, x1 = min(xs), min(ys), max(xs)
            size = max(2, prim[3])
            text = prim[2].strip()
            width = min(x1 - x0, len(text) * size * 0.55)
            cx = (x0 + x1) / 2
            for row in range(max(1, prim[2].count("\n") + 1)):
                y = y0 + row * size * 1.2 + size * 0.2
                canvas.fill(cx - width / 2, y, cx + width / 2, y + size * 0.8, _rgb(prim[4]), prim[5] * 0.8)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("bundle")
    ap.add_argument("out")
    ap.add_argument("--frames", type=int, nargs="+", default=[1])
    ap.add_argument("--width", type=int, default=320, help="width of one cell of the sheet")
    ap.add_argument("--top-left", action="store_true")
    ap.add_argument("--child", help="dotted path of the child to draw instead of the root")
    ap.add_argument("--scroll", type=float, default=0, help="stage units to look to the right")
    args = ap.parse_args()
    doc = json.loads(Path(args.bundle).read_text(encoding="utf-8"))
    errors = bk.validate(doc)
    if errors:
        sys.exit("\n".join(errors))
    definition = None
    if args.child:
        found = bk.find(doc, args.child)
        if found is None:
            sys.exit(f"the root has no child path {args.child!r}")
        definition = found[0]
    cw = args.width
    ch = cw * bk.STAGE_H // bk.STAGE_W
    cols = min(len(args.frames), 4)
    rows = math.ceil(len(args.frames) / cols)
    canvas = Canvas(cols * (cw + 4), rows * (ch + 4))
    scale = cw / bk.STAGE_W
    for i, f in enumerate(args.frames):
        x0, y0 = (i % cols) * (cw + 4), (i // cols) * (ch + 4)
        canvas.clip = (0, 0, canvas.w, canvas.h)
        canvas.fill(x0, y0, x0 + cw, y0 + ch, (255, 255, 255), 1)
        canvas.clip = (x0, y0, x0 + cw, y0 + ch)
        ox, oy = (x0, y0) if args.top_left else (x0 + cw / 2, y0 + ch / 2)
        draw(canvas, doc, f, ox - args.scroll * scale, oy, scale, definition)
    Path(args.out).write_bytes(canvas.png())


if __name__ == "__main__":
    main()
