#!/usr/bin/env python3
"""Compiles desktop/zelvo.rc with mingw-w64 windres and reads the result back:
icon group 32512 with six PNG images (32, 16, 24, 48, 64, 256), the version
record and the manifest. Exit code 77: windres is not installed."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

WINDRES = "x86_64-w64-mingw32-windres"
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def read_id(data, at):
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def resources(data):
    """{(type, name): bytes} of a .res file."""
    found, at = {}, 0
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, after = read_id(data, at + 8)
        name, _ = read_id(data, after)
        body = data[at + header:at + header + size]
        if size:
            found[(kind, name)] = body
        at += header + size
        at += (4 - at % 4) % 4
    return found


def main():
    if shutil.which(WINDRES) is None:
        print(f"skipped: {WINDRES} not installed")
        return 77
    desktop = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "zelvo.res")
        # The host's own preprocessor: the rc needs no Windows headers.
        subprocess.run([WINDRES, "--preprocessor=cpp", "zelvo.rc", "-O", "res", "-o", out],
                       cwd=desktop, check=True)
        with open(out, "rb") as f:
            res = resources(f.read())

    group = res[(RT_GROUP_ICON, 32512)]
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    assert (reserved, kind, count) == (0, 1, 6), (reserved, kind, count)
    sides = []
    for i in range(count):
        width, height, _, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        assert width == height and bits == 32, (width, height, bits)
        image = res[(RT_ICON, icon_id)]
        assert image.startswith(b"\x89PNG\r\n\x1a\n") and len(image) == size
        side = struct.unpack_from(">I", image, 16)[0]
        assert side == (width or 256), (side, width)
        sides.append(side)
    assert sides == [32, 16, 24, 48, 64, 256], sides

    version = res[(RT_VERSION, 1)].decode("utf-16-le", errors="replace")
    for key, value in (("CompanyName", "Zelvo"), ("FileDescription", "Zelvo"), ("ProductName", "Zelvo"),
                       ("FileVersion", "2.0.0"), ("ProductVersion", "2.0.0")):
        assert re.search(key + "\0+" + re.escape(value) + "\0", version), key
    fixed = res[(RT_VERSION, 1)]
    signature = fixed.find(struct.pack("<I", 0xFEEF04BD))
    file_ms, file_ls = struct.unpack_from("<II", fixed, signature + 8)
    assert (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16) == (2, 0, 0)

    manifest = res[(RT_MANIFEST, 1)].decode()
    assert re.search(r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"', manifest)
    print("resources: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
