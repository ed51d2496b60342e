#!/usr/bin/env bash
# Reproduces the README's performance figures: builds the benchmarks, then the launch
# timings against the bare window and the loading and frame benchmarks.
#
#   bench/run.sh [PAIRS]     PAIRS of launches for the first-frame ratio (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-30}
cmake -S . -B build >/dev/null
cmake --build build -j "${VELMORA_JOBS:-$(nproc)}" --target velmora bench_bare_window bench_first_frame velmora-bench
echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs), $(date -I)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "== first frame against the bare window: pictures kept from an earlier run, then nothing kept"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\n' > "$work/one.txt"
# One run that rasterises everything and keeps it (a screenshot waits for every raster).
build/velmora --data-dir "$work/data" --cache-dir "$work/cache" --script "$work/one.txt" --screenshot "$work/one.png"
taskset -c 0 build/bench_first_frame "$pairs" "build/velmora --data-dir $work/data --cache-dir $work/cache" \
    build/bench_bare_window
# A cache folder that cannot be made: every start rasterises afresh.
taskset -c 0 build/bench_first_frame "$pairs" "build/velmora --data-dir $work/data --cache-dir /proc/velmora-none" \
    build/bench_bare_window
echo "== loading, frames, drawing"
taskset -c 0 build/velmora-bench --benchmark_filter='Load|JsonParse|Frame|Launch'
