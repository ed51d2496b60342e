#!/usr/bin/env bash
# Builds the fuzzers in build-fuzz/ and runs each for a bounded time, starting from a copy
# of its committed corpus (runs never write into the repository). Inputs kept under
# fuzz/crashes/<name>/ are replayed first. Any crash, leak or time-out fails the run.
#
#   fuzz/run.sh [SECONDS [NAME...]]     SECONDS per fuzzer (default 45), NAME as in fuzz/corpus/
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

seconds=${1:-45}
[ $# -gt 0 ] && shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(level_data language prefs layout script resources picture_header)
build=build-fuzz

velmora_install_packages "${VELMORA_FUZZ_PACKAGES[@]}"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$VELMORA_FUZZ_CXX" -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(velmora_jobs)" --target velmora_fuzzers
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
    for s in llvm-symbolizer-16 llvm-symbolizer; do
        command -v "$s" >/dev/null && { export ASAN_SYMBOLIZER_PATH=$(command -v "$s"); break; }
    done
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for name in "${names[@]}"; do
    run=$build/runs/$name
    rm -rf "$run"
    mkdir -p "$run/corpus"
    cp fuzz/corpus/"$name"/* "$run/corpus/"
    # One dictionary a fuzzer: the JSON tokens for the JSON readers, plus the reader's own.
    case $name in level_data | layout | prefs) cat fuzz/dict/json.dict >>"$run/dict" ;; esac
    [ -f fuzz/dict/"$name".dict ] && cat fuzz/dict/"$name".dict >>"$run/dict"
    dirs=("$run/corpus")
    [ -d fuzz/crashes/"$name" ] && dirs+=(fuzz/crashes/"$name")

    echo "== fuzz $name for ${seconds}s"
    dict=()
    [ -s "$run/dict" ] && dict=(-dict="$run/dict")
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "${dict[@]}" -artifact_prefix="$run/" -print_final_stats=1 "${dirs[@]}" >"$run/log" 2>&1; then
        grep -E "^Done|stat::number_of_executed_units" "$run/log" | head -1
    else
        tail -n 40 "$run/log"
        echo "fuzz $name FAILED; input kept in $run/ (full log: $run/log)"
        failed+=("$name")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzers that failed: ${failed[*]}"; exit 1; }
