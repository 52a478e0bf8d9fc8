#!/usr/bin/python3
"""Reads a vCard file with python3-vobject and prints, per card, one line:
family, given, FN, the TEL values and the EMAIL values, tab-separated
(lists joined with '|'); line feeds in values are printed as \\n."""
import sys

import vobject


def clean(text):
    return str(text).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for card in vobject.readComponents(f.read()):
        n = card.n.value if hasattr(card, "n") else None
        fields = [
            clean(n.family) if n else "",
            clean(n.given) if n else "",
            clean(card.fn.value) if hasattr(card, "fn") else "",
            "|".join(clean(t.value) for t in card.contents.get("tel", [])),
            "|".join(clean(e.value) for e in card.contents.get("email", [])),
        ]
        print("\t".join(fields))
