#!/usr/bin/env python3
"""The real window under Xvfb, driven through WebKitWebDriver.

    window_test.py SCENARIO BUILD_DIR

Each scenario starts its own X server and program. The automated program is
the test build of the host (WebDriver allowed, dialogs answered from the file
named by ZELVO_TEST_DIALOGS, drops faked by host:test.drop). Exit code 77
means skipped: a tool is missing, or the page or the commands have not
landed yet."""
import base64
import json
import glob
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "icons"))
from png import read_png  # noqa: E402

SKIP = 77
TIMEOUT = 30  # seconds for any one thing to happen


class Skip(Exception):
    pass


def wait_for(what, check, timeout=TIMEOUT, interval=0.1):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")


class Display:
    """An Xvfb server on a free display number."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as f:
            while not number.endswith(b"\n"):
                byte = f.read(1)
                if not byte:
                    raise AssertionError("Xvfb did not start")
                number += byte
        self.name = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Program:
    """One copy of the program on the display, with its own data folders."""

    def __init__(self, binary, display, home, inspector_port=None, extra_env=None):
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DISPLAY")}
        env.update({
            "DISPLAY": display.name, "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1", "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
        })
        if inspector_port:
            env["WEBKIT_INSPECTOR_SERVER"] = f"127.0.0.1:{inspector_port}"
        env.update(extra_env or {})
        # Files, not pipes: nobody reads while the window runs.
        self.output = tempfile.TemporaryFile()
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.output, stderr=self.errors)

    def wait(self, timeout=TIMEOUT):
        self.process.wait(timeout)
        texts = []
        for f in (self.output, self.errors):
            f.seek(0)
            texts.append(f.read().decode(errors="replace"))
        return self.process.returncode, texts[0], texts[1]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WebDriver:
    """A W3C WebDriver session on the running program."""

    def __init__(self, inspector_port):
        self.port = free_port()
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}", f"--target=127.0.0.1:{inspector_port}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = wait_for("a WebDriver session", self._try_session, interval=0.5)

    def _try_session(self):
        try:
            answer = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {}}}, timeout=10)
            return answer["sessionId"]
        except (OSError, AssertionError, KeyError):
            return None

    def _call(self, method, path, body=None, timeout=TIMEOUT):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as e:
            raise AssertionError(f"WebDriver {method} {path}: {e.read().decode(errors='replace')}")

    def call(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def run(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """script ends by calling done(value)."""
        wrapped = "const done = arguments[arguments.length - 1];\n" + script
        return self.call("POST", "/execute/async", {"script": wrapped, "args": list(args)})

    def invoke(self, command, args):
        """['ok', value] or ['err', value] of __ZELVO_HOST__.invoke."""
        return self.run_async(
            "window.__ZELVO_HOST__.invoke(arguments[0], arguments[1])"
            ".then(v => done(['ok', v]), e => done(['err', e]));", command, args)

    def click(self, css):
        element = wait_for(f"element {css}", lambda: self._find(css))
        wait_for(f"{css} enabled", lambda: self.call("GET", f"/element/{element}/enabled"))
        self.call("POST", f"/element/{element}/click", {})

    def send_keys(self, css, text):
        element = wait_for(f"element {css}", lambda: self._find(css))
        self.call("POST", f"/element/{element}/value", {"text": text})

    def _find(self, css):
        found = self.call("POST", "/elements", {"using": "css selector", "value": css})
        return next(iter(found[0].values())) if found else None

    def text(self, css):
        return self.run("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;", css)

    def screenshot(self, path):
        """Writes the picture to path and gives it as a Picture."""
        # Two frames, so that the picture shows the last change of the page.
        self.run_async("requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")
        time.sleep(0.3)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = base64.b64decode(self.call("GET", "/screenshot"))
        with open(path, "wb") as f:
            f.write(data)
        return Picture(data)

    def rect(self, css, index=0):
        """The element's box in the viewport: left, top, right, bottom."""
        return self.run("const b = document.querySelectorAll(arguments[0])[arguments[1]].getBoundingClientRect();"
                        "return [b.left, b.top, b.right, b.bottom];", css, index)

    def style(self, css, *properties):
        return self.run("const s = getComputedStyle(document.querySelector(arguments[0]));"
                        "return arguments[1].map(p => s.getPropertyValue(p));", css, list(properties))

    def close_window(self):
        try:
            self._call("DELETE", f"/session/{self.session}/window", timeout=10)
        except (OSError, AssertionError):
            pass  # the program may be gone before it answers

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Picture:
    """A screenshot's pixels, one CSS pixel each (the display's scale is 1)."""

    def __init__(self, data):
        self.width, self.height, self.rgba = read_png(data)

    def at(self, x, y):
        i = (int(y) * self.width + int(x)) * 4
        return tuple(self.rgba[i:i + 3])


def near(colour, expected, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


BORDER = (0xD3, 0xDE, 0xEF)  # --color-border
FOCUS_RING = (0x19, 0x77, 0xF5)


class Window:
    """Display, automated program and WebDriver session, stopped on exit."""

    def __init__(self, build, home=None):
        self.build = build
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="zelvo-window-")
        self.dialogs = os.path.join(self.home, "dialogs.txt")
        open(self.dialogs, "w").close()
        self.display = Display()
        port = free_port()
        self.program = Program(os.path.join(build, "zelvo-automated"), self.display, self.home, port,
                               {"ZELVO_TEST_DIALOGS": self.dialogs})
        self.driver = WebDriver(port)
        wait_for("the page", lambda: self.driver.run(
            "return document.readyState === 'complete' && !!window.__ZELVO_HOST__;"))

    def answer_dialogs(self, lines):
        with open(self.dialogs, "w") as f:
            f.write("".join(line + "\n" for line in lines))

    def x_window_titles(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Zelvo", "getwindowname", "%@"],
                               env={**os.environ, "DISPLAY": self.display.name},
                               capture_output=True, text=True)
        return found.stdout.splitlines()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env={**os.environ, "DISPLAY": self.display.name},
                       check=True, timeout=TIMEOUT)

    def drag_files(self, paths, drop=True):
        """Drags the files from a source window onto the web view with the X
        test pointer; without drop, back out again and let go over the source."""
        expect_equal(self.driver.invoke("host:test.drag_source", {"paths": paths, "x": 1000, "y": 100}),
                     ["ok", None], "drag source")
        wait_for("the drag source", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "drag source"],
            env={**os.environ, "DISPLAY": self.display.name}, capture_output=True).returncode == 0)
        steps = ["mousemove", "--sync", 1100, 200, "mousedown", 1, "sleep", 0.3,
                 "mousemove", "--sync", 1080, 190, "sleep", 0.3,
                 "mousemove", "--sync", 700, 300, "sleep", 0.3,
                 "mousemove", "--sync", 450, 350, "sleep", 0.5]
        if not drop:
            steps += ["mousemove", "--sync", 1100, 200, "sleep", 0.5]
        self.xdotool(*steps, "mouseup", 1)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for stop in (self.driver.stop, self.program.stop, self.display.stop):
            try:
                stop()
            except Exception:
                pass
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)


def desktop_entry(build):
    """The keys of the desktop entry that the build made for installing."""
    entries = glob.glob(os.path.join(build, "desktop", "src", "*.desktop"))
    if len(entries) != 1:
        raise AssertionError(f"desktop entries in the build: {entries}")
    with open(entries[0], encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line and not line.startswith("#"))


def real_page(w):
    """The page of ui/, not the placeholder."""
    return w.driver.run("return !!document.querySelector('.dropzone');")


def missing_parts(w):
    """Why the page's own flows cannot run yet, or None."""
    if not real_page(w):
        return "the page has not landed"
    answer = w.driver.invoke("inspect_file", {"path": ""})
    if answer == ["err", "unknown command inspect_file"]:
        return "the commands have not landed"
    return None


def require_page_and_commands(w):
    missing = missing_parts(w)
    if missing:
        raise Skip(missing)


def write_csv(folder):
    path = os.path.join(folder, "contacts.csv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("First name,Last name,Phone,Email\n"
                "Ivan,Petrov,+7 912 345-67-89,ivan@example.com\n"
                "Anna,Smith,+1 555 0100,anna@example.com\n")
    return path


def write_wide_csv(folder):
    """Twelve columns and thirty rows: the preview and the mapping scroll."""
    path = os.path.join(folder, "wide.csv")
    header = ["First name", "Last name", "Phone", "Email"] + [f"Note {i}" for i in range(1, 9)]
    with open(path, "w", encoding="utf-8") as f:
        f.write(",".join(header) + "\n")
        for i in range(30):
            notes = ",".join(f"text {i}.{j}" for j in range(8))
            f.write(f"Name{i},Family{i},+7 912 345-{i:02d}-00,user{i}@example.com,{notes}\n")
    return path


def expect_head_lines(w, picture, what):
    """Every head cell of the first table shows its lines, top, bottom and right,
    and the first one its left, wherever the body has scrolled to."""
    d = w.driver
    count = d.run("return document.querySelectorAll('.table-wrap thead th').length;")
    wrap_right = d.rect(".table-wrap")[2] - 2
    missing = []
    for i in range(count):
        left, top, right, bottom = d.rect(".table-wrap thead th", i)
        if left >= wrap_right:
            break  # scrolled out of view sideways
        middle_x, middle_y = (left + min(right, wrap_right)) / 2, (top + bottom) / 2
        # Each line lies on the cell's edge, give or take the pixel its engine rounds to.
        lines = {"top": lambda k: (middle_x, round(top) + k), "bottom": lambda k: (middle_x, round(bottom) + k),
                 "right": lambda k: (round(right) + k, middle_y)}
        if i == 0:
            lines["left"] = lambda k: (round(left) + k, middle_y)
        for side, at in lines.items():
            if at(0)[0] < wrap_right and not any(near(picture.at(*at(k)), BORDER) for k in (-1, 0, 1)):
                missing.append(f"cell {i} {side} at {at(0)}: {[picture.at(*at(k)) for k in (-1, 0, 1)]}")
    if missing:
        raise AssertionError(f"{what}: head lines missing: {missing}")


# Scenarios ---------------------------------------------------------------

def scenario_start(build):
    with Window(build) as w:
        d = w.driver
        expect_equal(d.run("return Object.isFrozen(window.__ZELVO_HOST__);"), True, "frozen bridge")
        expect_equal(d.call("GET", "/url"), "zelvo://localhost/index.html", "page address")
        title = wait_for("the document title", lambda: d.run("return document.title;"))
        if not title.startswith("Zelvo"):
            raise AssertionError(f"title {title!r}")
        if real_page(w):
            wait_for("the translated title", lambda: d.run("return document.title;") ==
                     "Zelvo — конвертер контактов")
            wait_for("the start screen", lambda: d.text("section.start h2"))
        expect_equal(d.invoke("host:window.title", {"label": "main"})[0], "ok", "window title")
        titles = wait_for("the X window", w.x_window_titles)
        if not all(t.startswith("Zelvo") for t in titles):
            raise AssertionError(f"X window titles {titles}")
        # The desktop finds the entry, and with it the icon, by the window's class.
        wm_class = desktop_entry(build)["StartupWMClass"]
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", f"^{re.escape(wm_class)}$"],
                               env={**os.environ, "DISPLAY": w.display.name}, capture_output=True, text=True)
        expect_equal(len(found.stdout.split()), 1, f"windows of class {wm_class}")
        size = d.call("GET", "/window/rect")
        expect_equal((size["width"], size["height"]), (900, 680), "window size")
        for asked, got in (((300, 300), (510, 480)), ((1200, 850), (1200, 850)), ((900, 680), (900, 680))):
            rect = d.call("POST", "/window/rect", {"width": asked[0], "height": asked[1]})
            expect_equal((rect["width"], rect["height"]), got, f"window resized to {asked}")
        # The policy: only the IPC endpoint may be fetched, not even the page's own origin.
        fetched = d.run_async("fetch('zelvo://localhost/index.html').then(() => done('fetched'),"
                              " () => done('refused'));")
        expect_equal(fetched, "refused", "fetch of the own origin")
        # A data address is an allowed image source.
        loaded = d.run_async(
            "const i = new Image(); i.onload = () => done('shown'); i.onerror = () => done('refused');"
            "i.src = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
            "+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';")
        expect_equal(loaded, "shown", "data image")
        d.screenshot(os.path.join(build, "screenshots", "window-start.png"))


def scenario_refused(build):
    with Window(build) as w:
        d = w.driver
        expect_equal(d.invoke("host:dialog.message", {"message": "hi"}),
                     ["err", "host command host:dialog.message is not allowed in window main"],
                     "message dialog")
        expect_equal(d.invoke("Inspect_file", {}), ["err", "unknown command Inspect_file"],
                     "unknown command")
        expect_equal(d.invoke("host:window.set_title", {"label": "main", "value": "Zelvo test"}),
                     ["ok", None], "set title")
        expect_equal(d.invoke("host:window.title", {"label": "main"}), ["ok", "Zelvo test"],
                     "title after set")
        expect_equal(d.invoke("host:window.set_title", {"label": "main"}),
                     ["err", "command host:window.set_title: argument value: missing, expected a string"],
                     "missing argument")
        # alert goes to the message dialog, which no window may open.
        expect_equal(d.run_async("window.alert('x'); setTimeout(() => done(document.hasFocus() !== null), 200);"),
                     True, "alert")


def scenario_hostile(build):
    """Messages that any script of the page may post straight to the channel:
    deep bodies and wrong argument types are refused, and the window lives on."""
    with Window(build) as w:
        d = w.driver

        def post(text_script, *args):
            """The reply to the message that text_script (JS, arguments[i]) builds."""
            return d.run_async(
                f"const text = {text_script};"
                "window.webkit.messageHandlers.zelvo.postMessage(text).then("
                "  r => done(typeof r === 'string' ? JSON.parse(r) : r), e => done({thrown: String(e)}));", *args)

        def deep(command, key, depth):
            return post("JSON.stringify({cmd: arguments[0], args: {}}).slice(0, -2)"
                        " + '\"' + arguments[1] + '\":' + '['.repeat(arguments[2]) + ']'.repeat(arguments[2]) + '}}'",
                        command, key, depth)

        def alive(what):
            expect_equal(d.invoke("host:window.title", {"label": "main"})[0], "ok", f"window answers after {what}")
            expect_equal(w.program.process.poll(), None, f"program runs after {what}")

        d.run_async(
            "const h = window.__ZELVO_HOST__; window.dropped = [];"
            "h.invoke('host:event.listen', {event: 'drag-drop', target: {kind: 'webview', label: 'main'},"
            "         handler: h.callback(ev => window.dropped.push(ev.payload))}).then(() => done(true));")
        unreadable = {"err": "the host could not read the message"}
        for command, key, depth in (("host:dialog.save", "options", 100000), ("host:dialog.open", "options", 100000),
                                    ("host:event.emit", "payload", 50000), ("inspect_file", "options", 100000)):
            expect_equal(deep(command, key, depth), unreadable, f"{command} with {key} {depth} deep")
            alive(f"{command} {depth} deep")
        # A deep payload that real messages never reach still goes through.
        w.answer_dialogs([])
        expect_equal(post("JSON.stringify({cmd: 'host:event.emit', args: {event: 'drag-drop', payload: "
                          "JSON.parse('['.repeat(400) + ']'.repeat(400))}})"), {"ok": None}, "payload 400 deep")
        wait_for("the deep payload", lambda: d.run("return window.dropped.length;") == 1)
        expect_equal(d.run("let v = window.dropped[0], n = 0; while (Array.isArray(v)) { v = v[0]; n++; } return n;"),
                     400, "depth delivered")
        expect_equal(deep("host:dialog.save", "options", 3), {"ok": None}, "cancelled save dialog")

        expect_equal(d.invoke("host:test.drag_source", {"x": "a"}),
                     ["err", "command host:test.drag_source: argument x: found a string, expected an integer"],
                     "drag source at x \"a\"")
        expect_equal(d.invoke("host:test.drag_source", {"paths": [], "y": 1e12}),
                     ["err", "command host:test.drag_source: argument y: found a number, expected an integer of 32 bits"],
                     "drag source at y 1e12")
        alive("wrong argument types")


def scenario_drop(build):
    with Window(build) as w:
        d = w.driver
        missing = missing_parts(w)
        folder = tempfile.mkdtemp(dir=w.home)
        csv = write_csv(folder)
        other = os.path.join(folder, "b c#ü.vcf")
        # Our own listeners hear the four events as the page's would.
        d.run_async(
            "const h = window.__ZELVO_HOST__; window.heard = [];"
            "(async () => {"
            "  for (const e of ['drag-enter', 'drag-over', 'drag-drop', 'drag-leave'])"
            "    await h.invoke('host:event.listen', {event: e, target: {kind: 'webview', label: 'main'},"
            "                   handler: h.callback(ev => window.heard.push([ev.event, ev.payload]))});"
            "  done(true);"
            "})();")
        heard = lambda: d.run("return window.heard;")

        w.drag_files([csv], drop=False)
        wait_for("drag-leave", lambda: heard() and heard()[-1][0] == "drag-leave")
        names = [e[0] for e in heard()]
        expect_equal((names[0], names[-1], set(names[1:-1]) <= {"drag-over"}),
                     ("drag-enter", "drag-leave", True), f"events of a drag that leaves: {names}")
        expect_equal(heard()[0][1]["paths"], [csv], "paths while dragging")

        d.run("window.heard = [];")
        w.drag_files([csv, other])
        wait_for("drag-drop", lambda: heard() and heard()[-1][0] == "drag-drop")
        time.sleep(0.5)  # no leave may follow the drop
        events = heard()
        names = [e[0] for e in events]
        expect_equal((names[0], names[-1], set(names[1:-1]) <= {"drag-over"}),
                     ("drag-enter", "drag-drop", True), f"events of a drop: {names}")
        expect_equal(events[-1][1]["paths"], [csv, other], "dropped paths")
        position = events[-1][1]["position"]
        expect_equal((position["x"], position["y"]), (450, 350), "drop position")
        expect_equal(d.call("GET", "/url"), "zelvo://localhost/index.html", "page kept")
        if missing:
            raise Skip(missing)
        wait_for("the preview of the dropped file", lambda: d.text(".file-line code") == "contacts.csv")
        d.screenshot(os.path.join(build, "screenshots", "window-dropped.png"))


def scenario_flow(build):
    with Window(build) as w:
        d = w.driver
        require_page_and_commands(w)
        folder = tempfile.mkdtemp(dir=w.home)
        csv = write_csv(folder)
        saved = os.path.join(folder, "contacts.vcf")
        w.answer_dialogs([f"open {csv}", f"save {saved}"])
        d.click(".dropzone button.primary")
        wait_for("the preview", lambda: d.text(".file-line code") == "contacts.csv")
        d.screenshot(os.path.join(build, "screenshots", "window-preview.png"))
        d.click(".actions button.primary")
        wait_for("the mapping", lambda: d.run("return document.querySelectorAll('section select').length;") == 4)
        d.click(".actions button.primary")
        wait_for("the check", lambda: d.text("section strong"))
        d.screenshot(os.path.join(build, "screenshots", "window-check.png"))
        d.click(".actions button.primary")
        wait_for("the done screen", lambda: d.text(".done-panel code") == saved)
        d.screenshot(os.path.join(build, "screenshots", "window-done.png"))
        with open(saved, encoding="utf-8") as f:
            vcards = f.read()
        expect_equal(vcards.count("BEGIN:VCARD"), 2, "saved contacts")
        for text in ("Ivan", "Petrov", "anna@example.com", "VERSION:3.0"):
            if text not in vcards:
                raise AssertionError(f"{text!r} missing from the saved file:\n{vcards}")


def scenario_look(build):
    """The table head keeps its lines while the body scrolls, and the selects
    are drawn by the page (white, the padding, an arrow, the focus ring)."""
    with Window(build) as w:
        d = w.driver
        require_page_and_commands(w)
        folder = tempfile.mkdtemp(dir=w.home)
        w.answer_dialogs([f"open {write_wide_csv(folder)}"])
        # Low enough that the eight preview rows scroll.
        d.call("POST", "/window/rect", {"width": 900, "height": 560})
        d.click(".dropzone button.primary")
        wait_for("the preview", lambda: d.text(".file-line code") == "wide.csv")
        expect_head_lines(w, d.screenshot(os.path.join(build, "screenshots", "window-preview-top.png")),
                          "preview, not scrolled")
        scrolled = d.run("const t = document.querySelector('.table-wrap'); t.scrollTop = 60;"
                         "return t.scrollTop;")
        if scrolled < 30:
            raise AssertionError(f"the preview did not scroll ({scrolled}px)")
        expect_equal(round(d.rect(".table-wrap thead th")[1] - d.rect(".table-wrap")[1]), 0, "head in view")
        expect_head_lines(w, d.screenshot(os.path.join(build, "screenshots", "window-preview-scrolled.png")),
                          "preview, scrolled")

        d.call("POST", "/window/rect", {"width": 900, "height": 680})
        d.click(".actions button.primary")
        wait_for("the mapping", lambda: d.run("return document.querySelectorAll('section select').length;") == 12)
        expect_equal(d.style("section select", "appearance", "background-color", "padding-top", "padding-left",
                             "border-top-width", "border-top-style", "border-top-left-radius"),
                     ["none", "rgb(255, 255, 255)", "4px", "6.4px", "1px", "solid", "6px"], "select style")
        left, top, right, bottom = d.rect("section select")
        if bottom - top > 32:
            raise AssertionError(f"select {bottom - top}px high")
        # Keyboard focus: Tab from the language switch reaches the first select.
        d.send_keys(".locale-switch button:last-child", "\ue004")  # Tab
        expect_equal(d.run("return document.activeElement === document.querySelector('section select')"
                           " && document.activeElement.matches(':focus-visible');"), True, "keyboard focus on the select")
        d.run("document.querySelector('.table-wrap').scrollTop = 0;")
        picture = d.screenshot(os.path.join(build, "screenshots", "window-mapping.png"))
        y = round((top + bottom) / 2)
        if picture.at(right - 4, y) != (255, 255, 255) or not near(picture.at(left + 4, y), (255, 255, 255), 1):
            raise AssertionError(f"select not white: {picture.at(right - 4, y)}, {picture.at(left + 4, y)}")
        arrow = [picture.at(x, yy) for x in range(round(right) - 20, round(right) - 6) for yy in range(y - 4, y + 5)]
        if not any(max(c) < 200 for c in arrow):
            raise AssertionError("no arrow drawn in the select")
        for x, yy in ((left - 5, y), (right + 4, y), ((left + right) / 2, top - 5)):
            if not near(picture.at(x, yy), FOCUS_RING, 40):
                raise AssertionError(f"no focus ring at ({x}, {yy}): {picture.at(x, yy)}")


def scenario_close(build):
    with Window(build) as w:
        # A second copy, the shipped program, has its own window.
        other = Program(os.path.join(build, "zelvo"), w.display, w.home)
        try:
            wait_for("two windows", lambda: len(w.x_window_titles()) == 2)
            w.driver.close_window()
            code, _, err = w.program.wait()
            expect_equal(code, 0, f"exit code after closing the window ({err.strip()})")
            time.sleep(1)
            expect_equal(other.process.poll(), None, "the other copy still runs")
            expect_equal(len(w.x_window_titles()), 1, "windows left")
        finally:
            other.stop()


def scenario_storage(build):
    """The page's local storage (its language) survives from one run to the next."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as home:
        with Window(build, home) as w:
            w.driver.run("localStorage.setItem('zelvo-test', 'kept');")
            w.driver.close_window()
            expect_equal(w.program.wait()[0], 0, "exit code")
        with Window(build, home) as w:
            expect_equal(w.driver.run("return localStorage.getItem('zelvo-test');"), "kept", "stored item")


def scenario_no_display(build):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as home:
        env.update({"HOME": home, "XDG_RUNTIME_DIR": home})
        done = subprocess.run([os.path.join(build, "zelvo"), "--ignored-argument"], env=env,
                              capture_output=True, text=True, timeout=TIMEOUT)
    expect_equal(done.returncode, 101, "exit code")
    lines = done.stderr.splitlines()
    if not lines or not lines[0].startswith("thread 'main' stopped at ") or \
            not any(l.startswith("error while running the Zelvo desktop application: ") for l in lines):
        raise AssertionError(f"report: {done.stderr!r}")
    expect_equal(done.stdout, "", "standard output")


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}


def main():
    name, build = sys.argv[1], sys.argv[2]
    needs = ["Xvfb", "WebKitWebDriver", "xdotool"] if name != "no_display" else []
    missing = [tool for tool in needs if shutil.which(tool) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return SKIP
    try:
        SCENARIOS[name](build)
    except Skip as why:
        print(f"skipped: {why}")
        return SKIP
    print(f"window {name}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
