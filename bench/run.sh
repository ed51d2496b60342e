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
echo "== first frame, warm and empty picture cache, against the bare window"
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
taskset -c 0 build/bench_first_frame "$pairs" "build/velmora --cache-dir $cache" build/bench_bare_window
echo "== loading, frames, drawing"
taskset -c 0 build/velmora-bench --benchmark_filter='Load|JsonParse|Frame|Launch'
