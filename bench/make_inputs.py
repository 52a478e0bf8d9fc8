#!/usr/bin/python3
"""Writes the benchmark inputs into OUT_DIR, the same bytes on every run:
contacts.csv (10,000 rows), contacts.xlsx and contacts.xls (5,000 rows),
contacts-30.vcf (10,000 vCard 3.0 cards), contacts-21.vcf (10,000 vCard 2.1
cards in quoted-printable)."""
import csv
import datetime
import io
import os
import quopri
import random
import subprocess
import sys
import zipfile

CSV_ROWS = 10000
SHEET_ROWS = 5000
CARDS = 10000

FIRST = {
    "latin": ["James", "María", "Jürgen", "Søren", "Zoë", "François", "Łukasz", "Ana", "Mehmet", "Chloé",
              "Oliver", "Émile", "Nuño", "Ilse", "Tomáš", "Aoife", "Björn", "Inês", "Karl", "Giulia"],
    "cyrillic": ["Александр", "Мария", "Дмитрий", "Елена", "Сергей", "Ольга", "Иван", "Наталья", "Юрий"],
    "greek": ["Γιώργος", "Μαρία", "Νίκος", "Ελένη", "Δημήτρης", "Σοφία"],
    "cjk": ["太郎", "花子", "伟", "秀英", "民", "さくら", "健"],
    "arabic": ["محمد", "فاطمة", "أحمد", "ليلى", "عمر"],
}
LAST = {
    "latin": ["Smith", "García", "Müller", "Nørgaard", "O'Brien", "Dubois", "Kowalski", "Silva", "Yılmaz",
              "Rossi", "van der Berg", "Novák", "Ó Súilleabháin", "Lindqvist", "Costa", "Schmidt", "Brown"],
    "cyrillic": ["Иванов", "Смирнова", "Кузнецов", "Попова", "Соколов", "Лебедева", "Морозов"],
    "greek": ["Παπαδόπουλος", "Νικολάου", "Γεωργίου", "Οικονόμου"],
    "cjk": ["山田", "佐藤", "王", "李", "張", "鈴木"],
    "arabic": ["الحسن", "العلي", "حداد", "منصور"],
}
SCRIPTS = ["latin"] * 6 + ["cyrillic"] * 2 + ["greek", "cjk", "arabic"]
COMPANIES = ["Acme Corp", "Globex, Ltd.", "Initech", "Umbrella GmbH", "Stark Industries", "Wayne Enterprises",
             "ООО «Ромашка»", "株式会社サンプル", "Ελληνική Εταιρεία ΑΕ", "Müller & Söhne KG", "", ""]
NOTES = ["", "", "", "Met at the conference; follow up in spring.", "Prefers e-mail, not calls",
         "Позвонить после обеда", "会議の後に連絡する", "VIP customer — handle with care, see ticket #4521",
         "Long note: " + "lorem ipsum dolor sit amet, consectetur adipiscing elit " * 4]
DOMAINS = ["example.com", "mail.example.org", "corp.example.net", "example.co.uk", "пример.рф"]
ASCII_LOCAL = {"cyrillic": "ivan", "greek": "giorgos", "cjk": "taro", "arabic": "omar"}


def make_contacts(rng, count):
    contacts = []
    for i in range(count):
        if i > 50 and rng.random() < 0.05:  # some repeats of earlier contacts
            contacts.append(dict(contacts[rng.randrange(len(contacts))]))
            continue
        script = rng.choice(SCRIPTS)
        first = rng.choice(FIRST[script])
        last = rng.choice(LAST[script])
        phones = []
        for _ in range(rng.choice([1, 1, 2, 2, 3])):
            number = "+%d %03d %03d %04d" % (rng.choice([1, 7, 44, 49, 81, 33]), rng.randrange(1000),
                                             rng.randrange(1000), rng.randrange(10000))
            if rng.random() < 0.2:
                number += rng.choice([" ext. ", " x", " доб. "]) + str(rng.randrange(10, 9999))
            phones.append(number)
        local = (first if script == "latin" else ASCII_LOCAL[script]).lower()
        local = "".join(c for c in local if c.isascii() and c.isalnum()) or "user"
        emails = ["%s.%d@%s" % (local, i, rng.choice(DOMAINS)) for _ in range(rng.choice([1, 1, 2, 3]))]
        emails = list(dict.fromkeys(e if k == 0 else e.replace("@", "+%d@" % k) for k, e in enumerate(emails)))
        contacts.append({"first": first, "last": last, "phones": phones, "emails": emails,
                         "org": rng.choice(COMPANIES), "note": rng.choice(NOTES)})
    return contacts


HEADER = ["First Name", "Last Name", "Phone", "Mobile", "Other Phone", "E-mail", "E-mail 2", "E-mail 3",
          "Company", "Notes"]


def row_of(c):
    phones = (c["phones"] + ["", "", ""])[:3]
    emails = (c["emails"] + ["", "", ""])[:3]
    return [c["first"], c["last"], *phones, *emails, c["org"], c["note"]]


def write_csv(path, contacts):
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\r\n")
        w.writerow(HEADER)
        for c in contacts:
            w.writerow(row_of(c))


def write_xlsx(path, contacts):
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    fixed = datetime.datetime(2026, 1, 1)
    wb.properties.created = fixed
    wb.properties.modified = fixed
    ws = wb.create_sheet("Contacts")
    ws.append(HEADER)
    for c in contacts:
        ws.append(row_of(c))
    buffer = io.BytesIO()
    wb.save(buffer)
    # openpyxl stamps each zip entry with the clock; fixed stamps keep the bytes the same.
    with zipfile.ZipFile(buffer) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
        for item in src.infolist():
            dst.writestr(zipfile.ZipInfo(item.filename, date_time=(2026, 1, 1, 0, 0, 0)), src.read(item),
                         compress_type=zipfile.ZIP_DEFLATED)


def fold(line, limit=75):
    """Folds at character boundaries, no piece longer than `limit` bytes."""
    out, piece = [], ""
    for ch in line:
        if len((piece + ch).encode()) > limit:
            out.append(piece)
            piece = " "
        piece += ch
    out.append(piece)
    return "\r\n".join(out)


def escape(text):
    return text.replace("\\", "\\\\").replace(",", "\\,").replace(";", "\\;")


def vcard30(c):
    lines = ["BEGIN:VCARD", "VERSION:3.0", "N:%s;%s;;;" % (escape(c["last"]), escape(c["first"])),
             "FN:%s %s" % (escape(c["first"]), escape(c["last"]))]
    for k, p in enumerate(c["phones"]):
        lines.append("TEL;TYPE=%s:%s" % (["CELL", "WORK", "HOME"][k], p))
    for e in c["emails"]:
        lines.append("EMAIL;TYPE=INTERNET:" + e)
    if c["org"]:
        lines.append("ORG:" + escape(c["org"]))
    if c["note"]:
        lines.append("NOTE:" + escape(c["note"]))
    lines.append("END:VCARD")
    return "".join(fold(line) + "\r\n" for line in lines)


def qp(text):
    """Quoted-printable of the UTF-8 text, soft line breaks within 76 bytes."""
    encoded = quopri.encodestring(text.encode(), quotetabs=True).decode("ascii")
    return encoded.replace("\n", "\r\n")


def vcard21(c):
    def prop(name, value):
        if value.isascii() and len(value) < 60:
            return "%s:%s\r\n" % (name, value)
        return "%s;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:%s\r\n" % (name, qp(value))
    out = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    out += prop("N", "%s;%s;;;" % (c["last"].replace(";", "\\;"), c["first"].replace(";", "\\;")))
    out += prop("FN", "%s %s" % (c["first"], c["last"]))
    for k, p in enumerate(c["phones"]):
        out += prop("TEL;" + ["CELL", "WORK", "HOME"][k], p)
    for e in c["emails"]:
        out += prop("EMAIL;INTERNET", e)
    if c["org"]:
        out += prop("ORG", c["org"].replace(";", "\\;"))
    if c["note"]:
        out += prop("NOTE", c["note"])
    return out + "END:VCARD\r\n"


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    contacts = make_contacts(random.Random(20270101), max(CSV_ROWS, CARDS))
    write_csv(os.path.join(out, "contacts.csv"), contacts[:CSV_ROWS])
    write_xlsx(os.path.join(out, "contacts.xlsx"), contacts[:SHEET_ROWS])
    subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:excel_biff8",
                    os.path.join(out, "contacts.xlsx"), os.path.join(out, "contacts.xls")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(out, "contacts-30.vcf"), "w", encoding="utf-8", newline="") as f:
        f.write("".join(vcard30(c) for c in contacts[:CARDS]))
    with open(os.path.join(out, "contacts-21.vcf"), "w", encoding="ascii", newline="") as f:
        f.write("".join(vcard21(c) for c in contacts[:CARDS]))


if __name__ == "__main__":
    main()
