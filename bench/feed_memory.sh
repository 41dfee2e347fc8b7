#!/usr/bin/env bash
# Peak resident memory of the windowed program under Xvfb with the largest feed the caps allow: 50 icons
# of 2048x2048, each just under the 1 MiB download cap, served on this machine. The window runs long
# enough for the intro to end, the icons to download and load and the bar to show.
# usage: bench/feed_memory.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-45}
scripts/deps.sh --with-display
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
python3 - "$work/feed" <<'PY'
import os, random, struct, sys, zlib
root = sys.argv[1]
for d in ("icons", "versionInfo", "xmlForThumbs"):
    os.makedirs(os.path.join(root, d), exist_ok=True)
def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
def png(seed, side=2048):
    rnd = random.Random(seed)
    # Two bits of noise a byte on every fifth row, plain colour between: about 0.8 MB, near the cap, so
    # that no icon is a cheap one.
    table = bytes((b & 3) * 80 for b in range(256))
    plain = bytes((rnd.randrange(256), rnd.randrange(256), rnd.randrange(256))) * side
    rows = []
    for y in range(side):
        row = rnd.randbytes(side * 3).translate(table) if y % 5 == 0 else plain
        rows.append(b"\0" + row)
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
first = png(1)
assert len(first) <= 1024 * 1024, len(first)
entries = []
for i in range(50):
    name = "big%02d.png" % i
    with open(os.path.join(root, "icons", name), "wb") as f:
        f.write(first if i == 0 else png(i + 1))
    entries.append(name)
lists = "".join("<list>../icons/%s</list>" % n for n in entries)
imgs = "".join('<Img Image="%s" type="appstore" scale="0.2" autoplay="false" ImageClicklink="https://store.example.org/%s"/>' % (n, n) for n in entries)
xml = '<?xml version="1.0"?><apps><download>%s</download><functions>%s</functions></apps>' % (lists, imgs)
for p in ("Android", "Amazon", "iOS"):
    open(os.path.join(root, "xmlForThumbs", "Brimwick-bottombar_%s.xml" % p), "w").write(xml)
    open(os.path.join(root, "versionInfo", "Brimwick-bottombar_%s.txt" % p), "w").write("1")
print("icon files: %d, largest %d bytes" % (len(entries), max(os.path.getsize(os.path.join(root, "icons", n)) for n in entries)))
PY
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 "$port" --directory "$work/feed" >/dev/null 2>&1 &
server=$!
sleep 1
mkdir -p "$work/storage"
xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "peak resident: %M KB" \
  "$build/brimwick" --storage "$work/storage" --feed "http://127.0.0.1:$port" --seconds "$seconds" \
  --screenshot "$build/feed-memory.png" 2>&1 >/dev/null | grep -E "peak resident|MoreApps" || true
echo "icons downloaded: $(ls "$work/storage/DynamicMoreApps"/set-*/ 2>/dev/null | grep -c png || true)"
