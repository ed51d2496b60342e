#!/usr/bin/env python3
"""Writes the puzzle illustrations, title and case pictures and the tutorial picture into assets/.

    tools/art/make_art.py [--clues] [--out DIR] [NAME...]

--out writes into DIR (laid out like assets/) instead of assets/, to compare without touching them.
--clues prints each illustration's clue spots in the puzzle picture's frame (600 x 800, origin
at the centre, y up), the numbers the level data gives as answer_x / answer_y. Change the
drawing here and run the script again rather than editing the SVG files.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import covers  # noqa: E402
import scenes_harbour  # noqa: E402
import scenes_manor  # noqa: E402
import scenes_platform  # noqa: E402
import scenes_thaw  # noqa: E402
import scenes_train  # noqa: E402
import scenes_van  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Written in this order; a module that fails to import stops the script rather than leave
# its pictures unwritten.
MODULES = [scenes_harbour, scenes_manor, scenes_train, scenes_thaw, scenes_van, scenes_platform, covers]


def main(argv):
    clues = "--clues" in argv
    out = ASSETS
    names = []
    args = iter(argv)
    for a in args:
        if a == "--out":
            out = next(args, None)
            if not out:
                sys.exit("make_art.py: --out needs a folder")
        elif not a.startswith("--"):
            names.append(a)
    illust = os.path.join(out, "Texture", "Image", "illust")
    for module in MODULES:
        for name, make in getattr(module, "SCENES", {}).items():
            if names and name not in names:
                continue
            svg, spots = make()
            os.makedirs(illust, exist_ok=True)
            with open(os.path.join(illust, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(svg.text())
            if clues:
                for key, (x, y) in spots.items():
                    print(f"{name} {key}: answer_x {round(x - 300)}, answer_y {round(400 - y)}")
        for rel, make in getattr(module, "PICTURES", {}).items():
            if names and rel not in names:
                continue
            path = os.path.join(out, rel + ".svg")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(make().text())


if __name__ == "__main__":
    main(sys.argv[1:])
