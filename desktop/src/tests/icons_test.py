#!/usr/bin/env python3
"""The committed icon set is the page's logo: each PNG matches a fresh render
of ui/src/art/logo.svg at its size, and icon.ico and icon.icns hold exactly
those PNGs (the ICO the six sizes of the executable's icon group, in order)."""
import os
import struct
import sys

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "icons")
sys.path.insert(0, ICONS)
import make_icons  # noqa: E402

TOLERANCE = 16  # anti-aliasing may differ a little between renderer versions


def worst_difference(a, b):
    """Largest difference of alpha or coverage-weighted colour between two RGBA pictures."""
    worst = 0
    for i in range(0, len(a), 4):
        worst = max(worst, abs(a[i + 3] - b[i + 3]),
                    *(abs(a[i + c] * a[i + 3] // 255 - b[i + c] * b[i + 3] // 255) for c in range(3)))
    return worst


def read(name):
    with open(os.path.join(ICONS, name), "rb") as f:
        return f.read()


def ico_images(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    images = []
    for i in range(count):
        side, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        assert bits == 32, bits
        images.append((side or 256, data[offset:offset + size]))
    return images


def icns_images(data):
    assert data[:4] == b"icns" and struct.unpack_from(">I", data, 4)[0] == len(data)
    images, at = [], 8
    while at < len(data):
        kind, length = struct.unpack_from(">4sI", data, at)
        images.append((kind, data[at + 8:at + length]))
        at += length
    return images


def main():
    failures = []
    pngs = {}
    renders = {}
    for name, side in sorted(make_icons.png_files().items()):
        body = read(name)
        width, height, pixels = make_icons.read_png(body)
        if (width, height) != (side, side):
            failures.append(f"{name}: {width}x{height}, expected {side}x{side}")
            continue
        if side not in renders:
            renders[side] = make_icons.read_png(make_icons.render(side))[2]
        worst = worst_difference(pixels, renders[side])
        if worst > TOLERANCE:
            failures.append(f"{name}: differs from the logo by up to {worst}")
        if pngs.setdefault(side, body) != body:
            failures.append(f"{name}: not the same file as the other {side}px PNG")

    ico = ico_images(read("icon.ico"))
    if [side for side, _ in ico] != list(make_icons.ICO_SIZES):
        failures.append(f"icon.ico sizes {[side for side, _ in ico]}")
    for side, body in ico:
        if body != pngs.get(side):
            failures.append(f"icon.ico: the {side}px image is not {side}x{side}.png")

    icns = icns_images(read("icon.icns"))
    if [kind for kind, _ in icns] != [kind for _, kind in make_icons.ICNS_KINDS]:
        failures.append(f"icon.icns kinds {[kind for kind, _ in icns]}")
    for (side, _), (kind, body) in zip(make_icons.ICNS_KINDS, icns):
        if body != pngs.get(side):
            failures.append(f"icon.icns: {kind.decode()} is not the {side}px PNG")

    if failures:
        print("\n".join(failures))
        print("run desktop/icons/make_icons.py after changing ui/src/art/logo.svg")
        return 1
    print("icons: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
