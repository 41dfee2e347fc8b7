#!/usr/bin/env python3
"""Draws the application icon from the demo art: the fox of the character transitions
on a sky tile with a strip of grass. Writes one PNG per size (RGBA, drawn four times
larger and averaged down, so edges are smooth) and the same picture as an SVG.

    gen_icons.py --out DIR --sizes 64 128 256

makes DIR/<size>/brimwick.png and DIR/brimwick.svg.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

# Keep the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import bundlekit as bk  # noqa: E402
import demoart  # noqa: E402
from preview import Canvas  # noqa: E402

# The picture is drawn in a box of this many units a side.
BOX = 512
SUPERSAMPLE = 4


def _rgb(c):
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


def picture():
    """The bundle document, its primitives in icon units (0..BOX) and those of the tile alone, whose
    outline clips the rest."""
    b = bk.Bundle("Icon")
    fox = demoart.walking_animal(b, "Fox")
    r, g = BOX * 0.14, BOX * 0.74
    # A tile with rounded corners, in bands: each band of a corner is inset as far as the circle is.
    steps = 24
    tile = [bk.rect(0, r, BOX, BOX - 2 * r, demoart.SKY)]
    for i in range(steps):
        y = r * i / steps
        inset = r - (r * r - (r - y - r / steps / 2) ** 2) ** 0.5
        # Each band overlaps its inner neighbour by half a unit, so that no seam shows between them.
        band = r / steps + 0.5
        for top in (y, BOX - y - band):
            tile.append(bk.rect(inset, top, BOX - 2 * inset, band, demoart.SKY))
    # The tile's outline clips the grass and the fox.
    grass = [bk.rect(0, g, BOX, BOX - g, demoart.GRASS), bk.rect(0, g, BOX, BOX * 0.02, "#4fb83f")]
    # The fox's art is about 300 units tall, feet at its origin; it faces left, as in the transitions.
    scale = BOX * 0.72 / 300
    root = bk.clip(1, children=[
        bk.placement(bk.shape(tile)),
        bk.placement(bk.shape(grass)),
        bk.placement(symbol=fox, stopped=True, x=BOX * 0.5, y=g + BOX * 0.04, scaleX=scale, scaleY=scale),
    ])
    b.symbol("Icon", root)
    doc = b.document()
    return doc, bk.primitives(doc, doc["symbols"]["Icon"]), bk.primitives(doc, bk.shape(tile))


def render(prims, outline, size):
    """RGBA rows of the picture at size x size."""
    big = size * SUPERSAMPLE
    scale = big / BOX
    colour, cover = Canvas(big, big, bg=(0, 0, 0)), Canvas(big, big, bg=(0, 0, 0))
    for canvas, white in ((colour, False), (cover, True)):
        for prim in outline if white else prims:
            if prim[0] == "rect":
                corners = [(x * scale, y * scale) for x, y in prim[1]]
                canvas.quad(corners, (255, 255, 255) if white else _rgb(prim[2]), prim[3])
            elif prim[0] == "line":
                p, q = (prim[1][0] * scale, prim[1][1] * scale), (prim[2][0] * scale, prim[2][1] * scale)
                canvas.line(p, q, prim[3] * scale, (255, 255, 255) if white else _rgb(prim[4]), prim[5])
    rows = []
    n = SUPERSAMPLE * SUPERSAMPLE
    for y in range(size):
        row = bytearray()
        for x in range(size):
            r = g = b = a = 0
            for sy in range(SUPERSAMPLE):
                i = ((y * SUPERSAMPLE + sy) * big + x * SUPERSAMPLE) * 3
                for sx in range(SUPERSAMPLE):
                    k = cover.px[i + sx * 3]
                    if k:
                        r += colour.px[i + sx * 3] * k
                        g += colour.px[i + sx * 3 + 1] * k
                        b += colour.px[i + sx * 3 + 2] * k
                        a += k
            if a:
                row += bytes((r // a, g // a, b // a, a // n))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(rows):
    w, h = len(rows[0]) // 4, len(rows)
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg(prims, outline):
    def pts(corners):
        return " ".join(f"{x:.2f},{y:.2f}" for x, y in corners)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{BOX}" height="{BOX}" viewBox="0 0 {BOX} {BOX}">',
           '<clipPath id="tile">']
    out += [f'<polygon points="{pts(p[1])}"/>' for p in outline]
    out.append('</clipPath><g clip-path="url(#tile)">')
    for p in prims:
        if p[0] == "rect":
            op = f' fill-opacity="{p[3]:.3f}"' if p[3] < 1 else ""
            out.append(f'<polygon points="{pts(p[1])}" fill="{p[2]}"{op}/>')
        elif p[0] == "line":
            (x1, y1), (x2, y2) = p[1], p[2]
            op = f' stroke-opacity="{p[5]:.3f}"' if p[5] < 1 else ""
            out.append(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{p[4]}" '
                       f'stroke-width="{p[3]:.2f}" stroke-linecap="round"{op}/>')
    out.append("</g></svg>")
    return "\n".join(out) + "\n"


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, type=Path)
    ap.add_argument("--sizes", type=int, nargs="+", default=[64, 128, 256])
    args = ap.parse_args()
    doc, prims, outline = picture()
    errors = bk.validate(doc)
    if errors:
        sys.exit("\n".join(errors))
    for size in args.sizes:
        write(args.out / str(size) / "brimwick.png", png(render(prims, outline, size)))
    write(args.out / "brimwick.svg", svg(prims, outline).encode("utf-8"))


if __name__ == "__main__":
    main()
