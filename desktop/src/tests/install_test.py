#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix puts exactly the program, its
desktop entry and the icon set in place; the entry passes desktop-file-validate
and is named for the application id, which its Icon and StartupWMClass repeat.

    install_test.py CMAKE BUILD_DIR APP_ID"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)


def main():
    cmake, build, app_id = sys.argv[1:4]
    validator = shutil.which("desktop-file-validate")
    if validator is None:
        print("desktop-file-validate is not installed (Debian package desktop-file-utils)")
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        installed = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                           for folder, _, names in os.walk(prefix) for name in names)
        entry = f"share/applications/{app_id}.desktop"
        icons = {f"share/icons/hicolor/{s}x{s}/apps/{app_id}.png": f"{s}x{s}.png" for s in SIZES}
        expected = sorted(["bin/zelvo", entry, *icons])
        if installed != expected:
            failures.append(f"installed {installed}, expected {expected}")

        program = os.path.join(prefix, "bin", "zelvo")
        if not os.access(program, os.X_OK):
            failures.append("bin/zelvo is not executable")

        for path, source in icons.items():
            if not os.path.exists(os.path.join(prefix, path)):
                continue
            with open(os.path.join(prefix, path), "rb") as a, open(os.path.join(ICONS, source), "rb") as b:
                if a.read() != b.read():
                    failures.append(f"{path} is not desktop/icons/{source}")

        entry_path = os.path.join(prefix, entry)
        if os.path.exists(entry_path):
            checked = subprocess.run([validator, entry_path], capture_output=True, text=True)
            if checked.returncode != 0 or checked.stdout.strip() or checked.stderr.strip():
                failures.append(f"desktop-file-validate: {checked.stdout}{checked.stderr}")
            parser = configparser.ConfigParser(interpolation=None)
            parser.optionxform = str
            parser.read(entry_path, encoding="utf-8")
            values = dict(parser["Desktop Entry"])
            # The program reads no command-line arguments: no file to hand it, no MIME types.
            for key, value in (("Type", "Application"), ("Name", "Zelvo"), ("Exec", "zelvo"),
                               ("Icon", app_id), ("StartupWMClass", app_id), ("Terminal", "false")):
                if values.get(key) != value:
                    failures.append(f"{key}={values.get(key)}, expected {value}")
            if "MimeType" in values:
                failures.append(f"MimeType={values['MimeType']}, but the program opens no file it is given")

    if failures:
        print("\n".join(failures))
        return 1
    print("install: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
