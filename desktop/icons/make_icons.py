#!/usr/bin/env python3
"""Draws the Zelvo logo and writes the icon set beside this script, plus the
window icon (32x32 RGBA) as a C++ include under desktop/src/.

The logo: a dark navy rounded square, a turquoise open ring and a blue arrow
leaving the ring's gap. Run again after changing the drawing."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NAVY = (0x0B, 0x14, 0x33)
TURQUOISE = (0x1E, 0xD4, 0xC3)
BLUE = (0x2F, 0x6B, 0xFF)
SAMPLES = 4  # per axis, for smooth edges


def in_rounded_square(x, y, inset=0.03, radius=0.22):
    lo, hi = inset + radius, 1 - inset - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    if x < inset or x > 1 - inset or y < inset or y > 1 - inset:
        return False
    return dx * dx + dy * dy <= radius * radius


def in_ring(x, y):
    dx, dy = x - 0.5, 0.5 - y
    r = math.hypot(dx, dy)
    if not 0.20 <= r <= 0.30:
        return False
    angle = math.degrees(math.atan2(dy, dx))
    return not 5 <= angle <= 85  # the gap, upper right


def in_arrow(x, y):
    ux, uy = 1 / math.sqrt(2), -1 / math.sqrt(2)  # towards the upper right
    px, py = -uy, ux
    ox, oy = 0.40, 0.60
    t = (x - ox) * ux + (y - oy) * uy
    s = (x - ox) * px + (y - oy) * py
    if 0 <= t <= 0.30 and abs(s) <= 0.05:
        return True
    # head: from t=0.28 (half width 0.13) to the tip at t=0.48
    if 0.28 <= t <= 0.48:
        return abs(s) <= 0.13 * (0.48 - t) / 0.20
    return False


def pixel(cx, cy, size):
    acc = [0.0, 0.0, 0.0, 0.0]
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            x = (cx + (i + 0.5) / SAMPLES) / size
            y = (cy + (j + 0.5) / SAMPLES) / size
            if not in_rounded_square(x, y):
                continue
            colour = NAVY
            if in_ring(x, y):
                colour = TURQUOISE
            if in_arrow(x, y):
                colour = BLUE
            for k in range(3):
                acc[k] += colour[k]
            acc[3] += 1
    n = SAMPLES * SAMPLES
    if acc[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(acc[k] / acc[3]) for k in range(3)) + (round(255 * acc[3] / n),)


def rgba(size):
    out = bytearray()
    for y in range(size):
        for x in range(size):
            out.extend(pixel(x, y, size))
    return bytes(out)


def png(size, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + data[y * size * 4:(y + 1) * size * 4] for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file whose entries are PNG images, in the given order."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, bodies = b"", b""
    for size, body in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset)
        bodies += body
        offset += len(body)
    return head + entries + bodies


def icns(images):
    kinds = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08"}
    body = b"".join(kinds[s] + struct.pack(">I", len(p) + 8) + p for s, p in images if s in kinds)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def main():
    pictures = {s: rgba(s) for s in (16, 24, 32, 48, 64, 128, 256)}
    pngs = {s: png(s, d) for s, d in pictures.items()}
    files = {
        "32x32.png": pngs[32],
        "128x128.png": pngs[128],
        "128x128@2x.png": pngs[256],
        "icon.png": pngs[256],
        "icon.ico": ico([(s, pngs[s]) for s in (32, 16, 24, 48, 64, 256)]),
        "icon.icns": icns([(s, pngs[s]) for s in (16, 32, 64, 128, 256)]),
    }
    for s in (16, 24, 48, 64, 256):
        files[f"{s}x{s}.png"] = pngs[s]
    for name, body in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(body)

    data = pictures[32]
    assert len(data) == 4096
    lines = ["// The window icon: 32x32 RGBA, rows top to bottom. Made by desktop/icons/make_icons.py.",
             "// clang-format off"]
    for row in range(32):
        chunk = data[row * 128:(row + 1) * 128]
        lines.append('"' + "".join(f"\\{b:03o}" for b in chunk) + '"')
    with open(os.path.join(HERE, "..", "src", "window_icon.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
