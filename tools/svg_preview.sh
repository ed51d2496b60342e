#!/usr/bin/env bash
# Builds tools/svg_preview.cpp into build/ when it changed, then runs it:
#   tools/svg_preview.sh [--size WxH] [--out DIR] FILE.svg...
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/svg_preview"
src="$here/tools/svg_preview.cpp"
if [ ! -x "$bin" ] || [ "$src" -nt "$bin" ]; then
    mkdir -p "$here/build"
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -Wall -Wextra -Wpedantic "$src" -o "$bin" $(pkg-config --cflags --libs sdl2 SDL2_image)
fi
exec "$bin" "$@"
