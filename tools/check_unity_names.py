#!/usr/bin/env python3
"""The sanitizer trees compile each test folder as unity units, several files in one. Two files of
one binary that each define a file-local name (static, or in an anonymous namespace) would then
clash, or worse, silently overload each other. This reads the per-file objects of a tree that
compiles one file at a time (build/, -O0, so every file-local function is kept) and fails when a
file-local name defined in one test file is defined in another file of its unit. Function
templates never instantiated leave no symbol and are not seen; their clash is rarely silent.

  check_unity_names.py --unit build/CMakeFiles/T.dir/tests/unit/engine/ATest.cpp.o=T_0 --unit ...
"""
import argparse
import pathlib
import re
import subprocess
import sys

# What the compiler makes for every file, not names of the test's own.
GENERATED = re.compile(r"^(_GLOBAL__|__static_initialization|__cxx_global_var_init|\.|_ZZ|std::__ioinit)")


ANON = "(anonymous namespace)"


def base_name(symbol):
    """`(anonymous namespace)::Helper(int)` -> `(anonymous namespace)::Helper`: overloads clash too,
    and `F()::x`, a local of a function, is None: only names at namespace scope clash."""
    symbol = symbol.replace(ANON, "@")
    depth = 0
    for i, c in enumerate(symbol):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not symbol.startswith("operator", max(0, i - 8)):
            if "::" in symbol[i:].split(")")[-1]:
                return None
            return symbol[:i].replace("@", ANON)
    return symbol.replace("@", ANON)


# Libraries' namespaces: their file-local names come from headers, which a unit reads once.
LIBRARY = re.compile(r"^(\w[^(:]* )?(std|__gnu_cxx|__pstl|testing|nlohmann)::")


def local_names(obj, source, placed):
    """The file-local names an object defines; with placed, only those the debug information
    places in its own source file (not in a header it read), which takes nm ten times longer."""
    command = ["nm", "-C", "--defined-only"] + (["-l"] if placed else []) + [str(obj)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) < 3 or parts[1] not in "tdbr":
            continue
        symbol, _, where = parts[2].partition("\t")
        name = base_name(symbol.strip())
        if name is None or GENERATED.match(name) or LIBRARY.match(name):
            continue
        if placed:
            # One without a place (data) is the file's only when it is at its top or anonymous.
            file = where.rsplit(":", 1)[0]
            if file and pathlib.Path(file).name != source:
                continue
            if not file and "::" in name and ANON not in name:
                continue
        names.add(name)
    return names


def clashes_in(objects, placed):
    where = {}
    for obj in objects:
        for name in local_names(obj, obj.name[:-len(".o")], placed):
            where.setdefault(name, []).append(obj)
    return {name: objs for name, objs in where.items() if len(objs) > 1}, len(where)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--unit", action="append", required=True, metavar="OBJECT=UNIT",
                        help="a test file's own object and the unity unit it joins")
    args = parser.parse_args()
    units = {}
    for pair in args.unit:
        obj, _, unit = pair.rpartition("=")
        units.setdefault(unit, []).append(pathlib.Path(obj))
    clashes = names = 0
    for unit, objects in sorted(units.items()):
        missing = [obj for obj in objects if not obj.exists()]
        if missing:
            print(f"{missing[0]}: no object (build first; a unity tree has none)", file=sys.stderr)
            return 2
        # Quickly first; only names seen twice are looked up in the debug information.
        seen, count = clashes_in(objects, placed=False)
        names += count
        if seen:
            suspects = sorted({obj for objs in seen.values() for obj in objs})
            for name, objs in sorted(clashes_in(suspects, placed=True)[0].items()):
                clashes += 1
                print(f"{unit}: {name} is defined file-locally in {', '.join(o.name[:-2] for o in objs)}")
    if clashes:
        print("rename them, or change the binary's UNITS (CMakeLists.txt)", file=sys.stderr)
        return 1
    print(f"{sum(map(len, units.values()))} files in {len(units)} units, {names} file-local names, none twice in a unit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
