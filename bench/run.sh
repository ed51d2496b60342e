#!/usr/bin/env bash
# Reproduces the README's performance figures: builds the benchmarks, then the launch
# timings against the bare window (to the first frame; scripts in the window to their exit), the player's quit, the loading and frame benchmarks, the idle window under
# an X server (when Xvfb is installed), large generated packs and a whole playthrough.
#
#   bench/run.sh [PAIRS]     PAIRS of launches for the first-frame ratio (default 30);
#                            VELMORA_BENCH_CORE picks the core (default 0)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-30}
core=${VELMORA_BENCH_CORE:-0}  # launches and benchmarks run pinned to this core
cmake -S . -B build >/dev/null
cmake --build build -j "${VELMORA_JOBS:-$(nproc)}" --target velmora bench_bare_window bench_first_frame bench_tool \
    bench_bare_frames velmora-bench
echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs), $(date -I)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "== first frame against the bare window: pictures kept from an earlier run, then nothing kept"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\n' > "$work/one.txt"
printf 'frames 3\n' > "$work/three.txt"
# One run of the same window, left up until its rasters and its first frame's labels are kept
# (a launch stopped at its first frame never gets to keep the full-size start picture).
build/velmora --data-dir "$work/data" --cache-dir "$work/cache" >/dev/null 2>&1 &
game=$!
sleep 2
kill $game
wait $game || true
# A second start keeps its own first frame in place of the first's (drawn from the shipped stand-ins).
build/velmora --data-dir "$work/data" --cache-dir "$work/cache" >/dev/null 2>&1 &
game=$!
sleep 1
kill $game
wait $game || true
taskset -c "$core" build/bench_first_frame "$pairs" "build/velmora --data-dir $work/data --cache-dir $work/cache" \
    build/bench_bare_window
# A cache folder that cannot be made: every start rasterises afresh.
taskset -c "$core" build/bench_first_frame "$pairs" "build/velmora --data-dir $work/data --cache-dir /proc/velmora-none" \
    build/bench_bare_window
echo "== headless, one frame and out, against the bare window"
taskset -c "$core" build/bench_first_frame "$pairs" \
    "build/velmora --headless --script $work/one.txt --data-dir $work/data" build/bench_bare_window

if command -v valgrind >/dev/null; then
    echo "== instructions, headless launch of one frame and the bare window (callgrind)"
    for command in "build/velmora --headless --script $work/one.txt --data-dir $work/data" build/bench_bare_window; do
        valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$work/callgrind.txt" $command \
            >/dev/null 2>&1
        echo "$(awk '/refs:/ {print $NF}' "$work/callgrind.txt") ${command%% *}"
    done
fi

echo "== scripts in the window, launch to exit (one frame, then three), against the bare window"
for script in one three; do
    taskset -c "$core" build/bench_first_frame "$pairs" \
        "build/velmora --script $work/$script.txt --data-dir $work/data --cache-dir $work/cache" build/bench_bare_window
done

echo "== the player's quit: from SIGTERM, 300 ms after the first frame (the sound device open), to the exit"
taskset -c "$core" build/bench_first_frame --quit "$pairs" "build/velmora --data-dir $work/data --cache-dir $work/cache"

echo "== loading, frames, drawing"
taskset -c "$core" build/velmora-bench --benchmark_filter='Load|JsonParse|Frame|Launch'

echo "== a frame of the game screen during a pinch against a bare SDL program making the same SDL calls"
# One cycle of the pinch recorded as SDL calls, then the game and the bare program in turn.
VELMORA_PINCH_RECORD="$work/pinch.txt" taskset -c "$core" build/velmora-bench \
    --benchmark_filter='PinchFrame.*/0' --benchmark_min_time=0.1 >/dev/null 2>&1
median() { sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
rounds=${VELMORA_FRAME_ROUNDS:-7}
: > "$work/game.txt"
: > "$work/bare.txt"
for _ in $(seq "$rounds"); do
    taskset -c "$core" build/velmora-bench --benchmark_filter=PinchFrame --benchmark_min_time=1 \
        --benchmark_format=csv 2>/dev/null | awk -F, '/PinchFrame/ {print $1, $4}' >> "$work/game.txt"
    taskset -c "$core" build/bench_bare_frames "$work/pinch.txt" 500 >> "$work/bare.txt"
done
echo "medians of $rounds rounds, main-thread CPU a frame, ms:" \
    "game $(grep '/0"' "$work/game.txt" | cut -d' ' -f2 | median)," \
    "game drawn whole $(grep '/1"' "$work/game.txt" | cut -d' ' -f2 | median)," \
    "bare SDL, the same draws $(median < "$work/bare.txt")"

if command -v Xvfb >/dev/null; then
    echo "== the idle start menu under an X server: CPU over 10 s (10 ms ticks)"
    Xvfb :87 -screen 0 1280x1400x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    DISPLAY=:87 SDL_VIDEODRIVER=x11 build/velmora --data-dir "$work/data" --cache-dir "$work/cache" \
        >/dev/null 2>&1 &
    game=$!
    sleep 3  # the start picture's fade is over
    ticks() { awk '{print $14 + $15}' "$1"; }
    main0=$(ticks /proc/$game/task/$game/stat) all0=$(ticks /proc/$game/stat)
    sleep 10
    main1=$(ticks /proc/$game/task/$game/stat) all1=$(ticks /proc/$game/stat)
    kill $game $xvfb
    wait $game $xvfb 2>/dev/null || true
    echo "main thread $(( (main1 - main0) * 10 )) ms, all threads $(( (all1 - all0) * 10 )) ms"
fi

echo "== launches of large generated packs: to the first frame, headless (median of 5, peak memory)"
build/bench_tool pack "$work/files1000" 1000
build/bench_tool pack "$work/index50000" 0 50000
for pack in "" "--pack $work/files1000" "--pack $work/index50000"; do
    runs=5
    [[ $pack == *index50000 ]] && runs=1
    echo "${pack:-built-in content}: $(taskset -c "$core" build/bench_tool peak $runs "$work/one.txt" -- \
        build/velmora --headless --script - --data-dir {data} $pack)"
done

echo "== the chapter list's scaling: an index naming no file, headless, to the first frame (median of 3, peak memory)"
for entries in 1000 10000 50000; do
    build/bench_tool pack "$work/index$entries" 0 $entries
    echo "$entries entries: $(taskset -c "$core" build/bench_tool peak 3 "$work/one.txt" -- \
        build/velmora --headless --script - --data-dir {data} --pack "$work/index$entries")"
done
echo "== entries each naming a small real file (5.8 KB, five chapters): headless to the game screen, against the JSON reader alone"
printf 'wait 2\nclick Canvas/StartGame/bg/StartBtn\nframes 2\nclick Canvas/StageStrart\nframes 2\n' > "$work/game.txt"
for files in 2500 5000 10000; do
    build/bench_tool smallpack "$work/small$files" $files
    echo "$files files: game $(taskset -c "$core" build/bench_tool peak 3 "$work/game.txt" -- \
        build/velmora --headless --script - --data-dir {data} --pack "$work/small$files"), JSON reader $(taskset -c "$core" \
        build/bench_tool jsonread "$work/small$files")"
    rm -rf "$work/small$files"
done

echo "== a whole playthrough of the built-in game: peak memory"
build/bench_tool playthrough assets > "$work/play.txt"
echo "headless: $(build/bench_tool peak 3 "$work/play.txt" -- build/velmora --headless --script - \
    --data-dir {data} --system-language en --seed 1)"
echo "window (dummy driver): $(build/bench_tool peak 1 "$work/play.txt" -- build/velmora --script - \
    --data-dir {data} --cache-dir "$work/cache" --system-language en --seed 1)"
