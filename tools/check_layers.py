#!/usr/bin/env python3
"""Fails when an object of a layer read a header it must not see. What was read is what the
compiler wrote down (Ninja's record, `ninja -t deps`, or the .d files of other generators),
each path resolved with its links:
  engine/              engine/ only
  frontend/NAME/       engine/ and its own folder
  core/                engine/ only: it is the ground the game stands on
  play/ navigation/ services/   engine/ and core/, never each other
  app/                 everything of src/
The standard library, the C library and the JSON library are everyone's; any other library's
headers (SDL, the font and picture libraries) only frontend/sdl/'s.

  check_layers.py --build DIR --src DIR [--std DIR]... [--shared DIR]... [--deps FILE]

--std: the compiler's own folders (everything below them is the standard library's);
--shared: the system's shared folders, where the C library's headers (files at the top and
bits/ sys/ gnu/ asm/ asm-generic/ linux/) sit beside other libraries' folders.
--deps: a file in `ninja -t deps` form instead of asking the build's Ninja.
"""
import argparse
import glob
import os
import subprocess
import sys

MAY_READ = {
    "engine": {"engine"},
    "frontend/headless": {"engine", "frontend/headless"},
    "frontend/sdl": {"engine", "frontend/sdl"},
    "core": {"engine", "core"},
    "play": {"engine", "core", "play"},
    "navigation": {"engine", "core", "navigation"},
    "services": {"engine", "core", "services"},
    "app": None,  # everything of src/
}
LIBRARIES_ALLOWED = {"frontend/sdl"}
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".c")
C_LIBRARY_FOLDERS = {"bits", "sys", "gnu", "asm", "asm-generic", "linux"}


def ninja_deps(build):
    """{object: [paths as written]} from Ninja's record."""
    text = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True, capture_output=True,
                          text=True).stdout
    return parse_ninja(text)


def parse_ninja(text):
    deps, current = {}, None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line.startswith(" "):
            deps[current].append(line.strip())
        else:
            current = line.split(": #deps")[0]
            deps[current] = []
    return deps


def depfiles(build):
    """{object: [paths]} from the .d files a Makefile build leaves beside its objects."""
    deps = {}
    for name in glob.glob(os.path.join(build, "**", "*.o.d"), recursive=True):
        with open(name, encoding="utf-8", errors="replace") as f:
            words = f.read().replace("\\\n", " ").split()
        if words:
            deps[words[0].rstrip(":")] = [w for w in words[1:] if w != "\\"]
    return deps


def within(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def is_unity(path):
    """CMake's source of a unity build: CMakeFiles/TARGET.dir/Unity/unity_N_cxx.cxx."""
    return os.path.basename(os.path.dirname(path)) == "Unity" and os.path.basename(path).startswith("unity_")


def layer_of(relative):
    """The layer of a path below src/ ("frontend/sdl", "core"), or None."""
    parts = relative.split("/")
    if len(parts) < 2:
        return None
    return "/".join(parts[:2]) if parts[0] == "frontend" and len(parts) > 2 else parts[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--std", action="append", default=[])
    ap.add_argument("--shared", action="append", default=[])
    ap.add_argument("--deps")
    args = ap.parse_args()
    build = os.path.realpath(args.build)
    src = os.path.realpath(args.src)
    headers_sources = os.path.join(build, "layers", "headers")
    std = [os.path.realpath(d) for d in args.std]
    shared = sorted((os.path.realpath(d) for d in args.shared), key=len, reverse=True)

    if args.deps:
        with open(args.deps, encoding="utf-8") as f:
            deps = parse_ninja(f.read())
    elif os.path.exists(os.path.join(build, "build.ninja")):
        deps = ninja_deps(build)
    else:
        deps = depfiles(build)

    def where(path):
        """('src', layer) | ('json',) | ('system',) | ('library',)."""
        if within(path, src):
            return ("src", layer_of(os.path.relpath(path, src)))
        if within(path, headers_sources):  # a layer's all-headers source, in a unity build
            return ("src", os.path.splitext(os.path.relpath(path, headers_sources))[0])
        if "/nlohmann/" in path:
            return ("json",)
        if any(within(path, d) for d in std):
            return ("system",)
        for d in shared:
            if within(path, d):
                rest = os.path.relpath(path, d).split("/")
                if len(rest) == 1 or rest[0] in C_LIBRARY_FOLDERS:
                    return ("system",)
                break
        return ("library",)

    problems, objects = [], {layer: 0 for layer in MAY_READ}
    for obj, paths in deps.items():
        if not paths:
            continue
        # The source, and the headers after it (a sanitizer's ignore list may come first).
        first = next((i for i, p in enumerate(paths) if p.endswith(SOURCE_SUFFIXES)), None)
        if first is None:
            continue
        resolved = [os.path.realpath(os.path.join(build, p)) for p in paths[first:]]
        source = resolved[0]
        if not os.path.exists(source):
            continue  # an object of a source since removed
        if is_unity(source):
            # A unity build's source is only its target's sources one after the other: the
            # first of them names the layer, and everything after it is what the layer read.
            source = next((p for p in resolved[1:] if p.endswith(SOURCE_SUFFIXES)), source)
        if within(source, src):
            layer = layer_of(os.path.relpath(source, src))
        elif within(source, headers_sources):
            layer = os.path.splitext(os.path.relpath(source, headers_sources))[0]
        else:
            continue  # tests, tools, benchmarks, fuzzers
        if layer not in MAY_READ:
            problems.append(f"{os.path.relpath(source, src)}: no rule for the folder {layer}/")
            continue
        objects[layer] += 1
        shown = os.path.relpath(source, src) if within(source, src) else os.path.relpath(source, build)
        for path in resolved[1:]:
            kind = where(path)
            if kind[0] == "src":
                if MAY_READ[layer] is not None and kind[1] not in MAY_READ[layer]:
                    problems.append(f"{shown} ({layer}) read {os.path.relpath(path, src)}")
            elif kind[0] == "library" and layer not in LIBRARIES_ALLOWED:
                problems.append(f"{shown} ({layer}) read the library header {path}")

    empty = [layer for layer, n in objects.items() if n == 0]
    if empty:
        problems.append("no compiled object recorded for " + ", ".join(empty) +
                        " (build first; the check reads what the compiler read)")
    if problems:
        print("layering broken:\n  " + "\n  ".join(sorted(set(problems))), file=sys.stderr)
        return 1
    print(f"layering holds in {sum(objects.values())} objects")
    return 0


if __name__ == "__main__":
    sys.exit(main())
