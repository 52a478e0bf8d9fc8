#!/usr/bin/python3
"""python_peers.py MODE FILE RUNS: the Python libraries users would pick,
timed in-process on bytes already in memory. Prints one JSON line with the
CPU seconds of each run and what the last run produced.
  openpyxl-read   FILE is an XLSX: read-only, values-only rows
  xlrd-read       FILE is an XLS: every row's values
  openpyxl-write  FILE is a JSON list of rows: a write-only workbook of them"""
import io
import json
import sys
import time


def openpyxl_read(data):
    import openpyxl
    wb = openpyxl.load_workbook(io.BytesIO(data), read_only=True, data_only=True)
    rows = [list(r) for r in wb.worksheets[0].iter_rows(values_only=True)]
    wb.close()
    return {"rows": len(rows), "cells": sum(v is not None and v != "" for r in rows for v in r)}


def xlrd_read(data):
    import xlrd
    book = xlrd.open_workbook(file_contents=data)
    sheet = book.sheet_by_index(0)
    rows = [sheet.row_values(i) for i in range(sheet.nrows)]
    return {"rows": len(rows), "cells": sum(v != "" for r in rows for v in r)}


def openpyxl_write(rows):
    import openpyxl
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Contacts")
    for r in rows:
        ws.append(r)
    out = io.BytesIO()
    wb.save(out)
    return {"rows": len(rows), "bytes": len(out.getvalue())}


def main():
    mode, path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(path, "rb") as f:
        data = f.read()
    work = {"openpyxl-read": openpyxl_read, "xlrd-read": xlrd_read, "openpyxl-write": openpyxl_write}[mode]
    if mode == "openpyxl-write":
        data = json.loads(data)
    seconds, result = [], {}
    for _ in range(runs):
        t0 = time.process_time()
        result = work(data)
        seconds.append(time.process_time() - t0)
    print(json.dumps({"seconds": seconds, **result}))


if __name__ == "__main__":
    main()
