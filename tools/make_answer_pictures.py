#!/usr/bin/env python3
"""Derives every section's answer picture from its chapter's illustration and answer point.

    tools/make_answer_pictures.py [ASSETS]

For each section of the level data (the files the index names at CnStagePath) it writes
Texture/Image/answer/<answer_image>.svg: the illustration's own drawing under a viewBox
around the answer point, enlarged to answer_w x answer_h, with the spot ringed in red.
SDL2_image draws no <use>, so the drawing is copied, not referenced.
"""
import json
import os
import re
import sys

ZOOM = 2  # the answer picture shows the spot at twice the puzzle picture's scale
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


def answer_svg(drawing, width, height, section):
    w, h = section["answer_w"], section["answer_h"]
    vw, vh = w / ZOOM, h / ZOOM
    # the answer point in the illustration's own units (frame: origin at the centre, y up)
    x = width / 2 + section["answer_x"]
    y = height / 2 - section["answer_y"]
    vx = min(max(x - vw / 2, 0), width - vw)
    vy = min(max(y - vh / 2, 0), height - vh)
    ring = (f'<circle cx="{x:g}" cy="{y:g}" r="44" fill="none" stroke="{PAPER}" stroke-width="8"/>'
            f'<circle cx="{x:g}" cy="{y:g}" r="44" fill="none" stroke="{RED}" stroke-width="4"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="{vx:g} {vy:g} {vw:g} {vh:g}">{drawing}{ring}\n</svg>\n')


def main(argv):
    root = os.path.normpath(argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    with open(os.path.join(root, "Json", "StageNum", "StageConfig.json"), encoding="utf-8") as f:
        index = json.load(f)
    out_dir = os.path.join(root, "Texture", "Image", "answer")
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    for entry in index["stage"][: index["stageNum"]]:
        with open(os.path.join(root, entry["CnStagePath"] + ".json"), encoding="utf-8") as f:
            data = json.load(f)
        for stage in data["stage"]:
            illust = os.path.join(root, "Texture", "Image", "illust", stage["illust"].replace(".png", "") + ".svg")
            with open(illust, encoding="utf-8") as f:
                drawing, width, height = inner(f.read())
            for section in stage["section"]:
                name = section["answer_image"].replace(".png", "") + ".svg"
                with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
                    f.write(answer_svg(drawing, width, height, section))
                written += 1
    print(f"{written} answer pictures in {os.path.relpath(out_dir)}")


if __name__ == "__main__":
    main(sys.argv[1:])
