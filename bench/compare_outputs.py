#!/usr/bin/python3
"""compare_outputs.py record|compare INVOKE INPUT_DIR STORE_DIR

Proves that speed work changed no output byte. `record` runs every command
through zelvo-invoke (INVOKE) on the bench inputs with several mappings and
options and stores each answer line and each saved file under STORE_DIR;
`compare` runs the same calls with another build and reports every answer or
file that differs from the stored one (exit status 1 when any does).

Save paths are made inside STORE_DIR/out and written as "<out>" in the
stored answers, so two stores compare whatever folder they were made in."""
import csv
import io
import json
import os
import random
import shutil
import subprocess
import sys

SHEETS = ["contacts.csv", "contacts.xlsx", "contacts.xls", "no-header.csv", "groups.csv"]
VCARDS = ["contacts-30.vcf", "contacts-21.vcf"]

# The bench's own mapping, and one that exercises the rules a guess never
# makes: several columns of one kind, phones paired with extension columns,
# an extension column with no phone left, a column beyond every row.
BENCH_MAPPING = {"0": "first_name", "1": "last_name", "2": "phone", "3": "phone", "4": "phone",
                 "5": "email", "6": "email", "7": "email", "8": "organization", "9": "note"}
VARIED_MAPPING = {"0": "full_name", "1": "full_name", "2": "extension", "3": "phone", "4": "extension",
                  "5": "phone", "6": "email", "7": "extension", "8": "note", "9": "email", "40": "phone"}
NAMES_ONLY = {"0": "first_name", "8": "organization"}
EMAILS_ONLY = {"5": "email", "6": "email"}


def invoke(binary, command, argument):
    proc = subprocess.run([binary, command, json.dumps(argument, ensure_ascii=False)], capture_output=True)
    return proc.stdout


def derive_inputs(inputs, store):
    """The bench's inputs; a CSV without header row small enough to be read
    also with its first line taken as data (the maximum inputs are then one
    row over their limit); a CSV whose few names, numbers and addresses make
    many duplicate groups of every reason; and small random tables."""
    derived = os.path.join(store, "inputs")
    os.makedirs(derived, exist_ok=True)
    for name in SHEETS + VCARDS:
        target = os.path.join(derived, name)
        if os.path.lexists(target):
            os.remove(target)
        if name not in ("no-header.csv", "groups.csv"):
            os.symlink(os.path.join(inputs, name), target)
    lines = open(os.path.join(inputs, "contacts.csv"), "rb").read().split(b"\n")
    with open(os.path.join(derived, "no-header.csv"), "wb") as f:
        f.write(b"\n".join(lines[1:4001] + lines[1:200]))
    with open(os.path.join(derived, "groups.csv"), "wb") as f:
        f.write(groups_csv().encode())
    for seed in range(RANDOM_TABLES):
        with open(os.path.join(derived, "random-%02d.csv" % seed), "wb") as f:
            f.write(random_table(seed)[0].encode())
    return derived


# Few values, so that many rows share them: look-alike names, numbers written
# two ways, addresses in two letter cases, '|' in names and addresses (keys
# are joined with it), cells that are refused or dropped.
NAMES = ["Anna", "anna", "ANNA", "Boris", "\u03a3\u03bf\u03c6\u03af\u03b1", "\u03a3\u039f\u03a6\u0399\u0391\u03a3", "a|b", "a", "b|",
         "\u0130lker", "", " ", "\u00a0", "\u0410\u043d\u043d\u0430", "x  y", "x y", "Schmidt", "schmidt "]
PHONES = ["8 912 345-67-89", "+7 (912) 345 67 89", "555 0100", "555 0100 x12", "12345", "", "", "7,91235E+10",
          "+49 30 1234567 \u0434\u043e\u0431. 5", "79123456789", "555-0100", "abc", "1.5e9", "123456;ext=9",
          "89123456789", "+49 30 1234567 ext. 5"]
EMAILS = ["a@x.example", "A@X.example", "c@x.example", "b|c@x.example", "c|d@x.example",
          "Ann@\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444", "ann@\u041f\u0420\u0418\u041c\u0415\u0420.\u0420\u0424",
          "bad@", "mailto:a@x.example", "", "", "x@y", "\u0130@x.example", " a@x.example ", "a b@x.example",
          "\u03a3\u0391@x.example", "\u03c3\u03b1@x.example"]
OTHERS = ["", "ACME", "note", "12", "7"]
KINDS = ["first_name", "last_name", "full_name", "phone", "extension", "email", "organization", "note"]
RANDOM_TABLES = 40


def csv_text(rows):
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(rows)
    return out.getvalue()


def groups_csv():
    pick = random.Random(18).choice
    rows = [["First Name", "Last Name", "Phone", "Mobile", "Other Phone", "E-mail", "E-mail 2", "E-mail 3",
             "Company", "Notes"]]
    for _ in range(3000):
        rows.append([pick(NAMES), pick(NAMES), pick(PHONES), pick(PHONES), pick(PHONES), pick(EMAILS), pick(EMAILS),
                     pick(EMAILS), pick(OTHERS), pick(OTHERS)])
    rows += [rows[1 + 7 * i] for i in range(300)]
    return csv_text(rows)


def random_table(seed):
    """A small table of random width, short and long rows and repeated rows,
    and a random mapping that may name columns beyond it."""
    rnd = random.Random(seed)
    width = rnd.randint(1, 9)
    pools = [rnd.choice([NAMES, PHONES, EMAILS, OTHERS]) for _ in range(width)]
    rows = [["h%d" % i for i in range(width)]]
    for _ in range(rnd.randint(0, 150)):
        cells = width if rnd.random() < 0.9 else rnd.randint(0, width + 2)
        rows.append([rnd.choice(pools[i % width]) for i in range(cells)])
    for _ in range(rnd.randint(0, 20)):
        if len(rows) > 1:
            rows.append(list(rnd.choice(rows[1:])))
    mapping = {str(c): rnd.choice(KINDS) for c in range(width + 2) if rnd.random() < 0.7}
    return csv_text(rows), mapping


def mapped_calls(name, path, label, mapping, out):
    """analyze_file and convert_and_save, with and without repeats, of a table
    under a mapping, with the header detected and with none."""
    result = []
    for header in [None, False]:
        options = None if header is None else {"has_header": header}
        suffix = label + ("" if header is None else "-noheader")
        result.append(("%s.analyze-%s" % (name, suffix), "analyze_file",
                       {"path": path, "mapping": mapping, "options": options}, None))
        for exclude in [False, True]:
            save = os.path.join(out, "%s.%s-%s.vcf" % (name, suffix, "nodup" if exclude else "all"))
            result.append((os.path.basename(save), "convert_and_save",
                           {"path": path, "save_path": save, "mapping": mapping,
                            "exclude_duplicates": exclude, "options": options}, save))
    return result


def calls(binary, inputs, out):
    """(label, command, argument, saved file or None) for every call."""
    result = []
    for name in SHEETS + VCARDS:
        path = os.path.join(inputs, name)
        result.append((name + ".inspect", "inspect_file", {"path": path}, None))
        result.append((name + ".inspect-noheader", "inspect_file",
                       {"path": path, "options": {"has_header": False}}, None))
    for name in SHEETS:
        path = os.path.join(inputs, name)
        answer = invoke(binary, "inspect_file", {"path": path}).decode()
        guessed = json.loads(answer.split(" ", 1)[1])["spreadsheet"]["guessed_mapping"]
        mappings = {"guessed": guessed, "bench": BENCH_MAPPING, "varied": VARIED_MAPPING,
                    "names": NAMES_ONLY, "emails": EMAILS_ONLY, "empty": {}}
        for label, mapping in mappings.items():
            result += mapped_calls(name, path, label, mapping, out)
        save = os.path.join(out, name + ".absent-mapping.vcf")
        result.append((os.path.basename(save), "convert_and_save",
                       {"path": path, "save_path": save, "exclude_duplicates": True}, save))
    for seed in range(RANDOM_TABLES):
        name = "random-%02d.csv" % seed
        path = os.path.join(inputs, name)
        result += mapped_calls(name, path, "random", random_table(seed)[1], out)
    for name in VCARDS:
        path = os.path.join(inputs, name)
        result.append((name + ".analyze", "analyze_file", {"path": path, "mapping": BENCH_MAPPING}, None))
        for extension in ["xlsx", "csv"]:
            save = os.path.join(out, "%s.%s" % (name, extension))
            result.append((os.path.basename(save), "convert_and_save",
                           {"path": path, "save_path": save, "mapping": None, "exclude_duplicates": False}, save))
    return result


def run_all(binary, inputs, store):
    """Every answer and saved file, by label, with save paths made neutral."""
    out = os.path.join(store, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    found = {}
    for label, command, argument, save in calls(binary, inputs, out):
        answer = invoke(binary, command, argument).replace(out.encode(), b"<out>")
        found[label + ".answer"] = answer
        if save is not None:
            found[label] = open(save, "rb").read() if os.path.exists(save) else b"(not saved)"
    shutil.rmtree(out)
    return found


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("record", "compare"):
        sys.exit(__doc__)
    mode, binary, inputs, store = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3], sys.argv[4]
    os.makedirs(store, exist_ok=True)
    found = run_all(binary, derive_inputs(os.path.abspath(inputs), store), store)
    if mode == "record":
        for label, data in found.items():
            with open(os.path.join(store, label), "wb") as f:
                f.write(data)
        print("recorded %d outputs in %s" % (len(found), store))
        return
    differ = []
    for label, data in found.items():
        stored = os.path.join(store, label)
        if not os.path.exists(stored) or open(stored, "rb").read() != data:
            differ.append(label)
    for label in differ:
        print("differs: " + label)
    print("%d of %d outputs the same" % (len(found) - len(differ), len(found)))
    sys.exit(1 if differ else 0)


if __name__ == "__main__":
    main()
