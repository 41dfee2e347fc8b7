"""Helpers that build brimwick bundles (docs/bundle-format.md) and check them.

A bundle source builds its document with these helpers:

    b = Bundle("Main")
    b.symbol("Main", clip(frames=24, children=[
        placement(name="ball", shape=shape(rects=[rect(-20, -20, 40, 40, "#ff0000")]),
                  keys=[key(1, x=0), key(24, x=300)]),
    ]))
    return b.document()

`validate(doc)` returns every rule a document breaks, as readable lines; the
generator refuses to write a bundle with any. `Contract` adds the checks that
the app's code relies on (named children, frame counts, full-screen covers).
"""

from __future__ import annotations

import base64
import copy
import math
import re

FORMAT = "brimwick-bundle"
VERSION = 1
EXTENSION = ".bwb"
# The art's reference stage; the app scales art to fractions of the stage height.
STAGE_W = 1280
STAGE_H = 720
# Full-screen art reaches this far left and right of its centre, so that it still
# covers stages wider than 16:9 once the app has scaled it to the stage height.
ART_HALF_W = 1000

_TRANSFORM_KEYS = ("x", "y", "scaleX", "scaleY", "rotation", "alpha")
_TRANSFORM_DEFAULTS = {"x": 0.0, "y": 0.0, "scaleX": 1.0, "scaleY": 1.0, "rotation": 0.0, "alpha": 1.0}
_CONTENT_KINDS = ("symbol", "shape", "text", "bitmap", "clip")
_COLOR = re.compile(r"^#[0-9a-fA-F]{6}$")


# ---------------------------------------------------------------- building

def rect(x, y, w, h, color, alpha=None):
    r = {"x": x, "y": y, "w": w, "h": h, "color": color}
    if alpha is not None:
        r["alpha"] = alpha
    return r


def line(x1, y1, x2, y2, color, thickness=None, alpha=None):
    ln = {"x1": x1, "y1": y1, "x2": x2, "y2": y2, "color": color}
    if thickness is not None:
        ln["thickness"] = thickness
    if alpha is not None:
        ln["alpha"] = alpha
    return ln


def shape(rects=(), lines=()):
    d = {"type": "shape"}
    if rects:
        d["rects"] = list(rects)
    if lines:
        d["lines"] = list(lines)
    return d


def text(txt, size=20, color="#000000", width=100, height=24, align="left", bold=False):
    d = {"type": "text", "text": txt, "size": size, "color": color, "width": width, "height": height,
         "align": align}
    if bold:
        d["bold"] = True
    return d


def bitmap(image, width, height):
    return {"type": "bitmap", "image": image, "width": width, "height": height}


def clip(frames=1, labels=None, children=(), stopped=False):
    d = {"type": "clip", "frames": frames}
    if labels:
        d["labels"] = dict(labels)
    if stopped:
        d["stopped"] = True
    d["children"] = list(children)
    return d


def key(frame, **transform):
    bad = set(transform) - set(_TRANSFORM_KEYS)
    if bad:
        raise ValueError(f"key(): unknown transform keys {sorted(bad)}")
    return {"frame": frame, **transform}


def merge_keys(*lists):
    """One key per frame out of several key lists (later lists win per property)."""
    by_frame = {}
    for keys in lists:
        for k in keys:
            by_frame.setdefault(k["frame"], {"frame": k["frame"]}).update(k)
    return [by_frame[f] for f in sorted(by_frame)]


def placement(content=None, name=None, symbol=None, from_=None, to=None, keys=None, **kw):
    """One child on a timeline. `content` is a definition made by shape()/text()/
    bitmap()/clip() and is held inline; `symbol` names a symbol of the bundle
    instead. Transform keys (x, y, scaleX, ...), visible and stopped pass through."""
    p = {}
    if name:
        p["name"] = name
    if symbol is not None:
        p["symbol"] = symbol
    if content is not None:
        inline = dict(content)
        kind = inline.pop("type")
        p[kind] = inline
    if from_ is not None:
        p["from"] = from_
    if to is not None:
        p["to"] = to
    for k, v in kw.items():
        if k not in _TRANSFORM_KEYS and k not in ("visible", "stopped"):
            raise ValueError(f"placement(): unknown key {k!r}")
        p[k] = v
    if keys:
        p["keys"] = list(keys)
    return p


def label_box(w, h, color, caption, text_color="#ffffff", size=None, border="#ffffff", centered=True,
              bold=True):
    """A coloured box with a caption: the stand-in look of every named part."""
    x0, y0 = (-w / 2, -h / 2) if centered else (0, 0)
    size = size or max(12, int(h * 0.45))
    rects = [rect(x0, y0, w, h, color)]
    lines = []
    if border:
        # Inset by half the thickness: a line's thickness counts in the bounds.
        t = max(2, int(min(w, h) * 0.05))
        a, b, c, d = x0 + t / 2, y0 + t / 2, x0 + w - t / 2, y0 + h - t / 2
        lines = [line(a, b, c, b, border, t), line(c, b, c, d, border, t),
                 line(c, d, a, d, border, t), line(a, d, a, b, border, t)]
    return [placement(shape(rects, lines)),
            placement(text(caption, size=size, color=text_color, width=w, height=size * 1.3,
                           align="center", bold=bold), x=x0, y=y0 + (h - size * 1.3) / 2)]


class Bundle:
    def __init__(self, root):
        self.root = root
        self.symbols = {}
        self.exports = []
        self.images = {}

    def symbol(self, name, definition):
        if name in self.symbols:
            raise ValueError(f"symbol {name!r} defined twice")
        self.symbols[name] = definition
        return name

    def export(self, name):
        self.exports.append(name)

    def image(self, name, png_bytes):
        self.images[name] = base64.b64encode(png_bytes).decode("ascii")

    def document(self):
        doc = {"format": FORMAT, "version": VERSION, "root": self.root}
        if self.exports:
            doc["exports"] = list(self.exports)
        if self.images:
            doc["images"] = dict(self.images)
        doc["symbols"] = copy.deepcopy(self.symbols)
        return doc


# ---------------------------------------------------------------- format rules

def _is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


class _Checker:
    def __init__(self, doc):
        self.doc = doc
        self.errors = []

    def err(self, where, what):
        self.errors.append(f"{where}: {what}")

    def unknown(self, obj, allowed, where):
        for k in obj:
            if k not in allowed:
                self.err(where, f"unknown key {k!r}")

    def color(self, obj, k, where, required=True):
        if k not in obj:
            if required:
                self.err(where, f'"{k}" is missing')
            return
        if not isinstance(obj[k], str) or not _COLOR.match(obj[k]):
            self.err(where, f'"{k}" must be a colour #rrggbb, not {obj[k]!r}')

    def nums(self, obj, keys, where, required=()):
        for k in keys:
            if k in obj:
                if not _is_num(obj[k]):
                    self.err(where, f'"{k}" must be a finite number, not {obj[k]!r}')
            elif k in required:
                self.err(where, f'"{k}" is missing')

    def alpha(self, obj, where):
        if "alpha" in obj and _is_num(obj["alpha"]) and not 0 <= obj["alpha"] <= 1:
            self.err(where, f'"alpha" must lie within 0..1, not {obj["alpha"]}')

    def run(self):
        d = self.doc
        if not isinstance(d, dict):
            self.err("document", "must be an object")
            return self.errors
        self.unknown(d, ("format", "version", "root", "exports", "images", "symbols"), "document")
        if d.get("format") != FORMAT:
            self.err("document", f'"format" must be {FORMAT!r}')
        if d.get("version") != VERSION or not _is_int(d.get("version")):
            self.err("document", f'"version" must be {VERSION}')
        symbols = d.get("symbols")
        if not isinstance(symbols, dict) or not symbols:
            self.err("document", '"symbols" must be a non-empty object')
            return self.errors
        images = d.get("images", {})
        if not isinstance(images, dict):
            self.err("document", '"images" must be an object')
            images = {}
        for name, data in images.items():
            try:
                raw = base64.b64decode(data, validate=True)
            except Exception:
                self.err(f"image {name}", "is not base64")
                continue
            if raw[:8] != b"\x89PNG\r\n\x1a\n":
                self.err(f"image {name}", "is not a PNG")
        self.images = images
        root = d.get("root")
        if not isinstance(root, str) or root not in symbols:
            self.err("document", f'"root" must name a symbol, not {root!r}')
        elif not isinstance(symbols[root], dict) or symbols[root].get("type") != "clip":
            self.err("document", f'the root symbol {root!r} must be a clip')
        exports = d.get("exports", [])
        if not isinstance(exports, list):
            self.err("document", '"exports" must be a list')
        else:
            for e in exports:
                if e not in symbols:
                    self.err("exports", f"symbol {e!r} does not exist")
        for name, definition in symbols.items():
            self.definition(definition, f"symbol {name}", typed=True)
        self.cycles(symbols)
        return self.errors

    def definition(self, d, where, typed, kind=None):
        if not isinstance(d, dict):
            self.err(where, "must be an object")
            return
        if typed:
            kind = d.get("type")
            if kind not in ("clip", "shape", "text", "bitmap"):
                self.err(where, '"type" must be clip, shape, text or bitmap')
                return
        elif "type" in d:
            self.err(where, 'an inline definition has no "type"')
        extra = ("type",) if typed else ()
        if kind == "clip":
            self.unknown(d, extra + ("frames", "labels", "stopped", "children"), where)
            frames = d.get("frames", 1)
            if not _is_int(frames) or frames < 1:
                self.err(where, f'"frames" must be a whole number of at least 1, not {frames!r}')
                frames = 1
            labels = d.get("labels", {})
            if not isinstance(labels, dict):
                self.err(where, '"labels" must be an object')
            else:
                for lab, fr in labels.items():
                    if not _is_int(fr) or not 1 <= fr <= frames:
                        self.err(where, f"label {lab!r} must name a frame from 1 to {frames}")
            if "stopped" in d and not isinstance(d["stopped"], bool):
                self.err(where, '"stopped" must be true or false')
            children = d.get("children", [])
            if not isinstance(children, list):
                self.err(where, '"children" must be a list')
                return
            for i, p in enumerate(children):
                self.placement(p, frames, f"{where} child {i}" + (f" ({p.get('name')})" if isinstance(p, dict) and p.get("name") else ""))
        elif kind == "shape":
            self.unknown(d, extra + ("rects", "lines"), where)
            for i, r in enumerate(d.get("rects", [])):
                w = f"{where} rect {i}"
                if not isinstance(r, dict):
                    self.err(w, "must be an object")
                    continue
                self.unknown(r, ("x", "y", "w", "h", "color", "alpha"), w)
                self.nums(r, ("x", "y", "w", "h", "alpha"), w, required=("x", "y", "w", "h"))
                if _is_num(r.get("w", 0)) and _is_num(r.get("h", 0)) and (r.get("w", 0) < 0 or r.get("h", 0) < 0):
                    self.err(w, "a rect cannot have a negative size")
                self.color(r, "color", w)
                self.alpha(r, w)
            for i, ln in enumerate(d.get("lines", [])):
                w = f"{where} line {i}"
                if not isinstance(ln, dict):
                    self.err(w, "must be an object")
                    continue
                self.unknown(ln, ("x1", "y1", "x2", "y2", "thickness", "color", "alpha"), w)
                self.nums(ln, ("x1", "y1", "x2", "y2", "thickness", "alpha"), w, required=("x1", "y1", "x2", "y2"))
                self.color(ln, "color", w)
                self.alpha(ln, w)
        elif kind == "text":
            self.unknown(d, extra + ("text", "size", "color", "width", "height", "align", "bold"), where)
            if not isinstance(d.get("text", ""), str):
                self.err(where, '"text" must be text')
            self.nums(d, ("size", "width", "height"), where)
            self.color(d, "color", where, required=False)
            if d.get("align", "left") not in ("left", "center", "right"):
                self.err(where, '"align" must be left, center or right')
            if "bold" in d and not isinstance(d["bold"], bool):
                self.err(where, '"bold" must be true or false')
        elif kind == "bitmap":
            self.unknown(d, extra + ("image", "width", "height"), where)
            if d.get("image") not in self.images:
                self.err(where, f'image {d.get("image")!r} does not exist')
            self.nums(d, ("width", "height"), where)

    def placement(self, p, frames, where):
        if not isinstance(p, dict):
            self.err(where, "must be an object")
            return
        self.unknown(p, ("name",) + _CONTENT_KINDS + ("from", "to", "visible", "stopped", "keys") + _TRANSFORM_KEYS, where)
        kinds = [k for k in _CONTENT_KINDS if k in p]
        if len(kinds) != 1:
            self.err(where, "needs exactly one of symbol, shape, text, bitmap or clip")
        for k in kinds:
            if k == "symbol":
                if p["symbol"] not in self.doc["symbols"]:
                    self.err(where, f"symbol {p['symbol']!r} does not exist")
            else:
                self.definition(p[k], f"{where} {k}", typed=False, kind=k)
        if "name" in p and not isinstance(p["name"], str):
            self.err(where, '"name" must be text')
        f, t = p.get("from", 1), p.get("to", frames)
        if not _is_int(f) or not _is_int(t) or f < 1 or t > frames or f > t:
            self.err(where, f"span {f}..{t} must lie within 1..{frames}")
        self.nums(p, _TRANSFORM_KEYS, where)
        self.alpha(p, where)
        for k in ("visible", "stopped"):
            if k in p and not isinstance(p[k], bool):
                self.err(where, f'"{k}" must be true or false')
        keys = p.get("keys", [])
        if not isinstance(keys, list):
            self.err(where, '"keys" must be a list')
            return
        seen = set()
        for i, k in enumerate(keys):
            w = f"{where} key {i}"
            if not isinstance(k, dict):
                self.err(w, "must be an object")
                continue
            self.unknown(k, ("frame",) + _TRANSFORM_KEYS, w)
            fr = k.get("frame")
            if not _is_int(fr) or not 1 <= fr <= frames:
                self.err(w, f"key frame must lie within 1..{frames}")
            elif fr in seen:
                self.err(w, f"two keys for frame {fr}")
            seen.add(fr)
            self.nums(k, _TRANSFORM_KEYS, w)
            self.alpha(k, w)

    def cycles(self, symbols):
        def refs(d):
            out = []
            if isinstance(d, dict):
                for p in d.get("children", []) if isinstance(d.get("children"), list) else []:
                    if isinstance(p, dict):
                        if isinstance(p.get("symbol"), str):
                            out.append(p["symbol"])
                        if isinstance(p.get("clip"), dict):
                            out.extend(refs(p["clip"]))
            return out

        state = {}

        def visit(n, trail):
            if state.get(n) == 2:
                return
            if state.get(n) == 1:
                self.err(f"symbol {n}", "contains itself: " + " -> ".join(trail + [n]))
                return
            state[n] = 1
            for r in refs(symbols.get(n)):
                if r in symbols:
                    visit(r, trail + [n])
            state[n] = 2

        for n in symbols:
            visit(n, [])


def validate(doc):
    return _Checker(doc).run()


# ---------------------------------------------------------------- timeline model

def _definition(doc, p):
    """The definition a placement shows, typed."""
    if "symbol" in p:
        return doc["symbols"][p["symbol"]]
    for k in ("shape", "text", "bitmap", "clip"):
        if k in p:
            return {"type": k, **p[k]}
    return None


def transform_at(p, frame):
    """The placement's transform at a frame of its parent: keys interpolate linearly
    and hold before the first and after the last."""
    t = {k: float(p.get(k, _TRANSFORM_DEFAULTS[k])) for k in _TRANSFORM_KEYS}
    keys = sorted(p.get("keys", []), key=lambda k: k["frame"])
    for k in _TRANSFORM_KEYS:
        ks = [(kk["frame"], kk[k]) for kk in keys if k in kk]
        if not ks:
            continue
        if frame <= ks[0][0]:
            t[k] = float(ks[0][1])
        elif frame >= ks[-1][0]:
            t[k] = float(ks[-1][1])
        else:
            for (f0, v0), (f1, v1) in zip(ks, ks[1:]):
                if f0 <= frame <= f1:
                    t[k] = v0 + (v1 - v0) * (frame - f0) / (f1 - f0)
                    break
    return t


def active(p, frames, frame):
    return p.get("from", 1) <= frame <= p.get("to", frames)


def find(doc, path):
    """Follows a dotted path of instance names from the root ("clip.circle_mask");
    returns (definition, placement) of the first placement of each name, or None."""
    d = doc["symbols"][doc["root"]]
    p = None
    for part in path.split("."):
        if d.get("type") != "clip":
            return None
        match = [c for c in d.get("children", []) if c.get("name") == part]
        if not match:
            return None
        p = match[0]
        d = _definition(doc, p)
    return d, p


def _mat_mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def _mat(t):
    r = math.radians(t["rotation"])
    c, s = math.cos(r), math.sin(r)
    return (c * t["scaleX"], s * t["scaleX"], -s * t["scaleY"], c * t["scaleY"], t["x"], t["y"])


def _apply(m, x, y):
    return m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]


def primitives(doc, d, time=1, m=(1, 0, 0, 1, 0, 0), alpha=1.0):
    """Flattens a definition `time` frames after its instance was made into drawn
    primitives in the caller's space: ("rect", corners, color, alpha),
    ("line", p1, p2, thickness, color, alpha), ("text", corners, txt, size, color,
    alpha). A playing clip loops; a child whose span is the parent's whole timeline
    survives the parent's loop and keeps its own time."""
    out = []
    kind = d.get("type")
    if kind == "shape":
        for r in d.get("rects", []):
            x, y, w, h = r["x"], r["y"], r["w"], r["h"]
            corners = [_apply(m, *pt) for pt in ((x, y), (x + w, y), (x + w, y + h), (x, y + h))]
            out.append(("rect", corners, r["color"], alpha * r.get("alpha", 1)))
        for ln in d.get("lines", []):
            out.append(("line", _apply(m, ln["x1"], ln["y1"]), _apply(m, ln["x2"], ln["y2"]),
                        ln.get("thickness", 1) * math.hypot(m[0], m[1]), ln["color"], alpha * ln.get("alpha", 1)))
    elif kind == "text":
        w, h = d.get("width", 100), d.get("height", 24)
        corners = [_apply(m, *pt) for pt in ((0, 0), (w, 0), (w, h), (0, h))]
        out.append(("text", corners, d.get("text", ""), d.get("size", 20) * abs(m[3]), d.get("color", "#000000"), alpha))
    elif kind == "bitmap":
        w, h = d.get("width", 0), d.get("height", 0)
        corners = [_apply(m, *pt) for pt in ((0, 0), (w, 0), (w, h), (0, h))]
        out.append(("rect", corners, "#888888", alpha))
    elif kind == "clip":
        frames = d.get("frames", 1)
        f = (time - 1) % frames + 1
        for p in d.get("children", []):
            if not active(p, frames, f) or not p.get("visible", True):
                continue
            t = transform_at(p, f)
            cd = _definition(doc, p)
            whole = p.get("from", 1) == 1 and p.get("to", frames) == frames
            sub = time if whole else f - p.get("from", 1) + 1
            if cd.get("type") == "clip" and p.get("stopped", cd.get("stopped", False)):
                sub = 1
            out.extend(primitives(doc, cd, sub, _mat_mul(m, _mat(t)), alpha * t["alpha"]))
    return out


def bounds(doc, d, frame=1):
    pts = []
    for prim in primitives(doc, d, frame):
        if prim[0] in ("rect", "text"):
            pts.extend(prim[1])
        else:
            r = prim[3] / 2
            pts.extend((p[0] + dx, p[1] + dy) for p in (prim[1], prim[2]) for dx in (-r, r) for dy in (-r, r))
    if not pts:
        return None
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


# ---------------------------------------------------------------- contracts

class Contract:
    """What the app's code asks of one bundle, checked before it is written."""

    def __init__(self):
        self.checks = []

    def child(self, path, kind="clip", min_frames=None, frames=None, labels=()):
        self.checks.append(("child", path, kind, min_frames, frames, tuple(labels)))
        return self

    def full_screen(self, path, frame=1):
        """Bounds at `frame` are the whole reference stage, centred on the origin."""
        self.checks.append(("full_screen", path, frame))
        return self

    def origin_top_left(self, path):
        self.checks.append(("top_left", path))
        return self

    def origin_bottom_right(self, path):
        """The art lies left of and above the origin, touching it: the app puts it in a corner."""
        self.checks.append(("bottom_right", path))
        return self

    def origin_bottom_left(self, path):
        """The art lies right of and above the origin, touching it: the app puts it at the bottom left."""
        self.checks.append(("bottom_left", path))
        return self

    def strip(self, path):
        """Origin at its top-left corner, exactly the stage's height and wider than the stage: a
        strip that the app scales to the stage height and scrolls sideways."""
        self.checks.append(("strip", path))
        return self

    def child_on_frames(self, path, name, frames=(), every_label=False, kind="clip"):
        """The clip at `path` shows a child `name` of `kind` on each of `frames` and, with
        every_label, on the frame of each of its labels (a fresh instance per frame is fine)."""
        self.checks.append(("on_frames", path, name, tuple(frames), every_label, kind))
        return self

    def count(self, path, pattern, n):
        """Exactly `n` children of the clip at `path` have a name matching `pattern` (whole name)."""
        self.checks.append(("count", path, pattern, n))
        return self

    def covers_stage(self, path, frame):
        """Opaque rects of the named clip at `frame` cover the reference stage
        (in the coordinates of the clip's parent, whose origin is the stage centre)."""
        self.checks.append(("covers", path, frame))
        return self

    def clear_of_stage(self, path, frame):
        """Nothing opaque of the named clip lies on the reference stage at `frame`."""
        self.checks.append(("clear", path, frame))
        return self

    def run(self, doc):
        errors = []
        for c in self.checks:
            found = find(doc, c[1])
            if found is None:
                errors.append(f"contract: the root has no child path {c[1]!r}")
                continue
            d, p = found
            if c[0] == "child":
                _, path, kind, min_frames, frames, labels = c
                if d.get("type") != kind:
                    errors.append(f"contract: {path} must be a {kind}, is a {d.get('type')}")
                    continue
                n = d.get("frames", 1)
                if min_frames and n < min_frames:
                    errors.append(f"contract: {path} needs at least {min_frames} frames, has {n}")
                if frames and n != frames:
                    errors.append(f"contract: {path} needs exactly {frames} frames, has {n}")
                for lab in labels:
                    if lab not in d.get("labels", {}):
                        errors.append(f"contract: {path} needs the frame label {lab!r}")
            elif c[0] == "full_screen":
                # The app scales by height: the art must be exactly the stage's height
                # around its origin and at least the reference width.
                frame = c[2]
                b = bounds(doc, d, frame)
                if (b is None or abs(b[1] + STAGE_H / 2) > 0.5 or abs(b[3] - STAGE_H / 2) > 0.5
                        or b[0] > -STAGE_W / 2 or b[2] < STAGE_W / 2):
                    errors.append(f"contract: {c[1]} must span y -{STAGE_H // 2}..{STAGE_H // 2} and at least "
                                  f"x -{STAGE_W // 2}..{STAGE_W // 2} around its origin at frame {frame}, spans {b}")
            elif c[0] == "top_left":
                b = bounds(doc, d, 1)
                if b is None or abs(b[0]) > 0.5 or abs(b[1]) > 0.5:
                    errors.append(f"contract: {c[1]} must have its origin at its top-left corner, bounds {b}")
            elif c[0] == "bottom_right":
                b = bounds(doc, d, 1)
                if b is None or abs(b[2]) > 0.5 or abs(b[3]) > 0.5:
                    errors.append(f"contract: {c[1]} must have its origin at its bottom-right corner, bounds {b}")
            elif c[0] == "bottom_left":
                b = bounds(doc, d, 1)
                if b is None or abs(b[0]) > 0.5 or abs(b[3]) > 0.5:
                    errors.append(f"contract: {c[1]} must have its origin at its bottom-left corner, bounds {b}")
            elif c[0] == "strip":
                b = bounds(doc, d, 1)
                if (b is None or abs(b[0]) > 0.5 or abs(b[1]) > 0.5 or abs(b[3] - STAGE_H) > 0.5
                        or b[2] <= STAGE_W):
                    errors.append(f"contract: {c[1]} must span x from 0 to beyond {STAGE_W} and y 0..{STAGE_H} "
                                  f"at frame 1, spans {b}")
            elif c[0] == "on_frames":
                _, path, name, frames, every_label, kind = c
                if d.get("type") != "clip":
                    errors.append(f"contract: {path} must be a clip, is a {d.get('type')}")
                    continue
                n = d.get("frames", 1)
                want = set(frames) | (set(d.get("labels", {}).values()) if every_label else set())
                for f in sorted(want):
                    shown = [_definition(doc, ch) for ch in d.get("children", [])
                             if ch.get("name") == name and active(ch, n, f)]
                    if not shown:
                        errors.append(f"contract: {path} needs a child {name!r} on frame {f}")
                    elif shown[0].get("type") != kind:
                        errors.append(f"contract: {path}.{name} on frame {f} must be a {kind}, "
                                      f"is a {shown[0].get('type')}")
            elif c[0] == "count":
                _, path, pattern, want_n = c
                names = [ch.get("name", "") for ch in d.get("children", [])]
                got = sorted({nm for nm in names if re.fullmatch(pattern, nm)})
                if len(got) != want_n:
                    errors.append(f"contract: {path} needs exactly {want_n} children named like {pattern!r}, "
                                  f"has {got}")
            elif c[0] in ("covers", "clear"):
                frame = c[2]
                t = transform_at(p, 1)
                prims = primitives(doc, d, frame, _mat(t))
                covered = _coverage(prims)
                if c[0] == "covers" and covered < 0.999:
                    errors.append(f"contract: {c[1]} covers {covered:.1%} of the stage at frame {frame}, needs all")
                if c[0] == "clear" and covered > 0.001:
                    errors.append(f"contract: {c[1]} covers {covered:.1%} of the stage at frame {frame}, needs none")
        return errors


def _coverage(prims, step=8):
    """Share of sample points of the widest stage the art serves (ART_HALF_W to either
    side, the stage height) under an opaque rect."""
    rects = []
    for prim in prims:
        if prim[0] == "rect" and prim[3] >= 0.999:
            xs = [q[0] for q in prim[1]]
            ys = [q[1] for q in prim[1]]
            rects.append((min(xs), min(ys), max(xs), max(ys)))
    total = hit = 0
    for sy in range(step // 2, STAGE_H, step):
        y = sy - STAGE_H / 2
        for sx in range(step // 2, 2 * ART_HALF_W, step):
            x = sx - ART_HALF_W
            total += 1
            if any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for r in rects):
                hit += 1
    return hit / total
