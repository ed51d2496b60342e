#!/usr/bin/env python3
"""Runs tools/check_layers.py on small trees (a src/, a build folder with a layer's links, a
system's folders) and a record of one object's headers each, and fails when its verdict is
not the expected one.  layering_cases.py --check CHECK --work FOLDER"""
import argparse
import os
import shutil
import subprocess
import sys

LAYERS = ["engine", "frontend/headless", "frontend/sdl", "core", "play", "navigation", "services", "app"]

# CMake's source of a unity build, which includes its target's sources one after the other.
UNITY = "build/CMakeFiles/velmora_core.dir/Unity/unity_0_cxx.cxx"

# object's sources (in the order the compiler read them) | header read | holds
CASES = [
    ("src/core/A.cpp", "src/engine/Node.h", True),
    ("src/core/A.cpp", "src/play/QKGamePanel.h", False),
    ("src/core/A.cpp", "src/services/AdmobInterface.h", False),
    # a header compiled in its own layer's all-headers source
    ("build/layers/headers/core.cpp", "src/navigation/QKZhangJieStrart.h", False),
    ("build/layers/headers/frontend/sdl.cpp", "usr/include/SDL2/SDL.h", True),
    ("src/play/A.cpp", "src/core/UIGameManager.h", True),
    ("src/play/A.cpp", "src/play/PanelParts.h", True),
    ("src/play/A.cpp", "src/services/AdmobInterface.h", False),
    ("src/navigation/A.cpp", "src/services/ReviewPanel.h", False),
    ("src/services/A.cpp", "src/navigation/Controls.h", False),
    ("src/services/A.cpp", "src/app/Game.h", False),
    ("src/engine/A.cpp", "src/core/UIGameManager.h", False),
    ("src/frontend/headless/A.cpp", "src/frontend/sdl/platform/SdlWindow.h", False),
    ("src/app/A.cpp", "src/play/QKGamePanel.h", True),
    # read through a layer's link: what counts is where it leads
    ("src/core/A.cpp", "build/layers/velmora_core/core/UIGameManager.h", True),
    ("src/core/A.cpp", "build/layers/velmora_play/play/QKGamePanel.h", False),
    # the C and C++ libraries and the JSON library are everyone's
    ("src/engine/A.cpp", "usr/include/stdio.h", True),
    ("src/engine/A.cpp", "usr/include/bits/types.h", True),
    ("src/core/A.cpp", "compiler/c++/string", True),
    ("src/core/A.cpp", "compiler/c++/bits/basic_string.h", True),
    ("src/core/A.cpp", "usr/include/nlohmann/json.hpp", True),
    # other libraries' headers only frontend/sdl's
    ("src/core/A.cpp", "usr/include/fontconfig/fontconfig.h", False),
    ("src/engine/A.cpp", "usr/include/SDL2/SDL.h", False),
    ("src/play/A.cpp", "usr/include/SDL2/SDL_image.h", False),
    ("src/app/A.cpp", "usr/include/SDL2/SDL_ttf.h", False),
    ("src/frontend/headless/A.cpp", "usr/include/SDL2/SDL.h", False),
    ("src/frontend/sdl/A.cpp", "usr/include/SDL2/SDL_ttf.h", True),
    ("src/frontend/sdl/A.cpp", "usr/include/fontconfig/fontconfig.h", True),
    # the front end's parts are folders of its one layer
    ("src/frontend/sdl/sound/A.cpp", "usr/include/SDL2/SDL_mixer.h", True),
    ("src/frontend/sdl/platform/A.cpp", "src/frontend/sdl/drawing/SdlRenderer.h", True),
    ("src/app/A.cpp", "usr/include/SDL2/SDL_mixer.h", False),
    ("src/core/A.cpp", "opt/other/include/zlib.h", False),
    # a unity build's object: its target's sources one after the other, then what they read
    (UNITY + " src/core/A.cpp", "src/engine/Node.h", True),
    (UNITY + " src/core/A.cpp", "src/play/QKGamePanel.h", False),
    (UNITY + " src/core/A.cpp", "build/layers/headers/core.cpp", True),
    (UNITY + " src/core/A.cpp", "build/layers/headers/play.cpp", False),
    # a folder of src/ with no rule
    ("src/extra/A.cpp", "src/engine/Node.h", False),
]
# What a sanitizer's compiler names before the source: not a header of the source's.
IGNORE_LIST = "compiler/share/asan_ignorelist.txt"


def make_tree(work):
    shutil.rmtree(work, ignore_errors=True)
    files = {path for case in CASES for path in case[0].split() + [case[1]]}
    files |= {f"src/{layer}/Clean.cpp" for layer in LAYERS} | {"src/engine/Node.h", IGNORE_LIST}
    for path in files:
        if path.startswith("build/layers/velmora_"):
            continue
        os.makedirs(os.path.dirname(os.path.join(work, path)), exist_ok=True)
        open(os.path.join(work, path), "w").close()
    for layer, header in (("core", "UIGameManager.h"), ("play", "QKGamePanel.h")):
        link = os.path.join(work, f"build/layers/velmora_{layer}/{layer}/{header}")
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(os.path.join(work, f"src/{layer}/{header}"), link)


def verdict(check, work, n, records):
    """Whether the check holds on `records`: [(source, header or None)]."""
    text = ""
    for i, (source, header) in enumerate(records):
        text += f"obj{i}.o: #deps 3, deps mtime 1 (VALID)\n    {os.path.join(work, IGNORE_LIST)}\n"
        for path in source.split():
            text += f"    {os.path.join(work, path)}\n"
        if header:
            text += f"    {os.path.join(work, header)}\n"
        text += "\n"
    deps = os.path.join(work, f"deps{n}.txt")
    with open(deps, "w") as f:
        f.write(text)
    rc = subprocess.run([sys.executable, check, "--build", os.path.join(work, "build"), "--src",
                         os.path.join(work, "src"), "--std", os.path.join(work, "compiler/c++"),
                         "--shared", os.path.join(work, "usr/include"), "--deps", deps],
                        capture_output=True).returncode
    return rc == 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    work = os.path.realpath(args.work)
    make_tree(work)
    clean = [(f"src/{layer}/Clean.cpp", "src/engine/Node.h") for layer in LAYERS]
    wrong = []
    for n, (source, header, holds) in enumerate(CASES):
        if verdict(args.check, work, n, clean + [(source, header)]) != holds:
            wrong.append(f"{source} reading {header}: expected holds={holds}")
    # A record without a layer's objects (nothing built) proves nothing.
    if verdict(args.check, work, len(CASES), clean[1:]):
        wrong.append("a record without engine objects: expected holds=False")
    if not verdict(args.check, work, len(CASES) + 1, clean):
        wrong.append("the clean record: expected holds=True")
    if wrong:
        print("the layering check gave the wrong verdict:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print(f"the layering check gave the expected verdict in {len(CASES) + 2} cases")
    return 0


if __name__ == "__main__":
    sys.exit(main())
