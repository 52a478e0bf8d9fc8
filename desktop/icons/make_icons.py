#!/usr/bin/env python3
"""Renders the logo, ui/src/art/logo.svg (the drawing the page shows), with
librsvg's rsvg-convert into every icon of the program: the PNG set, icon.ico
and icon.icns beside this script, and the window icon (32x32 RGBA) as a C++
include under desktop/src/.

The outputs are committed, so the build needs no renderer; run this again
after changing the drawing. icons_test.py checks that they still match it."""
import os
import shutil
import struct
import subprocess
import sys

from png import read_png

HERE = os.path.dirname(os.path.abspath(__file__))
LOGO = os.path.normpath(os.path.join(HERE, "..", "..", "ui", "src", "art", "logo.svg"))
WINDOW_ICON = os.path.normpath(os.path.join(HERE, "..", "src", "window_icon.inc"))
RENDERER = "rsvg-convert"  # Debian package librsvg2-bin

SIZES = (16, 24, 32, 48, 64, 128, 256)
# The executable's icon group: these six, in this order.
ICO_SIZES = (32, 16, 24, 48, 64, 256)
ICNS_KINDS = ((16, b"icp4"), (32, b"icp5"), (64, b"icp6"), (128, b"ic07"), (256, b"ic08"))


def render(size, logo=LOGO):
    """The logo as PNG bytes, size pixels square."""
    if shutil.which(RENDERER) is None:
        raise SystemExit(f"{RENDERER} is not installed (Debian package librsvg2-bin)")
    done = subprocess.run([RENDERER, "--width", str(size), "--height", str(size), "--format", "png", logo],
                          capture_output=True, check=True)
    return done.stdout


def ico(images):
    """An ICO file whose entries are the given PNG images, in order."""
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
    body = b"".join(kind + struct.pack(">I", len(png) + 8) + png for kind, png in images)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def png_files():
    """{file name: side in pixels} of the PNG set beside this script."""
    files = {f"{s}x{s}.png": s for s in SIZES}
    files["128x128@2x.png"] = 256
    files["icon.png"] = 256
    return files


def icon_files(pngs):
    """{file name: bytes} of the icon set beside this script."""
    files = {name: pngs[side] for name, side in png_files().items()}
    files["icon.ico"] = ico([(s, pngs[s]) for s in ICO_SIZES])
    files["icon.icns"] = icns([(kind, pngs[s]) for s, kind in ICNS_KINDS])
    return files


def window_icon_source(rgba):
    assert len(rgba) == 32 * 32 * 4
    lines = ["// The window icon: 32x32 RGBA, rows top to bottom. Made by desktop/icons/make_icons.py",
             "// from ui/src/art/logo.svg.",
             "// clang-format off"]
    for row in range(32):
        chunk = rgba[row * 128:(row + 1) * 128]
        lines.append('"' + "".join(f"\\{b:03o}" for b in chunk) + '"')
    return "\n".join(lines) + "\n"


def main():
    pngs = {s: render(s) for s in SIZES}
    for name, body in icon_files(pngs).items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(body)
    width, height, rgba = read_png(pngs[32])
    assert (width, height) == (32, 32)
    with open(WINDOW_ICON, "w") as f:
        f.write(window_icon_source(rgba))


if __name__ == "__main__":
    sys.exit(main())
