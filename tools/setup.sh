#!/usr/bin/env bash
# Shared set-up of ./play and ./test: installs the Debian packages the build needs and
# configures a build folder. Sourced, not run.
VELMORA_PACKAGES=(g++ cmake make ninja-build ccache pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libxxhash-dev
    fonts-wqy-microhei)
# What the tests need besides the build: a virtual X server and a clicker for the window's tests,
# valgrind for the shipped art (asset_svg_valgrind) and python3 for the art scripts (art_from_scripts).
VELMORA_TEST_PACKAGES=(xvfb xdotool valgrind python3)
# The browser build (tools/web/build.sh) and its test in Chromium: emscripten, xxhash's header, sox for the
# music as WAV, fonttools for the font subset, and the font it is cut from; rsvg-convert for the icons,
# brotli and gzip for the compressed copies.
VELMORA_WEB_PACKAGES=(emscripten libxxhash-dev sox fonttools fonts-wqy-microhei librsvg2-bin brotli gzip)
VELMORA_WEB_TEST_PACKAGES=(chromium)
# The fuzzers (fuzz/run.sh): clang with libFuzzer and the sanitizer runtimes. Clang 16,
# as clang 14 lacks parts of C++20 the game uses (captured structured bindings).
VELMORA_FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev)
VELMORA_FUZZ_CXX=clang++-16
# The clang tree (build-clang/) of ./test and fuzz/run.sh: the tests with ASan and UBSan, and
# the fuzzers, whose coverage hooks the libraries then carry for both. -O1, as at -O0 the
# fuzzers run 2 to 18 times fewer inputs in their time; line tables only, which is all the
# sanitizers' and fuzzers' stacks need for file and line (a debugger's variables are build/'s).
VELMORA_CLANG_OPTIONS=(-DCMAKE_CXX_COMPILER="$VELMORA_FUZZ_CXX" -DCMAKE_BUILD_TYPE=Debug
    "-DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -O1" -DVELMORA_TESTS=ON -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON)
# The ThreadSanitizer tree (build-tsan/) of ./test, its drawing tests only: -O1 and line tables,
# which its reports' stacks need, compile in half the time of -O2 and full debug information.
VELMORA_TSAN_OPTIONS=(-DVELMORA_TESTS=ON -DVELMORA_TSAN=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
# Both sanitizer trees compile the engine and the game as unity builds, eight files to a unit (the
# game's files then compile in a quarter of the time, the engine's in 70 %). The front end, build/'s
# libraries and the browser build stay one file at a time; every tree compiles each test folder in
# the units its binary names (CMakeLists.txt, velmora_test_binary), whose names build/ checks
# (unity_names).
VELMORA_CLANG_OPTIONS+=(-DCMAKE_UNITY_BUILD=ON)
VELMORA_TSAN_OPTIONS+=(-DCMAKE_UNITY_BUILD=ON)

velmora_install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}" >&2
    local run=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        run=(sudo)
    fi
    # Another install holding the package lock (a second checkout's ./test, the system's own
    # updates) is waited for, not failed on.
    local apt=("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}" ||
        { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; }
}

# VELMORA_JOBS overrides the number of parallel jobs (a machine shared with others).
velmora_jobs() { echo "${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# velmora_build DIR [cmake options...] [-- build options...]
# Ninja when there is one (a folder first configured for make stays with make), and ccache
# when there is one: its cache lives outside the repository (ccache's own default,
# ~/.cache/ccache, or CCACHE_DIR) and survives between runs. Without ccache, a launcher
# left in the folder's cache is cleared.
velmora_build() {
    local dir=$1; shift
    local configure=() build=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
    [ $# -gt 0 ] && { shift; build=("$@"); }
    if command -v ninja >/dev/null &&
        { [ ! -f "$dir/CMakeCache.txt" ] || grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; }; then
        configure+=(-G Ninja)
    fi
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
        # Precompiled headers are cached only with these (ccache's manual); the
        # compiler's own dependency files spare a miss the preprocessor's second pass.
        export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
        export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
        configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    else
        configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
    fi
    cmake -S . -B "$dir" "${configure[@]}" >/dev/null && cmake --build "$dir" -j "$(velmora_jobs)" "${build[@]}"
}
