#!/usr/bin/env python3
"""Writes the decoders' index tables from the Encoding Standard's index files.

    make_tables.py [INDEX_DIR]

INDEX_DIR holds index-big5.txt, index-euc-kr.txt, index-gb18030.txt,
index-gb18030-ranges.txt, index-jis0208.txt and index-jis0212.txt as the
standard publishes them (default: shared/encoding beside the repository).
The .cpp files land beside this script and are committed; the build never
runs this.

Each index becomes runs of consecutive pointers (a new run where more than
GAP pointers in a row have no entry) over one array of 16-bit code points,
0 where the index has none. Big5 also maps into plane 2: one bit per entry
says the code point is 0x20000 more than its stored value.
"""
import pathlib
import sys

GAP = 32
PER_LINE = 12

HERE = pathlib.Path(__file__).resolve().parent
DEFAULT_DIR = HERE.parents[4] / "shared" / "encoding"

TWO_BYTE = [  # (file name, C++ name, first line of the comment)
    ("big5", "big5", "Big5 (with the Hong Kong extensions)"),
    ("euc-kr", "euc_kr", "EUC-KR (windows-949)"),
    ("gb18030", "gb18030", "gb18030's two-byte codes"),
    ("jis0208", "jis0208", "JIS X 0208 with the IBM and NEC extensions"),
    ("jis0212", "jis0212", "JIS X 0212 (third byte of EUC-JP's 0x8F codes)"),
]

NOTICE = """\
// Data: Copyright (c) WHATWG (Apple, Google, Mozilla, Microsoft), under the
// BSD 3-Clause License (LICENSE-WHATWG beside this file)."""


def read_index(path):
    """Pointer -> code point, and the file's identifier and date lines."""
    entries, header = {}, []
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.startswith("# Identifier:") or line.startswith("# Date:"):
            header.append(line[2:])
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        entries[int(fields[0])] = int(fields[1], 16)
    return entries, header


def runs_of(pointers):
    runs, start, prev = [], pointers[0], pointers[0]
    for p in pointers[1:]:
        if p - prev > GAP:
            runs.append((start, prev))
            start = p
        prev = p
    runs.append((start, prev))
    return runs


def rows(values, width, per_line=PER_LINE):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + " ".join(f"0x{v:0{width}X}," for v in values[i : i + per_line]))
    return "\n".join(out)


def two_byte_table(name, cpp, title, entries, header):
    pointers = sorted(entries)
    runs = runs_of(pointers)
    assert pointers[-1] < 1 << 16
    code_points, plane2, run_rows = [], [], []
    for first, last in runs:
        run_rows.append(f"    {{{first}, {last - first + 1}, {len(code_points)}}},")
        for p in range(first, last + 1):
            cp = entries.get(p, 0)
            assert cp < 0x10000 or 0x20000 <= cp < 0x30000, (name, p)
            assert cp == 0 or cp & 0xFFFF != 0, (name, p)  # 0 means no entry
            plane2.append(cp >= 0x20000)
            code_points.append(cp & 0xFFFF)
    words = []
    if any(plane2):
        for i in range(0, len(plane2), 32):
            words.append(sum(1 << b for b, set_ in enumerate(plane2[i : i + 32]) if set_))
    plane2_text = (
        f"constexpr std::uint32_t plane2[] = {{\n{rows(words, 8, 8)}\n}};\n\n" if words else ""
    )
    plane2_arg = "plane2" if words else "{}"
    return f"""\
// {title}: the Encoding Standard's index-{name}.txt.
// {', '.join(header)}.
// Written by make_tables.py; do not edit.
{NOTICE}
#include "charset/index_table.hpp"

namespace vcf_core {{

namespace {{

constexpr IndexRun runs[] = {{
{chr(10).join(run_rows)}
}};

constexpr std::uint16_t code_points[] = {{
{rows(code_points, 4)}
}};

{plane2_text}constexpr IndexTable table{{runs, code_points, {plane2_arg}}};

}}  // namespace

const IndexTable& {cpp}_index() {{ return table; }}

}}  // namespace vcf_core
"""


def ranges_table(entries, header):
    pairs = [f"    {{{p}, 0x{cp:04X}}}," for p, cp in sorted(entries.items())]
    return f"""\
// gb18030's four-byte codes: the Encoding Standard's index-gb18030-ranges.txt.
// {', '.join(header)}.
// Written by make_tables.py; do not edit.
{NOTICE}
#include "charset/index_table.hpp"

namespace vcf_core {{

namespace {{

constexpr RangeStart starts[] = {{
{chr(10).join(pairs)}
}};

}}  // namespace

std::span<const RangeStart> gb18030_ranges() {{ return starts; }}

}}  // namespace vcf_core
"""


def main():
    source = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_DIR
    for name, cpp, title in TWO_BYTE:
        entries, header = read_index(source / f"index-{name}.txt")
        (HERE / f"{cpp}_index.cpp").write_text(two_byte_table(name, cpp, title, entries, header))
    entries, header = read_index(source / "index-gb18030-ranges.txt")
    (HERE / "gb18030_ranges.cpp").write_text(ranges_table(entries, header))


if __name__ == "__main__":
    main()
