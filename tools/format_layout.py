#!/usr/bin/env python3
"""Rewrites layout files in the house style: two-space indent, with short objects and
lists of scalars kept on one line, so a node reads as a few lines rather than dozens.

usage: tools/format_layout.py FILE...
"""
import json
import sys

WIDTH = 100


def scalar(v):
    return not isinstance(v, (dict, list))


def fmt(v, indent):
    pad = "  " * indent
    one_line = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    flat = isinstance(v, list) and all(scalar(x) for x in v) or \
        isinstance(v, dict) and all(scalar(x) or (isinstance(x, list) and all(map(scalar, x))) for x in v.values())
    if scalar(v) or (flat and len(pad) + len(one_line) <= WIDTH):
        return one_line
    inner = "  " * (indent + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(inner + fmt(x, indent + 1) for x in v) + "\n" + pad + "]"
    items = [inner + json.dumps(k, ensure_ascii=False) + ": " + fmt(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fmt(data, 0) + "\n")
