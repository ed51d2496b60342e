#!/usr/bin/env python3
"""Each test folder compiles as unity units, several files in one. Two files of one unit that
each define a file-local name (static, or in an anonymous namespace) clash: a second type,
variable or function of the same signature fails to compile, but a function of other parameters
silently overloads the first, and a call in either file may then reach the other's. This reads
each unit's object (build/, -O0 with debug information, so every file-local function is kept and
placed in its file) and fails when a file-local function name is defined in two of its files.
GoogleTest's PrintTo is looked up by that name: each file's own, for its own parameter types, is
the point of it. Function templates never instantiated leave no symbol and are not seen.

  check_unity_names.py --unit build/CMakeFiles/T.dir/Unity/unity_T_0_cxx.cxx.o=ATest.cpp,BTest.cpp ...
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
    """`(anonymous namespace)::Helper(int)` -> `(anonymous namespace)::Helper`: overloads clash too.
    None for anything but a function's own name and parameters: `F()::x`, a local of a function,
    or `F()::{lambda()#1}* std::G<...>()`, a function whose type names one."""
    symbol = symbol.replace(ANON, "@")
    depth = 0
    for i, c in enumerate(symbol):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not symbol.startswith("operator", max(0, i - 8)):
            if " " in symbol[:i]:
                return None  # a return type first: a template's instance, a header's
            parens = 0
            for j in range(i, len(symbol)):
                parens += {"(": 1, ")": -1}.get(symbol[j], 0)
                if parens == 0:
                    break
            if symbol[j + 1:].strip() not in ("", "const", "&", "&&", "const &", "const &&"):
                return None
            return symbol[:i].replace("@", ANON)
    return symbol.replace("@", ANON)


# Libraries' namespaces: their file-local names come from headers, which a unit reads once.
LIBRARY = re.compile(r"^(\w[^(:]* )?(std|__gnu_cxx|__pstl|testing|nlohmann)::")


# Named by GoogleTest, overloaded by every file for its own types.
OVERLOADED = re.compile(r"(^|::)PrintTo$")


def local_functions(obj, placed):
    """The file-local functions an object defines: symbol to base name, and with placed, the
    file the debug information places each in (nm -l, ten times slower)."""
    command = ["nm", "-C", "--defined-only"] + (["-l"] if placed else []) + [str(obj)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    functions = {}
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) < 3 or parts[1] != "t":
            continue
        symbol, _, where = parts[2].partition("\t")
        symbol = symbol.strip()
        name = base_name(symbol)
        if name is None or GENERATED.match(name) or LIBRARY.match(name) or OVERLOADED.search(name):
            continue
        functions[symbol] = (name, pathlib.Path(where.rsplit(":", 1)[0]).name if placed else None)
    return functions


def free_function(name):
    """A local symbol outside an anonymous namespace is a static function; inside one, a member
    of a class there has the class between them."""
    return ANON not in name or name.rpartition("::")[0].endswith(ANON)


def clashes_in(obj, files):
    """Names of the unit's functions defined in more than one of its files, with those files."""
    seen = {}
    for symbol, (name, _) in local_functions(obj, placed=False).items():
        seen.setdefault(name, set()).add(symbol)
    # Only an overload, two symbols of one name, can come from two files, and only of a free
    # function: a class of the same name in a second file fails to compile.
    suspects = {name for name, symbols in seen.items() if len(symbols) > 1 and free_function(name)}
    clashes = {}
    if suspects:
        for symbol, (name, file) in local_functions(obj, placed=True).items():
            if name in suspects and file in files:
                clashes.setdefault(name, set()).add(file)
    return {name: where for name, where in clashes.items() if len(where) > 1}, len(seen)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--unit", action="append", required=True, metavar="OBJECT=FILE,FILE",
                        help="a unity unit's object and the test files it holds")
    args = parser.parse_args()
    clashes = names = files = 0
    for pair in args.unit:
        obj, _, held = pair.rpartition("=")
        obj, held = pathlib.Path(obj), set(held.split(","))
        if not obj.exists():
            print(f"{obj}: no object (build first)", file=sys.stderr)
            return 2
        found, count = clashes_in(obj, held)
        names += count
        files += len(held)
        for name, where in sorted(found.items()):
            clashes += 1
            print(f"{obj.name}: {name} is defined file-locally in {', '.join(sorted(where))}")
    if clashes:
        print("rename them, or change the binary's UNITS (CMakeLists.txt)", file=sys.stderr)
        return 1
    print(f"{files} files in {len(args.unit)} units, {names} file-local functions, none in two files of a unit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
