#!/usr/bin/env bash
# Shared set-up of ./play and ./test: installs the Debian packages the build needs and
# configures a build folder. Sourced, not run.
VELMORA_PACKAGES=(g++ cmake make pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-wqy-microhei)
# What the tests need besides the build: a virtual X server and a clicker for the window's tests,
# and valgrind for the shipped art (asset_svg_valgrind).
VELMORA_TEST_PACKAGES=(xvfb xdotool valgrind)
# The fuzzers (fuzz/run.sh): clang with libFuzzer and the sanitizer runtimes. Clang 16,
# as clang 14 lacks parts of C++20 the game uses (captured structured bindings).
VELMORA_FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev)
VELMORA_FUZZ_CXX=clang++-16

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
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
        { "${run[@]}" apt-get update && "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }
}

# VELMORA_JOBS overrides the number of parallel jobs (a machine shared with others).
velmora_jobs() { echo "${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# velmora_build DIR [cmake options...]
velmora_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j "$(velmora_jobs)"
}
