#!/usr/bin/env python3
"""The compiler itself refuses core/ what it must not see: each way of writing an include of a
higher layer or of SDL fails to compile with core's folders, beside core's sources, and the
include core may make compiles.
  layering_compiler.py --cxx COMPILER --dir CORE_FOLDER -- FLAGS..."""
import argparse
import subprocess
import sys

PLAY = "play/QKGamePanel.h"
CASES = [
    ("an include of its own layer", f'#include "core/UIGameManager.h"\n', True),
    ("a path through core/..", f'#include "core/../{PLAY}"\n', False),
    ("a path from beside the source", f'#include "../{PLAY}"\n', False),
    ("angle brackets", f"#include <{PLAY}>\n", False),
    ("a macro", f'#define PLANTED "{PLAY}"\n#include PLANTED\n', False),
    ("a comment inside", f'#include /* planted */ "{PLAY}"\n', False),
    ("a line continuation", f'#include \\\n    "{PLAY}"\n', False),
    ("__has_include", f'#if __has_include("{PLAY}")\n#include "{PLAY}"\n#endif\n', False),
    ("#include_next", f'#include_next "{PLAY}"\n', False),
    ("SDL", "#include <SDL.h>\n", False),
    ("SDL_ttf", "#include <SDL_ttf.h>\n", False),
    ("SDL_image", "#include <SDL_image.h>\n", False),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--dir", required=True)
    ap.add_argument("flags", nargs="*")
    args = ap.parse_args()
    wrong = []
    for what, text, compiles in CASES:
        # From standard input, a quoted include looks in the working folder first, as beside a source.
        run = subprocess.run([args.cxx, "-std=c++20", "-fsyntax-only", *args.flags, "-x", "c++", "-"],
                             input=text, text=True, capture_output=True, cwd=args.dir)
        if (run.returncode == 0) != compiles:
            wrong.append(f"{what}: expected {'to compile' if compiles else 'a failure'}\n{run.stderr}")
    if wrong:
        print("core's folders let through:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print(f"the compiler held core's folders in {len(CASES)} cases")
    return 0


if __name__ == "__main__":
    sys.exit(main())
