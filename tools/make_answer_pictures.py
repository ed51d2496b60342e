#!/usr/bin/env python3
"""Derives every section's answer picture from its illustration (its own, or its chapter's) and answer.

    tools/make_answer_pictures.py [ASSETS] [--out DIR]

For each section of the level data (the files the index names at CnStagePath) it writes
Texture/Image/answer/<answer_image>.svg (or DIR/<answer_image>.svg): the illustration's own
drawing under a viewBox around the answer, enlarged to answer_w x answer_h, with what is right
ringed in red: the answer point, or each shape of the section's answer_area (a circle whose
centre lies in one of its polygons is the tap tolerance round a point that polygon already
outlines, and is left out), the view widened until it holds them all.
SDL2_image draws no <use>, so the drawing is copied, not referenced.
"""
import json
import os
import re
import sys

ZOOM = 2  # the answer picture shows the spot at twice the puzzle picture's scale, if it fits
RING = 44  # the ring's radius round an answer point
MARGIN = 24  # room kept round what is ringed, in the illustration's units
RED, PAPER = "#C0392B", "#F3EAD7"


def inner(svg_text):
    start = re.search(r"<svg\b[^>]*>", svg_text)
    end = svg_text.rfind("</svg>")
    if not start or end < 0:
        raise ValueError("not an SVG document")
    size = re.search(r'viewBox="0 0 (\d+) (\d+)"', start.group(0))
    if not size:
        raise ValueError("the illustration has no viewBox of the form 0 0 W H")
    return svg_text[start.end():end], int(size.group(1)), int(size.group(2))


def inside(corners, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def rings(section, width, height):
    """What the picture rings, in the illustration's units (y down): ("circle", x, y, r) or
    ("polygon", corners)."""
    def at(x, y):
        return width / 2 + x, height / 2 - y
    area = section.get("answer_area")
    if not area:
        return [("circle", *at(section["answer_x"], section["answer_y"]), RING)]
    polygons = [[at(*c) for c in shape["polygon"]] for shape in area if "polygon" in shape]
    out = []
    for shape in area:
        if "polygon" in shape:
            out.append(("polygon", [at(*c) for c in shape["polygon"]]))
            continue
        x, y = at(shape["circle"][0], shape["circle"][1])
        r = shape["circle"][2]
        if not any(inside(p, x, y) for p in polygons):
            out.append(("circle", x, y, max(r - (50 - RING), r / 2)))
    return out


def answer_svg(drawing, width, height, section):
    w, h = section["answer_w"], section["answer_h"]
    shapes = rings(section, width, height)
    xs, ys = [], []
    for s in shapes:
        if s[0] == "circle":
            xs += [s[1] - s[3], s[1] + s[3]]
            ys += [s[2] - s[3], s[2] + s[3]]
        else:
            xs += [c[0] for c in s[1]]
            ys += [c[1] for c in s[1]]
    # the view at twice the scale round the point, or wider to hold every ring
    scale = 1.0
    if len(shapes) > 1 or shapes[0][0] == "polygon":
        scale = max(1.0, (max(xs) - min(xs) + 2 * MARGIN) * ZOOM / w, (max(ys) - min(ys) + 2 * MARGIN) * ZOOM / h)
    scale = min(scale, width * ZOOM / w, height * ZOOM / h)
    vw, vh = w / ZOOM * scale, h / ZOOM * scale
    x, y = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    vx = min(max(x - vw / 2, 0), width - vw)
    vy = min(max(y - vh / 2, 0), height - vh)
    under, over = f"{8 * scale:g}", f"{4 * scale:g}"
    ring = ""
    for colour, sw in ((PAPER, under), (RED, over)):
        for s in shapes:
            if s[0] == "circle":
                ring += (f'<circle cx="{s[1]:g}" cy="{s[2]:g}" r="{s[3]:g}" fill="none" stroke="{colour}" '
                         f'stroke-width="{sw}"/>')
            else:
                points = " ".join(f"{cx:g},{cy:g}" for cx, cy in s[1])
                ring += (f'<polygon points="{points}" fill="none" stroke="{colour}" stroke-width="{sw}" '
                         f'stroke-linejoin="round"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{vx:g} {vy:g} {vw:g} {vh:g}">{drawing}{ring}\n</svg>\n')


def main(argv):
    out_dir, places = None, []
    args = iter(argv)
    for a in args:
        if a == "--out":
            out_dir = next(args, None)
            if not out_dir:
                sys.exit("make_answer_pictures.py: --out needs a folder")
        elif a.startswith("--"):
            sys.exit(f"make_answer_pictures.py: unknown option {a}")
        else:
            places.append(a)
    if len(places) > 1:
        sys.exit("usage: make_answer_pictures.py [ASSETS] [--out DIR]")
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(places[0] if places else os.path.join(here, "..", "assets"))
    with open(os.path.join(root, "Json", "StageNum", "StageConfig.json"), encoding="utf-8") as f:
        index = json.load(f)
    out_dir = out_dir or os.path.join(root, "Texture", "Image", "answer")
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    for entry in index["stage"][: index["stageNum"]]:
        with open(os.path.join(root, entry["CnStagePath"] + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        for stage in data["stage"]:
            for section in stage["section"]:
                # A section played on a picture of its own is answered on that picture.
                picture = section.get("illust") or stage["illust"]
                illust = os.path.join(root, "Texture", "Image", "illust", picture.replace(".png", "") + ".svg")
                with open(illust, encoding="utf-8") as f:
                    drawing, width, height = inner(f.read())
                name = section["answer_image"].replace(".png", "") + ".svg"
                with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
                    f.write(answer_svg(drawing, width, height, section))
                written += 1
    print(f"{written} answer pictures in {os.path.relpath(out_dir)}")


if __name__ == "__main__":
    main(sys.argv[1:])
