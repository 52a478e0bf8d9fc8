#!/usr/bin/python3
"""run.py BUILD_DIR INPUT_DIR [RUNS]: every figure of the speed targets in
one run, each beside the bar it must reach. Library work is timed in CPU
seconds on both sides, ours and the peer's on the same input, as medians of
RUNS runs in which the two take turns. Whole commands run through
zelvo-invoke, 2 x RUNS + 1 times each: their CPU time (user + system), wall time and peak resident memory. The
window is timed from process start to its first painted frame under Xvfb,
ours beside the least WebKitGTK program. A benchmark, not a test: it prints
and always ends with status 0 once everything ran."""
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The X server the window tests start.
sys.path.insert(0, os.path.join(HERE, "..", "desktop", "src", "tests"))
from window_test import Display  # noqa: E402
PYTHON = "/usr/bin/python3"  # Debian's, which has openpyxl and xlrd
MIB = 1024 * 1024


def run_json(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def peer_counts(cmd):
    """What a peer that times itself counted in one run."""
    result = run_json(cmd + ["1"])
    result.pop("seconds")
    return result


def child_cpu(cmd, runs):
    """Median CPU seconds (user and system) of a whole program run."""
    seconds = []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return statistics.median(seconds)


def ours(build, inputs, name):
    """CPU seconds of one run of our benchmark `name`."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", "zelvo-bench"), inputs,
                        "--benchmark_filter=^%s$" % name, "--benchmark_repetitions=1",
                        "--benchmark_min_time=0.3", "--benchmark_out_format=json",
                        "--benchmark_out=" + out.name],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    (b,) = [b for b in report["benchmarks"] if b["run_name"] == name and b.get("run_type") == "iteration"]
    return b["cpu_time"] * scale[b["time_unit"]]


def in_turns(runs, *sides):
    """The median of each side's seconds over `runs` rounds, the sides taking
    turns within each round: this machine's speed drifts over seconds, and
    a slow spell must weigh on both sides of a ratio alike."""
    seconds = [[] for _ in sides]
    for _ in range(runs):
        for k, side in enumerate(sides):
            seconds[k].append(side())
    return [statistics.median(s) for s in seconds]


def check_same(what, mine, theirs, keys):
    for key in keys:
        if mine[key] != theirs[key]:
            sys.exit("bench: %s: ours counts %s %s, the peer %s; not the same work" %
                     (what, mine[key], key, theirs[key]))


def met_text(met):
    return "yes" if met else "NO"


class Table:
    """Ours against a peer; ratio = how many times faster ours is."""

    def __init__(self):
        self.lines = []

    def add(self, name, mine, theirs, peer_name, unit, bar, higher_is_better=True):
        """mine/theirs in `unit` (a rate when higher_is_better, else seconds)."""
        if theirs is None:
            ratio, met = None, mine >= bar if higher_is_better else mine <= bar
        else:
            ratio = mine / theirs if higher_is_better else theirs / mine
            met = ratio >= bar
        self.lines.append((name, mine, theirs, peer_name, unit, ratio, bar, met))

    def print(self):
        print("%-26s %14s %14s  %-30s %8s %8s  %s" % ("measurement", "ours", "peer", "peer is", "ratio", "bar", "met"))
        for name, mine, theirs, peer_name, unit, ratio, bar, met in self.lines:
            peer_text = "-" if theirs is None else "%.4g" % theirs
            ratio_text = "-" if ratio is None else "%.2fx" % ratio
            bar_text = (">=%gx" % bar) if theirs is not None else (">=%g" % bar)
            print("%-26s %14s %14s  %-30s %8s %8s  %s" % (name, "%.4g" % mine, peer_text, peer_name + " (" + unit + ")",
                                                          ratio_text, bar_text, met_text(met)))


def measured_run(cmd):
    """Wall seconds, CPU seconds (user + system), peak resident bytes and
    the first output line of one run."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    proc.stdout.close()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, out.strip()


SHEET_MAPPING = {"0": "first_name", "1": "last_name", "2": "phone", "3": "phone", "4": "phone",
                 "5": "email", "6": "email", "7": "email", "8": "organization", "9": "note"}

# Every maximum input, by name, and what it is converted to.
COMMAND_INPUTS = [("contacts.csv", "CSV", ["vcf"]), ("contacts.xlsx", "XLSX", ["vcf"]),
                  ("contacts.xls", "XLS", ["vcf"]), ("contacts-30.vcf", "vCard 3.0", ["xlsx", "csv"]),
                  ("contacts-21.vcf", "vCard 2.1", ["xlsx", "csv"])]
COMMAND_RATIO_BAR = 2.0
MEMORY_BASE, MEMORY_PER_INPUT = 24 * MIB, 4


def commands(build, inputs, runs):
    # Every run on one processor, kept busy by the runs themselves: on a
    # virtual machine a processor woken from idle runs its first milliseconds
    # slower, which would fall on whichever call the scheduler put there.
    allowed = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {max(allowed)})
    try:
        measure_commands(build, inputs, runs)
    finally:
        os.sched_setaffinity(0, allowed)


def measure_commands(build, inputs, runs):
    invoke = os.path.join(build, "zelvo-invoke")
    out_dir = tempfile.mkdtemp(prefix="zelvo-bench-")
    print("\nwhole commands through zelvo-invoke: medians of %d runs; CPU = user + system;"
          " memory bar: 24 MiB + 4 x input" % runs)
    print("%-16s %-20s %9s %9s %10s %9s  %s" % ("command", "input", "CPU ms", "wall ms", "peak MiB", "bar MiB", "met"))
    cpu = {}
    for name, label, outputs in COMMAND_INPUTS:
        path = os.path.join(inputs, name)
        sheet = not name.endswith(".vcf")
        calls = [("inspect_file", label, {"path": path})]
        if sheet:
            calls.append(("analyze_file", label, {"path": path, "mapping": SHEET_MAPPING}))
        for ext in outputs:
            calls.append(("convert_and_save", label + " -> " + ext, {
                "path": path, "save_path": os.path.join(out_dir, name + "." + ext),
                "mapping": SHEET_MAPPING if sheet else None, "exclude_duplicates": False}))
        bar = MEMORY_BASE + MEMORY_PER_INPUT * os.path.getsize(path)
        # The calls of one input take turns, so that a change in the machine's
        # load weighs on both sides of each ratio alike.
        rounds = [[measured_run([invoke, command, json.dumps(argument)]) for command, _, argument in calls]
                  for _ in range(runs)]
        for i, (command, what, _) in enumerate(calls):
            results = [turn[i] for turn in rounds]
            answer = results[-1][3]
            if not answer.startswith("resolve"):
                print("%-16s %-20s %s" % (command, what, "not served: " + answer[:70]))
                continue
            cpu[(command, what)] = statistics.median(r[1] for r in results)
            rss = max(r[2] for r in results)
            print("%-16s %-20s %9.1f %9.1f %10.1f %9.1f  %s" % (
                command, what, cpu[(command, what)] * 1e3, statistics.median(r[0] for r in results) * 1e3,
                rss / MIB, bar / MIB, met_text(rss <= bar)))

    print("\neach command against one read of its input: CPU time of the whole command ÷ inspect_file's")
    print("%-50s %8s %8s  %s" % ("measurement", "ratio", "bar", "met"))
    for name, label, outputs in COMMAND_INPUTS:
        pairs = [("analyze_file", label)] if not name.endswith(".vcf") else []
        pairs += [("convert_and_save", label + " -> " + ext) for ext in outputs]
        inspect = cpu.get(("inspect_file", label))
        for command, what in pairs:
            if inspect is None or (command, what) not in cpu:
                print("%-50s %8s" % (command + " ÷ inspect_file " + what, "-"))
                continue
            ratio = cpu[(command, what)] / inspect
            print("%-50s %7.2fx %8s  %s" % (command + " ÷ inspect_file " + what, ratio,
                                            "<=%gx" % COMMAND_RATIO_BAR, met_text(ratio <= COMMAND_RATIO_BAR)))


WINDOW_BAR = 1.3


def first_frame(program, env):
    """Milliseconds from starting the program to its first painted frame,
    which it prints as "first_frame MICROSECONDS" of the monotonic clock."""
    start = time.monotonic_ns() // 1000
    proc = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=60)
    for line in proc.stdout.splitlines():
        if line.startswith("first_frame "):
            return (int(line.split()[1]) - start) / 1e3
    raise OSError("%s painted no frame: %s" % (os.path.basename(program), proc.stderr.strip()[-200:]))


def window(build, runs):
    """Ours (the bench build of the program, which reports its first painted
    frame of the start screen and ends) beside the least WebKitGTK program,
    turn about, each after one run that is not counted."""
    print("\nthe window under Xvfb: process start to the first painted frame, medians of %d runs" % runs)
    programs = [os.path.join(build, "bench", p) for p in ("zelvo-first-frame", "webkit-baseline")]
    missing = [p for p in programs if not os.path.exists(p)]
    if missing or shutil.which("Xvfb") is None:
        print("not measured: %s is missing" % (missing[0] if missing else "Xvfb"))
        return
    home = tempfile.mkdtemp(prefix="zelvo-bench-home-")
    try:
        display = Display()
    except AssertionError as e:
        print("not measured: %s" % e)
        return
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DISPLAY")}
    env.update({"DISPLAY": display.name, "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1", "HOME": home,
                "XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CACHE_HOME": os.path.join(home, "cache"),
                "XDG_CONFIG_HOME": os.path.join(home, "config")})
    times = {p: [] for p in programs}
    try:
        for run in range(runs + 1):
            for p in programs:
                ms = first_frame(p, env)
                if run > 0:
                    times[p].append(ms)
    except (OSError, subprocess.TimeoutExpired) as e:
        print("not measured: %s" % e)
        return
    finally:
        display.stop()
        shutil.rmtree(home, ignore_errors=True)
    ours, baseline = (statistics.median(times[p]) for p in programs)
    print("%-26s %10s %12s %8s %8s  %s" % ("measurement", "ours ms", "baseline ms", "ratio", "bar", "met"))
    print("%-26s %10.0f %12.0f %7.2fx %8s  %s" % ("first frame, start screen", ours, baseline, ours / baseline,
                                                 "<=%gx" % WINDOW_BAR, met_text(ours / baseline <= WINDOW_BAR)))


def machine():
    """One line naming the machine and its load, for the figures' record."""
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    load = os.getloadavg()[0]
    return "%s, %d cores, load %.1f, %s" % (model, os.cpu_count(), load,
                                            time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()))


def main():
    build, inputs = sys.argv[1], sys.argv[2]
    print("zelvo bench on " + machine())
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    files = {n: os.path.join(inputs, n) for n in os.listdir(inputs)}
    bench = os.path.join(build, "bench")

    # Both sides must do the same work before either is timed.
    mine = run_json([os.path.join(bench, "zelvo-bench"), "--counts", inputs])
    evcard = {}
    for name in ["contacts-30.vcf", "contacts-21.vcf"]:
        evcard[name] = peer_counts([os.path.join(bench, "evcard-parse"), files[name]])
        check_same("parse_vcf " + name, mine[name], evcard[name], ["cards", "phones", "emails"])
    check_same("write_vcf", mine["write_vcf"], peer_counts([os.path.join(bench, "kcontacts-write"),
                                                            files["contacts-30.vcf"]]), ["cards", "phones", "emails"])
    openpyxl_peer = [PYTHON, os.path.join(HERE, "peers", "python_peers.py")]
    check_same("read_table xlsx", mine["contacts.xlsx"],
               peer_counts(openpyxl_peer + ["openpyxl-read", files["contacts.xlsx"]]), ["rows", "cells"])
    check_same("read_table xls", mine["contacts.xls"],
               peer_counts(openpyxl_peer + ["xlrd-read", files["contacts.xls"]]), ["rows", "cells"])
    rows_path = os.path.join(inputs, "export-rows.json")
    subprocess.run([os.path.join(bench, "zelvo-bench"), "--rows", inputs, rows_path], check=True)
    print("same work checked: cards, phones and e-mails of both vCard files and of the written vCard; "
          "rows and non-empty cells of the XLSX and the XLS")

    def mine_of(name):
        return lambda: ours(build, inputs, name)

    def theirs_of(cmd):
        # Two runs in one process, the second counted: the first pays for the
        # imports and the cold caches, as ours pays in its warm-up.
        return lambda: run_json(cmd + ["2"])["seconds"][-1]

    table = Table()
    for version in ["3.0", "2.1"]:
        name = "contacts-%s.vcf" % version.replace(".", "")
        cards = mine[name]["cards"]
        us, them = in_turns(runs, mine_of("parse_vcf/" + version),
                            theirs_of([os.path.join(bench, "evcard-parse"), files[name]]))
        table.add("parse_vcf vCard " + version, cards / us, cards / them, "EVCard", "cards/s", 5)
    cards = mine["write_vcf"]["cards"]
    us, them = in_turns(runs, mine_of("write_vcf"),
                        theirs_of([os.path.join(bench, "kcontacts-write"), files["contacts-30.vcf"]]))
    table.add("write_vcf", cards / us, cards / them, "KContacts", "cards/s", 30)
    ssconvert = ["ssconvert", files["contacts.xlsx"], os.path.join(inputs, "ssconvert-out.csv")]
    us, openpyxl, gnumeric = in_turns(runs, mine_of("read_table/xlsx"),
                                      theirs_of(openpyxl_peer + ["openpyxl-read", files["contacts.xlsx"]]),
                                      lambda: child_cpu(ssconvert, 1))
    table.add("read_table XLSX", us, openpyxl, "openpyxl read-only", "s", 35, False)
    table.add("read_table XLSX", us, gnumeric, "ssconvert to CSV", "s", 10, False)
    us, them = in_turns(runs, mine_of("read_table/xls"),
                        theirs_of(openpyxl_peer + ["xlrd-read", files["contacts.xls"]]))
    table.add("read_table XLS", us, them, "xlrd", "s", 10, False)
    cards = mine["contacts-30.vcf"]["cards"]
    us, them = in_turns(runs, mine_of("contacts_to_xlsx"), theirs_of(openpyxl_peer + ["openpyxl-write", rows_path]))
    table.add("contacts_to_xlsx", cards / us, cards / them, "openpyxl write-only", "cards/s", 30)
    (us,) = in_turns(runs, mine_of("read_csv"))
    table.add("read_csv MB/s", os.path.getsize(files["contacts.csv"]) / 1e6 / us, None, "-", "MB/s", 800)
    print("\nmedians of %d runs, CPU time; ratio = how many times faster ours is" % runs)
    table.print()

    commands(build, inputs, 2 * runs + 1)
    window(build, 2 * runs + 1)


if __name__ == "__main__":
    main()
