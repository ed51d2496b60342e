#!/usr/bin/env bash
# Builds the fuzzers in build-clang/ (the tree of ./test's sanitizer tests) and runs them
# side by side for a bounded time, each starting from a copy of its committed corpus (runs
# never write into the repository). Inputs kept under fuzz/crashes/<name>/ are replayed
# first. Any crash, leak or time-out fails the run.
#
#   fuzz/run.sh [SECONDS [NAME...]]     SECONDS per fuzzer (default 45), NAME as in fuzz/corpus/
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

seconds=${1:-45}
[ $# -gt 0 ] && shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(level_data language prefs layout script resources picture_header json_read)
build=build-clang

velmora_install_packages "${VELMORA_PACKAGES[@]}" "${VELMORA_FUZZ_PACKAGES[@]}"
velmora_build "$build" "${VELMORA_CLANG_OPTIONS[@]}" -- --target velmora_fuzzers
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
    for s in llvm-symbolizer-16 llvm-symbolizer; do
        command -v "$s" >/dev/null && { export ASAN_SYMBOLIZER_PATH=$(command -v "$s"); break; }
    done
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The prefs and layout harnesses write a file an input into a scratch folder; in memory
# (tmpfs) the prefs fuzzer runs a third more inputs than on a disk's file system.
# VELMORA_FUZZ_TMPDIR names another folder for them.
scratch=${VELMORA_FUZZ_TMPDIR:-/dev/shm}
if [ -d "$scratch" ] && [ -w "$scratch" ]; then export TMPDIR=$scratch; fi

# All fuzzers at once, each for SECONDS; then each one's result in order.
pids=()
for name in "${names[@]}"; do
    run=$build/runs/$name
    rm -rf "$run"
    mkdir -p "$run/corpus"
    cp fuzz/corpus/"$name"/* "$run/corpus/"
    # One dictionary a fuzzer: the JSON tokens for the JSON readers, plus the reader's own.
    case $name in level_data | layout | prefs | json_read) cat fuzz/dict/json.dict >>"$run/dict" ;; esac
    [ -f fuzz/dict/"$name".dict ] && cat fuzz/dict/"$name".dict >>"$run/dict"
    dirs=("$run/corpus")
    [ -d fuzz/crashes/"$name" ] && dirs+=(fuzz/crashes/"$name")
    dict=()
    [ -s "$run/dict" ] && dict=(-dict="$run/dict")
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        "${dict[@]}" -artifact_prefix="$run/" -print_final_stats=1 "${dirs[@]}" >"$run/log" 2>&1 &
    pids+=($!)
done
echo "== fuzz ${names[*]} side by side for ${seconds}s"

failed=()
for i in "${!names[@]}"; do
    name=${names[$i]}
    run=$build/runs/$name
    if wait "${pids[$i]}"; then
        echo "fuzz $name: $(grep -E "^Done|stat::number_of_executed_units" "$run/log" | head -1)"
    else
        echo "== fuzz $name"
        tail -n 40 "$run/log"
        echo "fuzz $name FAILED; input kept in $run/ (full log: $run/log)"
        failed+=("$name")
    fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzers that failed: ${failed[*]}"; exit 1; }
