#!/usr/bin/python3
"""run.py BUILD_DIR INPUT_DIR [RUNS]: every measurement, ours and the peer's
in the same run on the same input, as medians of RUNS runs, side by side
with their ratio and the bar each must reach. Library work is timed in CPU
seconds on both sides, so other load on a shared machine does not count;
whole commands are timed by the wall clock. A benchmark, not a test: it
prints and always ends with status 0 once everything ran."""
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's, which has openpyxl and xlrd
MIB = 1024 * 1024


def run_json(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def peer(cmd, runs):
    """Runs a peer that times itself; its median seconds and its counts."""
    result = run_json(cmd + [str(runs)])
    return statistics.median(result.pop("seconds")), result


def child_cpu(cmd, runs):
    """Median CPU seconds (user and system) of a whole program run."""
    seconds = []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return statistics.median(seconds)


def ours(build, inputs, runs):
    """Median seconds of each of our benchmarks, by name."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", "zelvo-bench"), inputs,
                        "--benchmark_repetitions=%d" % runs, "--benchmark_report_aggregates_only=true",
                        "--benchmark_min_time=0.3", "--benchmark_out_format=json",
                        "--benchmark_out=" + out.name],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return {b["run_name"]: b["cpu_time"] * scale[b["time_unit"]]
            for b in report["benchmarks"] if b.get("aggregate_name") == "median"}


def check_same(what, mine, theirs, keys):
    for key in keys:
        if mine[key] != theirs[key]:
            sys.exit("bench: %s: ours counts %s %s, the peer %s; not the same work" %
                     (what, mine[key], key, theirs[key]))


class Table:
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
        print("%-26s %14s %14s  %-24s %8s %8s  %s" % ("measurement", "ours", "peer", "peer is", "ratio", "bar", "met"))
        for name, mine, theirs, peer_name, unit, ratio, bar, met in self.lines:
            peer_text = "-" if theirs is None else "%.4g" % theirs
            ratio_text = "-" if ratio is None else "%.2fx" % ratio
            bar_text = ("%gx" % bar) if theirs is not None else ("%g" % bar)
            print("%-26s %14s %14s  %-24s %8s %8s  %s" % (name, "%.4g" % mine, peer_text, peer_name + " (" + unit + ")",
                                                          ratio_text, bar_text, "yes" if met else "NO"))


def time_v(cmd):
    """Wall seconds, peak resident bytes and the first output line of one run."""
    proc = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    wall_text = re.search(r"Elapsed \(wall clock\) time.*: (.+)", proc.stderr).group(1)
    seconds = 0.0
    for part in wall_text.strip().split(":"):
        seconds = seconds * 60 + float(part)
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", proc.stderr).group(1)) * 1024
    return seconds, rss, proc.stdout.strip()


SHEET_MAPPING = {"0": "first_name", "1": "last_name", "2": "phone", "3": "phone", "4": "phone",
                 "5": "email", "6": "email", "7": "email", "8": "organization", "9": "note"}


def commands(build, inputs, runs):
    invoke = os.path.join(build, "zelvo-invoke")
    out_dir = tempfile.mkdtemp(prefix="zelvo-bench-")
    print("\nwhole commands through zelvo-invoke (median wall of %d runs, peak resident memory;"
          " bar: 64 MiB + 8 x input)" % runs)
    print("%-16s %-18s %10s %12s %12s  %s" % ("command", "input", "wall s", "peak MiB", "bar MiB", "met"))
    for name in ["contacts.csv", "contacts.xlsx", "contacts.xls", "contacts-30.vcf", "contacts-21.vcf"]:
        path = os.path.join(inputs, name)
        sheet = not name.endswith(".vcf")
        save = os.path.join(out_dir, name + (".vcf" if sheet else ".xlsx"))
        calls = [("inspect_file", {"path": path})]
        if sheet:
            calls.append(("analyze_file", {"path": path, "mapping": SHEET_MAPPING}))
        calls.append(("convert_and_save", {"path": path, "save_path": save, "mapping": SHEET_MAPPING if sheet else None,
                                           "exclude_duplicates": False}))
        bar = 64 * MIB + 8 * os.path.getsize(path)
        for command, argument in calls:
            results = [time_v([invoke, command, json.dumps(argument)]) for _ in range(runs)]
            answer = results[-1][2]
            if not answer.startswith("resolve"):
                print("%-16s %-18s %s" % (command, name, "not served: " + answer[:70]))
                continue
            seconds = statistics.median(r[0] for r in results)
            rss = max(r[1] for r in results)
            print("%-16s %-18s %10.3f %12.1f %12.1f  %s" % (command, name, seconds, rss / MIB, bar / MIB,
                                                            "yes" if rss <= bar else "NO"))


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
        evcard[name] = peer([os.path.join(bench, "evcard-parse"), files[name]], 1)[1]
        check_same("parse_vcf " + name, mine[name], evcard[name], ["cards", "phones", "emails"])
    check_same("write_vcf", mine["write_vcf"], peer([os.path.join(bench, "kcontacts-write"),
                                                     files["contacts-30.vcf"]], 1)[1], ["cards", "phones", "emails"])
    openpyxl_peer = [PYTHON, os.path.join(HERE, "peers", "python_peers.py")]
    check_same("read_table xlsx", mine["contacts.xlsx"],
               peer(openpyxl_peer + ["openpyxl-read", files["contacts.xlsx"]], 1)[1], ["rows", "cells"])
    check_same("read_table xls", mine["contacts.xls"],
               peer(openpyxl_peer + ["xlrd-read", files["contacts.xls"]], 1)[1], ["rows", "cells"])
    rows_path = os.path.join(inputs, "export-rows.json")
    subprocess.run([os.path.join(bench, "zelvo-bench"), "--rows", inputs, rows_path], check=True)
    print("same work checked: cards, phones and e-mails of both vCard files and of the written vCard; "
          "rows and non-empty cells of the XLSX and the XLS")

    our = ours(build, inputs, runs)
    table = Table()
    for version in ["3.0", "2.1"]:
        name = "contacts-%s.vcf" % version.replace(".", "")
        cards = mine[name]["cards"]
        theirs, _ = peer([os.path.join(bench, "evcard-parse"), files[name]], runs)
        table.add("parse_vcf vCard " + version, cards / our["parse_vcf/" + version], cards / theirs,
                  "EVCard", "cards/s", 3)
    cards = mine["write_vcf"]["cards"]
    theirs, _ = peer([os.path.join(bench, "kcontacts-write"), files["contacts-30.vcf"]], runs)
    table.add("write_vcf", cards / our["write_vcf"], cards / theirs, "KContacts", "cards/s", 10)
    theirs, _ = peer(openpyxl_peer + ["openpyxl-read", files["contacts.xlsx"]], runs)
    table.add("read_table XLSX", our["read_table/xlsx"], theirs, "openpyxl read-only", "s", 20, False)
    theirs = child_cpu(["ssconvert", files["contacts.xlsx"], os.path.join(inputs, "ssconvert-out.csv")], runs)
    table.add("read_table XLSX", our["read_table/xlsx"], theirs, "ssconvert to CSV", "s", 1, False)
    theirs, _ = peer(openpyxl_peer + ["xlrd-read", files["contacts.xls"]], runs)
    table.add("read_table XLS", our["read_table/xls"], theirs, "xlrd", "s", 1, False)
    cards = mine["contacts-30.vcf"]["cards"]
    theirs, _ = peer(openpyxl_peer + ["openpyxl-write", rows_path], runs)
    table.add("contacts_to_xlsx", cards / our["contacts_to_xlsx"], cards / theirs, "openpyxl write-only",
              "cards/s", 10)
    table.add("read_csv MB/s", os.path.getsize(files["contacts.csv"]) / 1e6 / our["read_csv"], None, "-", "MB/s", 200)
    print("\nmedians of %d runs, CPU time; ratio = how many times faster ours is" % runs)
    table.print()

    commands(build, inputs, 3)


if __name__ == "__main__":
    main()
